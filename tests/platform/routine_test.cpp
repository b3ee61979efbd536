// Tests of timed routines: waits, sleeps, and routines stopped with their owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/engine.h"
#include "support/alloc_counter.h"

using namespace platform;

namespace {

class Owner : public Component {};

// Members are built in the order they stand here: the object needs the engine's scene, and the
// owner needs the object.
struct RoutineTest : ::testing::Test {
  Engine engine;
  GameObject* go = engine.scene.CreateObject("owner");
  Owner& owner = go->AddComponent<Owner>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
  }
};

// The counter gets one step from the start and one from each frame that resumes the routine, so a
// test can read from it how often the body ran. It must outlive the routine, which keeps the bare
// pointer.
Routine CountFrames(int* counter) {
  for (;;) {
    ++*counter;
    co_await NextFrame{};
  }
}

Routine AfterSeconds(float s, bool* done) {
  co_await WaitSeconds{s};
  *done = true;
}

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
  int n = 0;
  RoutineHandle h = owner.StartCoroutine(CountFrames(&n));
  EXPECT_TRUE(h);
  EXPECT_EQ(n, 1);
  Frames(3);
  EXPECT_EQ(n, 4);
  owner.StopCoroutine(h);
  Frames(2);
  EXPECT_EQ(n, 4);
  EXPECT_FALSE(engine.routines.IsRunning(h));
}

TEST_F(RoutineTest, WaitSecondsResumesOnTheFirstFrameAtOrPastTheTime) {
  bool done = false;
  owner.StartCoroutine(AfterSeconds(0.5f, &done));
  // 29 frames come to about 0.483 s, still short of the 0.5 s asked for.
  Frames(29);
  EXPECT_FALSE(done);
  Frames(1);  // 30 frames of 1/60 s
  EXPECT_TRUE(done);
}

Routine SleepThenCount(std::uint64_t frames, std::vector<std::uint64_t>* woke) {
  for (;;) {
    co_await SleepFrames{frames};
    woke->push_back(Time::frameCount());
  }
}

// The sleep begun in frame 2 ends in frame 7 and the next one in frame 12. The third would last
// until 17, but watching starts after frame 15, so frame 16 cuts it short; from then on it wakes
// in every frame, 17 and 18.
TEST_F(RoutineTest, SleepFramesWakesNFramesLaterOrInTheFirstWatchedFrame) {
  std::vector<std::uint64_t> woke;
  engine.SetWatched(false);
  Frames(2);
  owner.StartCoroutine(SleepThenCount(5, &woke));  // in frame 2
  Frames(11);
  EXPECT_EQ(woke, (std::vector<std::uint64_t>{7, 12})) << "n frames after each sleep began, while nobody watches";
  Frames(2);
  engine.SetWatched(true);
  Frames(3);
  EXPECT_EQ(woke, (std::vector<std::uint64_t>{7, 12, 16, 17, 18}))
      << "the first watched frame wakes it, and watched it sleeps no more than a frame";
}

TEST_F(RoutineTest, HidingOrDestroyingTheOwnerStopsItsRoutines) {
  int n = 0;
  owner.StartCoroutine(CountFrames(&n));
  go->SetActive(false);
  Frames(2);
  EXPECT_EQ(n, 1);
  go->SetActive(true);
  Frames(2);
  EXPECT_EQ(n, 1) << "a stopped routine does not come back by itself";
  auto* other = engine.scene.CreateObject("other");
  auto& o2 = other->AddComponent<Owner>();
  int m = 0;
  o2.StartCoroutine(CountFrames(&m));
  // The destroy is deferred, so the routine still gets its step in the next frame: one from the
  // start and one there make 2. Hiding the object above stopped its routine at once, which left n
  // at 1.
  engine.scene.Destroy(other);
  Frames(3);
  EXPECT_EQ(m, 2) << "runs in the frame of the destroy request, then stops";
  EXPECT_EQ(engine.routines.RunningCount(), 0u);
}

