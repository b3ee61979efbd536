// Tests of the game states: phase lists, entering and leaving states, the state component.
#include <gtest/gtest.h>

#include "framework/bootstrap/transition_to_next_state_system.h"
#include "framework/framework_fixture.h"

using namespace Velbrook;
using testing_support::FrameworkScene;
using testing_support::InitOnly;
using testing_support::Recorder;
using testing_support::Trace;
using V = std::vector<std::string>;

namespace {

// A system is put only in the lists of the hooks it overrides, so phases without an override stay
// empty. Within a list the order is that in which the systems were added to the state.
TEST(GameStateDataTest, PhaseListsHoldExactlyTheOverridingSystemsInOrder) {
  FrameworkScene s;
  auto& st = s.State(GameStateID::Game);
  // Overrides OnInit but not OnUpdate, so it appears among the initing systems and is missing from
  // the updating ones.
  auto& init = s.System<InitOnly<1>>(st);
  auto& rec = s.System<Recorder<1>>(st);
  s.stateInstaller->firstGameState = GameStateID::Game;
  s.Start();
  const GameState::Data& d = st.GetState()->data();
  EXPECT_EQ(d.InitingSystems(), (std::vector<IGameSystem*>{&init, &rec}));
  EXPECT_EQ(d.UpdatingSystems(), (std::vector<IGameSystem*>{&rec}));
  EXPECT_TRUE(d.LateUpdatingSystems().empty());
  EXPECT_TRUE(d.FixedUpdatingSystems().empty());
  EXPECT_EQ(d.StartingSystems(), (std::vector<IGameSystem*>{&rec}));
  EXPECT_FALSE(GameState::Data::IsOverride(&init, "OnUpdate"));
  EXPECT_TRUE(GameState::Data::IsOverride(&init, "OnInit"));
  EXPECT_EQ(st.systemNames, (V{"InitOnly", "Recorder"}));
}

// A system that inherits its hooks from a base between it and GameSystem still counts.
struct MiddleBase : GameSystem {
  // The body is empty on purpose: what counts is that the hook is overridden, not what it does.
  void OnLateUpdate() override {}
};
// Overrides no hook itself, so a check that looked only at the most derived class would find
// nothing.
struct Derived : MiddleBase {
  CLOUDACRE_SYSTEM(Derived)
};

TEST(GameStateDataTest, HooksOverriddenByAnIntermediateBaseCount) {
  // Equality, not a bit test: hooks inherited unchanged from GameSystem must not set further bits.
  EXPECT_EQ(HookMaskOf<Derived>(), static_cast<unsigned>(kOnLateUpdate));
}

TEST(GameStateComponentTest, CollectionSkipsInactiveSubtreesAndTakesOneSystemPerObject) {
  FrameworkScene s;
  auto& st = s.State(GameStateID::Game);
  auto* off = s.engine.scene.CreateObject("off", st.gameObject());
  off->SetActive(false);
  // This object is not switched off itself. It is skipped because its parent is, so collection has
  // to stop at an inactive object and not descend.
  auto* below = s.engine.scene.CreateObject("below", off);
  below->AddComponent<Recorder<1>>();
  auto* both = s.engine.scene.CreateObject("both", st.gameObject());
  // Of several systems on one object the one added first is taken, and Recorder<3> below is
  // ignored.
  auto& first = both->AddComponent<Recorder<2>>();
  both->AddComponent<Recorder<3>>();
  s.Start();
  EXPECT_EQ(st.GetState()->Systems(), (std::vector<IGameSystem*>{&first}));
}

TEST(GameStateTest, BorrowedStatesRunBeforeAndAfterTheirOwnSystems) {
  FrameworkScene s;
  auto& menu = s.State(GameStateID::Menu);
  s.System<Recorder<1>>(menu).name = "menu";
  auto& shop = s.State(GameStateID::Shop);
  s.System<Recorder<2>>(shop).name = "shop";
  auto& game = s.State(GameStateID::Game);
  s.System<Recorder<3>>(game).name = "game";
  game.useAdditionalStates = true;
  // Menu's systems are put before the Game state's own and Shop's after them. The order holds
  // phase by phase: all three get OnInit before the first OnStateEnter.
  game.additionalStatesInTheBegining = {GameStateID::Menu};
  game.additionalStatesInTheEnd = {GameStateID::Shop};
  s.stateInstaller->firstGameState = GameStateID::Game;
  s.Start();
  // OnGameStart reaches every state; the Game state runs the borrowed systems too.
  V expectedInit{"menu.OnInit",       "game.OnInit",       "shop.OnInit",
                 "menu.OnStateEnter", "game.OnStateEnter", "shop.OnStateEnter"};
  // Only the last six entries are compared, since the trace opens with the OnGameStart calls.
  V tail(Trace().end() - 6, Trace().end());
  EXPECT_EQ(tail, expectedInit);
}

TEST(GameStateTest, SecondEntryRunsEnterButNotInitAndSelfChangeExitsThenEnters) {
  FrameworkScene s;
  auto& game = s.State(GameStateID::Game);
  s.System<Recorder<1>>(game);
  s.Start();
  // Drops the calls of the first entry, so an OnInit that wrongly ran again would stand out.
  Trace().clear();
  Bootstrap::Instance->ChangeGameState(GameStateID::Game);
  EXPECT_EQ(Trace(), (V{"S1.OnStateExit", "S1.OnStateEnter"}));
  // A change from a state to itself still counts as a change: the state becomes its own
  // predecessor.
  EXPECT_EQ(Bootstrap::Instance->lastState(), Bootstrap::Instance->currentState());
}

TEST(GameStateTest, NoSystemReceivesUpdateInTheFrameItsStateIsBuilt) {
  FrameworkScene s;
  auto& game = s.State(GameStateID::Game);
  s.System<Recorder<1>>(game);
  s.Start();
  for (auto& line : Trace()) EXPECT_NE(line, "S1.OnUpdate");
  // The start must be over before updates may appear, so the trace is emptied and the next frame
  // has to deliver exactly one.
  Trace().clear();
  s.engine.Frame(1.0f / 60);
  EXPECT_EQ(Trace(), (V{"S1.OnUpdate"}));
}

TEST(GameStateTest, ChangeRequestedInsideAnInitRunsCompletelyInsideTheOuterChange) {
  FrameworkScene s;
  auto& a = s.State(GameStateID::Loading);
  s.System<Recorder<1>>(a).name = "A1";
  // Placed between A1 and A2 so that the change to Game happens when A1 has had its OnInit and A2
  // has not.
  s.System<TransitionToNextStateSystem>(a).gameStateID = GameStateID::Game;
  s.System<Recorder<2>>(a).name = "A2";
  auto& b = s.State(GameStateID::Game);
  s.System<Recorder<3>>(b).name = "B";
  s.stateInstaller->firstGameState = GameStateID::Loading;
  std::vector<std::string> events;
  // Ends the build without running a frame, which leaves room to subscribe before the first state
  // change.
  s.engine.scene.EndBuild();
  // Listen to Bootstrap's state events once it has woken.
  Bootstrap::Instance->StateEnterEvent.Subscribe([&](GameStateID id) {
    events.push_back(std::string("enter ") + std::string(GameStateName(id)) + " current " +
                     std::string(GameStateName(Bootstrap::Instance->GetCurrentGamestateID())));
  });
  Bootstrap::Instance->StateExitEvent.Subscribe([&](GameStateID id) { events.push_back("exit"); });
  Trace().clear();
  s.engine.Frame(1.0f / 60);
  // The inner change runs to its end in the middle of the outer one: A1 is initialised, both A
  // systems are told to exit, B is initialised and entered, and only then does the outer change go
  // on with A2's OnInit and the entering of A. A2 therefore gets its exit before its init, so a
  // system must not rely on having been initialised when OnStateExit arrives.
  V expected{"A1.OnGameStart", "A2.OnGameStart", "B.OnGameStart", "A1.OnInit",       "A1.OnStateExit", "A2.OnStateExit",
             "B.OnInit",       "B.OnStateEnter", "A2.OnInit",     "A1.OnStateEnter", "A2.OnStateEnter"};
  EXPECT_EQ(Trace(), expected);
  // The inner enter event is raised first, and no exit event is raised although the systems of
  // Loading got OnStateExit.
  EXPECT_EQ(events, (V{"enter Game current Loading", "enter Loading current Game"}));
  // Loading was the last to be entered, but the state set by the inner change stays current.
  EXPECT_EQ(Bootstrap::Instance->GetCurrentGamestateID(), GameStateID::Game);
}

TEST(GameStateTest, SeveralLaunchStatesAreEnteredInOrderAndOnlyTheLastStays) {
  FrameworkScene s;
  auto& a = s.State(GameStateID::Menu);
  s.System<Recorder<1>>(a).name = "menu";
  auto& b = s.State(GameStateID::Game);
  s.System<Recorder<2>>(b).name = "game";
  s.stateInstaller->useArray = true;
  s.stateInstaller->gameStatesOrder = {GameStateID::Menu, GameStateID::Game};
  s.Start();
  // Skips the two OnGameStart entries, one for each recorder. The rest shows that Menu is entered
  // and left completely before Game is initialised.
  V tail(Trace().begin() + 2, Trace().end());
  EXPECT_EQ(tail, (V{"menu.OnInit", "menu.OnStateEnter", "menu.OnStateExit", "game.OnInit", "game.OnStateEnter"}));
  EXPECT_EQ(Bootstrap::Instance->GetCurrentGamestateID(), GameStateID::Game);
  EXPECT_EQ(Bootstrap::Instance->GetLastGamestateID(), GameStateID::Menu);
}

TEST(GameStateTest, FirstChangeRaisesNoExitAndLeavesNoLastState) {
  FrameworkScene s;
  s.State(GameStateID::Game);
  int exits = 0;
  // As the change happens in the first frame, the listener has to be in place before it. A
  // subscription after Start() would miss an exit raised there.
  s.engine.scene.EndBuild();
  Bootstrap::Instance->StateExitEvent.Subscribe([&](GameStateID) { ++exits; });
  s.engine.Frame(1.0f / 60);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(Bootstrap::Instance->lastState(), nullptr);
}

TEST(GameStateTest, UnknownStatesStopTheChangeOrTheStartWithAnError) {
  {
    FrameworkScene s;
    s.State(GameStateID::Game);
    s.Start();
    // The failed change must leave the running state as it was, so the game can go on in Game.
    EXPECT_THROW(Bootstrap::Instance->ChangeGameState(GameStateID::Shop), std::runtime_error);
    EXPECT_EQ(Bootstrap::Instance->GetCurrentGamestateID(), GameStateID::Game);
  }
  {
    FrameworkScene s;
    auto& g = s.State(GameStateID::Game);
    g.useAdditionalStates = true;
    // No Result state is created in this scene. The borrowed state is looked up when the first
    // frame starts the game, so that frame throws and the build before it does not.
    g.additionalStatesInTheEnd = {GameStateID::Result};
    s.engine.scene.EndBuild();
    EXPECT_THROW(s.engine.Frame(1.0f / 60), std::runtime_error);
  }
}

}  // namespace
