// The physics broad phase: the grid returns every box near a query, and the contact step, which
// looks only at what moved, reports exactly what testing every pair reports, in the same order.
#include "platform/physics/broad_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/physics/character_mover.h"
#include "support/alloc_counter.h"

using namespace platform;

namespace {

// Checks the physics grid and the contact step against plain brute-force answers. The grid test
// compares each query with a direct overlap test, while the scene tests drive an Engine whose
// ContactLog components append callbacks to one shared list of lines, which must equal the lines
// EveryPair works out from the same colliders. For that to hold, the log is cleared before every
// step and switch-offs are told to the reference as they happen. The other tests read the step's
// counters, count heap allocations and check the collider order. The random generators have fixed
// seeds.
Bounds Box(Vector3 c, Vector3 half) { return {c - half, c + half}; }

TEST(BroadPhaseTest, AQueryReturnsEveryOverlappingBoxOnce) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(-60, 60), extent(0.05f, 3.0f), coin(0, 1);
  BroadPhase grid(4.0f);
  // The last box placed under each id. It is kept after a removal, so only present tells whether
  // the grid holds it.
  std::vector<Bounds> boxes(300);
  std::vector<bool> present(boxes.size(), false);
  auto randomBox = [&] {
    // Now and then a long one (a fence) or one far out.
    if (coin(rng) < 0.03f) return Box({pos(rng), 0, pos(rng)}, {80, 1, 0.3f});
    // At x = 6e7 neighbouring floats are 4 apart, so adding or subtracting the half extent of 1
    // can round away and leave a box with no width.
    if (coin(rng) < 0.02f) return Box({pos(rng) * 1e6f, 0, pos(rng)}, {1, 1, 1});
    return Box({pos(rng), pos(rng) * 0.05f, pos(rng)}, {extent(rng), extent(rng), extent(rng)});
  };
  for (int round = 0; round < 4000; ++round) {
    const std::uint32_t id = static_cast<std::uint32_t>(rng() % boxes.size());
    if (coin(rng) < 0.15f) {
      // The id is drawn without looking at present, so this also removes ids the grid does not
      // hold, which must change nothing.
      grid.Remove(id);
      present[id] = false;
    } else {
      // Small moves mostly (the common case), jumps sometimes.
      Bounds b = present[id] && coin(rng) < 0.7f
                     ? Bounds{boxes[id].min + Vector3{0.3f, 0, -0.2f}, boxes[id].max + Vector3{0.3f, 0, -0.2f}}
                     : randomBox();
      boxes[id] = b;
      present[id] = true;
      grid.Place(id, b);
    }
    ASSERT_EQ(grid.Contains(id), present[id]);
    // Only every tenth round queries, 400 in all, since each query is checked against all 300
    // boxes. The changes in between pile up first.
    if (round % 10 != 0) continue;
    const Bounds q = randomBox();
    // Counts rather than flags, so that a box reported twice shows up as 2.
    std::vector<int> seen(boxes.size(), 0);
    grid.Query(q, [&](std::uint32_t found) { ++seen[found]; });
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      ASSERT_LE(seen[i], 1) << "box " << i << " returned twice";
      if (!present[i]) {
        ASSERT_EQ(seen[i], 0) << "removed box " << i << " returned";
      }
      // Height is left out: a box that overlaps the query in x and z must be returned even when it
      // lies far above or below. The comparisons include equality, so boxes that share just an
      // edge count as overlapping.
      const bool overlaps = boxes[i].min.x <= q.max.x && boxes[i].max.x >= q.min.x && boxes[i].min.z <= q.max.z &&
                            boxes[i].max.z >= q.min.z;
      // Only a miss is an error here. A present box that does not overlap may be returned or not,
      // because a query may give back boxes that are merely near.
      if (present[i] && overlaps) {
        ASSERT_EQ(seen[i], 1) << "round " << round << ": overlapping box " << i << " missed";
      }
    }
  }
  // Everything removed: no cell is left behind.
  for (std::uint32_t id = 0; id < boxes.size(); ++id) grid.Remove(id);
  EXPECT_EQ(grid.CellCount(), 0u);
}

