#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/routines/scheduler.h"

namespace platform {

Scene::Scene() {
  behaviours_.reserve(1024);
  roots_.reserve(256);  // blocks and effects let go of their parents become roots for a while
  pendingStart_.reserve(256);
  startBatch_.reserve(256);
  destroyQueue_.reserve(128);
}

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto go = std::make_unique<GameObject>(this, std::move(name));
  GameObject* raw = go.get();
  raw->slot_ = objects_.size();
  objects_.push_back(std::move(go));
  Adopt(raw, parent);
  raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  return raw;
}

GameObject* Scene::Instantiate(const Template& t, GameObject* parent) {
  BuildScope scope(*this);
  GameObject* go = CreateObject(t.name, parent);
  if (t.build) t.build(*go);
  return go;
}

GameObject* Scene::Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent) {
  BuildScope scope(*this);
  GameObject* go = CreateObject(t.name, parent);
  if (t.build) t.build(*go);
  go->transform().SetPosition(position);
  go->transform().SetRotation(rotation);
  return go;
}

void Scene::EndBuild() {
  if (--building_ > 0) return;
  // Wake in order; waking may create further objects, which join the list.
  for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i];
    if (!c) continue;  // destroyed while waiting
    c->pendingAwake_ = false;
    if (!c->destroyed_ && c->gameObject_->activeInHierarchy_) Activate(c);
  }
  pendingAwake_.clear();
}

void Scene::Adopt(GameObject* go, GameObject* parent) {
  go->parent_ = parent;
  if (parent)
    parent->children_.push_back(go);
  else
    roots_.push_back(go);
}

void Scene::Unlink(GameObject* go) {
  auto& list = go->parent_ ? go->parent_->children_ : roots_;
  auto it = std::find(list.begin(), list.end(), go);
  if (it != list.end()) list.erase(it);
  go->parent_ = nullptr;
}

void Scene::ComponentAdded(Component* c) {
  behaviours_.push_back(c);
  if (building_ > 0) {
    c->pendingAwake_ = true;
    pendingAwake_.push_back(c);
  } else if (c->gameObject_->activeInHierarchy_) {
    Activate(c);
  }
}

void Scene::Activate(Component* c) {
  if (c->pendingAwake_ || c->destroyed_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (c->destroyed_ || !c->gameObject_->activeInHierarchy_) return;
  if (c->enabled_ && !c->enableCalled_) {
    c->enableCalled_ = true;
    c->OnEnable();
    QueueStart(c);
  }
}

void Scene::Deactivate(Component* c) {
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  RoutineScheduler::Current().StopOwnedBy(c);
}

void Scene::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  pendingStart_.push_back(c);
}

void Scene::RunPendingStarts() {
  // Starts may queue further starts (objects created in Start); run until none are left.
  while (!pendingStart_.empty()) {
    startBatch_.swap(pendingStart_);
    pendingStart_.clear();
    // Stable insertion sort by execution order: batches are small and this never allocates.
    for (std::size_t i = 1; i < startBatch_.size(); ++i) {
      Component* c = startBatch_[i];
      std::size_t j = i;
      while (j > 0 && startBatch_[j - 1]->ExecutionOrder() > c->ExecutionOrder()) {
        startBatch_[j] = startBatch_[j - 1];
        --j;
      }
      startBatch_[j] = c;
    }
    for (Component* c : startBatch_) {
      c->startQueued_ = false;
      if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
    startBatch_.clear();
  }
}

template <class F>
void Scene::EachBehaviour(F&& f) {
  ++iterating_;
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->started_ && c->enabled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy_) f(c);
  }
  --iterating_;
}

void Scene::FixedUpdateAll() {
  EachBehaviour([](Component* c) { c->FixedUpdate(); });
}
void Scene::UpdateAll() {
  EachBehaviour([](Component* c) { c->Update(); });
}
void Scene::LateUpdateAll() {
  EachBehaviour([](Component* c) { c->LateUpdate(); });
}

void Scene::Destroy(GameObject* go) {
  if (!go || go->destroyRequested_) return;
  // Mark the whole subtree so that finds and Refs see it as going.
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyRequested_ = true;
    for (auto* ch : o->children_) stack.push_back(ch);
  }
  destroyQueue_.push_back(go);
}

void Scene::FlushDestroyed() {
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    // Entries destroyed with an earlier parent were cleared to null.
    if (GameObject* go = destroyQueue_[i]) DestroyImmediate(go);
  }
  destroyQueue_.clear();
  if (behavioursDirty_ && iterating_ == 0) {
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    behavioursDirty_ = false;
  }
}

void Scene::DestroyTree(GameObject* go) {
  while (!go->children_.empty()) {
    GameObject* ch = go->children_.back();
    DestroyTree(ch);
  }
  for (auto& c : go->components_) {
    if (c->destroyed_) continue;
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
    RoutineScheduler::Current().StopOwnedBy(c.get());
    c->OnDestroy();
    c->destroyed_ = true;
    c->life_.Expire();
  }
  for (auto& c : go->components_) {
    auto it = std::find(behaviours_.begin(), behaviours_.end(), c.get());
    if (it != behaviours_.end()) *it = nullptr;
    for (auto& p : pendingAwake_)
      if (p == c.get()) p = nullptr;
  }
  behavioursDirty_ = true;
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [go](Component* c) { return c->gameObject_ == go; }),
                      pendingStart_.end());
  for (auto& q : destroyQueue_)
    if (q == go) q = nullptr;
  go->destroyRequested_ = true;
  go->life_.Expire();
  Unlink(go);
  // Free the object: swap it with the last of the ownership list.
  std::size_t slot = go->slot_;
  std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
  if (slot != objects_.size() - 1) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->slot_ = slot;
  }
  objects_.pop_back();
  owned.reset();
}

void Scene::DestroyImmediate(GameObject* go) {
  if (!go) return;
  DestroyTree(go);
  if (iterating_ == 0) {
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    behavioursDirty_ = false;
  }
}

void Scene::Clear() {
  while (!roots_.empty()) DestroyImmediate(roots_.back());
  destroyQueue_.clear();
  pendingStart_.clear();
  pendingAwake_.clear();
}

GameObject* Scene::FindObject(const std::string& name) const {
  for (auto* r : roots_) {
    if (r->name == name) return r;
    if (auto* f = r->Find(name)) return f;
  }
  return nullptr;
}

}  // namespace platform
