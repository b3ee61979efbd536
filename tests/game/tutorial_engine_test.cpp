// The tutorial runner on its own: which step begins, the order of events when a step completes
// (also inside its own OnBegin), the saved nodes and their stored JSON, damaged stored text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/storage/memory_preferences.h"
#include "tutorial/engine/tutorial_system.h"

using Snippets::Tutorial::TutorialDataController;
using Snippets::Tutorial::TutorialNode;
using Snippets::Tutorial::TutorialStep;
using Snippets::Tutorial::TutorialSystem;

namespace {

// The tests give the tutorial runner nodes made of recording steps, call Begin(), complete the
// steps by hand and compare what happened with an exact list. Log lines, step hooks and the
// runner's two events all go into one shared trace, so a change of order between these sources
// shows up too. Progress is kept as JSON under this key in an in-memory store and is checked as
// raw text. The fixture installs the store and the log sink before it creates the runner, and
// takes the runner down before it removes them.
constexpr const char* kKey = "TutorialDataController";

// A step that writes its hooks into the shared trace; Finish() completes it as a game event would.
class RecordingStep : public TutorialStep {
 public:
  // The trace is borrowed and must outlive the step, whose hooks write to it.
  explicit RecordingStep(std::vector<std::string>* trace) : trace_(trace) {}
  void OnUpdate() override { ++updates; }
  void Finish() { Complete(); }
  TutorialSystem* Runner() const { return system; }

  bool completeInBegin = false;
  int updates = 0;
  int begins = 0;
  int completes = 0;

 protected:
  void OnBegin() override {
    ++begins;
    trace_->push_back(ClassName() + ".OnBegin");
    // Completing comes after the trace line, so whatever the completion sets off is listed behind
    // this step's OnBegin.
    if (completeInBegin) Complete();
  }
  void OnComplete() override {
    ++completes;
    trace_->push_back(ClassName() + ".OnComplete");
  }

 private:
  std::vector<std::string>* trace_;
};

// A step that listens to a game event from its begin on, with itself as the listener's owner,
// and undoes nothing by hand.
class ListeningStep : public RecordingStep {
 public:
  // The event is borrowed too and has to outlive any listener the step still has on it, since the
  // step removes that listener when it goes.
  ListeningStep(std::vector<std::string>* trace, platform::Event<>* game) : RecordingStep(trace), game_(game) {}
  int heard = 0;

 protected:
  void OnBegin() override {
    // The second argument makes the step the owner, so its listeners can be dropped together
    // without keeping a handle. Subscribing before the base OnBegin() matters because that call
    // may already complete the step.
    game_->Subscribe([this] { ++heard; }, this);
    RecordingStep::OnBegin();
  }

 private:
  platform::Event<>* game_;
};

// Each step needs a type of its own because the trace tells steps apart by ClassName(). The types
// add no behaviour and take over the constructor.
#define RECORDING_STEP(Name)            \
  class Name : public RecordingStep {   \
   public:                              \
    using RecordingStep::RecordingStep; \
  };
RECORDING_STEP(StepOne)
RECORDING_STEP(StepTwo)
RECORDING_STEP(StepThree)
RECORDING_STEP(StepFour)
RECORDING_STEP(StepFive)
RECORDING_STEP(StepSix)
#undef RECORDING_STEP

struct TutorialEngineTest : ::testing::Test {
  platform::Engine engine;
  platform::MemoryPreferences prefs;
  std::vector<std::string> trace;  // log lines, step hooks and the runner's events, in order
  platform::Log::Sink previousSink;
  TutorialSystem* runner = nullptr;