// A log of contact reports as "self enter other" lines.
struct ContactLog : Component {
  // Not owned. Every ContactLog of a test points at the same list, so the order of callbacks
  // across objects is recorded too.
  std::vector<std::string>* log;
  explicit ContactLog(std::vector<std::string>* l) : log(l) {}
  // The wording of these four callbacks must match EveryPair::Line letter for letter, as the tests
  // compare whole strings.
  void OnTriggerEnter(Collider& o) override { log->push_back(gameObject()->name + " enter " + o.gameObject()->name); }
  void OnTriggerExit(Collider& o) override { log->push_back(gameObject()->name + " exit " + o.gameObject()->name); }
  void OnCollisionEnter(Collider& o) override { log->push_back(gameObject()->name + " hit " + o.gameObject()->name); }
  void OnCollisionExit(Collider& o) override { log->push_back(gameObject()->name + " unhit " + o.gameObject()->name); }
};

// What testing every pair each step reports: the contacts of all registered colliders, ordered by
// creation number, compared with those of the step before.
struct EveryPair {
  struct Pair {
    // The collider with the lower sequence number, whose line is reported before that of second.
    const Collider* first;
    const Collider* second;
    bool trigger;
  };
  // The contacts as of the last Step, less those dropped since, sorted by key. The merge in Step
  // relies on that order.
  std::vector<Pair> contacts;
  static void Line(std::vector<std::string>& out, const Collider* self, const Collider* other, bool enter,
                   bool trigger) {
    out.push_back(self->gameObject()->name +
                  (trigger ? (enter ? " enter " : " exit ") : (enter ? " hit " : " unhit ")) +
                  other->gameObject()->name);
  }
  // A collider switched off: its contacts end at once.
  void Drop(const Collider* c, std::vector<std::string>& out) {
    std::vector<Pair> kept;
    for (const Pair& p : contacts) {
      if (p.first != c && p.second != c) {
        kept.push_back(p);
        continue;
      }
      Line(out, p.first, p.second, false, p.trigger);
      Line(out, p.second, p.first, false, p.trigger);
    }
    // The kept pairs stay in their old order, so contacts is still sorted for the next merge.
    contacts = kept;
  }
  // Finds all contacts of now, sorts them and merges them with the previous ones. The lines
  // returned cover only pairs that began or ended, two lines for each.
  std::vector<std::string> Step(const std::vector<Collider*>& all) {
    std::vector<Pair> now;
    for (std::size_t i = 0; i < all.size(); ++i)
      for (std::size_t j = i + 1; j < all.size(); ++j) {
        const Collider* a = all[i];
        const Collider* b = all[j];
        // Colliders on the same object never touch each other.
        if (a->gameObject() == b->gameObject()) continue;
        const Bounds ba = a->WorldBounds(), bb = b->WorldBounds();
        bool touch;
        const bool trigger = a->isTrigger || b->isTrigger;
        if (trigger) {
          touch = ba.Overlaps(bb);
        } else {
          // Solid pairs count only when one is a mover, and with a margin: faces 0.005 apart still
          // touch. A mover stops a skin width short of what blocks it, so a plain overlap test
          // would miss the wall it stands against.
          const float s = 0.01f;
          touch = (a->isMover() || b->isMover()) && ba.min.x <= bb.max.x + s && ba.max.x >= bb.min.x - s &&
                  ba.min.y <= bb.max.y + s && ba.max.y >= bb.min.y - s && ba.min.z <= bb.max.z + s &&
                  ba.max.z >= bb.min.z - s;
        }
        if (!touch) continue;
        // The list is in registration order, which changes when a collider is switched off and on,
        // so the pair is put in sequence order here.
        if (b->sequence() < a->sequence()) std::swap(a, b);
        now.push_back({a, b, trigger});
      }
    auto key = [](const Pair& p) { return std::pair(p.first->sequence(), p.second->sequence()); };
    std::sort(now.begin(), now.end(), [&](auto& x, auto& y) { return key(x) < key(y); });
    std::vector<std::string> out;
    auto line = [&](const Collider* self, const Collider* other, bool enter, bool trigger) {
      Line(out, self, other, enter, trigger);
    };
    // Walks both sorted lists at once. With old keys (1,2), (1,5) and new keys (1,5), (2,3), it
    // reports the end of (1,2), nothing for (1,5) and the start of (2,3). Starts and ends thus
    // come out interleaved by key, not in two blocks.
    std::size_t i = 0, j = 0;
    while (i < contacts.size() || j < now.size()) {
      if (j == now.size() || (i < contacts.size() && key(contacts[i]) < key(now[j]))) {
        line(contacts[i].first, contacts[i].second, false, contacts[i].trigger);
        line(contacts[i].second, contacts[i].first, false, contacts[i].trigger);
        ++i;
      } else if (i == contacts.size() || key(now[j]) < key(contacts[i])) {
        line(now[j].first, now[j].second, true, now[j].trigger);
        line(now[j].second, now[j].first, true, now[j].trigger);
        ++j;
      } else {
        // The pair touched before and still does, so there is no line, even if it changed between
        // trigger and solid in the meantime.
        ++i;
        ++j;
      }
    }
    // Takes over the current trigger flags too, so a contact that changed kind later ends with the
    // wording of its new kind.
    contacts = now;
    return out;
  }
};

