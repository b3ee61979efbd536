#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/signals/signal_hub.h"

using namespace platform;

namespace {

TEST(EventTest, ListenersRunInSubscriptionOrderThenByOrderValue) {
  Event<int> e;
  std::vector<std::string> log;
  e.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
  e.Subscribe([&](int v) { log.push_back("late" + std::to_string(v)); }, nullptr, 5);
  e.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "late1"}));
}

TEST(EventTest, SubscribingDuringACallWaitsForTheNextCall) {
  Event<> e;
  int inner = 0;
  e.Subscribe([&] { e.Subscribe([&] { ++inner; }); });
  e.Invoke();
  EXPECT_EQ(inner, 0);
  e.Invoke();
  EXPECT_EQ(inner, 1);
}

TEST(EventTest, UnsubscribingDuringACallSkipsTheRemovedListener) {
  Event<> e;
  std::vector<int> log;
  ListenerId second = 0;
  e.Subscribe([&] {
    log.push_back(1);
    e.Unsubscribe(second);
  });
  second = e.Subscribe([&] { log.push_back(2); });
  ListenerId self = 0;
  self = e.Subscribe([&] {
    log.push_back(3);
    e.Unsubscribe(self);
  });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(log, (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(EventTest, UnsubscribeOwnerRemovesAllItsListeners) {
  Event<> e;
  int a = 0, b = 0;
  int ownerA, ownerB;
  e.Subscribe([&] { ++a; }, &ownerA);
  e.Subscribe([&] { ++b; }, &ownerB);
  e.Subscribe([&] { ++a; }, &ownerA);
  e.UnsubscribeOwner(&ownerA);
  e.Invoke();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

struct Ping : Signal<int> {};
struct Pong : Signal<> {};

TEST(SignalHubTest, NestedDispatchCompletesBeforeTheOuterGoesOn) {
  SignalHub hub;
  std::vector<std::string> log;
  Signals::Get<Ping>().Subscribe([&](int v) {
    log.push_back("ping1 " + std::to_string(v));
    Signals::Get<Pong>().Dispatch();
  });
  Signals::Get<Ping>().Subscribe([&](int v) { log.push_back("ping2 " + std::to_string(v)); });
  Signals::Get<Pong>().Subscribe([&] { log.push_back("pong"); });
  Signals::Get<Ping>().Dispatch(7);
  EXPECT_EQ(log, (std::vector<std::string>{"ping1 7", "pong", "ping2 7"}));
  EXPECT_EQ(&Signals::Get<Ping>(), &hub.Get<Ping>()) << "one instance per type";
}

TEST(SignalHubTest, DispatchWithoutListenersDoesNothing) {
  SignalHub hub;
  EXPECT_NO_FATAL_FAILURE(Signals::Get<Ping>().Dispatch(1));
  EXPECT_EQ(Signals::Get<Ping>().ListenerCount(), 0u);
}

}  // namespace