  void SetUp() override {
    platform::Preferences::SetCurrent(&prefs);
    // The sink set below captures this fixture, so the earlier one is kept and put back in
    // TearDown().
    previousSink = platform::Log::CurrentSink();
    platform::Log::SetSink([this](platform::LogLevel level, std::string_view text) {
      trace.push_back(std::string(platform::LogLevelName(level)) + ": " + std::string(text));
    });
    runner = &engine.scene.CreateObject("Tutorial")->AddComponent<TutorialSystem>();
    runner->OnStepBegin.Subscribe([this](TutorialStep* s) { trace.push_back("OnStepBegin " + s->ClassName()); });
    runner->OnStepComplete.Subscribe([this](TutorialStep* s) { trace.push_back("OnStepComplete " + s->ClassName()); });
  }
  void TearDown() override {
    // The engine is declared first and would therefore be destroyed last, after the trace and the
    // store. Unloading the scene here removes the runner while both still exist and the sink is
    // still in place.
    engine.UnloadScene();
    platform::Log::SetSink(previousSink);
    platform::Preferences::SetCurrent(nullptr);
  }

  // Builds a node whose steps come in the order of the template arguments, because the comma fold
  // pushes them from left to right. The node is shared, so a test can still look at its steps
  // after the runner that held it is gone.
  template <class... Steps>
  std::shared_ptr<TutorialNode> Node(const std::string& key) {
    TutorialNode::StepList list;
    (list.push_back(std::make_unique<Steps>(&trace)), ...);
    return std::make_shared<TutorialNode>(key, std::move(list));
  }
  // The cast is unchecked: it holds only for nodes whose steps derive from RecordingStep, and the
  // index must be in range.
  static RecordingStep& StepOf(const std::shared_ptr<TutorialNode>& n, std::size_t i) {
    return static_cast<RecordingStep&>(*n->Steps()[i]);
  }
  // The default text tells a key that was never written from one that holds something.
  std::string Stored() { return prefs.GetString(kKey, "(none)"); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
  }
  bool Traced(const std::string& line) const {
    for (const auto& t : trace)
      if (t == line) return true;
    return false;
  }
};

TEST_F(TutorialEngineTest, WhenEveryNodeIsSavedBeginWritesTutorialPassedAndBeginsNothing) {
  struct Case {
    const char* stored;
    int nodes;
  } cases[] = {
      {R"({"CompletedNodes":["intro","farm"]})", 2},
      {R"({"CompletedNodes":["farm","other","intro"]})", 2},  // order and extra keys do not matter
      {nullptr, 0},                                           // no nodes at all counts as done
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(nothing stored)");
    prefs.DeleteAll();
    trace.clear();
    if (c.stored) prefs.SetString(kKey, c.stored);
    auto intro = Node<StepOne, StepTwo>("intro");
    auto farm = Node<StepThree>("farm");
    // The list is emptied first so that the case without nodes does not run with those of the case
    // before.
    runner->nodes.clear();
    if (c.nodes) runner->nodes = {intro, farm};
    runner->Begin();
    Frames(3);
    EXPECT_EQ(trace, std::vector<std::string>{"info: Tutorial passed"});
    EXPECT_FALSE(runner->ShouldUpdate());
    EXPECT_EQ(runner->CurrentStep(), nullptr);
    // The counters never go down, so a sum of 0 proves that each of them is 0.
    EXPECT_EQ(StepOf(intro, 0).updates + StepOf(intro, 0).begins + StepOf(farm, 0).begins, 0);
    EXPECT_EQ(Stored(), c.stored ? c.stored : "(none)") << "nothing is written";
  }
}

TEST_F(TutorialEngineTest, TwoNodesWithTheFirstSavedBeginTheSecondNodesFirstStep) {
  prefs.SetString(kKey, R"({"CompletedNodes":["intro"]})");
  auto intro = Node<StepOne, StepTwo>("intro");
  auto farm = Node<StepThree, StepFour>("farm");
  runner->nodes = {intro, farm};
  runner->Begin();
  // The order for a beginning step is the log line, the step's own hook, then the runner's event,
  // so listeners of OnStepBegin see a step that is already set up.
  EXPECT_EQ(trace, (std::vector<std::string>{"info: Tutorial step StepThree begins", "StepThree.OnBegin",
                                             "OnStepBegin StepThree"}));
  EXPECT_EQ(runner->CurrentNode(), farm.get());
  EXPECT_EQ(runner->CurrentStep(), farm->Steps()[0].get());
  EXPECT_EQ(StepOf(farm, 0).Runner(), runner);
  EXPECT_EQ(StepOf(intro, 0).begins, 0);
  Frames(2);
  // Two frames give two updates, so Begin() itself does not update the step.
  EXPECT_EQ(StepOf(farm, 0).updates, 2);

  // Completing the first step makes the second one current within the call, so the second can be
  // finished at once without a frame between.
  StepOf(farm, 0).Finish();
  StepOf(farm, 1).Finish();
  EXPECT_EQ(Stored(), R"({"CompletedNodes":["intro","farm"]})") << "appended in the order of completion";
  EXPECT_EQ(trace.back(), "info: Tutorial passed");
}

TEST_F(TutorialEngineTest, OneNodeOfSixStepsRunsEachInTurnThenSavesTheNodeAndPasses) {
  auto farm = Node<StepOne, StepTwo, StepThree, StepFour, StepFive, StepSix>("farm");
  runner->nodes = {farm};
  const char* names[] = {"StepOne", "StepTwo", "StepThree", "StepFour", "StepFive", "StepSix"};
  // While the runner announces a completed step it no longer listens to that step.
  std::vector<std::size_t> listenersAtComplete;
  // Reads the listener count during the announcement itself; checking after Finish() would not
  // show whether the runner let go before or after it told its listeners.
  runner->OnStepComplete.Subscribe(
      [&](TutorialStep* s) { listenersAtComplete.push_back(s->CompleteEvent.ListenerCount()); });

  runner->Begin();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(names[i]);
    // One frame runs per round, so after round i the steps up to i have been updated once and the
    // later ones not at all.
    Frames(1);
    // Only the current step is updated, once per frame.
    for (int j = 0; j < 6; ++j) EXPECT_EQ(StepOf(farm, j).updates, j <= i ? 1 : 0) << names[j];
    EXPECT_EQ(Stored(), "(none)") << "nothing is saved within a node";
    // Cleared after the frame, so the comparison below covers just this one completion and the
    // begin it leads to.
    trace.clear();
    StepOf(farm, i).Finish();
    std::string n = names[i];
    std::vector<std::string> expected = {"info: Tutorial step " + n + " completed", n + ".OnComplete",
                                         "OnStepComplete " + n};
    if (i < 5) {
      std::string next = names[i + 1];
      expected.insert(expected.end(),
                      {"info: Tutorial step " + next + " begins", next + ".OnBegin", "OnStepBegin " + next});
      EXPECT_EQ(runner->StepIndex(), i + 1);
      EXPECT_TRUE(runner->ShouldUpdate());
    } else {
      // Only the last step completes the node: it is saved first, and with no unsaved node left
      // the tutorial then passes.
      expected.insert(expected.end(), {"info: Node with key: farm completed", "info: Tutorial passed"});
    }
    EXPECT_EQ(trace, expected);
  }
  EXPECT_EQ(listenersAtComplete, std::vector<std::size_t>(6, 0));
  EXPECT_EQ(Stored(), R"({"CompletedNodes":["farm"]})");
  EXPECT_FALSE(runner->ShouldUpdate());
  Frames(3);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(StepOf(farm, j).updates, 1) << "nothing is updated after the tutorial";
  for (int j = 0; j < 6; ++j) EXPECT_EQ(StepOf(farm, j).begins, 1) << "each step begins once";
}

