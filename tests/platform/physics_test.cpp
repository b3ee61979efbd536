// Tests of the physics world: trigger enter and exit, colliders switched on and off, solids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/physics/character_mover.h"
#include "support/alloc_counter.h"

using namespace platform;

namespace {

struct ContactLog : Component {
  std::vector<std::string>* log;
  explicit ContactLog(std::vector<std::string>* l) : log(l) {}
  void OnTriggerEnter(Collider& o) override { log->push_back(gameObject()->name + " enter " + o.gameObject()->name); }
  void OnTriggerExit(Collider& o) override { log->push_back(gameObject()->name + " exit " + o.gameObject()->name); }
  void OnCollisionEnter(Collider& o) override { log->push_back(gameObject()->name + " hit " + o.gameObject()->name); }
  void OnCollisionExit(Collider& o) override { log->push_back(gameObject()->name + " unhit " + o.gameObject()->name); }
};

struct PhysicsTest : ::testing::Test {
  // Declared before engine and so destroyed after it, since components inside the engine hold a
  // pointer to it.
  std::vector<std::string> log;
  Engine engine;
  GameObject* Box(const char* name, Vector3 pos, Vector3 size, bool trigger) {
    auto* go = engine.scene.CreateObject(name);
    go->transform().SetPosition(pos);
    auto& c = go->AddComponent<BoxCollider>();
    // The size is the full edge, not half of it: a wall at x 2 with size 1 spans 1.5 to 2.5.
    c.size = size;
    c.isTrigger = trigger;
    go->AddComponent<ContactLog>(&log);
    return go;
  }
  void Step() { engine.Frame(0.02f); }
};

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothObjects) {
  auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
  // The zone ends at x 1 and this body starts at 4.5, so they are apart. Moved to 0.5, the body
  // spans 0 to 1 and lies inside.
  auto* body = Box("body", {5, 0, 0}, {1, 1, 1}, false);
  Step();
  EXPECT_TRUE(log.empty());
  body->transform().SetPosition({0.5f, 0, 0});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"zone enter body", "body enter zone"}));
  log.clear();
  Step();
  EXPECT_TRUE(log.empty()) << "staying inside reports nothing";
  // Moved away in one jump, not walked out: still an exit, with the object that left.
  body->transform().SetPosition({50, 0, 0});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"zone exit body", "body exit zone"}));
  (void)zone;
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsAndReenablingEntersAgain) {
  Box("bed", {0, 0, 0}, {2, 2, 2}, true);
  auto* blade = Box("blade", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false);
  Step();
  log.clear();
  blade->GetComponent<BoxCollider>()->SetEnabled(false);
  // No step comes before this check: SetEnabled(false) itself delivers the exits.
  EXPECT_EQ(log, (std::vector<std::string>{"bed exit blade", "blade exit bed"}));
  log.clear();
  blade->GetComponent<BoxCollider>()->SetEnabled(true);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"bed enter blade", "blade enter bed"}));
}

// A blade is switched on at every swing and off at every hit, for hours: the world's lists do not
// grow with it (they did, by one entry a swing, and allocated as they grew), and the contacts of
// the last swing are the same as of the first.
TEST_F(PhysicsTest, AColliderSwitchedOnAndOffForHoursNeitherGrowsNorAllocates) {
  Box("bed", {0, 0, 0}, {2, 2, 2}, true);
  auto* blade = Box("blade", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false);
  BoxCollider* box = blade->GetComponent<BoxCollider>();
  auto swing = [&] {
    box->SetEnabled(true);
    Step();
    box->SetEnabled(false);
    Step();
  };
  for (int i = 0; i < 100; ++i) swing();
  log.clear();
  log.reserve(20000 * 4);  // the test's own record of the contacts
  long allocations = 0;
  {
    test_support::AllocationCounter counter;
    for (int i = 0; i < 20000; ++i) swing();
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(engine.physics.colliders().size(), 1u) << "the bed; the blade is off";
  ASSERT_EQ(log.size(), 20000u * 4);
  EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
            (std::vector<std::string>{"bed enter blade", "blade enter bed", "bed exit blade", "blade exit bed"}));
}

TEST_F(PhysicsTest, TwoSolidBodiesWithoutAMoverReportNothing) {
  Box("a", {0, 0, 0}, {2, 2, 2}, false);
  // The two overlap from x -0.5 to 1, yet neither is a trigger or a mover, so no report is due.
  Box("b", {0.5f, 0, 0}, {2, 2, 2}, false);
  Step();
  EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, CharacterMoverSlidesAlongAWallAndReportsTheHit) {
  Box("wall", {2, 0, 0}, {1, 4, 20}, false);
  auto* cloud = engine.scene.CreateObject("cloud");
  auto& mover = cloud->AddComponent<CharacterMover>();
  // No BoxCollider is added here: the box that meets the wall comes from the mover's size.
  mover.size = {1, 1, 1};
  cloud->AddComponent<ContactLog>(&log);
  Vector3 moved = mover.Move({3, 0, 1});
  // Blocked on x at the wall's face (1.5 - 0.5), free on z.
  EXPECT_NEAR(cloud->transform().position().x, 1.0f, 0.01f);
  EXPECT_NEAR(cloud->transform().position().z, 1.0f, 1e-5f);
  EXPECT_NEAR(moved.z, 1.0f, 1e-5f);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"wall hit cloud", "cloud hit wall"}));
}

TEST_F(PhysicsTest, AListenerMayDestroyOrDisableDuringDelivery) {
  auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
  Box("a", {0, 0, 0}, {1, 1, 1}, false);
  struct Disabler : Component {
    // Turns the zone off from inside the callback, while physics is still delivering this contact.
    void OnTriggerEnter(Collider&) override { gameObject()->SetActive(false); }
  };
  zone->AddComponent<Disabler>();
  Step();
  EXPECT_FALSE(zone->activeInHierarchy());
  // The contact must not outlive the disabled collider: no pair may stay counted.
  EXPECT_EQ(engine.physics.ContactCount(), 0u);
}

}  // namespace
