// ShadowCache: which casters stand still, the sun's box, and the parts of the still map to redraw.
#include "platform/render/gl/shadow_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/mesh_renderer.h"

namespace platform::gl {

namespace {
// The box grows in steps of this many world units, with at least `kMargin` around what it holds
// (the depth range: more below the casters, where their shadows fall).
constexpr float kStep = 4, kMargin = 2, kAbove = 8, kBelow = 16;
// Texels around a redrawn part: the look-ups filter across their neighbours.
constexpr int kTexelMargin = 2;

float SnapDown(float v) { return std::floor(v / kStep) * kStep; }

// How far any point of the mesh's box moves at most from world matrix a to b (world units).
float MaxShift(const MeshShape& s, const float a[16], const float b[16]) {
  float d[16];
  for (int i = 0; i < 16; ++i) d[i] = b[i] - a[i];
  const float* c = s.centre;
  Vector3 centre{d[0] * c[0] + d[4] * c[1] + d[8] * c[2] + d[12], d[1] * c[0] + d[5] * c[1] + d[9] * c[2] + d[13],
                 d[2] * c[0] + d[6] * c[1] + d[10] * c[2] + d[14]};
  float shift = centre.Length();
  for (int col = 0; col < 3; ++col) shift += Vector3{d[col * 4], d[col * 4 + 1], d[col * 4 + 2]}.Length() * s.half[col];
  return shift;
}
float SnapUp(float v) { return std::ceil(v / kStep) * kStep; }
}  // namespace

ShadowCache::ShadowCache() {
  records_.reserve(1024);
  free_.reserve(1024);
  scratch_.reserve(1024);
  dirty_.reserve(64);
  movers_.reserve(64);
  nextMovers_.reserve(64);
}

void ShadowCache::Begin(const Lighting& lighting, int mapSize) {
  ++frame_;
  Vector3 d = lighting.sunDirection.Normalized();
  if (mapSize != mapSize_ || Vector3::Distance(d, sun_) > 1e-6f) {
    // Everything again: the still map is drawn whole once the casters are placed anew.
    mapSize_ = mapSize;
    sun_ = d;
    right_ = Vector3::Cross(Vector3{0, 1, 0}, d).Normalized();
    if (right_.SqrLength() < 1e-6f) right_ = {1, 0, 0};
    up_ = Vector3::Cross(d, right_);
    boxValid_ = false;
    whole_ = true;
    for (Record& rec : records_) {
      rec.inMap = false;
      rec.stillFrames = 0;
    }
  }
  dirty_.clear();
  nextMovers_.clear();
}

void ShadowCache::Place(Record& rec, const MeshShape& shape) {
  Vector3 c;
  float radius;
  WorldSphere(shape, rec.m, c, radius);
  rec.x = Vector3::Dot(c, right_);
  rec.y = Vector3::Dot(c, up_);
  rec.z = Vector3::Dot(c, sun_);
  rec.rx = std::min(radius, ReachAlong(shape, rec.m, right_));
  rec.ry = std::min(radius, ReachAlong(shape, rec.m, up_));
  rec.rz = std::min(radius, ReachAlong(shape, rec.m, sun_));
}

ShadowCache::Area ShadowCache::AreaOf(const Record& rec) {
  return {rec.x - rec.rx, rec.y - rec.ry, rec.x + rec.rx, rec.y + rec.ry};
}

void ShadowCache::Dirty(const Record& rec) {
  if (!whole_) dirty_.push_back(AreaOf(rec));
}

// Grows the box to hold the record (and its shadow below it), unless that makes it too large.
void ShadowCache::Fit(const Record& rec) {
  float x0 = rec.x - rec.rx - kMargin, x1 = rec.x + rec.rx + kMargin;
  float y0 = rec.y - rec.ry - kMargin, y1 = rec.y + rec.ry + kMargin;
  float z0 = rec.z - rec.rz - kAbove, z1 = rec.z + rec.rz + kBelow;
  if (boxValid_ && x0 >= x0_ && x1 <= x1_ && y0 >= y0_ && y1 <= y1_ && z0 >= z0_ && z1 <= z1_) return;
  if (boxValid_) {
    x0 = std::min(x0, x0_), x1 = std::max(x1, x1_), y0 = std::min(y0, y0_), y1 = std::max(y1, y1_);
    z0 = std::min(z0, z0_), z1 = std::max(z1, z1_);
  }
  x0 = SnapDown(x0), x1 = SnapUp(x1), y0 = SnapDown(y0), y1 = SnapUp(y1), z0 = SnapDown(z0), z1 = SnapUp(z1);
  if (x1 - x0 > kMaxBox || y1 - y0 > kMaxBox || z1 - z0 > kMaxBox) return;
  x0_ = x0, x1_ = x1, y0_ = y0, y1_ = y1, z0_ = z0, z1_ = z1;
  texel_ = std::max(x1_ - x0_, y1_ - y0_) / static_cast<float>(std::max(mapSize_, 1));
  boxValid_ = true;
  whole_ = true;
  UpdateMatrices();
}

void ShadowCache::UpdateMatrices() {
  // The view: x along `right_`, y along `up_`, looking along the sun; the box's depth from its
  // near to its far plane.
  viewProj_ = Mul(Ortho(x0_, x1_, y0_, y1_, z0_, z1_), View({0, 0, 0}, right_, up_, sun_));
  Mat4 bias;
  for (int i = 0; i < 3; ++i) {
    bias.at(i, i) = 0.5f;
    bias.at(i, 3) = 0.5f;
  }
  texture_ = Mul(bias, viewProj_);
}

bool ShadowCache::Caster(const MeshRenderer& r, const float m[16], int mesh, const MeshShape& shape) {
  if (mapSize_ <= 0) return false;
  Record* rec = nullptr;
  std::uint32_t slot = r.shadowRecord;
  if (slot > 0 && slot <= records_.size() && records_[slot - 1].renderer == &r) {
    rec = &records_[slot - 1];
  } else {
    if (free_.empty()) {
      records_.emplace_back();
      slot = static_cast<std::uint32_t>(records_.size());
    } else {
      slot = free_.back();
      free_.pop_back();
    }
    rec = &records_[slot - 1];
    *rec = Record{};
    rec->renderer = &r;
    rec->mesh = -1;
    r.shadowRecord = slot;
  }
  rec->seen = frame_;
  // A change the map cannot show (less than half a texel anywhere on the mesh) is no change: the
  // map keeps the mesh where it drew it until the change adds up (a crop growing, slowly).
  const bool same = rec->mesh == mesh && (std::memcmp(rec->m, m, sizeof rec->m) == 0 ||
                                          (boxValid_ && MaxShift(shape, rec->m, m) < 0.5f * texel_));
  if (!same) {
    if (rec->inMap) Dirty(*rec);
    rec->inMap = false;
    rec->stillFrames = 0;
    rec->mesh = mesh;
    std::memcpy(rec->m, m, sizeof rec->m);
    Place(*rec, shape);
    Fit(*rec);  // movers too: they are drawn into the same map
    nextMovers_.push_back(AreaOf(*rec));
    return false;
  }
  if (rec->inMap) return true;
  if (++rec->stillFrames < kStillFrames || !boxValid_) {
    nextMovers_.push_back(AreaOf(*rec));
    return false;
  }
  // It settles: drawn into the map this frame, at the level of detail its texels ask (a quarter of
  // what a view would: its outline is blurred in the look-up).
  float texelsPerUnit = mapSize_ / std::max(x1_ - x0_, y1_ - y0_);
  rec->lod = LevelFor(shape, LodRadius(shape, rec->m) * texelsPerUnit * 0.25f);
  rec->inMap = true;
  Dirty(*rec);
  return true;
}

std::size_t ShadowCache::still() const {
  std::size_t n = 0;
  for (const Record& rec : records_) n += rec.renderer && rec.inMap ? 1 : 0;
  return n;
}

void ShadowCache::End(StillShadows& out) {
  out.rects.clear();
  out.draws.clear();
  out.instances.clear();
  for (std::uint32_t i = 0; i < records_.size(); ++i) {
    Record& rec = records_[i];
    if (!rec.renderer || rec.seen == frame_) continue;
    if (rec.inMap) Dirty(rec);
    rec.renderer = nullptr;
    free_.push_back(i + 1);
  }
  // The movers of the last frame leave the map; those of this frame are drawn after.
  if (!whole_) dirty_.insert(dirty_.end(), movers_.begin(), movers_.end());
  std::swap(movers_, nextMovers_);
  if (mapSize_ <= 0 || !boxValid_) return;
  if (whole_) {
    dirty_.clear();
    dirty_.push_back({x0_, y0_, x1_, y1_});
    whole_ = false;
  }
  if (dirty_.empty()) return;

  // Overlapping parts become one; parts far apart stay apart.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t a = 0; a < dirty_.size() && !merged; ++a)
      for (std::size_t b = a + 1; b < dirty_.size() && !merged; ++b) {
        Area &p = dirty_[a], &q = dirty_[b];
        if (p.x0 <= q.x1 && q.x0 <= p.x1 && p.y0 <= q.y1 && q.y0 <= p.y1) {
          p = {std::min(p.x0, q.x0), std::min(p.y0, q.y0), std::max(p.x1, q.x1), std::max(p.y1, q.y1)};
          dirty_[b] = dirty_.back();
          dirty_.pop_back();
          merged = true;
        }
      }
  }