TEST_F(TutorialEngineTest, AStepCompletingInItsOwnOnBeginBeginsTheNextWithinThatCall) {
  auto farm = Node<StepOne, StepTwo, StepThree>("farm");
  // Completion now happens inside Begin(), before the runner has announced the step.
  StepOf(farm, 0).completeInBegin = true;
  runner->nodes = {farm};
  runner->Begin();
  // OnStepBegin StepTwo appears twice: the nested begin announces it, then the outer begin of
  // StepOne resumes and announces the step that is current by then. StepOne itself is never
  // announced as begun.
  EXPECT_EQ(trace, (std::vector<std::string>{"info: Tutorial step StepOne begins", "StepOne.OnBegin",
                                             "info: Tutorial step StepOne completed", "StepOne.OnComplete",
                                             "OnStepComplete StepOne", "info: Tutorial step StepTwo begins",
                                             "StepTwo.OnBegin", "OnStepBegin StepTwo",
                                             // back in the first step's begin: the step that is current by then
                                             "OnStepBegin StepTwo"}));
  EXPECT_TRUE(runner->ShouldUpdate());
  EXPECT_EQ(runner->StepIndex(), 1);
  Frames(1);
  // StepOne was over before the first frame, so it gets no update at all.
  EXPECT_EQ(StepOf(farm, 0).updates, 0);
  EXPECT_EQ(StepOf(farm, 1).updates, 1);
  StepOf(farm, 1).Finish();
  EXPECT_EQ(runner->StepIndex(), 2) << "the runner listens to the second step once only";
}

