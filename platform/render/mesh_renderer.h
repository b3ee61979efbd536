// MeshRenderer: draws one of the engine's built-in meshes with a material.
//
// `sharedMaterial` may be shared by many renderers. `material()` gives the renderer a material of
// its own: on the first call it copies the shared material, and from then on `sharedMaterial`
// points at that copy (until another material is assigned), as in common engines.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/draw_registry.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  // Interned mesh names. The built-in library provides: "cube", "sphere", "cylinder", "cone",
  // "rounded_box", "plane", "torus", "capsule", "leaf", "crop", "fence_post", "quad". Each fits a
  // unit box centred on the origin: cube and rounded_box 1x1x1, sphere diameter 1, cylinder and
  // cone 1 wide and 1 high (not 2 as in some engines), plane 1x1 in XZ facing up (not 10x10),
  // quad 1x1 in XY facing -Z, capsule 0.5 wide and 1 high, torus 1 across lying flat; leaf, crop
  // and fence_post stand on y = 0 and are 1 high. Unknown names draw a cube.
  static int MeshId(std::string_view name);
  static std::string_view MeshName(int id);

  int mesh = 0;  // MeshId("cube") is 0
  std::shared_ptr<Material> sharedMaterial;
  Color tint{1, 1, 1, 1};
  bool castShadow = true;  // a shadow from the sun

  // Where the window renderer keeps its note on this renderer's shadow (it keeps the shadows of
  // meshes that stand still from frame to frame); nothing else reads or writes it.
  mutable std::uint32_t shadowRecord = 0;

  MeshRenderer() = default;
  explicit MeshRenderer(std::string_view meshName, std::shared_ptr<Material> m = nullptr)
      : mesh(MeshId(meshName)), sharedMaterial(std::move(m)) {}

  void SetMesh(std::string_view name) { mesh = MeshId(name); }

  // The renderer's own material instance (made on first use).
  Material& material();
  // The same instance as a shared pointer, so it can be handed to other renderers.
  std::shared_ptr<Material> materialInstance();
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // Whether `sharedMaterial` is this renderer's own instance.
  bool hasOwnMaterial() const { return instance_ && instance_ == sharedMaterial; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material> instance_;
  DrawHandle drawing_;
};

}  // namespace platform
