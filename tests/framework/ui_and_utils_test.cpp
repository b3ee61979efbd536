// Tests of the UI screens and the small utilities: object pools, the collision listener.
#include <gtest/gtest.h>

#include "framework/framework_fixture.h"
#include "framework/utils/collision_listener.h"
#include "framework/utils/object_pool.h"

using namespace Velbrook;
using testing_support::FrameworkScene;

namespace {

// Two empty classes that differ only in type, which is enough because screens are looked up by
// their class.
struct PanelScreen : UIScreen {};
struct OtherScreen : UIScreen {};

struct UiTest : ::testing::Test {
  FrameworkScene s;
  platform::GameObject* panel = nullptr;
  platform::GameObject* hideMe = nullptr;
  // Builds a screen whose component sits on the parent of the panel it shows, so closing the panel
  // does not switch off the screen itself. Call it before the start, and once per test: panel and
  // hideMe point to the objects of the latest call.
  UIScreen* MakeScreen(std::vector<GameStateID> states, bool withState = true) {
    auto* go = s.engine.scene.CreateObject("Screen", s.root);
    auto& screen = go->AddComponent<PanelScreen>();
    panel = s.engine.scene.CreateObject("Panel", go);
    screen.screen = panel;
    screen.statesToOpenWith = std::move(states);
    screen.shouldOpenWithState = withState;
    hideMe = s.engine.scene.CreateObject("HideMe", s.root);
    screen.elementsToHideOnOpen = {hideMe};
    return &screen;
  }
};

TEST_F(UiTest, AScreenListedForTwoStatesClosesOnExitAndOpensOnEnter) {
  MakeScreen({GameStateID::Game, GameStateID::Shop});
  s.State(GameStateID::Game);
  s.State(GameStateID::Shop);
  s.Start();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(hideMe->activeSelf());
  // Three outcomes are kept apart: -1 means the listener never ran, 0 that the panel was still
  // open, 1 that it was closed.
  int closedDuring = -1;
  // Has to look between the exit and the screen's own opening. Both states list the screen, so
  // before and after the change the panel looks the same.
  Bootstrap::Instance->StateEnterEvent.Subscribe([&](GameStateID) { closedDuring = panel->activeSelf() ? 0 : 1; },
                                                 nullptr, -1);
  Bootstrap::Instance->ChangeGameState(GameStateID::Shop);
  EXPECT_EQ(closedDuring, 1) << "closed by the exit";
  EXPECT_TRUE(panel->activeSelf()) << "opened again by the enter";
}

TEST_F(UiTest, AScreenThatDoesNotOpenWithStatesIsStillClosedByExits) {
  UIScreen* screen = MakeScreen({GameStateID::Game}, false);
  s.State(GameStateID::Game);
  s.Start();
  EXPECT_FALSE(panel->activeSelf());
  screen->Open();
  // Changing to the same state raises an exit and then an enter. The exit closes the panel opened
  // by hand, and the enter does not bring it back because opening with states is off.
  Bootstrap::Instance->ChangeGameState(GameStateID::Game);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UiTest, OpeningTwiceHidesTheElementsAgainAndKeepsThePanelShown) {
  UIScreen* screen = MakeScreen({});
  s.State(GameStateID::Game);
  s.Start();
  EXPECT_FALSE(panel->activeSelf()) << "no states: stays closed";
  screen->Open();
  // Shown again by hand, so the second Open() has something to do: if it returned early for a
  // screen already open, the element would stay visible.
  hideMe->SetActive(true);
  screen->Open();
  EXPECT_FALSE(hideMe->activeSelf());
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(UiTest, TypedScreensAreRegisteredAndTwoOfOneClassStopTheStart) {
  MakeScreen({GameStateID::Game});
  s.State(GameStateID::Game);
  s.Start();
  EXPECT_NE(UIManager::GetUIScreen<PanelScreen>(), nullptr);
  // A class without a registered screen is an error, not a null result, so callers get no pointer
  // to check.
  EXPECT_THROW(UIManager::GetUIScreen<OtherScreen>(), std::runtime_error);
  // A second scene, because the clash is found while a scene starts and the first one has already
  // started. Both screens are of one class on different objects.
  FrameworkScene dup;
  dup.engine.scene.CreateObject("a", dup.root)->AddComponent<OtherScreen>();
  dup.engine.scene.CreateObject("b", dup.root)->AddComponent<OtherScreen>();
  dup.State(GameStateID::Game);
  dup.engine.scene.EndBuild();
  EXPECT_THROW(dup.engine.Frame(1.0f / 60), std::runtime_error);
}

// An empty component is enough here: the pool hands out components of this type, and the tests
// look only at the objects that carry them.
struct Effect : platform::Component {};

TEST(ObjectPoolTest, ASizeZeroPoolMakesOnlyItsContainerUntilAsked) {
  platform::Engine engine;
  platform::Template t{"Coin", [](platform::GameObject& go) { go.AddComponent<Effect>(); }};
  // The container takes its name from the template, "Coin" plus "Pool", and is the single object
  // in the scene until a copy is asked for.
  ObjectPool<Effect> pool(engine.scene, t, 0, nullptr);
  EXPECT_EQ(pool.container()->name, "CoinPool");
  EXPECT_EQ(pool.container()->GetComponent<Effect>(), nullptr);
  EXPECT_EQ(pool.container()->transform().position(), (platform::Vector3{-100, -100, -100}));
  EXPECT_EQ(engine.scene.ObjectCount(), 1u);
  Effect* e = pool.GetPooledObject();
  EXPECT_TRUE(e->gameObject()->activeInHierarchy());
  EXPECT_EQ(e->gameObject()->parent(), nullptr) << "grown copies go under the pool's parent (here the root)";
}

TEST(ObjectPoolTest, GrownCopiesStayUnderThePoolsParent) {
  platform::Engine engine;
  auto* canvas = engine.scene.CreateObject("Canvas");
  platform::Template t{"Label", [](platform::GameObject& go) { go.AddComponent<Effect>(); }};
  ObjectPool<Effect> pool(engine.scene, t, 1, canvas);
  // Uses up the only copy made in advance, so the next request has to grow the pool.
  pool.GetPooledObject();
  Effect* grown = pool.GetPooledObject();
  EXPECT_EQ(grown->gameObject()->parent(), canvas) << "a pool of screen labels keeps new ones on its canvas";
}

TEST(ObjectPoolTest, AHiddenCopyIsHandedOutAgainBeforeANewOneIsMade) {
  platform::Engine engine;
  platform::Template t{"Label", [](platform::GameObject& go) { go.AddComponent<Effect>(); }};
  ObjectPool<Effect> pool(engine.scene, t, 2, nullptr);
  Effect* a = pool.GetPooledObject();
  Effect* b = pool.GetPooledObject();
  EXPECT_NE(a, b);
  // Copies made in advance sit under the container, unlike grown ones, which go under the pool's
  // parent.
  EXPECT_EQ(a->gameObject()->parent(), pool.container());
  // An inactive object is what marks a copy as free. There is no separate call to give it back.
  a->gameObject()->SetActive(false);
  EXPECT_EQ(pool.GetPooledObject(), a);
  // Handing out a made it active again, and b was never hidden, so no copy is free and the pool
  // grows from 2 to 3.
  Effect* c = pool.GetPooledObject();
  EXPECT_EQ(pool.pooledObjects.size(), 3u);
  EXPECT_NE(c, a);
}

TEST(CollisionListenerTest, TriggerContactsArriveWithTheOtherObjectsTransform) {
  platform::Engine engine;
  auto* zone = engine.scene.CreateObject("zone");
  auto& col = zone->AddComponent<platform::BoxCollider>();
  col.isTrigger = true;
  col.size = {2, 2, 2};
  auto& listener = zone->AddComponent<CollisionListener>();
  auto* cloud = engine.scene.CreateObject("cloud");
  cloud->AddComponent<platform::BoxCollider>();
  // Starts well outside the zone, which reaches 1 unit from the origin on each axis, so the first
  // frame finds no contact.
  cloud->transform().SetPosition({10, 0, 0});
  std::vector<std::string> log;
  listener.TriggerEnterEvent.Subscribe(
      [&](platform::Transform* t) { log.push_back("enter " + t->gameObject()->name); });
  listener.TriggetExitEvent.Subscribe([&](platform::Transform* t) { log.push_back("exit " + t->gameObject()->name); });
  // Contacts are worked out while a frame runs, so each new position needs a frame of its own.
  // Without the one at the origin, the cloud would go from 10 to 30 and no event would be raised.
  engine.Frame(0.02f);
  cloud->transform().SetPosition({0, 0, 0});
  engine.Frame(0.02f);
  cloud->transform().SetPosition({30, 0, 0});
  engine.Frame(0.02f);
  // The exact list also proves that the first frame, with the cloud at 10, reported nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"enter cloud", "exit cloud"}));
}

}  // namespace
