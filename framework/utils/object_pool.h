// ObjectPool<T>: reusable copies of a template for short-lived effects. A copy is in use while it
// is shown; hiding it gives it back.
#pragma once

#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

template <class T>
class ObjectPool {
 public:
  ObjectPool(platform::Scene& scene, const platform::Template& prefab, int defaultSize, platform::GameObject* parent)
      : scene_(scene), prefab_(prefab), parent_(parent) {
    pooledObjects.reserve(static_cast<std::size_t>(defaultSize > 0 ? defaultSize : 0));
    // The container: a copy of the template without its T component, parked out of sight.
    container_ = scene_.Instantiate(prefab_, parent);
    container_->name = prefab_.name + "Pool";
    container_->transform().SetPosition({-100, -100, -100});
    if (T* t = container_->GetComponent<T>()) container_->RemoveComponent(t);
    for (int i = 0; i < defaultSize; ++i) {
      platform::GameObject* copy = scene_.Instantiate(prefab_, container_);
      copy->SetActive(false);
      pooledObjects.push_back(copy->GetComponent<T>());
    }
  }

  // A shown copy: the first hidden one, or a new copy when all are in use. New copies go under the
  // pool's parent, beside the container, not at the scene root: a pool of screen labels must stay
  // on its canvas (at the root a label would turn into a giant label in the world).
  T* GetPooledObject() {
    for (T* t : pooledObjects)
      if (!t->gameObject()->activeInHierarchy()) {
        t->gameObject()->SetActive(true);
        return t;
      }
    platform::GameObject* copy = scene_.Instantiate(prefab_, parent_);
    copy->SetActive(true);
    T* t = copy->GetComponent<T>();
    pooledObjects.push_back(t);
    return t;
  }

  std::vector<T*> pooledObjects;
  platform::GameObject* container() const { return container_; }

 private:
  platform::Scene& scene_;
  platform::Template prefab_;
  platform::GameObject* parent_ = nullptr;
  platform::GameObject* container_ = nullptr;
};
