// Tests of the frame loop: the order of a frame's steps, the physics steps, long frames cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/engine.h"

using namespace platform;

namespace {

// Checks the order of the steps in Engine::Frame, how many physics steps it runs, and its limit on
// long frames. Stepper appends to this shared list from its callbacks, and the tests that use it
// clear it first, then compare or count the entries.
std::vector<std::string> g_order;

struct Stepper : Component {
  void FixedUpdate() override { g_order.push_back("fixed " + std::to_string(Time::deltaTime())); }
  void Update() override {
    g_order.push_back("update");
    if (!started) {
      started = true;
      // The lambda captures nothing, so the coroutine can outlive the temporary lambda object that
      // started it.
      StartCoroutine([]() -> Routine {
        for (;;) {
          g_order.push_back("routine");
          co_await NextFrame{};
        }
      }());
      Engine::Current().RunLater([] { g_order.push_back("later"); });
    }
  }
  void LateUpdate() override { g_order.push_back("late"); }
  bool started = false;
};

TEST(FrameLoopTest, StepsRunInTheDocumentedOrder) {
  g_order.clear();
  Engine engine;
  engine.scene.CreateObject("s")->AddComponent<Stepper>();
  engine.Frame(0.02f);
  // The second frame resumes the routine but has no "later", because started is now true and
  // RunLater ran its callback once.
  engine.Frame(0.02f);
  EXPECT_EQ(g_order, (std::vector<std::string>{"fixed 0.020000", "update", "routine", "late", "later", "fixed 0.020000",
                                               "update", "routine", "late"}));
}

TEST(FrameLoopTest, PhysicsStepsFollowTheAccumulatedFrameTime) {
  g_order.clear();
  Engine engine;
  auto& s = engine.scene.CreateObject("s")->AddComponent<Stepper>();
  s.started = true;  // no routine
  int fixed = 0;
  for (int i = 0; i < 60; ++i) {
    g_order.clear();
    engine.Frame(1.0f / 60);
    // A match at position 0 means the entry starts with "fixed", so each physics step adds 1.
    for (auto& e : g_order) fixed += e.rfind("fixed", 0) == 0;
  }
  EXPECT_EQ(fixed, 50) << "one second of frames is fifty 0.02 s steps";
  EXPECT_NEAR(engine.time.time, 1.0, 1e-4);
}

TEST(FrameLoopTest, LongFramesAreCut) {
  Engine engine;
  engine.Frame(5.0f);
  EXPECT_NEAR(engine.time.time, engine.time.maximumDeltaTime, 1e-5);
}

}  // namespace