// Where a mover ends up when every solid collider is looked at: one axis at a time, stopping at
// the first solid face ahead.
Vector3 MoveLookingAtEverything(const CharacterMover& mover, const std::vector<Collider*>& all, Vector3 delta) {
  auto lo = [](const Bounds& b, int k) { return k == 0 ? b.min.x : (k == 1 ? b.min.y : b.min.z); };
  auto hi = [](const Bounds& b, int k) { return k == 0 ? b.max.x : (k == 1 ? b.max.y : b.max.z); };
  // A working copy that advances after each axis; the mover itself is not touched.
  Bounds me = mover.WorldBounds();
  Vector3 moved{};
  for (int axis = 0; axis < 3; ++axis) {
    float d = axis == 0 ? delta.x : (axis == 1 ? delta.y : delta.z);
    if (d == 0.0f) continue;
    float allowed = d;
    for (const Collider* c : all) {
      if (c == &mover || c->isTrigger || c->gameObject() == mover.gameObject()) continue;
      const Bounds o = c->WorldBounds();
      bool others = true;
      // The collider blocks only if it overlaps the mover on both other axes. The comparison is
      // strict, so a mover sliding along a face it just touches is not held by it.
      for (int k = 0; k < 3; ++k)
        if (k != axis && !(lo(me, k) < hi(o, k) && hi(me, k) > lo(o, k))) others = false;
      if (!others) continue;
      // Only faces ahead count, give or take one skin width; a box the mover is already deeper
      // inside is ignored, so it can get out. With a skin of 0.01, a front at 1.0 and a face at
      // 1.5, a move of 1 is cut to 0.49. The inner max keeps a gap smaller than the skin from
      // pushing the mover back.
      if (d > 0 && lo(o, axis) >= hi(me, axis) - mover.skinWidth)
        allowed = std::min(allowed, std::max(0.0f, lo(o, axis) - hi(me, axis) - mover.skinWidth));
      // The same for a negative move, where less movement means a larger number, so min and max
      // change places.
      if (d < 0 && hi(o, axis) <= lo(me, axis) + mover.skinWidth)
        allowed = std::max(allowed, std::min(0.0f, hi(o, axis) - lo(me, axis) + mover.skinWidth));
    }
    Vector3 step{axis == 0 ? allowed : 0.0f, axis == 1 ? allowed : 0.0f, axis == 2 ? allowed : 0.0f};
    // The next axis is tested from the new place, so the order x, y, z affects the result: a mover
    // stopped in x can still slide along z.
    me = {me.min + step, me.max + step};
    moved = moved + step;
  }
  return moved;
}

