// Settings of the window renderer: the light of the scene and the quality options.
#pragma once

#include "platform/core/math.h"

namespace platform::gl {

struct Lighting {
  Vector3 sunDirection{-0.45f, -0.8f, 0.4f};  // the way the light travels
  Color sun{1.0f, 0.93f, 0.8f, 1};
  float sunIntensity = 0.85f;
  Color sky{0.72f, 0.8f, 0.95f, 1};     // ambient from above
  Color ground{0.55f, 0.5f, 0.42f, 1};  // ambient from below
  float ambient = 0.62f;
  Color rim{1.0f, 0.97f, 0.9f, 1};
  float rimStrength = 0.28f;
  float shadowStrength = 0.38f;  // how dark the shadows are (0 none, 1 black)
  float fogStart = 45, fogEnd = 140;
};

enum class EdgeSmoothing { Off, On, UnlessSoftware };

struct RendererOptions {
  // Whether to smooth the scene's edges (in one pass over the drawn scene, instead of the
  // multisampling a software renderer pays more for than for all the rest of a frame, and a
  // phone's GPU, through WebGL, stores every sample of). By default not on a software renderer,
  // which runs every branch of the smoothing for every pixel: it would cost about a frame again.
  EdgeSmoothing smoothEdges = EdgeSmoothing::UnlessSoftware;
  int shadowMapSize = 1024;  // 0: no shadows
};

}  // namespace platform::gl