  // Each part is cleared, then every still caster reaching into any of them drawn again (all of
  // it: where it is not cleared it writes the depth the map holds already), by mesh and level,
  // one instanced draw each.
  const float sx = mapSize_ / (x1_ - x0_), sy = mapSize_ / (y1_ - y0_);
  const unsigned stamp = frame_;
  scratch_.clear();
  for (const Area& a : dirty_) {
    StillRect rect;
    rect.x0 = std::max(0, static_cast<int>(std::floor((a.x0 - x0_) * sx)) - kTexelMargin);
    rect.y0 = std::max(0, static_cast<int>(std::floor((a.y0 - y0_) * sy)) - kTexelMargin);
    rect.x1 = std::min(mapSize_, static_cast<int>(std::ceil((a.x1 - x0_) * sx)) + kTexelMargin);
    rect.y1 = std::min(mapSize_, static_cast<int>(std::ceil((a.y1 - y0_) * sy)) + kTexelMargin);
    if (rect.x1 <= rect.x0 || rect.y1 <= rect.y0) continue;
    out.rects.push_back(rect);
    const float ax0 = x0_ + (rect.x0 - 0.5f) / sx, ax1 = x0_ + (rect.x1 + 0.5f) / sx;
    const float ay0 = y0_ + (rect.y0 - 0.5f) / sy, ay1 = y0_ + (rect.y1 + 0.5f) / sy;
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
      Record& rec = records_[i];
      if (rec.renderer && rec.inMap && rec.drawn != stamp && rec.x + rec.rx >= ax0 && rec.x - rec.rx <= ax1 &&
          rec.y + rec.ry >= ay0 && rec.y - rec.ry <= ay1) {
        rec.drawn = stamp;
        scratch_.push_back(i);
      }
    }
  }
  // By mesh and level (an insertion sort: the records come mostly in runs of one mesh already).
  auto before = [this](std::uint32_t a, std::uint32_t b) {
    const Record &p = records_[a], &q = records_[b];
    return p.mesh != q.mesh ? p.mesh < q.mesh : p.lod < q.lod;
  };
  for (std::size_t i = 1; i < scratch_.size(); ++i)
    for (std::size_t j = i; j > 0 && before(scratch_[j], scratch_[j - 1]); --j) std::swap(scratch_[j], scratch_[j - 1]);
  for (std::uint32_t i : scratch_) {
    const Record& rec = records_[i];
    if (out.draws.empty() || out.draws.back().mesh != rec.mesh || out.draws.back().lod != rec.lod)
      out.draws.push_back({rec.mesh, rec.lod, static_cast<std::uint32_t>(out.instances.size()), 0});
    MeshInstance inst{};
    std::memcpy(inst.m, rec.m, sizeof inst.m);
    out.instances.push_back(inst);
    ++out.draws.back().count;
  }
  dirty_.clear();
}

}  // namespace platform::gl
