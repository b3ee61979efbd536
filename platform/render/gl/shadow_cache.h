// ShadowCache: the sun's shadow map, kept from frame to frame.
//
// The map covers one box of the sun's view, fitted around the shadow casters and only ever
// growing, so that it does not follow the camera. A caster whose world placement and mesh have
// not changed for kStillFrames frames is still: it is drawn into the map once and then left
// there. A change of less than half a texel anywhere on the mesh does not count (the map keeps
// it where it was drawn until the changes add up: a crop that grows slowly is redrawn now and
// then, not every frame). The others (movers: the cloud, workers, crops being carried) are drawn into it every
// frame, over the still ones; the next frame, the parts they covered are cleared and the still
// casters reaching into them drawn again, before the movers are drawn where they are now. In the
// same way, when a caster joins the still ones or leaves them (it settled; it moved, was hidden
// or destroyed), only the part of the map under it is drawn again; when the box grows or the sun
// turns, all of it. So a frame draws its movers and a few still casters around them, and the
// view looks the sun up in one map.
//
// Plain CPU work without a GL call: each frame it is told every caster (Caster, between Begin and
// End) and hands the back end the parts of the map to clear and the still casters to draw again.
// Allocates nothing once its lists have grown to the scene's size.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl/frame_lists.h"
#include "platform/render/gl/mat4.h"
#include "platform/render/gl/mesh_library.h"
#include "platform/render/gl/render_settings.h"

namespace platform {
class MeshRenderer;
}

namespace platform::gl {

class ShadowCache {
 public:
  static constexpr int kStillFrames = 2;
  static constexpr float kMaxBox = 160;  // casters farther out than this box do not widen it

  ShadowCache();

  // Starts a frame: the sun, and the map's size in texels (0: no shadows, nothing kept).
  void Begin(const Lighting& lighting, int mapSize);
  // One shadow caster of this frame (its world matrix; `mesh` the library mesh, `shape` its
  // shape). True when it is still and already in the map; false: a mover, to draw this frame.
  bool Caster(const MeshRenderer& renderer, const float m[16], int mesh, const MeshShape& shape);
  // Ends the frame: casters not met since Begin are gone. `out` gets the parts of the map to clear
  // and the still casters to draw again there, before this frame's movers.
  void End(StillShadows& out);

  // The sun's view of the box, for drawing the map; and as texture coordinates (0..1, depth
  // 0..1) for looking it up.
  const Mat4& lightViewProj() const { return viewProj_; }
  const Mat4& shadowMatrix() const { return texture_; }
  // World units from the near to the far plane of the sun's view.
  float depthRange() const { return z1_ - z0_; }

  // Casters kept now, and of them how many are still.
  std::size_t casters() const { return records_.size() - free_.size(); }
  std::size_t still() const;

 private:
  struct Record {
    const MeshRenderer* renderer = nullptr;  // null: free
    float m[16];
    int mesh = 0, lod = 0;
    unsigned seen = 0, stillFrames = 0, drawn = 0;
    bool inMap = false;
    // Its box in the sun's view: centre, and reach across (x, y) and in depth (z).
    float x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
  };
  struct Area {
    float x0, y0, x1, y1;  // in the sun's view
  };
  void Place(Record& rec, const MeshShape& shape);
  static Area AreaOf(const Record& rec);
  void Dirty(const Record& rec);
  void Fit(const Record& rec);
  void UpdateMatrices();

  std::vector<Record> records_;
  std::vector<std::uint32_t> free_;
  std::vector<Area> dirty_;
  std::vector<Area> movers_, nextMovers_;  // where movers were drawn last frame, and this one
  std::vector<std::uint32_t> scratch_;
  unsigned frame_ = 0;
  int mapSize_ = 0;
  Vector3 sun_{0, -1, 0}, right_{1, 0, 0}, up_{0, 0, 1};
  bool boxValid_ = false, whole_ = false;
  float x0_ = 0, y0_ = 0, x1_ = 1, y1_ = 1, z0_ = 0, z1_ = 1;
  float texel_ = 1;  // the larger side of a texel, world units
  Mat4 viewProj_, texture_;
};

}  // namespace platform::gl
