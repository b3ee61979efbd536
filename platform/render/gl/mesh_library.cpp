#include "platform/render/gl/mesh_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/core/math.h"

namespace platform::gl {

namespace {

// Appends to a mesh it does not own and keeps no state of its own, so several Builders can add to
// one mesh in turn, as Lathe and Cap do for the cylinder.
struct Builder {
  MeshData& m;
  // Returns the new vertex's index. Indices wrap beyond 65535, so a mesh must stay below that; the
  // largest here, the crop, has 768 vertices.
  std::uint16_t Vertex(Vector3 p, Vector3 n, float u, float v) {
    m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
    return static_cast<std::uint16_t>(m.vertices.size() - 1);
  }
  void Tri(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
  }
  // A flat-shaded triangle; the normal follows the winding (b - a) x (c - a).
  void FlatTri(Vector3 a, Vector3 b, Vector3 c) {
    // Each triangle gets three vertices of its own, since a shared vertex could hold only one
    // normal and the edge would look rounded.
    Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    Tri(Vertex(a, n, 0, 0), Vertex(b, n, 1, 0), Vertex(c, n, 0.5f, 1));
  }
  // Takes the corners in order around the edge. The normal comes from the first three, so the
  // fourth must lie in their plane.
  void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    auto i0 = Vertex(a, n, 0, 0), i1 = Vertex(b, n, 0, 1), i2 = Vertex(c, n, 1, 1), i3 = Vertex(d, n, 1, 0);
    Tri(i0, i1, i2);
    Tri(i0, i2, i3);
  }
};

// Cube faces: normal, and two tangent axes whose cross product is the normal.
struct Face {
  Vector3 n, u, v;
};
// Swapping a row's u and v would turn that face's triangles inward.
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

// A cube whose faces are cut along `coords` (from -0.5 to 0.5 on both axes); `round` > 0 turns
// it into a box with rounded edges of that radius, the grid points beyond the flat part moved
// onto the rounding.
void Box(MeshData& m, const std::vector<float>& coords, float round) {
  Builder b{m};
  const int seg = static_cast<int>(coords.size()) - 1;
  for (const Face& f : kFaces) {
    auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (int j = 0; j <= seg; ++j)
      for (int i = 0; i <= seg; ++i) {
        float s = coords[i], t = coords[j];
        Vector3 p = f.n * 0.5f + f.u * s + f.v * t;
        Vector3 n = f.n;
        if (round > 0) {
          float h = 0.5f - round;
          Vector3 inner{Clamp(p.x, -h, h), Clamp(p.y, -h, h), Clamp(p.z, -h, h)};
          Vector3 d = p - inner;
          if (d.SqrLength() > 1e-10f) n = d.Normalized();
          p = inner + n * round;
        }
        b.Vertex(p, n, s + 0.5f, t + 0.5f);
      }
    for (int j = 0; j < seg; ++j)
      for (int i = 0; i < seg; ++i) {
        auto a = static_cast<std::uint16_t>(base + j * (seg + 1) + i);
        auto c = static_cast<std::uint16_t>(a + seg + 1);
        // u x v = n: (a, a+1, c+1) winds outward.
        b.Tri(a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(c + 1));
        b.Tri(a, static_cast<std::uint16_t>(c + 1), c);
      }
  }
}

// A rounded box with its edges cut flat where the rounding is (for boxes small on the screen):
// the flat part of each face, a strip across each edge and a triangle at each corner, every
// vertex on the rounded surface and with its face's normal, so that the light still runs round
// the cut as round.
void ChamferBox(MeshData& m, float round) {
  Builder b{m};
  const float h = 0.5f - round;
  std::uint16_t at[6][4];  // each face's corners
  for (int fi = 0; fi < 6; ++fi) {
    const Face& f = kFaces[fi];
    for (int k = 0; k < 4; ++k) {
      float s = k % 2 ? h : -h, t = k / 2 ? h : -h;
      at[fi][k] = b.Vertex(f.n * 0.5f + f.u * s + f.v * t, f.n, s + 0.5f, t + 0.5f);
    }
  }
  auto pos = [&](std::uint16_t i) { return Vector3{m.vertices[i].px, m.vertices[i].py, m.vertices[i].pz}; };
  // A triangle wound to face `out`.
  auto tri = [&](std::uint16_t i0, std::uint16_t i1, std::uint16_t i2, Vector3 out) {
    if (Vector3::Dot(Vector3::Cross(pos(i1) - pos(i0), pos(i2) - pos(i0)), out) < 0) std::swap(i1, i2);
    b.Tri(i0, i1, i2);
  };
  // The corners of face `fi` on the side towards `dir`.
  auto side = [&](int fi, Vector3 dir, std::uint16_t(&out)[2]) {
    int n = 0;
    for (std::uint16_t i : at[fi])
      if (Vector3::Dot(pos(i), dir) > 0 && n < 2) out[n++] = i;
  };
  for (int fi = 0; fi < 6; ++fi) {
    tri(at[fi][0], at[fi][1], at[fi][3], kFaces[fi].n);
    tri(at[fi][0], at[fi][3], at[fi][2], kFaces[fi].n);
    for (int fj = fi + 1; fj < 6; ++fj) {
      Vector3 ni = kFaces[fi].n, nj = kFaces[fj].n;
      if (Vector3::Dot(ni, nj) != 0) continue;  // opposite faces share no edge
      std::uint16_t a[2], c[2];
      side(fi, nj, a);
      side(fj, ni, c);
      // The strip between them: a[k] and c[k] lie on the same line across the edge.
      if (Vector3::Distance(pos(a[0]), pos(c[0])) > Vector3::Distance(pos(a[0]), pos(c[1]))) std::swap(c[0], c[1]);
      tri(a[0], a[1], c[1], ni + nj);
      tri(a[0], c[1], c[0], ni + nj);
    }
  }
  for (int corner = 0; corner < 8; ++corner) {
    Vector3 d{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
    std::uint16_t c[3];
    int n = 0;
    for (int fi = 0; fi < 6; ++fi) {
      if (Vector3::Dot(kFaces[fi].n, d) <= 0) continue;
      for (std::uint16_t i : at[fi]) {
        Vector3 p = pos(i);
        if (p.x * d.x > 0 && p.y * d.y > 0 && p.z * d.z > 0) c[n++] = i;
      }
    }
    tri(c[0], c[1], c[2], d);
  }
}

// A sphere from an icosahedron (or, coarser, an octahedron) cut `subdivisions` times.
void Icosphere(MeshData& m, int subdivisions, float radius, bool octahedron = false) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vector3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                       {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                       {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                       {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  if (octahedron) {
    v = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    f.clear();
    // One face per octant, wound outwards: each axis turned negative flips the winding.
    for (int sx = 0; sx < 2; ++sx)
      for (int sy = 0; sy < 2; ++sy)
        for (int sz = 0; sz < 2; ++sz) {
          int a = sx, b = 2 + sy, c = 4 + sz;
          if ((sx + sy + sz) % 2) std::swap(b, c);
          f.push_back({a, b, c});
        }
  }
  for (auto& p : v) p = p.Normalized();
  for (int s = 0; s < subdivisions; ++s) {
    // Each edge's midpoint once (a few hundred edges: a plain list will do).
    std::vector<std::array<int, 3>> mid;  // the edge's two ends, lower first, and its midpoint
    auto midpoint = [&](int a, int b) {
      if (b < a) std::swap(a, b);
      for (const auto& e : mid)
        if (e[0] == a && e[1] == b) return e[2];
      v.push_back(((v[a] + v[b]) * 0.5f).Normalized());
      int id = static_cast<int>(v.size() - 1);
      mid.push_back({a, b, id});
      return id;
    };
    std::vector<std::array<int, 3>> nf;
    for (auto& tri : f) {
      int a = midpoint(tri[0], tri[1]), b = midpoint(tri[1], tri[2]), c = midpoint(tri[2], tri[0]);
      nf.push_back({tri[0], a, c});
      nf.push_back({tri[1], b, a});
      nf.push_back({tri[2], c, b});
      nf.push_back({a, b, c});
    }
    f = std::move(nf);
  }
  Builder b{m};
  for (auto& p : v) {
    float u = 0.5f + std::atan2(p.x, p.z) / (2 * kPi), vv = 0.5f + std::asin(Clamp(p.y, -1, 1)) / kPi;
    b.Vertex(p * radius, p, u, vv);
  }
  for (auto& tri : f)
    b.Tri(static_cast<std::uint16_t>(tri[0]), static_cast<std::uint16_t>(tri[1]), static_cast<std::uint16_t>(tri[2]));
}

// A lathe: a profile of (radius, height, normal radial, normal up) points swept around Y.
struct ProfilePoint {
  float r, y, nr, ny;
};
void Lathe(MeshData& m, const std::vector<ProfilePoint>& prof, int seg) {
  Builder b{m};
  auto base = static_cast<std::uint16_t>(m.vertices.size());
  for (int i = 0; i <= seg; ++i) {
    float a = 2 * kPi * i / seg, c = std::cos(a), s = std::sin(a);
    for (std::size_t k = 0; k < prof.size(); ++k) {
      const auto& p = prof[k];
      b.Vertex({p.r * c, p.y, p.r * s}, Vector3{p.nr * c, p.ny, p.nr * s}.Normalized(), static_cast<float>(i) / seg,
               static_cast<float>(k) / (prof.size() - 1));
    }
  }
  auto rows = static_cast<int>(prof.size());
  for (int i = 0; i < seg; ++i)
    for (int k = 0; k + 1 < rows; ++k) {
      auto a = static_cast<std::uint16_t>(base + i * rows + k), a2 = static_cast<std::uint16_t>(a + 1);
      auto c = static_cast<std::uint16_t>(a + rows), c2 = static_cast<std::uint16_t>(c + 1);
      // Profile runs bottom to top and the sweep turns from +X towards +Z.
      b.Tri(a, a2, c2);
      b.Tri(a, c2, c);
    }
}

// Adds its own rim vertices instead of using the lathe's, so the edge between side and cap stays
// sharp. Seen from below the rim runs the other way round, so the winding depends on up.
void Cap(MeshData& m, float y, float r, bool up, int seg) {
  Builder b{m};
  Vector3 n{0, up ? 1.0f : -1.0f, 0};
  auto centre = b.Vertex({0, y, 0}, n, 0.5f, 0.5f);
  auto first = static_cast<std::uint16_t>(m.vertices.size());
  for (int i = 0; i <= seg; ++i) {
    float a = 2 * kPi * i / seg;
    b.Vertex({r * std::cos(a), y, r * std::sin(a)}, n, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
  }
  for (int i = 0; i < seg; ++i) {
    auto p = static_cast<std::uint16_t>(first + i), q = static_cast<std::uint16_t>(first + i + 1);
    if (up)
      b.Tri(centre, q, p);
    else
      b.Tri(centre, p, q);
  }
}

void Cylinder(MeshData& m, int seg) {
  Lathe(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, seg);
  Cap(m, 0.5f, 0.5f, true, seg);
  Cap(m, -0.5f, 0.5f, false, seg);
}

void Cone(MeshData& m, int seg) {
  // Slope normal of a cone of radius 0.5 and height 1: (1, 0.5) normalised.
  Lathe(m, {{0.5f, -0.5f, 1, 0.5f}, {0.0f, 0.5f, 1, 0.5f}}, seg);
  Cap(m, -0.5f, 0.5f, false, seg);
}

void Capsule(MeshData& m, int seg, int rings) {
  const float r = 0.25f;
  std::vector<ProfilePoint> prof;
  for (int i = 0; i <= rings; ++i) {  // bottom hemisphere
    float a = -kPi / 2 + (kPi / 2) * i / rings;
    prof.push_back({r * std::cos(a), -0.25f + r * std::sin(a), std::cos(a), std::sin(a)});
  }
  for (int i = 0; i <= rings; ++i) {  // top hemisphere
    float a = (kPi / 2) * i / rings;
    prof.push_back({r * std::cos(a), 0.25f + r * std::sin(a), std::cos(a), std::sin(a)});
  }
  Lathe(m, prof, seg);
}

void Torus(MeshData& m, int seg, int sides) {
  const float R = 0.35f, r = 0.15f;
  Builder b{m};
  for (int i = 0; i <= seg; ++i) {
    float a = 2 * kPi * i / seg;
    Vector3 dir{std::cos(a), 0, std::sin(a)};
    for (int j = 0; j <= sides; ++j) {
      float t = 2 * kPi * j / sides;
      Vector3 n = dir * std::cos(t) + Vector3{0, std::sin(t), 0};
      b.Vertex(dir * R + n * r, n, static_cast<float>(i) / seg, static_cast<float>(j) / sides);
    }
  }
  for (int i = 0; i < seg; ++i)
    for (int j = 0; j < sides; ++j) {
      auto a = static_cast<std::uint16_t>(i * (sides + 1) + j), a2 = static_cast<std::uint16_t>(a + 1);
      auto c = static_cast<std::uint16_t>(a + sides + 1), c2 = static_cast<std::uint16_t>(c + 1);
      b.Tri(a, a2, c2);
      b.Tri(a, c2, c);
    }
}

// Cut into a grid, so that light and fog worked out at the corners follow a large ground.
void Plane(MeshData& m) {
  Builder b{m};
  const int n = 8;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
      b.Vertex({u - 0.5f, 0, v - 0.5f}, {0, 1, 0}, u, v);
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      auto a = static_cast<std::uint16_t>(j * (n + 1) + i);
      auto c = static_cast<std::uint16_t>(a + n + 1);
      b.Tri(a, c, static_cast<std::uint16_t>(c + 1));
      b.Tri(a, static_cast<std::uint16_t>(c + 1), static_cast<std::uint16_t>(a + 1));
    }
}

// One-sided, facing -z: it is seen by a viewer who looks along +z.
void Quad(MeshData& m) {
  Builder b{m};
  Vector3 n{0, 0, -1};
  auto a = b.Vertex({-0.5f, -0.5f, 0}, n, 0, 0), c = b.Vertex({-0.5f, 0.5f, 0}, n, 0, 1);
  auto d = b.Vertex({0.5f, 0.5f, 0}, n, 1, 1), e = b.Vertex({0.5f, -0.5f, 0}, n, 1, 0);
  b.Tri(a, c, d);
  b.Tri(a, d, e);
}

// A pointed leaf blade standing on the origin, bent forward, seen from both sides.
void LeafInto(MeshData& m, float yaw, float tilt, float height, float width, int rows) {
  Builder b{m};
  Quaternion q = Quaternion::AngleAxis(yaw, {0, 1, 0}) * Quaternion::AngleAxis(tilt, {1, 0, 0});
  std::vector<Vector3> left, right, mid;
  for (int i = 0; i <= rows; ++i) {
    float t = static_cast<float>(i) / rows;
    float w = width * std::sin(kPi * std::pow(t, 0.8f)) * 0.5f;
    float bend = 0.25f * t * t * height;
    left.push_back(q * Vector3{-w, t * height, bend + w * 0.3f});
    right.push_back(q * Vector3{w, t * height, bend + w * 0.3f});
    mid.push_back(q * Vector3{0, t * height, bend});
  }
  for (int i = 0; i < rows; ++i) {
    // Front and back faces, each half of the blade folded slightly along the rib.
    b.FlatTri(mid[i], left[i], left[i + 1]);
    b.FlatTri(mid[i], left[i + 1], mid[i + 1]);
    b.FlatTri(mid[i], right[i + 1], right[i]);
    b.FlatTri(mid[i], mid[i + 1], right[i + 1]);
    b.FlatTri(mid[i], left[i + 1], left[i]);
    b.FlatTri(mid[i], mid[i + 1], left[i + 1]);
    b.FlatTri(mid[i], right[i], right[i + 1]);
    b.FlatTri(mid[i], right[i + 1], mid[i + 1]);
  }
}

void Leaf(MeshData& m, int rows) { LeafInto(m, 0, 0, 1, 0.45f, rows); }

void Crop(MeshData& m, int rows) {
  // A leafy tuft: leaves around the stem, the inner ones taller.
  for (int i = 0; i < 5; ++i) LeafInto(m, 72.0f * i, 28, 0.75f, 0.38f, rows);
  for (int i = 0; i < 3; ++i) LeafInto(m, 36 + 120.0f * i, 12, 1.0f, 0.3f, rows);
}

void FencePost(MeshData& m) {
  Builder b{m};
  const float h = 0.1f, top = 0.85f;
  Vector3 c[8] = {{-h, 0, -h},   {h, 0, -h},   {h, 0, h},   {-h, 0, h},
                  {-h, top, -h}, {h, top, -h}, {h, top, h}, {-h, top, h}};
  b.FlatQuad(c[0], c[4], c[5], c[1]);
  b.FlatQuad(c[1], c[5], c[6], c[2]);
  b.FlatQuad(c[2], c[6], c[7], c[3]);
  b.FlatQuad(c[3], c[7], c[4], c[0]);
  Vector3 tip{0, 1, 0};
  b.FlatTri(c[4], tip, c[5]);
  b.FlatTri(c[5], tip, c[6]);
  b.FlatTri(c[6], tip, c[7]);
  b.FlatTri(c[7], tip, c[4]);
}

// Each mesh's levels of detail: how round each is, and down to how many pixels it is used.
struct LodTable {
  const char* name;
  LodBy lodBy;
  float lodRadius;
  int lods;
  float minPixels[kMaxLods];
  int detail[kMaxLods][2];  // the builder's numbers for each level
};
constexpr LodTable kLods[] = {
    {"sphere", LodBy::Thinnest, 0.5f, 3, {20, 4, 0}, {{2, 0}, {1, 0}, {1, 1}}},
    {"rounded_box", LodBy::Size, 0.5f, 3, {24, 8, 0}, {{2, 0}, {1, 0}, {0, 0}}},
    {"cylinder", LodBy::Width, 0.5f, 3, {16, 3, 0}, {{20, 0}, {8, 0}, {4, 0}}},
    {"cone", LodBy::Width, 0.5f, 3, {16, 3, 0}, {{20, 0}, {8, 0}, {4, 0}}},
    {"capsule", LodBy::Width, 0.25f, 3, {16, 3, 0}, {{16, 6}, {8, 2}, {4, 1}}},
    {"torus", LodBy::Width, 0.5f, 3, {20, 6, 0}, {{24, 10}, {12, 6}, {8, 4}}},
    {"leaf", LodBy::Size, 0.5f, 3, {20, 6, 0}, {{4, 0}, {3, 0}, {2, 0}}},
    {"crop", LodBy::Size, 0.5f, 3, {20, 6, 0}, {{4, 0}, {3, 0}, {2, 0}}},
};
const LodTable* LodsOf(std::string_view name) {
  for (const LodTable& t : kLods)
    if (name == t.name) return &t;
  return nullptr;
}

}  // namespace

bool BuildMesh(std::string_view name, MeshData& out, int lod) {
  out = MeshData{};
  const LodTable* t = LodsOf(name);
  if (lod < 0 || lod >= (t ? t->lods : 1)) return false;
  const int a = t ? t->detail[lod][0] : 0, b = t ? t->detail[lod][1] : 0;
  if (name == "cube") Box(out, {-0.5f, 0.5f}, 0);
  // The rounding takes the outer sixth of each side, as on a box cut six times each way; the
  // faces are flat inside it, so three cuts give the same surface.
  else if (name == "rounded_box" && a == 0)
    Box(out, {-0.5f, 0.5f}, 0);  // small: its rounding is not seen
  else if (name == "rounded_box" && a == 1)
    ChamferBox(out, 0.12f);
  else if (name == "rounded_box")
    Box(out, {-0.5f, -1.0f / 3, 1.0f / 3, 0.5f}, 0.12f);
  else if (name == "sphere")
    Icosphere(out, a, 0.5f, b != 0);
  else if (name == "cylinder")
    Cylinder(out, a);
  else if (name == "cone")
    Cone(out, a);
  else if (name == "capsule")
    Capsule(out, a, b);
  else if (name == "torus")
    Torus(out, a, b);
  else if (name == "plane")
    Plane(out);
  else if (name == "quad")
    Quad(out);
  else if (name == "leaf")
    Leaf(out, a);
  else if (name == "crop")
    Crop(out, a);
  else if (name == "fence_post")
    FencePost(out);
  else
    return false;
  return true;
}

namespace {
float Column(const float m[16], int c) {
  return std::sqrt(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2]);
}
}  // namespace

void WorldSphere(const MeshShape& s, const float m[16], Vector3& centre, float& radius) {
  const float* c = s.centre;
  centre = {m[0] * c[0] + m[4] * c[1] + m[8] * c[2] + m[12], m[1] * c[0] + m[5] * c[1] + m[9] * c[2] + m[13],
            m[2] * c[0] + m[6] * c[1] + m[10] * c[2] + m[14]};
  radius = s.radius * std::max(Column(m, 0), std::max(Column(m, 1), Column(m, 2)));
}

float ReachAlong(const MeshShape& s, const float m[16], Vector3 d) {
  float r = 0;
  for (int c = 0; c < 3; ++c) r += std::fabs(m[c * 4] * d.x + m[c * 4 + 1] * d.y + m[c * 4 + 2] * d.z) * s.half[c];
  return r;
}

float LodRadius(const MeshShape& s, const float m[16]) {
  float a = std::max(Column(m, 0), Column(m, 2));
  switch (s.lodBy) {
    case LodBy::Width:
      return s.lodRadius * a;
    case LodBy::Thinnest:
      return s.lodRadius * std::min(std::min(Column(m, 0), Column(m, 2)), Column(m, 1));
    default:
      return s.lodRadius * std::max(a, Column(m, 1));
  }
}

int LevelFor(const MeshShape& s, float pixels) {
  int lod = 0;
  while (lod + 1 < s.lods && pixels < s.minPixels[lod]) ++lod;
  return lod;
}

MeshShape ShapeOf(std::string_view name) {
  MeshShape s;
  MeshData d;
  if (!BuildMesh(name, d)) BuildMesh("cube", d);
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const MeshVertex& v : d.vertices) {
    lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
    hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
  }
  Vector3 c = (lo + hi) * 0.5f;
  s.centre[0] = c.x, s.centre[1] = c.y, s.centre[2] = c.z;
  s.half[0] = (hi.x - lo.x) * 0.5f, s.half[1] = (hi.y - lo.y) * 0.5f, s.half[2] = (hi.z - lo.z) * 0.5f;
  s.radius = 0;
  for (const MeshVertex& v : d.vertices) s.radius = std::max(s.radius, Vector3::Distance(c, {v.px, v.py, v.pz}));
  if (const LodTable* t = LodsOf(name)) {
    s.lodBy = t->lodBy;
    s.lodRadius = t->lodRadius;
    s.lods = t->lods;
    for (int i = 0; i < t->lods; ++i) s.minPixels[i] = t->minPixels[i];
  }
  return s;
}

}  // namespace platform::gl
