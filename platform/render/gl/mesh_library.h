// MeshLibrary: the built-in meshes, generated in code. Every mesh fits a unit box centred on the
// origin unless noted: cube and rounded_box 1x1x1, sphere diameter 1, cylinder and cone
// diameter 1 and height 1 (the cone points up), plane 1x1 in XZ facing up, quad 1x1 in XY facing -Z
// (towards a camera behind the object), torus outer diameter 1 lying flat, capsule 0.5 wide and
// 1 high; leaf, crop and
// fence_post stand on y = 0 and are 1 high.
//
// Levels of detail: the round meshes (sphere, cylinder, cone, capsule, torus, rounded_box) and the
// leaves also come with fewer triangles, for objects that are small on the screen. Level 0 is the full mesh;
// a level is used down to its `minPixels`, the radius on the screen in pixels of the part that
// decides how round it looks (`LodBy`).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform::gl {

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

inline constexpr int kMaxLods = 3;

// What a mesh's level of detail follows: its whole size; its width (x and z: meshes turned about
// their y axis); or its thinnest axis (a sphere squashed flat shows little of its roundness).
enum class LodBy : unsigned char { Size, Width, Thinnest };

// What the front end needs to know of a mesh without building it: the box and the sphere around
// it (mesh units) and its levels of detail.
struct MeshShape {
  float centre[3] = {0, 0, 0};
  float half[3] = {0.5f, 0.5f, 0.5f};  // the box's half size along each axis
  float radius = 0.87f;
  LodBy lodBy = LodBy::Size;
  float lodRadius = 0.5f;  // the radius that the level's pixels measure, mesh units
  int lods = 1;
  float minPixels[kMaxLods] = {0, 0, 0};  // level i is used while the radius is at least this
};

// An instance of a mesh with world matrix `m` (column-major): the sphere around it, in world units;
// the world radius that its level of detail measures; and the level for a radius of `pixels`.
void WorldSphere(const MeshShape& s, const float m[16], Vector3& centre, float& radius);
// How far the instance's box reaches along a unit direction, either way from its centre.
float ReachAlong(const MeshShape& s, const float m[16], Vector3 dir);
float LodRadius(const MeshShape& s, const float m[16]);
int LevelFor(const MeshShape& s, float pixels);

// Builds level `lod` of the mesh with this library name; false for unknown names (or levels).
bool BuildMesh(std::string_view name, MeshData& out, int lod = 0);
// The shape of a library mesh; an unknown name has the cube's.
MeshShape ShapeOf(std::string_view name);

}  // namespace platform::gl
