// GameObject: a scene object with a name, an own active flag, a transform, a parent and ordered
// children, and its components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace platform {

class Scene;

class GameObject {
 public:
  GameObject(Scene* scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  const LifeToken& Life() const { return life_; }
  bool destroyed() const { return destroyRequested_; }

  // Own flag, and whether this object and all its parents are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  std::size_t childCount() const { return children_.size(); }
  // Room for `extra` more children, so that adopting them later does not allocate.
  void ReserveChildren(std::size_t extra) { children_.reserve(children_.size() + extra); }
  // Re-parents this object (null: the scene root). With worldPositionStays the world position,
  // rotation and scale are kept; otherwise the local values are kept.
  void SetParent(GameObject* parent, bool worldPositionStays = true);

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c), Component::HooksOf<T>());
    return ref;
  }
  // Removes and destroys a component at once.
  void RemoveComponent(Component* c);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth first, this object first; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (auto* ch : children_) ch->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // A child by name, searched depth first.
  GameObject* Find(const std::string& childName) const;

  // Changes whenever this object or one below it gains or loses a component, and whenever an
  // object joins or leaves the tree here (this object itself moving to another parent included):
  // what was found by searching this object's subtree, or the parents above a found part, is
  // still valid while it stays the same.
  std::uint64_t structureVersion() const { return structureVersion_; }
  // Changes whenever a component on this object or below it is enabled or disabled, and whenever
  // this object or one below it is shown or hidden: what was worked out from what is on here is
  // still valid while it (and structureVersion) stays the same.
  std::uint64_t stateVersion() const { return stateVersion_; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> c, std::uint8_t hooks);
  void RefreshHierarchyActive(bool parentActive);

  Scene* scene_;
  Transform transform_;
  LifeToken life_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  std::uint64_t structureVersion_ = 0;
  std::uint64_t stateVersion_ = 0;
  std::size_t slot_ = 0;                  // position in the scene's ownership list
  std::size_t destroySlot_ = kNotQueued;  // position in the scene's queue of deferred destroys
  std::size_t lookSlot_ = kNotQueued;     // position in the scene's list of copies waiting for their looks
  static constexpr std::size_t kNotQueued = ~std::size_t{0};
};

// Shows or hides `go` when there is one (views a level may leave out are null).
inline void Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace platform
