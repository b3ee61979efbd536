#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/game_object.h"

namespace platform {

namespace {
PhysicsWorld* g_world = nullptr;

// Solid contacts count boxes closer than this as touching.
constexpr float kSkin = 0.01f;

bool Touching(const Bounds& a, const Bounds& b, float skin) {
  return a.min.x <= b.max.x + skin && a.max.x >= b.min.x - skin && a.min.y <= b.max.y + skin &&
         a.max.y >= b.min.y - skin && a.min.z <= b.max.z + skin && a.max.z >= b.min.z - skin;
}

std::pair<std::uint64_t, std::uint64_t> KeyOf(const Collider* a, const Collider* b) {
  return {a->sequence(), b->sequence()};
}
}  // namespace

PhysicsWorld::PhysicsWorld() : previous_(g_world) {
  bodies_.reserve(512);
  freeBodies_.reserve(64);
  releasing_.reserve(64);
  moved_.reserve(512);
  ordered_.reserve(512);
  contacts_.reserve(256);
  next_.reserve(256);
  fresh_.reserve(256);
  reports_.reserve(256);
  g_world = this;
}

PhysicsWorld::~PhysicsWorld() {
  for (Body& b : bodies_)
    if (b.live) {
      b.collider->transform().RemoveWatcher(b.collider);
      b.collider->world_ = nullptr;
    }
  if (g_world == this) g_world = previous_;
}

PhysicsWorld& PhysicsWorld::Current() {
  assert(g_world && "no physics world");
  return *g_world;
}

const std::vector<Collider*>& PhysicsWorld::colliders() const {
  SqueezeOrdered();
  return ordered_;
}

void PhysicsWorld::SqueezeOrdered() const {
  if (orderedHoles_ == 0) return;
  std::size_t w = 0;
  for (Collider* c : ordered_)
    if (c) {
      bodies_[c->body_].orderIndex = static_cast<std::uint32_t>(w);
      ordered_[w++] = c;
    }
  ordered_.resize(w);
  orderedHoles_ = 0;
}

void PhysicsWorld::Register(Collider* c) {
  if (c->world_ == this) return;
  if (c->world_) c->world_->Unregister(c);
  std::uint32_t id;
  if (!freeBodies_.empty()) {
    id = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    id = static_cast<std::uint32_t>(bodies_.size());
    bodies_.emplace_back();
  }
  Body& b = bodies_[id];
  b = Body{};
  b.collider = c;
  b.object = c->gameObject();
  b.live = true;
  b.mover = c->isMover();
  // A collider switched on and off again and again (a worker's blade at every swing) leaves a hole
  // each time: the holes are squeezed out once they are half the list, so it never grows with them.
  if (orderedHoles_ * 2 >= ordered_.size()) SqueezeOrdered();
  b.orderIndex = static_cast<std::uint32_t>(ordered_.size());
  ordered_.push_back(c);
  c->world_ = this;
  c->body_ = id;
  c->transform().AddWatcher(c);
  MarkMoved(c);
}

void PhysicsWorld::MarkMoved(Collider* c) {
  if (c->world_ != this) return;
  Body& b = bodies_[c->body_];
  if (b.moved) return;
  b.moved = true;
  moved_.push_back(c->body_);
}

void PhysicsWorld::Unregister(Collider* c) { Unregister(c, true); }

void PhysicsWorld::Unregister(Collider* c, bool report) {
  if (c->world_ != this) return;
  const std::uint32_t id = c->body_;
  Body& b = bodies_[id];
  c->transform().RemoveWatcher(c);
  grid_.Remove(id);
  ordered_[b.orderIndex] = nullptr;
  ++orderedHoles_;
  b.live = false;
  b.collider = nullptr;
  b.object = nullptr;
  releasing_.push_back(id);  // the id may still be in moved_: it is reused after the next step
  c->world_ = nullptr;
  // Contacts of a collider that goes away end now.
  for (std::size_t i = 0; i < contacts_.size();) {
    Contact& k = contacts_[i];
    if (k.a == c || k.b == c) {
      if (reporting_ && report) {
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

void PhysicsWorld::TestPair(std::uint32_t ia, std::uint32_t ib) {
  const Body& a = bodies_[ia];
  const Body& b = bodies_[ib];
  if (a.object == b.object) return;
  ++lastStep_.pairTests;
  const bool trigger = a.trigger || b.trigger;
  if (trigger) {
    if (!a.bounds.Overlaps(b.bounds)) return;
  } else {
    // Solid contacts are reported only for character movers touching a solid body.
    if (!(a.mover || b.mover) || !Touching(a.bounds, b.bounds, kSkin)) return;
  }
  const bool aFirst = a.collider->sequence() < b.collider->sequence();
  const Body& lo = aFirst ? a : b;
  const Body& hi = aFirst ? b : a;
  fresh_.push_back({lo.collider, hi.collider, aFirst ? ia : ib, aFirst ? ib : ia, {}, {}, trigger});
}

void PhysicsWorld::Step() {
  lastStep_ = {};
  // 1. The boxes that moved, worked out once, and their places in the grid.
  for (std::uint32_t id : moved_) {
    Body& b = bodies_[id];
    if (!b.live) continue;
    b.bounds = b.collider->WorldBounds();
    b.trigger = b.collider->isTrigger;
    grid_.Place(id, b.bounds);
    ++lastStep_.moved;
  }
  // 2. Every pair with a moved box that may touch. A pair of two moved boxes is tested once, by
  // the one with the lower id.
  fresh_.clear();
  for (std::uint32_t id : moved_) {
    const Body& d = bodies_[id];
    if (!d.live) continue;
    Bounds query = d.bounds;
    query.min.x -= kSkin;
    query.min.z -= kSkin;
    query.max.x += kSkin;
    query.max.z += kSkin;
    // Two solid boxes without a mover never make a contact: not worth a test.
    const bool either = d.trigger || d.mover;
    grid_.Query(query, [&](std::uint32_t other) {
      if (other == id) return;
      const Body& o = bodies_[other];
      if (o.moved && other < id) return;
      if (!either && !o.trigger && !o.mover) return;
      TestPair(id, other);
    });
  }
  auto less = [](const Contact& x, const Contact& y) { return KeyOf(x.a, x.b) < KeyOf(y.a, y.b); };
  std::sort(fresh_.begin(), fresh_.end(), less);

  // 3. The contacts now: the old ones of boxes that stayed put, and those just found. Walk the
  // old (sorted) and new (sorted) lists together; differences are the enter and exit reports.
  next_.clear();
  std::size_t i = 0, j = 0;
  while (i < contacts_.size() || j < fresh_.size()) {
    if (j == fresh_.size() || (i < contacts_.size() && less(contacts_[i], fresh_[j]))) {
      Contact& k = contacts_[i++];
      if (!bodies_[k.bodyA].moved && !bodies_[k.bodyB].moved) {
        next_.push_back(std::move(k));  // neither box moved: the contact stands
        continue;
      }
      reports_.push_back({k.a, k.b, k.lifeA, k.lifeB, false, k.trigger});
      reports_.push_back({k.b, k.a, k.lifeB, k.lifeA, false, k.trigger});
    } else if (i == contacts_.size() || less(fresh_[j], contacts_[i])) {
      Contact& k = fresh_[j++];
      k.lifeA = k.a->Life().Watch();
      k.lifeB = k.b->Life().Watch();
      reports_.push_back({k.a, k.b, k.lifeA, k.lifeB, true, k.trigger});
      reports_.push_back({k.b, k.a, k.lifeB, k.lifeA, true, k.trigger});
      next_.push_back(std::move(k));
    } else {
      Contact& k = contacts_[i++];
      k.trigger = fresh_[j++].trigger;
      next_.push_back(std::move(k));
    }
  }
  contacts_.swap(next_);

  // 4. Everything is up to date; ids freed meanwhile can be used again.
  for (std::uint32_t id : moved_) bodies_[id].moved = false;
  moved_.clear();
  for (std::uint32_t id : releasing_) freeBodies_.push_back(id);
  releasing_.clear();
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
        if (rep.enter)
          comp->OnTriggerEnter(*rep.other);
        else
          comp->OnTriggerExit(*rep.other);
      } else {
        if (rep.enter)
          comp->OnCollisionEnter(*rep.other);
        else
          comp->OnCollisionExit(*rep.other);
      }
    }
  }
  reports_.clear();
  --delivering_;
}

}  // namespace platform