TEST(ContactStepTest, ReportsWhatTestingEveryPairReportsInTheSameOrder) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-20, 20), unit(-1, 1), coin(0, 1);
  // Declared before the engine and so destroyed after it, which keeps the pointers held by the
  // ContactLogs valid.
  std::vector<std::string> log;
  Engine engine;
  // A field of beds and zones that stay put, a fence, walkers with blades on a swinging arm, and
  // a mover, as on the farm.
  std::vector<GameObject*> walkers, arms;
  // The beds are created first because the step loop picks them as the first 120 roots. They stand
  // 3 apart in 12 columns and 10 rows; bed 13 is at x = -15, z = -12. Even grown to 2.6 wide,
  // neighbours do not meet.
  for (int i = 0; i < 120; ++i) {
    GameObject* bed = engine.scene.CreateObject("bed" + std::to_string(i));
    bed->transform().SetPosition({static_cast<float>(i % 12) * 3 - 18, 0, static_cast<float>(i / 12) * 3 - 15});
    auto& box = bed->AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {1.8f, 5, 1.8f};
    bed->AddComponent<ContactLog>(&log);
  }
  GameObject* fence = engine.scene.CreateObject("fence");
  fence->transform().SetPosition({0, 0, 19});
  fence->AddComponent<BoxCollider>().size = {300, 12, 0.6f};
  fence->AddComponent<ContactLog>(&log);
  for (int i = 0; i < 25; ++i) {
    GameObject* w = engine.scene.CreateObject("walker" + std::to_string(i));
    w->transform().SetPosition({pos(rng), 0, pos(rng)});
    GameObject* arm = engine.scene.CreateObject("arm", w);
    arm->transform().SetLocalPosition({0.3f, 0.8f, 0.1f});
    // The blade hangs two levels below the walker and its own transform is not set again, so its
    // box moves only because a parent moves, turns or is scaled.
    GameObject* blade = engine.scene.CreateObject("blade" + std::to_string(i), arm);
    blade->transform().SetLocalPosition({0.1f, -0.5f, 0.7f});
    auto& box = blade->AddComponent<BoxCollider>();
    box.size = {0.6f, 1.2f, 0.6f};
    blade->AddComponent<ContactLog>(&log);
    walkers.push_back(w);
    arms.push_back(arm);
  }
  GameObject* cloud = engine.scene.CreateObject("cloud");
  cloud->transform().SetPosition({0, 1, 0});
  auto& mover = cloud->AddComponent<CharacterMover>();
  mover.size = {0.5f, 1, 0.5f};
  cloud->AddComponent<ContactLog>(&log);

  EveryPair reference;
  // Lines of blades switched off come first, then those of the step, which is the order in which
  // the engine writes them.
  std::vector<std::string> expected;
  for (int step = 0; step < 600; ++step) {
    log.clear();
    expected.clear();
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      if (coin(rng) < 0.6f) {
        Vector3 p = walkers[i]->transform().position();
        walkers[i]->transform().SetPosition(p + Vector3{unit(rng), 0, unit(rng)} * 0.4f);
      }
      arms[i]->transform().SetLocalRotation(Quaternion::Euler(0, unit(rng) * 70, 0));
      if (coin(rng) < 0.05f) {  // the blade is switched off and on, as at every hit
        auto* box = arms[i]->child(0)->GetComponent<BoxCollider>();
        // The engine reports these exits during SetEnabled, before the physics step, so the
        // reference must drop them now. Switching on needs nothing here: the next step finds the
        // box in the collider list.
        if (box->enabled()) reference.Drop(box, expected);
        box->SetEnabled(!box->enabled());
      }
      // The scale is set, not multiplied, so it stays between 1 and 2 however often this happens.
      if (coin(rng) < 0.01f) walkers[i]->transform().SetLocalScale(Vector3::One() * (1 + coin(rng)));
    }
    // A bed now and then grows its box, or becomes solid and back.
    if (coin(rng) < 0.1f) {
      auto* box = engine.scene.roots()[rng() % 120]->GetComponent<BoxCollider>();
      box->size = coin(rng) < 0.5f ? Vector3{1.8f, 5, 1.8f} : Vector3{2.6f, 5, 2.6f};
      if (coin(rng) < 0.2f) box->isTrigger = !box->isTrigger;
    }
    // The 0.3 gives the mover a drift of 0.15 a step along z on average, which drives it towards
    // the fence at z = 19.
    const Vector3 delta = Vector3{unit(rng), unit(rng) * 0.1f, unit(rng) + 0.3f} * 0.5f;
    // Must be worked out before Move, since it starts from the mover's current bounds.
    const Vector3 expectedMove = MoveLookingAtEverything(mover, engine.physics.colliders(), delta);
    const Vector3 madeMove = mover.Move(delta);
    ASSERT_NEAR(madeMove.x, expectedMove.x, 1e-5f) << "step " << step;
    ASSERT_NEAR(madeMove.y, expectedMove.y, 1e-5f) << "step " << step;
    ASSERT_NEAR(madeMove.z, expectedMove.z, 1e-5f) << "step " << step;
    engine.physics.Step();
    for (std::string& line : reference.Step(engine.physics.colliders())) expected.push_back(line);
    ASSERT_EQ(log, expected) << "step " << step;
  }
}