TEST_F(TutorialEngineTest, ALastStepCompletingInItsOwnOnBeginEndsTheTutorialWithNoStepLeftCurrent) {
  // The tutorial ends inside the step's begin; afterwards no step may be updated or announced.
  auto intro = Node<StepOne>("intro");
  auto farm = Node<StepTwo, StepThree>("farm");
  // The completing step is also the last of the last node, so the runner ends the tutorial while
  // it is still inside that step's begin.
  StepOf(farm, 1).completeInBegin = true;
  runner->nodes = {intro, farm};
  runner->Begin();
  StepOf(intro, 0).Finish();
  trace.clear();
  StepOf(farm, 0).Finish();
  // No OnStepBegin StepThree may follow the last line: when the outer begin resumes, there is no
  // current step left to announce.
  EXPECT_EQ(trace, (std::vector<std::string>{"info: Tutorial step StepTwo completed", "StepTwo.OnComplete",
                                             "OnStepComplete StepTwo", "info: Tutorial step StepThree begins",
                                             "StepThree.OnBegin", "info: Tutorial step StepThree completed",
                                             "StepThree.OnComplete", "OnStepComplete StepThree",
                                             "info: Node with key: farm completed", "info: Tutorial passed"}));
  EXPECT_FALSE(runner->ShouldUpdate());
  // No frame has run before these three, so any update counted on the intro step would have come
  // after the end.
  Frames(3);
  EXPECT_EQ(StepOf(intro, 0).updates, 0) << "the first step of the finished node is not updated again";
  EXPECT_EQ(Stored(), R"({"CompletedNodes":["intro","farm"]})");
}

TEST_F(TutorialEngineTest, AStepCompletingAgainAfterTheRunnerMovedOnRunsItsHooksButDoesNotAdvance) {
  auto farm = Node<StepOne, StepTwo, StepThree>("farm");
  runner->nodes = {farm};
  runner->Begin();
  StepOf(farm, 0).Finish();
  ASSERT_EQ(runner->StepIndex(), 1);
  trace.clear();
  // The step's log line and hook run in its own completion whether or not a runner listens.
  // OnStepComplete is missing from the trace because the runner has already let go of this step.
  StepOf(farm, 0).Finish();
  EXPECT_EQ(trace, (std::vector<std::string>{"info: Tutorial step StepOne completed", "StepOne.OnComplete"}));
  EXPECT_EQ(StepOf(farm, 0).completes, 2);
  EXPECT_EQ(runner->StepIndex(), 1);
  EXPECT_EQ(runner->CurrentStep(), farm->Steps()[1].get());
  EXPECT_EQ(StepOf(farm, 2).begins, 0);
}

