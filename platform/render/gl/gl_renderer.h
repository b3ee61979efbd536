// GlRenderer: the OpenGL ES 3.0 / WebGL 2 renderer of the window and web builds.
//
// Each frame it walks the scene once and draws, in this order: the sky, a sun shadow map, every
// active MeshRenderer (instanced: all renderers that share a mesh and a shader are one draw call,
// with their matrices, colours and material properties as per-instance data), particles (CPU
// simulated with the renderer's own random generator), world-space labels, images and bars, then
// the screen canvases and the joystick. The 3D part is drawn multisampled into an offscreen
// target which is resolved, overlaid with the screen UI and copied to the window; screenshots read
// that target.
//
// Shaders: "lit" (base colour x tint, hemisphere ambient, warm sun with soft shadows, rim light,
// fog), "cloud" (puffy white body; "_Saturation" 0.7..1 blends greyish white to bright), "face"
// (the procedural face sheet, "_BaseMap" offset with a vertical tiling of 0.2), "soil" (furrowed
// brown soil multiplied by "_HColor"), "unlit".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer.h"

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

struct RendererOptions {
  int samples = 4;           // multisampling of the 3D scene (0 or 1: off)
  int shadowMapSize = 2048;  // 0: no shadows
};

class GlRenderer : public Renderer {
 public:
  GlRenderer();
  ~GlRenderer() override;

  // Creates the GL resources; needs a current GL context. False with a message when it fails.
  bool Init(const RendererOptions& options, std::string* error);
  // Size of the window's framebuffer in pixels; the render targets follow it.
  void SetFramebufferSize(int width, int height);

  void Render(Scene& scene) override;
  bool Screenshot(const std::string& pngPath) override;
  // The last frame's pixels, RGBA rows from the bottom up; false before the first frame.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  int DrawCallsLastFrame() const override;
  double CpuMillisLastFrame() const override;

  // Instances and particles drawn last frame.
  int InstancesLastFrame() const;
  int ParticlesLastFrame() const;

  Lighting lighting;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gl