// Herds on the move over a wide, empty field: every step the grid's cells behind them empty and
// cells ahead fill, so cells come and go all the time (and with them the slots of the grid's
// table, which must find every cell that is left). The herds' members overlap one another and
// the herds cross; what the contact step reports is what testing every pair reports.
TEST(ContactStepTest, HerdsRoamingAWideFieldMeetAsTestingEveryPairSays) {
  std::mt19937 rng(23);
  std::uniform_real_distribution<float> pos(-150, 150), unit(-1, 1);
  std::vector<std::string> log;
  Engine engine;
  struct Herd {
    std::vector<GameObject*> members;
    Vector3 heading;
  };
  std::vector<Herd> herds(24);
  int n = 0;
  for (Herd& h : herds) {
    const Vector3 at{pos(rng), 0, pos(rng)};
    h.heading = Vector3{unit(rng), 0, unit(rng)}.Normalized() * 2.5f;
    for (int m = 0; m < 4; ++m) {
      GameObject* go = engine.scene.CreateObject("beast" + std::to_string(n++));
      // Members start at most 1.5 from the herd's centre on each axis, with boxes 1.5 wide, so
      // many overlap from the beginning.
      go->transform().SetPosition(at + Vector3{unit(rng), 0, unit(rng)} * 1.5f);
      auto& box = go->AddComponent<BoxCollider>();
      box.isTrigger = true;
      box.size = {1.5f, 1, 1.5f};
      go->AddComponent<ContactLog>(&log);
      h.members.push_back(go);
    }
  }
  EveryPair reference;
  int contacts = 0;
  for (int step = 0; step < 800; ++step) {
    log.clear();
    for (Herd& h : herds) {
      if (unit(rng) > 0.9f) h.heading = Vector3{unit(rng), 0, unit(rng)}.Normalized() * 2.5f;
      for (GameObject* go : h.members) {
        Vector3 p = go->transform().position() + h.heading + Vector3{unit(rng), 0, unit(rng)} * 0.3f;
        // Back in from the edge of the field.
        if (std::abs(p.x) > 160 || std::abs(p.z) > 160) h.heading = Vector3{-p.x, 0, -p.z}.Normalized() * 2.5f;
        // A member past the edge is still placed there; the new heading takes effect with the next
        // member of the herd.
        go->transform().SetPosition(p);
      }
    }
    engine.physics.Step();
    const std::vector<std::string> expected = reference.Step(engine.physics.colliders());
    contacts += static_cast<int>(expected.size());
    ASSERT_EQ(log, expected) << "step " << step;
  }
  // Two empty logs would also be equal, so this makes sure there was something to compare. Each
  // start or end of a contact counts as two lines.
  EXPECT_GT(contacts, 1000) << "the herds met";
}

