// Tests of event lists: listener order, subscribing and unsubscribing during a call, owners.
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/signals/signal_hub.h"

using namespace platform;

namespace {

// Checks in which order listeners run and what happens when the list changes, also in the middle
// of a call. The listeners are lambdas that write to local counters or logs, which are compared
// after Invoke or Dispatch. Compile-time checks in between fix the argument order of Subscribe for
// events and signals alike. The signal tests each create their own SignalHub first and then reach
// it through Signals::Get.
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
  // Every call of the outer listener adds one more inner one. The second Invoke runs the one added
  // by the first and adds another that has to wait, so inner ends at 1, not 2.
  e.Subscribe([&] { e.Subscribe([&] { ++inner; }); });
  e.Invoke();
  EXPECT_EQ(inner, 0);
  e.Invoke();
  EXPECT_EQ(inner, 1);
}

TEST(EventTest, UnsubscribingDuringACallSkipsTheRemovedListener) {
  Event<> e;
  std::vector<int> log;
  // Declared ahead and captured by reference, because the first listener needs an id that exists
  // only after the second Subscribe.
  ListenerId second = 0;
  e.Subscribe([&] {
    log.push_back(1);
    // Runs again in the second Invoke with an id already removed, which must do nothing.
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
  // The first call logs 1 and 3, the second only 1: a listener that removes itself still finishes
  // its current run.
  EXPECT_EQ(log, (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(EventTest, UnsubscribeOwnerRemovesAllItsListeners) {
  Event<> e;
  int a = 0, b = 0;
  // Only the addresses matter, as owner keys; the values are not read.
  int ownerA = 0, ownerB = 0;
  e.Subscribe([&] { ++a; }, &ownerA);
  e.Subscribe([&] { ++b; }, &ownerB);
  e.Subscribe([&] { ++a; }, &ownerA);
  e.UnsubscribeOwner(&ownerA);
  e.Invoke();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST(EventTest, RemovingSeveralListenersAtOnceRemovesEveryOne) {
  // Neighbours in the list: removing one must not make the next one slip by.
  struct Case {
    const char* name;
    std::vector<int> owners;  // of the listeners, in order
  };
  // With owners 2, 1, 1, a loop that erases index 1 and then moves on to index 2 would leave the
  // last listener in place.
  const Case cases[] = {{"two of one owner side by side", {1, 1, 2}},
                        {"the owner's last two", {2, 1, 1}},
                        {"every listener one owner's", {1, 1, 1, 1}}};
  int tags[3] = {0, 0, 0};
  for (const Case& c : cases) {
    Event<> byOwner, cleared;
    int owned = 0, others = 0, left = 0;
    for (int o : c.owners) {
      // The owner number is captured by value, since the loop variable is gone when the listener
      // runs.
      byOwner.Subscribe([&, o] { ++(o == 1 ? owned : others); }, &tags[o]);
      cleared.Subscribe([&] { ++left; }, &tags[o]);
    }
    byOwner.UnsubscribeOwner(&tags[1]);
    cleared.Clear();
    byOwner.Invoke();
    cleared.Invoke();
    EXPECT_EQ(owned, 0) << c.name;
    EXPECT_EQ(others, static_cast<int>(std::count(c.owners.begin(), c.owners.end(), 2))) << c.name;
    EXPECT_EQ(left, 0) << c.name << ": Clear left a listener";
    EXPECT_EQ(cleared.ListenerCount(), 0u) << c.name;
  }
}

// Event lists and signals take one form, (listener, owner, order); a call in the signals' old
// form, (listener, order, owner), or with a number where the owner goes, does not compile.
template <class List, class... Rest>
concept SubscribesWith = requires(List& list, Rest... rest) {
  // The generic lambda takes any arguments, so the same expression fits lists with and without
  // parameters and only the trailing arguments decide.
  list.Subscribe([](auto...) {}, rest...);
};
static_assert(SubscribesWith<Event<>, int*> && SubscribesWith<Event<>, int*, int>);
static_assert(SubscribesWith<Signal<int>, int*> && SubscribesWith<Signal<int>, int*, int>);
// A null owner is how a caller gives an order without having an owner.
static_assert(SubscribesWith<Signal<>, std::nullptr_t, int>);
static_assert(!SubscribesWith<Signal<>, int, int*> && !SubscribesWith<Event<>, int, int*>);
static_assert(!SubscribesWith<Signal<>, int> && !SubscribesWith<Event<>, int>);

// Separate types, because the hub looks up a signal by its type.
struct Ping : Signal<int> {};
struct Pong : Signal<> {};

TEST(SignalHubTest, NestedDispatchCompletesBeforeTheOuterGoesOn) {
  SignalHub hub;
  std::vector<std::string> log;
  Signals::Get<Ping>().Subscribe([&](int v) {
    log.push_back("ping1 " + std::to_string(v));
    // Dispatched while Ping is still running, so pong must be logged before the second Ping
    // listener.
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
  // The test before subscribed to Ping too, but on its own hub; none of those listeners may show
  // up here.
  EXPECT_EQ(Signals::Get<Ping>().ListenerCount(), 0u);
}

}  // namespace
