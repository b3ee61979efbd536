/*
 * Runs components and objects from creation through waking, starting and frame steps to removal. A
 * new component enters the per-frame lists at once and is woken right away or, inside a build,
 * when the outermost EndBuild walks pendingAwake_. Activate queues its Start, RunPendingStarts
 * empties that queue, and from then on the frame passes call the component while it is runnable.
 * Components remember their slots in these lists, so leaving one writes a null instead of
 * searching. CompactLists squeezes the nulls out later, but not while a pass is running.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/routines/scheduler.h"

namespace platform {

Scene::Scene() {
  for (HookList& h : hooks_) h.items.reserve(1024);
  for (HookList& h : essential_) h.items.reserve(1024);
  pendingAwake_.reserve(256);
  roots_.reserve(256);  // blocks and effects let go of their parents become roots for a while
  pendingStart_.reserve(256);
  startBatch_.reserve(256);
  destroyQueue_.reserve(128);
  waitingLooks_.reserve(256);
}

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto go = std::make_unique<GameObject>(this, std::move(name));
  GameObject* raw = go.get();
  raw->slot_ = objects_.size();
  objects_.push_back(std::move(go));
  ++objectsMade_;
  Adopt(raw, parent);
  raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  return raw;
}

GameObject* Scene::Instantiate(const Template& t, GameObject* parent) {
  BuildScope scope(*this);
  GameObject* go = CreateObject(t.name, parent);
  Build(t, *go);
  return go;
}

GameObject* Scene::Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent) {
  BuildScope scope(*this);
  GameObject* go = CreateObject(t.name, parent);
  Build(t, *go);
  // Placed while the build is still open, so Awake already sees the final position and rotation.
  go->transform().SetPosition(position);
  go->transform().SetRotation(rotation);
  return go;
}

void Scene::Build(const Template& t, GameObject& go) {
  if (t.build) t.build(go);
  if (!t.look) return;
  if (watched_) {
    (*t.look)(go);
    return;
  }
  go.lookSlot_ = waitingLooks_.size();
  waitingLooks_.push_back({&go, t.look});
}

void Scene::SetWatched(bool on) {
  watched_ = on;
  if (on) BuildWaitingLooks();
}

void Scene::BuildWaitingLooks() {
  if (waitingLooks_.empty()) return;
  // This scope closes after the list has been cleared, so the looks' components wake with no walk
  // under way.
  BuildScope scope(*this);
  // Watched now, so a look that copies a template builds that copy's look at once: the list
  // does not grow while it is walked, and it is not squeezed meanwhile either.
  ++iterating_;
  for (WaitingLook& w : waitingLooks_) {
    GameObject* go = w.object;
    if (!go) continue;
    // Cleared before the look runs: if the copy is destroyed meanwhile, DestroyTree must not reach
    // into this list again.
    go->lookSlot_ = GameObject::kNotQueued;
    if (!go->destroyRequested_) (*w.look)(*go);
  }
  --iterating_;
  waitingLooks_.clear();
  lookHoles_ = 0;
}

void Scene::EndBuild() {
  // Builds nest: with two open, the inner end leaves building_ at 1 and wakes nothing.
  if (--building_ > 0) return;
  // Wake in order; waking may create further objects, which join the list.
  for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i];
    if (!c) continue;  // destroyed while waiting
    // Activate turns away components that carry this flag, so it is lowered first. On an inactive
    // object the component stays asleep until RefreshHierarchyActive shows it.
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
  // Comes after parent_ is set, so the new ancestors are bumped; Unlink bumps before it clears
  // parent_, to reach the old ones.
  StructureChanged(go);
  go->transform_.ParentChanged();
}

void Scene::Unlink(GameObject* go) {
  StructureChanged(go);
  auto& list = go->parent_ ? go->parent_->children_ : roots_;
  auto it = std::find(list.begin(), list.end(), go);
  if (it != list.end()) list.erase(it);
  go->parent_ = nullptr;
}

void Scene::ComponentAdded(Component* c) {
  StructureChanged(c->gameObject_);
  // Index k stands for bit 1, 2 or 4. A class with its own Update and LateUpdate has hooks_ 6 and
  // enters lists 1 and 2; a cosmetic one has 14 and skips the essential lists.
  for (int k = 0; k < 3; ++k)
    if (c->hooks_ & (1u << k)) {
      c->hookSlot_[k] = static_cast<std::uint32_t>(hooks_[k].items.size());
      hooks_[k].items.push_back(c);
      if (c->hooks_ & Component::kCosmeticClass) continue;
      c->essentialSlot_[k] = static_cast<std::uint32_t>(essential_[k].items.size());
      essential_[k].items.push_back(c);
    }
  if (building_ > 0) {
    c->pendingAwake_ = true;
    c->awakeSlot_ = static_cast<std::uint32_t>(pendingAwake_.size());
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
  if (c->hadRoutines_) RoutineScheduler::Current().StopOwnedBy(c);
}

void Scene::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  c->startList_ = 1;
  c->startSlot_ = static_cast<std::uint32_t>(pendingStart_.size());
  pendingStart_.push_back(c);
}

void Scene::EndLife(Component* c) {
  // Only the logical life ends here. The memory goes later, with the erase in RemoveComponent or
  // with the whole object in DestroyTree.
  c->destroyed_ = true;
  c->runnable_ = false;
  c->life_.Expire();
  c->subscriptions_.EndAll();
}

void Scene::ComponentRemoved(Component* c) {
  StructureChanged(c->gameObject_);
  for (int k = 0; k < 3; ++k) {
    if (c->hookSlot_[k] != Component::kNoSlot) {
      // Emptied, not erased: the slots of the others stay right, and a pass in progress just skips
      // the null.
      hooks_[k].items[c->hookSlot_[k]] = nullptr;
      hooks_[k].holes += 1;
      c->hookSlot_[k] = Component::kNoSlot;
    }
    if (c->essentialSlot_[k] != Component::kNoSlot) {
      essential_[k].items[c->essentialSlot_[k]] = nullptr;
      essential_[k].holes += 1;
      c->essentialSlot_[k] = Component::kNoSlot;
    }
  }
  if (c->pendingAwake_ && c->awakeSlot_ != Component::kNoSlot) pendingAwake_[c->awakeSlot_] = nullptr;
  c->awakeSlot_ = Component::kNoSlot;
  if (c->startList_ == 1) pendingStart_[c->startSlot_] = nullptr;
  if (c->startList_ == 2) startBatch_[c->startSlot_] = nullptr;
  c->startList_ = 0;
  c->startSlot_ = Component::kNoSlot;
}

void Scene::CompactLists() {
  if (iterating_ > 0) return;
  auto compact = [](HookList& h, int k, std::uint32_t(Component::*slots)[3]) {
    // A list of 1024 is squeezed from 256 holes on; with 255 it still waits.
    if (h.holes == 0 || h.holes * 4 < h.items.size()) return;
    std::size_t w = 0;
    for (Component* c : h.items)
      if (c) {
        (c->*slots)[k] = static_cast<std::uint32_t>(w);
        h.items[w++] = c;
      }
    h.items.resize(w);
    h.holes = 0;
  };
  for (int k = 0; k < 3; ++k) {
    compact(hooks_[k], k, &Component::hookSlot_);
    compact(essential_[k], k, &Component::essentialSlot_);
  }
  if (lookHoles_ > 0 && lookHoles_ * 4 >= waitingLooks_.size()) {
    std::size_t w = 0;
    for (WaitingLook& l : waitingLooks_)
      if (l.object) {
        l.object->lookSlot_ = w;
        if (&waitingLooks_[w] != &l) waitingLooks_[w] = std::move(l);
        ++w;
      }
    waitingLooks_.resize(w);
    lookHoles_ = 0;
  }
}

void Scene::RunPendingStarts() {
  // Starts may queue further starts (objects created in Start); run until none are left.
  while (!pendingStart_.empty()) {
    // Starts queued from now on form the next batch, so execution order holds only within a batch:
    // a later component with a lower value still starts after this one is through.
    startBatch_.swap(pendingStart_);
    pendingStart_.clear();
    // Drop the holes of components that went while waiting, then sort stably by execution
    // order (insertion sort: batches are small and this never allocates).
    std::size_t n = 0;
    for (Component* c : startBatch_)
      if (c) startBatch_[n++] = c;
    startBatch_.resize(n);
    for (std::size_t i = 1; i < n; ++i) {
      Component* c = startBatch_[i];
      std::size_t j = i;
      // The strict comparison keeps equal values in queue order: 5, 0, 0 becomes 0, 0, 5 with the
      // two zeros unswapped.
      while (j > 0 && startBatch_[j - 1]->ExecutionOrder() > c->ExecutionOrder()) {
        startBatch_[j] = startBatch_[j - 1];
        --j;
      }
      startBatch_[j] = c;
    }
    for (std::size_t i = 0; i < n; ++i) {
      // Slots are given after the sort, and the 2 makes ComponentRemoved empty the entry here
      // rather than in pendingStart_.
      startBatch_[i]->startList_ = 2;
      startBatch_[i]->startSlot_ = static_cast<std::uint32_t>(i);
    }
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = startBatch_[i];
      if (!c) continue;  // destroyed by an earlier Start of this batch
      // Lowered before the check below, so a component that was hidden while it waited is dropped
      // now and QueueStart can take it again after its next OnEnable.
      c->startQueued_ = false;
      c->startList_ = 0;
      c->startSlot_ = Component::kNoSlot;
      if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->RefreshRunnable();
      ++componentsStarted_;
      c->Start();
    }
    startBatch_.clear();
  }
}

template <class F>
void Scene::EachWithHook(int hook, F&& f) {
  // Held up while hooks run, so a removal inside one leaves a hole and moves no entry under the
  // loop.
  ++iterating_;
  std::vector<Component*>& items = (watched_ ? hooks_ : essential_)[hook].items;
  // Components added during the pass wait for the next one.
  const std::size_t n = items.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (c && c->runnable_) f(c);
  }
  --iterating_;
}

void Scene::FixedUpdateAll() {
  EachWithHook(0, [](Component* c) { c->FixedUpdate(); });
}
void Scene::UpdateAll() {
  EachWithHook(1, [](Component* c) { c->Update(); });
}
void Scene::LateUpdateAll() {
  EachWithHook(2, [](Component* c) { c->LateUpdate(); });
}

void Scene::Destroy(GameObject* go) {
  if (!go || go->destroyRequested_) return;
  // Mark the whole subtree so that finds and Refs see it as going.
  MarkDestroyRequested(go);
  go->destroySlot_ = destroyQueue_.size();
  destroyQueue_.push_back(go);
}

void Scene::MarkDestroyRequested(GameObject* go) {
  go->destroyRequested_ = true;
  for (GameObject* ch : go->children_) MarkDestroyRequested(ch);
}

void Scene::FlushDestroyed() {
  // The size is read each time, so objects that an OnDestroy hook queues go in this same flush.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    // Entries destroyed with an earlier parent were cleared to null.
    if (GameObject* go = destroyQueue_[i]) DestroyImmediate(go);
  }
  destroyQueue_.clear();
  CompactLists();
}

void Scene::DestroyTree(GameObject* go) {
  // Each child unlinks itself at the end of its own call, which ends this loop; the last child
  // goes first, and descendants go before their ancestors.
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
    if (c->hadRoutines_) RoutineScheduler::Current().StopOwnedBy(c.get());
    c->OnDestroy();
    EndLife(c.get());
  }
  for (auto& c : go->components_) ComponentRemoved(c.get());
  // An object can go with its parent while its own destroy is still queued; the null keeps
  // FlushDestroyed from using a freed object.
  if (go->destroySlot_ != GameObject::kNotQueued) destroyQueue_[go->destroySlot_] = nullptr;
  go->destroySlot_ = GameObject::kNotQueued;
  if (go->lookSlot_ != GameObject::kNotQueued) {
    waitingLooks_[go->lookSlot_] = {};
    ++lookHoles_;
    go->lookSlot_ = GameObject::kNotQueued;
  }
  go->destroyRequested_ = true;
  go->life_.Expire();
  Unlink(go);
  // Free the object: swap it with the last of the ownership list.
  std::size_t slot = go->slot_;
  std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
  // With five objects and slot 1 leaving, the one in slot 4 moves to slot 1 and its slot_ is
  // updated; an object already last is only popped.
  if (slot != objects_.size() - 1) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->slot_ = slot;
  }
  objects_.pop_back();
  ++objectsGone_;
  owned.reset();
}

void Scene::DestroyImmediate(GameObject* go) {
  if (!go) return;
  DestroyTree(go);
  CompactLists();
}

void Scene::Clear() {
  while (!roots_.empty()) DestroyImmediate(roots_.back());
  destroyQueue_.clear();
  pendingStart_.clear();
  pendingAwake_.clear();
  waitingLooks_.clear();
  lookHoles_ = 0;
}

GameObject* Scene::FindObject(const std::string& name) const {
  // Names may repeat: a match under the first root wins over the second root itself. Inactive
  // objects are found too.
  for (auto* r : roots_) {
    if (r->name == name) return r;
    if (auto* f = r->Find(name)) return f;
  }
  return nullptr;
}

}  // namespace platform