TEST(ContactStepTest, BoxesThatStayPutAreNotTestedAgain) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) {
    GameObject* bed = engine.scene.CreateObject("bed");
    bed->transform().SetPosition({static_cast<float>(i % 40) * 3, 0, static_cast<float>(i / 40) * 3});
    auto& box = bed->AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {1.8f, 5, 1.8f};
  }
  GameObject* walker = engine.scene.CreateObject("walker");
  walker->AddComponent<BoxCollider>().size = {0.6f, 1.2f, 0.6f};
  engine.physics.Step();  // every box is new: each is tested against its neighbours once
  EXPECT_EQ(engine.physics.lastStep().moved, 1001u);
  // Testing every pair of the 1001 boxes would take 500500 tests.
  EXPECT_LT(engine.physics.lastStep().pairTests, 10000u);
  for (int i = 0; i <= 96; ++i) {  // ends at x = 48, inside a bed
    // The walker stood at the origin in the first step, so z = 10 makes even i = 0 a real move.
    walker->transform().SetPosition({static_cast<float>(i) * 0.5f, 0, 10});
    engine.physics.Step();
    EXPECT_EQ(engine.physics.lastStep().moved, 1u);
    EXPECT_LE(engine.physics.lastStep().pairTests, 12u) << "only the beds near the walker";
  }
  EXPECT_GE(engine.physics.ContactCount(), 1u);
  engine.physics.Step();
  // Nothing changed since the last step, so not even the pair still in contact is tested again.
  EXPECT_EQ(engine.physics.lastStep().moved, 0u);
  EXPECT_EQ(engine.physics.lastStep().pairTests, 0u);
}

TEST(ContactStepTest, StepsOfASettledSceneAllocateNothing) {
  Engine engine;
  for (int i = 0; i < 200; ++i) {
    GameObject* bed = engine.scene.CreateObject("bed");
    bed->transform().SetPosition({static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3});
    auto& box = bed->AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {1.8f, 5, 1.8f};
  }
  std::vector<GameObject*> walkers;
  for (int i = 0; i < 20; ++i) {
    walkers.push_back(engine.scene.CreateObject("walker"));
    walkers.back()->AddComponent<BoxCollider>().size = {0.6f, 1.2f, 0.6f};
  }
  auto step = [&](int t) {
    // Each walker goes round its own circle across the beds; the blades switch off and on.
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      // A circle takes about 126 steps (2 pi / 0.05), so the 400 warm-up steps cover just over
      // three rounds.
      const float a = static_cast<float>(t) * 0.05f + static_cast<float>(i);
      walkers[i]->transform().SetPosition({30 + 20 * std::cos(a), 0, 15 + 12 * std::sin(a)});
      // Walker i switches at steps i, i + 37, i + 74 and so on, so at most one box changes per
      // step and the warm-up sees every box go off and on.
      if (t % 37 == static_cast<int>(i)) {
        auto* box = walkers[i]->GetComponent<BoxCollider>();
        box->SetEnabled(!box->enabled());
      }
    }
    engine.physics.Step();
  };
  for (int t = 0; t < 400; ++t) step(t);  // every circle run once: the grid has seen it all
  long allocations = 0;
  {
    // The counter lives only in this block, which keeps the checks below out of the count.
    test_support::AllocationCounter counter;
    for (int t = 400; t < 1000; ++t) step(t);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0) << "heap allocations in 600 settled steps";
  // Zero allocations would mean little if the boxes met nothing.
  EXPECT_GT(engine.physics.ContactCount(), 0u);
}

TEST(ContactStepTest, CollidersListInTheOrderOfRegistration) {
  Engine engine;
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 6; ++i) boxes.push_back(&engine.scene.CreateObject("box")->AddComponent<BoxCollider>());
  boxes[1]->SetEnabled(false);
  boxes[4]->SetEnabled(false);
  boxes[1]->SetEnabled(true);
  // Box 1 goes to the end when it comes back and box 4 stays out. The others keep their order, so
  // removal may not fill a gap with the last entry.
  const std::vector<Collider*> expected{boxes[0], boxes[2], boxes[3], boxes[5], boxes[1]};
  EXPECT_EQ(engine.physics.colliders(), expected);
}

}  // namespace
