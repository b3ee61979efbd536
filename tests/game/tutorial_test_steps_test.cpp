// The engine's try-out steps: TestStep1, TestStep2 and TestStep3 complete while the primary
// pointer button, the secondary mouse button or the space key is held; Step never completes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/loop/engine.h"
#include "platform/storage/memory_preferences.h"
#include "tutorial/engine/tutorial_system.h"
#include "tutorial/step.h"
#include "tutorial/test_steps.h"

namespace {

using Snippets::Tutorial::TutorialNode;
using Snippets::Tutorial::TutorialSystem;

// Puts the four steps in one node and drives them with simulated input. For each of the first
// three, the inputs of the other two are held and released without effect, then its own input is
// held for a frame and the runner must have moved on. The runner is never rewound, so the entries
// in holds must keep the order of the steps.
TEST(TutorialTestStepsTest, EachCompletesWhileItsButtonOrKeyIsHeldAndStepNever) {
  platform::Engine engine;
  platform::MemoryPreferences prefs;
  // The current preferences are a global pointer to a local object here, so the last line of the
  // test clears it.
  platform::Preferences::SetCurrent(&prefs);
  auto& runner = engine.scene.CreateObject("Tutorial")->AddComponent<TutorialSystem>();
  TutorialNode::StepList steps;
  steps.push_back(std::make_unique<TestStep1>());
  steps.push_back(std::make_unique<TestStep2>());
  steps.push_back(std::make_unique<TestStep3>());
  steps.push_back(std::make_unique<Step>());
  runner.nodes.push_back(std::make_shared<TutorialNode>("try", std::move(steps)));
  engine.Frame(1.0f / 60);
  runner.Begin();
  platform::InputState& input = engine.input;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
  };
  struct Hold {
    const char* step;
    std::function<void(bool)> hold;
  };
  const Hold holds[] = {
      {"TestStep1",
       [&](bool on) {
         on ? input.PointerDown({100, 100}) : input.PointerUp({100, 100});
       }},
      {"TestStep2", [&](bool on) { input.SetSecondaryButton(on); }},
      {"TestStep3", [&](bool on) { input.SetKey(platform::Key::Space, on); }},
  };
  for (const Hold& h : holds) {
    SCOPED_TRACE(h.step);
    ASSERT_NE(runner.CurrentStep(), nullptr);
    EXPECT_EQ(runner.CurrentStep()->ClassName(), h.step);
    // The other steps' buttons and keys do nothing to this one.
    for (const Hold& other : holds)
      if (&other != &h) {
        other.hold(true);
        frames(3);
        other.hold(false);
        frames(1);
      }
    EXPECT_EQ(runner.CurrentStep()->ClassName(), h.step);
    h.hold(true);
    // One held frame is enough. No frame runs between the release and the check, so the change of
    // step comes from the hold and not from the release.
    frames(1);
    h.hold(false);
    EXPECT_NE(runner.CurrentStep()->ClassName(), h.step);
  }
  // Two seconds with no input.
  frames(120);
  ASSERT_NE(runner.CurrentStep(), nullptr);
  EXPECT_EQ(runner.CurrentStep()->ClassName(), "Step") << "Step waits for ever";
  platform::Preferences::SetCurrent(nullptr);
}

}  // namespace