TEST_F(RoutineTest, RestartingAStoppedRoutineObjectContinuesFromItsState) {
  int n = 0;
  // The test keeps the Routine object itself, not just a handle, so that the same one can be
  // started again after the stop.
  Routine r = CountFrames(&n);
  owner.StartCoroutine(r);
  Frames(2);
  EXPECT_EQ(n, 3);
  owner.StopCoroutine(r);
  owner.StartCoroutine(r);  // resumes at once: one extra step
  EXPECT_EQ(n, 4);
  Frames(1);
  EXPECT_EQ(n, 5);
}

// A routine that starts and stops others from inside itself.
Routine Parent(Owner* o, std::vector<std::string>* log, RoutineHandle* childHandle) {
  log->push_back("parent start");
  *childHandle = o->StartCoroutine([](std::vector<std::string>* l) -> Routine {
    // The log comes in as a parameter, which the coroutine keeps in its own frame. A capture would
    // live in the temporary lambda object, which is gone once the starting statement ends, while
    // the routine still runs.
    for (int i = 0;; ++i) {
      l->push_back("child " + std::to_string(i));
      co_await NextFrame{};
    }
  }(log));
  co_await NextFrame{};
  // This comes before the child's second step in the same frame, so "child 1" is never logged.
  o->StopCoroutine(*childHandle);
  log->push_back("parent stopped child");
  co_await NextFrame{};
  log->push_back("parent end");
}

TEST_F(RoutineTest, NestedStartsAndStopsFromInsideARoutine) {
  std::vector<std::string> log;
  RoutineHandle child;
  owner.StartCoroutine(Parent(&owner, &log, &child));
  Frames(3);
  // The parent runs before the child in each pass (it was started first).
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child 0", "parent stopped child", "parent end"}));
  EXPECT_EQ(engine.routines.RunningCount(), 0u);
}

Routine StopsItself(Owner* o, RoutineHandle* self, int* steps) {
  ++*steps;
  // The first run ends at this wait, and only then does StartCoroutine return and the test's
  // handle get its value. A stop before this point would use an empty handle.
  co_await NextFrame{};
  ++*steps;
  o->StopCoroutine(*self);
  co_await NextFrame{};
  ++*steps;  // never reached
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
  int steps = 0;
  RoutineHandle h;
  h = owner.StartCoroutine(StopsItself(&owner, &h, &steps));
  Frames(3);
  EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, ARoutineThatEndsInItsFirstRunGivesNoHandle) {
  bool done = false;
  auto h = owner.StartCoroutine([](bool* d) -> Routine {
    *d = true;
    // This makes the lambda a coroutine although it never waits.
    co_return;
  }(&done));
  EXPECT_TRUE(done);
  EXPECT_FALSE(h);
}

TEST_F(RoutineTest, ABurstOfRoutinesFarAboveAnyEarlierOneAllocatesNothing) {
  // One routine has run: its size class is in use. Then, in one frame, a burst of routines such
  // as a collection at the barn sends flying (every piece of every stacked money block).
  int n = 0;
  owner.StartCoroutine(CountFrames(&n));
  Frames(1);
  // With the counting routine already running, the burst brings the total to one below
  // kRoutinesAtOnce.
  const int burst = static_cast<int>(RoutineScheduler::kRoutinesAtOnce) - 2;
  // Filled before counting begins, so its own allocation stays out of the figure. It must not be
  // resized later, because each routine holds a pointer to an element.
  std::vector<int> counters(static_cast<std::size_t>(burst), 0);
  long allocations = 0;
  {
    test_support::AllocationCounter counter;
    for (int& c : counters) owner.StartCoroutine(CountFrames(&c));
    Frames(2);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(engine.routines.RunningCount(), static_cast<std::size_t>(burst) + 1);
  // One step at the start and one in each of the two frames.
  for (int c : counters) ASSERT_EQ(c, 3);
}

}  // namespace
