// Listeners die with their owner: a component's subscriptions to signals and event lists end when
// the scene destroys it, whichever way it goes, and whenever it subscribed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/loop/engine.h"

using namespace platform;

namespace {

struct Tick : Signal<int> {};

// A component whose event list others listen to.
class Talker : public Component {
 public:
  Event<> said;
};

// Listens to Tick and to a Talker's list, counting into counters that outlive it (so that a call
// after its end shows as a count, not as a read of freed memory).
class Listener : public Component {
 public:
  Listener(Talker* talker, int* ticks, int* words) : talker_(talker), ticks_(ticks), words_(words) {}
  void Awake() override {
    Signals::Get<Tick>().Subscribe([t = ticks_](int) { ++*t; }, this);
    if (talker_) talker_->said.Subscribe([w = words_] { ++*w; }, this);
  }

 private:
  Talker* talker_;
  int* ticks_;
  int* words_;
};

class SubscriptionTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.scene;
  Talker& talker = scene.CreateObject("talker")->AddComponent<Talker>();
  int ticks = 0, words = 0;

  void Say() {
    Signals::Get<Tick>().Dispatch(1);
    talker.said.Invoke();
  }
};

TEST_F(SubscriptionTest, ADestroyedComponentHearsNothingMoreFromSignalsOrEventLists) {
  struct Way {
    const char* name;
    std::function<void(Scene&, Engine&, GameObject*, Listener*)> destroy;
  };
  const Way ways[] = {
      {"destroyed at the end of the frame",
       [](Scene& s, Engine& e, GameObject* go, Listener*) {
         s.Destroy(go);
         e.Frame(1.0f / 60);
       }},
      {"destroyed at once", [](Scene& s, Engine&, GameObject* go, Listener*) { s.DestroyImmediate(go); }},
      {"its parent destroyed", [](Scene& s, Engine&, GameObject* go, Listener*) { s.DestroyImmediate(go->parent()); }},
      {"removed from its object", [](Scene&, Engine&, GameObject* go, Listener* l) { go->RemoveComponent(l); }},
  };
  for (const Way& way : ways) {
    ticks = words = 0;
    GameObject* parent = scene.CreateObject("parent");
    Ref<GameObject> parentLeft = parent;
    GameObject* go = scene.CreateObject("listener", parent);
    Listener& listener = go->AddComponent<Listener>(&talker, &ticks, &words);
    Say();
    ASSERT_EQ(ticks, 1) << way.name;
    ASSERT_EQ(words, 1) << way.name;
    EXPECT_EQ(listener.subscriptions().Count(), 2u) << way.name;

    way.destroy(scene, engine, go, &listener);
    Say();
    EXPECT_EQ(ticks, 1) << way.name << ": the signal still called it";
    EXPECT_EQ(words, 1) << way.name << ": the event list still called it";
    EXPECT_EQ(Signals::Get<Tick>().ListenerCount(), 0u) << way.name;
    EXPECT_EQ(talker.said.ListenerCount(), 0u) << way.name;
    if (parentLeft) scene.DestroyImmediate(parentLeft.Get());
  }
}

TEST_F(SubscriptionTest, AComponentThatSubscribedDuringADispatchHearsNothingOnceDestroyed) {
  // The first listener makes a new listening component during the dispatch; it is not called by
  // that dispatch, and a lower order value puts it ahead of the dispatch's own place in the list.
  std::vector<std::string> log;
  GameObject* made = nullptr;
  Signals::Get<Tick>().Subscribe([&](int) {
    log.push_back("maker");
    if (made) return;
    made = scene.CreateObject("made");
    made->AddComponent<Listener>(&talker, &ticks, &words);
    Signals::Get<Tick>().Subscribe([&](int) { log.push_back("early"); }, &made->transform(), -1);
  });
  Signals::Get<Tick>().Subscribe([&](int) { log.push_back("last"); });
  Say();
  EXPECT_EQ(log, (std::vector<std::string>{"maker", "last"}));
  EXPECT_EQ(ticks, 0) << "subscribed during the dispatch: waits for the next one";
  Say();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(words, 2) << "subscribed to the list outside its call";

  scene.DestroyImmediate(made);
  log.clear();
  Say();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(words, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "maker", "last"})) << "the others keep their order";
}

TEST_F(SubscriptionTest, AComponentDestroyedDuringADispatchIsSkippedByIt) {
  // The first listener destroys the listening component whose turn comes later in the same call;
  // a component made and destroyed within one dispatch is never called at all.
  GameObject* go = scene.CreateObject("listener");
  Signals::Get<Tick>().Subscribe([&](int) {
    if (go) scene.DestroyImmediate(go);
    go = nullptr;
    GameObject* brief = scene.CreateObject("brief");
    brief->AddComponent<Listener>(&talker, &ticks, &words);
    scene.DestroyImmediate(brief);
  });
  go->AddComponent<Listener>(&talker, &ticks, &words);
  Say();
  Say();
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(words, 0);
  EXPECT_EQ(talker.said.ListenerCount(), 0u);
  EXPECT_EQ(Signals::Get<Tick>().ListenerCount(), 1u) << "only the destroying listener is left";
}

TEST_F(SubscriptionTest, AListGoneFirstLeavesItsListenersWithNothingToUndo) {
  // The talker goes before its listener: the listener's chain no longer names the list, so its
  // own end later touches nothing that is gone (the sanitizer run would see it).
  GameObject* go = scene.CreateObject("listener");
  Listener& listener = go->AddComponent<Listener>(&talker, &ticks, &words);
  scene.DestroyImmediate(talker.gameObject());
  EXPECT_EQ(listener.subscriptions().Count(), 1u) << "only the signal is left";
  scene.DestroyImmediate(go);
  Signals::Get<Tick>().Dispatch(1);
  EXPECT_EQ(ticks, 0);
}

// Sends a tick from its OnDestroy.
class FarewellTicker : public Component {
 public:
  void OnDestroy() override { Signals::Get<Tick>().Dispatch(1); }
};

TEST_F(SubscriptionTest, AListenerEndsRightAfterItsOwnOnDestroyNotWithItsObject) {
  // Its neighbour on the same object goes after it and says goodbye: it must not hear that.
  GameObject* go = scene.CreateObject("pair");
  go->AddComponent<Listener>(&talker, &ticks, &words);
  go->AddComponent<FarewellTicker>();
  scene.DestroyImmediate(go);
  EXPECT_EQ(ticks, 0);
}

// Subscribes once more in its own OnDestroy, as a careless listener might.
class LateListener : public Component {
 public:
  explicit LateListener(int* ticks) : ticks_(ticks) {}
  void OnDestroy() override {
    Signals::Get<Tick>().Subscribe([t = ticks_](int) { ++*t; }, this);
  }

 private:
  int* ticks_;
};

TEST_F(SubscriptionTest, ASubscriptionMadeWhileGoingEndsTooAndNoneIsTakenAfterwards) {
  GameObject* go = scene.CreateObject("late");
  go->AddComponent<LateListener>(&ticks);
  scene.DestroyImmediate(go);
  Signals::Get<Tick>().Dispatch(1);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(Signals::Get<Tick>().ListenerCount(), 0u);

  Talker ended;
  ended.subscriptions().EndAll();
  EXPECT_EQ(Signals::Get<Tick>().Subscribe([&](int) { ++ticks; }, &ended), 0u) << "refused";
  Signals::Get<Tick>().Dispatch(1);
  EXPECT_EQ(ticks, 0);
}

}  // namespace
