// Scene: owns every scene object, drives the component life cycle and answers find-by-class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/game_object.h"

namespace platform {

// A template ("prefab"): a named recipe that builds a scene object and its subtree. Copies of a
// template are made with Scene::Instantiate; all their components wake together once the copy is
// complete, as with a copied object in an editor-made scene.
//
// `look`, when set, builds what a copy only shows, after `build`: parts with meshes and the like,
// which nothing of the game reads, finds, collides with or draws random numbers for. It is built
// with the copy while the scene is watched; while nobody watches (the time away), when watching
// starts, for the copies still there, and never for a copy that goes before then.
struct Template {
  using Builder = std::function<void(GameObject& root)>;
  std::string name;
  Builder build;
  std::shared_ptr<const Builder> look = nullptr;
  explicit operator bool() const { return static_cast<bool>(build) || static_cast<bool>(look); }
};

// A template's look (Template::look) from its builder.
inline std::shared_ptr<const Template::Builder> Look(Template::Builder b) {
  return std::make_shared<const Template::Builder>(std::move(b));
}

class Scene {
 public:
  Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
  GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent = nullptr);

  // Destroys at the end of the frame; the object reads as destroyed at once.
  void Destroy(GameObject* go);
  void DestroyImmediate(GameObject* go);
  // Destroys every object (the scene is unloaded).
  void Clear();

  // While a build is open, new components do not wake; closing the outermost build wakes them all,
  // in the order they were added.
  void BeginBuild() { ++building_; }
  void EndBuild();
  struct BuildScope {
    explicit BuildScope(Scene& s) : scene(s) { scene.BeginBuild(); }
    ~BuildScope() { scene.EndBuild(); }
    Scene& scene;
  };

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto* r : roots_)
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  // Every component of class T, in hierarchy order (depth first over the roots).
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto* r : roots_) r->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
  }
  GameObject* FindObject(const std::string& name) const;

  const std::vector<GameObject*>& roots() const { return roots_; }
  std::size_t ObjectCount() const { return objects_.size(); }
  // Running counts since the scene was made: objects made, objects gone and components started.
  // A frame that changed none of them made, lost and started nothing (a count of live objects
  // cannot tell: one made and one gone in a frame leave it as it was).
  std::uint64_t ObjectsMade() const { return objectsMade_; }
  std::uint64_t ObjectsGone() const { return objectsGone_; }
  std::uint64_t ComponentsStarted() const { return componentsStarted_; }

  // Whether anybody watches the frames (the engine says so): while not, the per-frame steps of
  // cosmetic classes (Component::kCosmetic) are not called; the others run as always, in the same
  // order, and copies of templates wait for their looks (Template::look), which watching again
  // builds, in the order the copies were made.
  void SetWatched(bool on);
  bool watched() const { return watched_; }
  // Copies made while nobody watched that still wait for their looks.
  std::size_t WaitingLooks() const { return waitingLooks_.size() - lookHoles_; }

  // Frame steps, called by the engine's frame loop.
  void RunPendingStarts();
  void FixedUpdateAll();
  void UpdateAll();
  void LateUpdateAll();
  void FlushDestroyed();

 private:
  friend class GameObject;
  friend class Component;
  // The components of one per-frame hook, in creation order. A component that goes leaves a hole
  // (constant time); holes are squeezed out between passes once they make up a quarter of the list.
  struct HookList {
    std::vector<Component*> items;
    std::size_t holes = 0;
  };
  // Bumps the structure version of `go` and of every object above it.
  static void StructureChanged(GameObject* go) {
    for (GameObject* o = go; o; o = o->parent_) ++o->structureVersion_;
  }
  // Bumps the state version of `go` and of every object above it.
  static void StateChanged(GameObject* go) {
    for (GameObject* o = go; o; o = o->parent_) ++o->stateVersion_;
  }
  void Adopt(GameObject* go, GameObject* parent);
  void Unlink(GameObject* go);
  void ComponentAdded(Component* c);
  // The end of a component's life, after its OnDestroy, for a destroyed object and a removed
  // component alike: it reads as destroyed, its Refs expire, and it leaves every event list and
  // signal it subscribed to (constant time per subscription).
  void EndLife(Component* c);
  // Takes a destroyed component out of every list that may still hold it.
  void ComponentRemoved(Component* c);
  void CompactLists();
  void Activate(Component* c);
  void Deactivate(Component* c);
  void QueueStart(Component* c);
  void MarkDestroyRequested(GameObject* go);
  void DestroyTree(GameObject* go);
  // Runs a template's builders on its new copy `go` (its look now or, while nobody watches, later).
  void Build(const Template& t, GameObject& go);
  void BuildWaitingLooks();
  // A copy whose look waits; a copy that went leaves a hole (object null) until the list is squeezed.
  struct WaitingLook {
    GameObject* object = nullptr;
    std::shared_ptr<const Template::Builder> look;
  };
  template <class F>
  void EachWithHook(int hook, F&& f);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  HookList hooks_[3];      // FixedUpdate, Update, LateUpdate
  HookList essential_[3];  // the same without the cosmetic classes, in the same order
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;
  std::uint64_t objectsMade_ = 0, objectsGone_ = 0, componentsStarted_ = 0;
  std::vector<GameObject*> destroyQueue_;
  std::vector<WaitingLook> waitingLooks_;
  std::size_t lookHoles_ = 0;
  int building_ = 0;
  int iterating_ = 0;
  bool watched_ = true;
};

}  // namespace platform