TEST_F(TutorialEngineTest, ANodeLeftHalfwayStartsAgainFromItsFirstStepAtTheNextBegin) {
  auto intro = Node<StepOne>("intro");
  auto farm = Node<StepTwo, StepThree, StepFour>("farm");
  runner->nodes = {intro, farm};
  runner->Begin();
  StepOf(intro, 0).Finish();
  StepOf(farm, 0).Finish();
  ASSERT_EQ(runner->CurrentStep(), farm->Steps()[1].get());
  // Only whole nodes are stored, so the step already finished in the second node leaves no mark.
  EXPECT_EQ(Stored(), R"({"CompletedNodes":["intro"]})");

  // The next launch: a new runner on the same nodes and store.
  engine.scene.DestroyImmediate(runner->gameObject());
  ASSERT_EQ(StepOf(farm, 1).CompleteEvent.ListenerCount(), 0u) << "a destroyed runner lets go of its step";
  // If the destroyed runner were still subscribed, this would call into it.
  StepOf(farm, 1).Finish();  // the old runner let go of its step when it was destroyed
  // The fixture's event listeners were on the old runner, so from here on the trace holds only log
  // lines and step hooks.
  auto* next = &engine.scene.CreateObject("Tutorial")->AddComponent<TutorialSystem>();
  next->nodes = {intro, farm};
  trace.clear();
  next->Begin();
  EXPECT_EQ(next->CurrentStep(), farm->Steps()[0].get());
  EXPECT_EQ(trace.front(), "info: Tutorial step StepTwo begins");
  // The one begin counted here comes from the first runner.
  EXPECT_EQ(StepOf(intro, 0).begins, 1) << "the saved node is skipped";
}

TEST_F(TutorialEngineTest, BeginningAgainWhileAStepIsCurrentStartsTheNodeOverAndListensOnce) {
  auto farm = Node<StepOne, StepTwo, StepThree>("farm");
  runner->nodes = {farm};
  runner->Begin();
  StepOf(farm, 0).Finish();
  ASSERT_EQ(runner->StepIndex(), 1);
  // Saved progress is still empty, so the runner picks the same node and goes back from index 1 to
  // its first step.
  runner->Begin();
  EXPECT_EQ(runner->StepIndex(), 0);
  EXPECT_EQ(StepOf(farm, 1).CompleteEvent.ListenerCount(), 0u) << "the step left behind is let go";
  // This step has been begun twice by now; a second listener would make the completion below count
  // double.
  EXPECT_EQ(StepOf(farm, 0).CompleteEvent.ListenerCount(), 1u);
  StepOf(farm, 0).Finish();
  EXPECT_EQ(runner->StepIndex(), 1) << "one completion advances one step";
}

TEST_F(TutorialEngineTest, AStepsListenersLeaveWhenItCompletesBeginsAgainOrGoes) {
  platform::Event<> game;
  TutorialNode::StepList list;
  list.push_back(std::make_unique<ListeningStep>(&trace, &game));
  list.push_back(std::make_unique<StepTwo>(&trace));
  // The list is moved into the node, so the listening step is fetched back from the node
  // afterwards.
  auto node = std::make_shared<TutorialNode>("intro", std::move(list));
  auto& listening = static_cast<ListeningStep&>(*node->Steps()[0]);
  runner->nodes = {node};

  runner->Begin();
  game.Invoke();
  EXPECT_EQ(listening.heard, 1);
  // Beginning again has to drop the earlier subscription before OnBegin() adds a new one. With two
  // listeners the next Invoke() would raise the count from 1 to 3 instead of 2.
  runner->Begin();  // begun again while current: one listener, not two
  EXPECT_EQ(game.ListenerCount(), 1u);
  game.Invoke();
  EXPECT_EQ(listening.heard, 2);

  listening.Finish();
  EXPECT_EQ(runner->CurrentStep(), node->Steps()[1].get());
  EXPECT_EQ(game.ListenerCount(), 0u) << "a completed step hears nothing more";
  game.Invoke();
  EXPECT_EQ(listening.heard, 2);

  {
    ListeningStep alone(&trace, &game);
    // Begun without a runner and never completed, so only its destruction at the end of the block
    // can remove the listener.
    alone.Begin(nullptr);
    EXPECT_EQ(game.ListenerCount(), 1u);
  }
  EXPECT_EQ(game.ListenerCount(), 0u) << "a step that goes takes its listeners with it";
}

