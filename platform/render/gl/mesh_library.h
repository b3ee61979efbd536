// MeshLibrary: the built-in meshes, generated in code. Every mesh fits a unit box centred on the
// origin unless noted: cube and rounded_box 1x1x1, sphere diameter 1, cylinder and cone
// diameter 1 and height 1 (the cone points up), plane 1x1 in XZ facing up, quad 1x1 in XY facing -Z
// (towards a camera behind the object), torus outer diameter 1 lying flat, capsule 0.5 wide and
// 1 high; leaf, crop and
// fence_post stand on y = 0 and are 1 high.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::gl {

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
  // Radius of the mesh's footprint on the ground (for shadows and culling), in mesh units.
  float radius = 0.5f;
};

// Builds the mesh with this library name; false for unknown names.
bool BuildMesh(std::string_view name, MeshData& out);

}  // namespace platform::gl
