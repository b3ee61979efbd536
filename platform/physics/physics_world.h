// PhysicsWorld: the registered colliders and the contact step that reports trigger enter and exit,
// and solid contacts of character movers, to the components of both objects.
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/collider.h"

namespace platform {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();

  void Register(Collider* c);
  // Removes the collider; its open contacts end with exit reports.
  void Unregister(Collider* c);

  // Finds the contacts that began or ended since the last step and reports them.
  void Step();

  // While off, contacts that end are dropped without reports (a scene being unloaded).
  void SetReporting(bool on) { reporting_ = on; }

  const std::vector<Collider*>& colliders() const { return colliders_; }
  std::size_t ContactCount() const { return contacts_.size(); }

  static PhysicsWorld& Current();

 private:
  struct Contact {
    Collider* a;
    Collider* b;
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
  void Deliver();

  std::vector<Collider*> colliders_;
  std::vector<Contact> contacts_, next_;
  std::vector<Report> reports_;
  int delivering_ = 0;
  bool reporting_ = true;
  PhysicsWorld* previous_ = nullptr;
};

}  // namespace platform