TEST_F(TutorialEngineTest, UnreadableStoredTextIsKeptAsideAndTheTutorialStartsFromItsFirstNode) {
  // 100000 nested arrays are well-formed JSON, so the expected complaint is the wrong kind of
  // value, not a syntax error. A reader that recursed once per level could run out of stack here.
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  struct Case {
    std::string stored;
    // The reason has to appear in the log line. It names the field and, for an array, the position
    // from 0: in ["intro",3] the 3 is CompletedNodes[1].
    const char* why;
  } cases[] = {
      {"not json at all", "not JSON"},
      {"", "not JSON"},
      {R"({"CompletedNodes":["intro")", "not JSON"},
      {R"(["intro"])", "expected a record"},
      {R"({"CompletedNodes":"intro"})", "CompletedNodes: expected array"},
      {R"({"CompletedNodes":["intro",3]})", "CompletedNodes[1]: expected string"},
      {R"({"CompletedNodes":null})", "CompletedNodes: expected array"},
      {deep, "expected a record"},
  };
  for (const Case& c : cases) {
    // Shortened because the nested case is 200000 characters long.
    SCOPED_TRACE(c.stored.substr(0, 40));
    // This also removes the backup of the case before, so the one checked below can only come from
    // this case.
    prefs.DeleteAll();
    prefs.SetString(kKey, c.stored);
    trace.clear();
    auto intro = Node<StepOne>("intro");
    auto farm = Node<StepTwo>("farm");
    runner->nodes = {intro, farm};
    runner->Begin();
    ASSERT_FALSE(trace.empty());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(trace.front().rfind("error: The saved tutorial progress could not be read (", 0), 0u) << trace.front();
    EXPECT_NE(trace.front().find(c.why), std::string::npos) << trace.front();
    EXPECT_NE(trace.front().find("\"TutorialDataController.damaged\""), std::string::npos) << trace.front();
    EXPECT_EQ(prefs.GetString("TutorialDataController.damaged"), c.stored) << "the damaged text is kept";
    EXPECT_EQ(runner->CurrentStep(), intro->Steps()[0].get());
    StepOf(intro, 0).Finish();
    // The first save after the damage writes a fresh record with nothing carried over from the
    // unreadable text.
    EXPECT_EQ(Stored(), R"({"CompletedNodes":["intro"]})");
  }
}

