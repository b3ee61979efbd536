#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>

#include "platform/physics/character_mover.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {
PhysicsWorld* g_world = nullptr;

bool Touching(const Bounds& a, const Bounds& b, float skin) {
  return a.min.x <= b.max.x + skin && a.max.x >= b.min.x - skin && a.min.y <= b.max.y + skin &&
         a.max.y >= b.min.y - skin && a.min.z <= b.max.z + skin && a.max.z >= b.min.z - skin;
}
}  // namespace

PhysicsWorld::PhysicsWorld() : previous_(g_world) {
  colliders_.reserve(512);
  contacts_.reserve(256);
  next_.reserve(256);
  reports_.reserve(256);
  g_world = this;
}

PhysicsWorld::~PhysicsWorld() {
  if (g_world == this) g_world = previous_;
}

PhysicsWorld& PhysicsWorld::Current() {
  assert(g_world && "no physics world");
  return *g_world;
}

void PhysicsWorld::Register(Collider* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

void PhysicsWorld::Unregister(Collider* c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), c);
  if (it != colliders_.end()) colliders_.erase(it);
  // Contacts of a collider that goes away end now.
  for (std::size_t i = 0; i < contacts_.size();) {
    Contact& k = contacts_[i];
    if (k.a == c || k.b == c) {
      if (reporting_) {
        reports_.push_back({k.a, k.b, k.lifeA, k.lifeB, false, k.trigger});
        reports_.push_back({k.b, k.a, k.lifeB, k.lifeA, false, k.trigger});
      }
      contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  Deliver();
}

void PhysicsWorld::Step() {
  next_.clear();
  const std::size_t n = colliders_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Collider* a = colliders_[i];
    Bounds ba = a->WorldBounds();
    for (std::size_t j = i + 1; j < n; ++j) {
      Collider* b = colliders_[j];
      if (a->gameObject() == b->gameObject()) continue;
      bool trigger = a->isTrigger || b->isTrigger;
      if (trigger) {
        if (!ba.Overlaps(b->WorldBounds())) continue;
      } else {
        // Solid contacts are reported only for character movers touching a solid body.
        bool mover = dynamic_cast<CharacterMover*>(a) || dynamic_cast<CharacterMover*>(b);
        if (!mover || !Touching(ba, b->WorldBounds(), 0.01f)) continue;
      }
      Collider* lo = a->sequence() < b->sequence() ? a : b;
      Collider* hi = lo == a ? b : a;
      next_.push_back({lo, hi, lo->Life().Watch(), hi->Life().Watch(), trigger});
    }
  }
  auto key = [](const Contact& c) { return std::pair(c.a->sequence(), c.b->sequence()); };
  std::sort(next_.begin(), next_.end(), [&](const Contact& x, const Contact& y) { return key(x) < key(y); });
  // contacts_ is kept sorted the same way; walk both lists.
  std::size_t i = 0, j = 0;
  while (i < contacts_.size() || j < next_.size()) {
    if (j == next_.size() || (i < contacts_.size() && key(contacts_[i]) < key(next_[j]))) {
      Contact& k = contacts_[i++];
      reports_.push_back({k.a, k.b, k.lifeA, k.lifeB, false, k.trigger});
      reports_.push_back({k.b, k.a, k.lifeB, k.lifeA, false, k.trigger});
    } else if (i == contacts_.size() || key(next_[j]) < key(contacts_[i])) {
      Contact& k = next_[j++];
      reports_.push_back({k.a, k.b, k.lifeA, k.lifeB, true, k.trigger});
      reports_.push_back({k.b, k.a, k.lifeB, k.lifeA, true, k.trigger});
    } else {
      ++i;
      ++j;
    }
  }
  contacts_.swap(next_);
  Deliver();
}

void PhysicsWorld::Deliver() {
  if (delivering_ > 0) return;  // the outer delivery picks up reports added meanwhile
  ++delivering_;
  for (std::size_t r = 0; r < reports_.size(); ++r) {
    Report rep = reports_[r];
    if (rep.selfLife.expired() || rep.otherLife.expired()) continue;
    GameObject* go = rep.self->gameObject();
    const auto& comps = go->components();
    for (std::size_t c = 0; c < comps.size(); ++c) {
      if (rep.selfLife.expired() || rep.otherLife.expired()) break;
      Component* comp = comps[c].get();
      if (rep.trigger) {
        if (rep.enter) comp->OnTriggerEnter(*rep.other);
        else comp->OnTriggerExit(*rep.other);
      } else {
        if (rep.enter) comp->OnCollisionEnter(*rep.other);
        else comp->OnCollisionExit(*rep.other);
      }
    }
  }
  reports_.clear();
  --delivering_;
}

}  // namespace platform
