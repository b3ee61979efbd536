/*
 * Keeps one process-wide list of mesh names whose positions serve as ids, and gives a renderer a
 * private material when asked. Names are only appended, so an id keeps its meaning once handed
 * out. Enabling enters the renderer for drawing and disabling takes it out.
 */
#include "platform/render/mesh_renderer.h"

#include <string>
#include <vector>

namespace platform {

namespace {
std::vector<std::string>& MeshNames() {
  // The library's meshes come first so their ids are fixed.
  static std::vector<std::string> names{"cube",  "sphere",  "cylinder", "cone", "rounded_box", "plane",
                                        "torus", "capsule", "leaf",     "crop", "fence_post",  "quad"};
  return names;
}
}  // namespace

int MeshRenderer::MeshId(std::string_view name) {
  auto& names = MeshNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  // An unknown name is added at the end: the first after the twelve built-ins gets id 12.
  names.emplace_back(name);
  return static_cast<int>(names.size() - 1);
}

std::string_view MeshRenderer::MeshName(int id) {
  auto& names = MeshNames();
  return id >= 0 && id < static_cast<int>(names.size()) ? std::string_view(names[id]) : std::string_view();
}

std::shared_ptr<Material> MeshRenderer::materialInstance() {
  if (!hasOwnMaterial()) {
    instance_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    if (sharedMaterial) instance_->name = sharedMaterial->name + " (Instance)";
    // Repointing makes hasOwnMaterial() true, so later calls return this instance instead of
    // copying again.
    sharedMaterial = instance_;
  }
  return instance_;
}

Material& MeshRenderer::material() { return *materialInstance(); }

void MeshRenderer::OnEnable() { drawing_.Join(*this, DrawKind::Mesh); }
void MeshRenderer::OnDisable() { drawing_.Leave(); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) { sharedMaterial = std::move(m); }

}  // namespace platform
