/*
 * Keeps a scene object's components, active state and place under a parent, and leaves the
 * life-cycle calls of new, shown and hidden components to the scene. SetActive and SetParent both
 * end in RefreshHierarchyActive, which works out the effective state and passes it down the tree.
 * Attach fills in the owner and the hook bits before it tells the scene, which sorts by those bits
 * and may wake the component at once.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace platform {

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene), transform_(this) {
  components_.reserve(4);
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c, std::uint8_t hooks) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->hooks_ = hooks;
  components_.push_back(std::move(c));
  scene_->ComponentAdded(raw);
}

void GameObject::RemoveComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  scene_->Deactivate(c);
  if (c->awoken_) c->OnDestroy();
  scene_->EndLife(c);
  // The scene's lists hold plain pointers, so their slots are emptied before the erase frees the
  // component.
  scene_->ComponentRemoved(c);
  components_.erase(it);
  scene_->CompactLists();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Scene::StateChanged(this);
  RefreshHierarchyActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshHierarchyActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // A child that is off itself stays off when its parent is shown, so its whole subtree is left
  // alone here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Every component's runnable flag first: a hook below may look at any of them.
  for (auto& c : components_) c->RefreshRunnable();
  // Index loops: a hook may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (now)
      scene_->Activate(c);
    else
      scene_->Deactivate(c);
    if (activeInHierarchy_ != now) return;  // a hook flipped us again; it has handled the rest
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshHierarchyActive(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // World values depend on the parent, so they are read before the link changes.
  Vector3 pos = transform_.position();
  Quaternion rot = transform_.rotation();
  Vector3 scale = transform_.lossyScale();
  scene_->Unlink(this);
  scene_->Adopt(this, newParent);
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    Vector3 ps = newParent ? newParent->transform_.lossyScale() : Vector3::One();
    // World scale 6 under a parent scaled 2 gives local 3; where the parent's scale is 0 the world
    // value is taken undivided.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  }
  RefreshHierarchyActive(newParent ? newParent->activeInHierarchy_ : true);
}

GameObject* GameObject::Find(const std::string& childName) const {
  for (auto* ch : children_) {
    if (ch->name == childName) return ch;
    if (auto* f = ch->Find(childName)) return f;
  }
  return nullptr;
}

}  // namespace platform
