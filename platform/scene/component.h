// Component: behaviour attached to a scene object, with the engine life cycle.
//
// Life cycle: Awake when the object is first active in the hierarchy (after the whole template or
// level it belongs to has been built), OnEnable each time it becomes active and enabled, Start once
// before its first frame, then FixedUpdate per physics step, Update per frame and LateUpdate after
// all frame steps; OnDisable when hidden or disabled, OnDestroy when destroyed. Right after its
// OnDestroy a component leaves every event list and signal it subscribed to with itself as owner.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/core/subscriptions.h"
#include "platform/routines/routine.h"
#include "platform/scene/ref.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
class Scene;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  // Destroyed (its object goes at the end of the frame, or went).
  bool destroyed() const { return destroyed_; }

  const LifeToken& Life() const { return life_; }
  // The listeners this component subscribed with itself as owner; they end right after its
  // OnDestroy.
  Subscriptions& subscriptions() { return subscriptions_; }
  const Subscriptions& subscriptions() const { return subscriptions_; }

  // Class name for display and for the editor-like lists of the framework.
  std::string ClassName() const;

  // Timed routines owned by this component; they stop when its object is hidden or destroyed.
  RoutineHandle StartCoroutine(const Routine& r);
  void StopCoroutine(RoutineHandle h);
  void StopCoroutine(const Routine& r);
  void StopAllCoroutines();

  // Life-cycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contacts reported by the physics step for colliders on this component's object.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collider& /*other*/) {}
  virtual void OnCollisionExit(Collider& /*other*/) {}

  // Start calls of one frame run in ascending order of this value (stable within equal values).
  virtual int ExecutionOrder() const { return 0; }

  // A class whose per-frame steps only change what is seen, and which nothing in the game reads
  // (a camera, a label's placement), says so: static constexpr bool kCosmetic = true. While
  // nobody watches the frames (Scene::SetWatched), the scene does not call its steps.
  static constexpr bool kCosmetic = false;

  // The per-frame hooks a class overrides, found at compile time: the scene calls a component's
  // FixedUpdate, Update and LateUpdate only when its class (or a base between it and Component)
  // declares its own.
  enum Hook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kCosmeticClass = 8 };
  template <class T>
  static constexpr std::uint8_t HooksOf() {
    using Plain = void (Component::*)();
    std::uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) hooks |= kFixedUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) hooks |= kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) hooks |= kLateUpdateHook;
    if constexpr (T::kCosmetic) hooks |= kCosmeticClass;
    return hooks;
  }
  std::uint8_t hooks() const { return hooks_; }

  // Whether this is a collider: found without a cast when a model looks for the colliders on it.
  bool isCollider() const { return isCollider_; }

 protected:
  bool isCollider_ = false;  // set by Collider

 private:
  friend class GameObject;
  friend class Scene;
  static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};
  GameObject* gameObject_ = nullptr;
  // Places in the scene's lists, so that leaving them costs constant time.
  std::uint32_t hookSlot_[3] = {kNoSlot, kNoSlot, kNoSlot};
  std::uint32_t essentialSlot_[3] = {kNoSlot, kNoSlot, kNoSlot};  // the same, in the lists without cosmetic ones
  std::uint32_t awakeSlot_ = kNoSlot;
  std::uint32_t startSlot_ = kNoSlot;
  std::uint8_t hooks_ = 0;
  std::uint8_t startList_ = 0;  // 1: waiting for its Start, 2: in the batch being started
  bool hadRoutines_ = false;    // has started a timed routine: its routines must be stopped with it
  LifeToken life_;
  Subscriptions subscriptions_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool pendingAwake_ = false;
  bool destroyed_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  // Started, enabled, not destroyed and on an active object: what a frame-step pass asks of each
  // component in its list, kept up to date as any of the four changes (one look per entry).
  bool runnable_ = false;
  void RefreshRunnable();
};

}  // namespace platform
