// FrameLists: everything one frame draws, as plain data gathered from the scene without a GL
// call: the view, mesh instances batched by mesh, level of detail, shader and blending (one
// instanced draw each), what the shadow map needs drawn again, particle
// sprites, and the UI quads in the world and on the screen, each list in drawing order.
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

// The instances of one level of detail of a mesh with one shader, opaque or blended. In drawing
// order: `hidden`, movers that cast a shadow from off the screen (drawn into the shadow map
// only); `casters`, movers on the screen that cast a shadow; `others`, on the screen and drawn
// into the shadow map not this frame (no shadow at all, or one kept there from before). So the
// shadow pass draws a prefix of the batch and the view draws a suffix.
// A backdrop batch holds large opaque meshes (the ground): drawn after the other opaque meshes,
// the smaller first, so that the depth test skips what they hide.
struct MeshBatch {
  int mesh = 0;
  int lod = 0;
  ShaderKind shader = kLit;
  bool transparent = false;
  bool backdrop = false;
  std::vector<MeshInstance> hidden, casters, others;
  float radii = 0;  // the sum of the on-screen instances' sizes (world radius): opaque batches draw the smaller first
  std::size_t size() const { return casters.size() + others.size(); }  // on the screen
};

// What the shadow map needs this frame before the movers are drawn into it: rectangles of texels
// to clear, then the still casters reaching into them to draw again, one instanced draw of a level
// of a mesh each, their instances in `instances`. Nothing, in a frame without movers or changes.
struct StillDraw {
  int mesh = 0, lod = 0;
  std::uint32_t first = 0, count = 0;
};
struct StillRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1 and y1 excluded
};
struct StillShadows {
  std::vector<StillRect> rects;
  std::vector<StillDraw> draws;
  std::vector<MeshInstance> instances;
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
  int instances = 0;       // on the screen, in all batches
  int culled = 0;          // meshes the camera does not see (not drawn, unless into the shadow map)
  bool skyHidden = false;  // the backdrop fills the screen: no sky to draw
  int movers = 0;          // instances drawn into the shadow map this frame
  StillShadows still;
  std::vector<ParticleSprite> particles;
  std::vector<UiVertex> world;   // world units, seen through view.viewProj
  std::vector<UiVertex> screen;  // pixels, origin bottom left
};

}  // namespace platform::gl
