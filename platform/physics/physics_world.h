// PhysicsWorld: the registered colliders and the contact step that reports trigger enter and exit,
// and solid contacts of character movers, to the components of both objects.
//
// The step looks only at what moved: a collider whose transform (or a parent's), size, centre or
// trigger flag changed since the last step, or that was just registered. Its box is worked out
// once and tested against the boxes near it in a grid (BroadPhase); contacts between two colliders
// that did not move stand as they were, so boxes that stay put (beds, zones, fences, the barn) are
// never tested against each other. Contacts are kept sorted by the colliders' creation numbers, so
// reports come in the same order in every run, whatever the grid does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/broad_phase.h"
#include "platform/physics/collider.h"

namespace platform {

class GameObject;

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Register(Collider* c);
  // Removes the collider; its open contacts end with exit reports.
  void Unregister(Collider* c);

  // Finds the contacts that began or ended since the last step and reports them.
  void Step();

  // While off, contacts that end are dropped without reports (a scene being unloaded).
  void SetReporting(bool on) { reporting_ = on; }

  // Every registered collider, in the order of registration.
  const std::vector<Collider*>& colliders() const;
  std::size_t ContactCount() const { return contacts_.size(); }

  // Calls fn(collider, box) for every registered collider whose box may reach into `region` (and
  // for some others), with its current box. Character movers look for walls this way.
  template <class F>
  void ForEachNear(const Bounds& region, F&& fn);

  // A collider's box may have changed: the next step looks at it again.
  void MarkMoved(Collider* c);

  // What the last step did: colliders looked at again, and pairs of boxes tested.
  struct StepFigures {
    std::size_t moved = 0;
    std::size_t pairTests = 0;
  };
  const StepFigures& lastStep() const { return lastStep_; }

  static PhysicsWorld& Current();

 private:
  friend class Collider;
  struct Body {
    Collider* collider = nullptr;
    const GameObject* object = nullptr;
    Bounds bounds{};
    mutable std::uint32_t orderIndex = 0;  // place in ordered_ (squeezed by SqueezeOrdered)
    std::uint32_t visit = 0;               // the last ForEachNear call that reported it
    bool live = false;
    bool moved = false;
    bool trigger = false;
    bool mover = false;
  };
  struct Contact {
    Collider* a;
    Collider* b;
    std::uint32_t bodyA, bodyB;
    std::weak_ptr<char> lifeA, lifeB;
    bool trigger;
  };
  struct Report {
    Collider* self;
    Collider* other;
    std::weak_ptr<char> selfLife, otherLife;
    bool enter;
    bool trigger;
  };
  void Unregister(Collider* c, bool report);
  void TestPair(std::uint32_t a, std::uint32_t b);
  void Deliver();

  std::vector<Body> bodies_;
  std::vector<std::uint32_t> freeBodies_;
  std::vector<std::uint32_t> releasing_;  // freed since the last step; reused after it
  std::vector<std::uint32_t> moved_;
  // Takes the holes of colliders that left out of ordered_, keeping the order.
  void SqueezeOrdered() const;
  mutable std::vector<Collider*> ordered_;
  mutable std::size_t orderedHoles_ = 0;
  BroadPhase grid_;
  std::vector<Contact> contacts_, next_, fresh_;
  std::vector<Report> reports_;
  StepFigures lastStep_;
  std::uint32_t visit_ = 0;
  int delivering_ = 0;
  bool reporting_ = true;
  PhysicsWorld* previous_ = nullptr;
};

template <class F>
void PhysicsWorld::ForEachNear(const Bounds& region, F&& fn) {
  if (++visit_ == 0) {
    for (Body& b : bodies_) b.visit = 0;
    visit_ = 1;
  }
  // Boxes that moved since the step are looked at with their current box, wherever the grid
  // still has them.
  auto report = [&](std::uint32_t id) {
    Body& b = bodies_[id];
    if (!b.live || b.visit == visit_) return;
    b.visit = visit_;
    fn(b.collider, b.moved ? b.collider->WorldBounds() : b.bounds);
  };
  grid_.Query(region, report);
  for (std::uint32_t id : moved_) report(id);
}

}  // namespace platform
