// FrameLists: everything one frame draws, as plain data gathered from the scene without a GL
// call: the view, mesh instances batched by mesh, shader and blending (one instanced draw each),
// particle sprites, and the UI quads in the world and on the screen, each list in drawing order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/gl/frame_view.h"

namespace platform::gl {

enum ShaderKind { kLit, kCloud, kFace, kSoil, kUnlit, kShaderCount };

// One mesh drawn once: world matrix, colour and the shader's parameters (per-instance data).
struct MeshInstance {
  float m[16];
  float color[4];
  float params[4];
};

// The instances of one mesh with one shader, opaque or blended. Shadow casters come first, so
// the shadow pass draws a prefix of the batch.
struct MeshBatch {
  int mesh = 0;
  ShaderKind shader = kLit;
  bool transparent = false;
  std::vector<MeshInstance> casters, others;
  std::size_t size() const { return casters.size() + others.size(); }
};

// A camera-facing particle: position and size, colour, velocity and shape (0 soft dot, 1 streak
// along the velocity, 2 sparkle).
struct ParticleSprite {
  float x, y, z, size;
  float r, g, b, a;
  float vx, vy, vz, shape;
};

// One corner of a UI quad (four per quad: bottom left, top left, top right, bottom right).
// params: mode (0 sprite, 1 glyph, 2 rounded rect, 3 circle, 4 ring), fill method or shading,
// fill amount, outline or corner radius or ring thickness; sw, sh: the quad's size in pixels.
struct UiVertex {
  float x, y, z;
  float u, v;
  float lx, ly;
  std::uint8_t color[4];
  std::uint8_t outline[4];
  float params[4];
  float sw, sh;
};

// A UI list holds at most this many vertices (16-bit indices); quads beyond it are dropped.
inline constexpr std::size_t kMaxUiVertices = 65536;

struct FrameLists {
  FrameView view;
  // Batches keep their place from the frame they first appeared in; empty ones draw nothing.
  std::vector<MeshBatch> batches;
  int instances = 0;  // in all batches
  std::vector<ParticleSprite> particles;
  std::vector<UiVertex> world;   // world units, seen through view.viewProj
  std::vector<UiVertex> screen;  // pixels, origin bottom left
};

}  // namespace platform::gl