TEST_F(TutorialEngineTest, StoredRecordsThatReadFineNeedNoBackup) {
  struct Case {
    const char* stored;
    // The rows cover a missing list, an empty one, an unknown field and a repeated key with extra
    // spaces. None of them counts as damage: a missing list reads as empty, and a repeated key
    // still just marks its node as done.
    int firstStepOfNode;  // which node begins: 0 intro, 1 farm
  } cases[] = {
      {R"({})", 0},
      {R"({"CompletedNodes":[]})", 0},
      {R"({"CompletedNodes":["intro"],"Other":5})", 1},
      {R"(  {"CompletedNodes" : [ "intro" , "intro" ]} )", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    prefs.DeleteAll();
    prefs.SetString(kKey, c.stored);
    trace.clear();
    auto intro = Node<StepOne>("intro");
    auto farm = Node<StepTwo>("farm");
    runner->nodes = {intro, farm};
    runner->Begin();
    // A backup would mean that a readable record had been taken for a damaged one.
    EXPECT_FALSE(prefs.HasKey("TutorialDataController.damaged"));
    EXPECT_EQ(trace.front().rfind("info: Tutorial step", 0), 0u) << trace.front();
    EXPECT_EQ(runner->CurrentNode(), c.firstStepOfNode == 0 ? intro.get() : farm.get());
  }
}

TEST_F(TutorialEngineTest, DataControllerKeepsTheOrderAndResetForgetsWithoutSaving) {
  prefs.SetString(kKey, R"({"CompletedNodes":["b"]})");
  // The controller already knows "b" without any further call, so the stored text must be in place
  // before it is made.
  TutorialDataController controller;
  EXPECT_TRUE(controller.HasKey("b"));
  EXPECT_FALSE(controller.HasKey("a"));
  controller.CompleteNode("a");
  EXPECT_EQ(trace.back(), "info: Node with key: a completed");
  // New keys go to the end: "a" follows "b" because it was completed later, not because of
  // sorting.
  EXPECT_EQ(controller.CompletedNodes(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(Stored(), R"({"CompletedNodes":["b","a"]})");
  controller.Reset();
  EXPECT_FALSE(controller.HasKey("a"));
  EXPECT_TRUE(controller.CompletedNodes().empty());
  EXPECT_EQ(Stored(), R"({"CompletedNodes":["b","a"]})") << "Reset does not save";
  // The next save writes the list as it is in memory, so "b" and "a" are lost from the store only
  // now.
  controller.CompleteNode("c");
  EXPECT_EQ(Stored(), R"({"CompletedNodes":["c"]})");
}

TEST_F(TutorialEngineTest, TestStepOnlyRemembersAndUnsubscribedListenersHearNothing) {
  auto farm = Node<StepOne, StepTwo>("farm");
  runner->nodes = {farm};
  // Picks the second step on purpose: Begin() below still starts with the first, so the remembered
  // choice does not steer the run.
  runner->TestStep(farm.get(), farm->Steps()[1].get());
  EXPECT_EQ(runner->DebugNode(), farm.get());
  EXPECT_EQ(runner->DebugStep(), farm->Steps()[1].get());
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(StepOf(farm, 1).begins, 0);
  EXPECT_EQ(runner->DataController(), nullptr) << "idle until Begin()";

  int begun = 0, completed = 0;
  auto b = runner->OnStepBegin.Subscribe([&](TutorialStep*) { ++begun; });
  auto c = runner->OnStepComplete.Subscribe([&](TutorialStep*) { ++completed; });
  runner->Begin();
  StepOf(farm, 0).Finish();
  // Two begins but one completion: Begin() starts StepOne, and finishing it starts StepTwo.
  EXPECT_EQ(begun, 2);
  EXPECT_EQ(completed, 1);
  runner->OnStepBegin.Unsubscribe(b);
  runner->OnStepComplete.Unsubscribe(c);
  // This completion would raise the second counter to 2 if its listener were still there.
  StepOf(farm, 1).Finish();
  EXPECT_EQ(begun, 2);
  EXPECT_EQ(completed, 1);
  // The runner goes on to the end without those listeners; only the two counters stopped.
  EXPECT_TRUE(Traced("info: Tutorial passed"));
}

TEST_F(TutorialEngineTest, ANodeNeedsAtLeastOneStep) {
  // Refused when the node is made, so a runner can take it that each node has a first step to
  // begin with.
  EXPECT_THROW(TutorialNode("empty", {}), std::invalid_argument);
  TutorialNode::StepList withHole;
  // The valid step comes first so that the reported position shows which entry is missing; counted
  // from 0, the second one is 1.
  withHole.push_back(std::make_unique<StepOne>(&trace));
  withHole.push_back(nullptr);
  // Caught by hand instead of with EXPECT_THROW because the message is compared as well.
  try {
    TutorialNode("holey", std::move(withHole));
    FAIL() << "a missing step must be refused";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "the tutorial node \"holey\" has no step at position 1");
  }
}

}  // namespace
