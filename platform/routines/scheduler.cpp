#include "platform/routines/scheduler.h"

#include <cassert>
#include <new>

namespace platform {

namespace {

// Free lists of coroutine frames by power-of-two size class; frames are never given back to the
// system, so a routine started every frame reuses the same few blocks. A class that runs dry is
// refilled with a whole slab at once (512 frames of the smallest class), not frame by frame: the
// first routine of a size fills its class for far more routines than the farm ever runs at once
// (a collection at the barn sends every piece of every stacked money block flying, each on its
// own routine), so a burst in the middle of play finds its frames ready.
struct FramePool {
  static constexpr int kClasses = 8;  // 128 .. 16384 bytes
  static constexpr std::size_t kSlabBytes = std::size_t{64} << 10;
  struct Node {
    Node* next;
  };
  Node* free[kClasses] = {};

  static int ClassOf(std::size_t size) {
    std::size_t cap = 128;
    for (int c = 0; c < kClasses; ++c, cap <<= 1)
      if (size <= cap) return c;
    return -1;
  }
  void Refill(int c) {
    const std::size_t frame = std::size_t{128} << c;
    const std::size_t count = kSlabBytes / frame;
    auto* slab = static_cast<unsigned char*>(::operator new(frame* count));
    for (std::size_t i = count; i-- > 0;) {
      Node* n = reinterpret_cast<Node*>(slab + i * frame);
      n->next = free[c];
      free[c] = n;
    }
  }
  void* Alloc(std::size_t size) {
    int c = ClassOf(size);
    if (c < 0) return ::operator new(size);
    if (!free[c]) Refill(c);
    Node* n = free[c];
    free[c] = n->next;
    return n;
  }
  void Free(void* p, std::size_t size) {
    int c = ClassOf(size);
    if (c < 0) {
      ::operator delete(p);
      return;
    }
    Node* n = static_cast<Node*>(p);
    n->next = free[c];
    free[c] = n;
  }
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

RoutineScheduler* g_current = nullptr;

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Pool().Alloc(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) { Pool().Free(p, size); }

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wake = WakeKind::NextFrame;
  p.wakeFrame = RoutineScheduler::Current().frame() + 1;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& s = RoutineScheduler::Current();
  auto& p = h.promise();
  p.wake = WakeKind::Time;
  p.wakeFrame = s.frame() + 1;
  p.wakeTime = s.time() + static_cast<double>(seconds);
}

void SleepFrames::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wake = WakeKind::FramesOrWatched;
  p.wakeFrame = RoutineScheduler::Current().frame() + (frames > 0 ? frames : 1);
}

RoutineScheduler::RoutineScheduler() : previous_(g_current) {
  entries_.reserve(kRoutinesAtOnce);
  g_current = this;
}

RoutineScheduler::~RoutineScheduler() {
  if (g_current == this) g_current = previous_;
}

RoutineScheduler& RoutineScheduler::Current() {
  assert(g_current && "no engine is running");
  return *g_current;
}

RoutineHandle RoutineScheduler::Start(const Component* owner, std::weak_ptr<char> ownerLife, const Routine& r) {
  if (r.Done()) return {};
  // Starting a routine that is already running restarts nothing: it keeps its one entry.
  for (auto& e : entries_)
    if (!e.stopped && e.routine == r) return {e.id};
  Entry e{r, owner, std::move(ownerLife), ++lastId_, false};
  if (lastId_ == 0) e.id = ++lastId_;
  entries_.push_back(std::move(e));
  std::uint32_t id = entries_.back().id;
  Resume(entries_.size() - 1);
  // The first run may have started or stopped other routines: find ours again.
  for (auto& en : entries_)
    if (en.id == id) return en.stopped ? RoutineHandle{} : RoutineHandle{id};
  return {};
}

void RoutineScheduler::Resume(std::size_t index) {
  Routine::Handle h = entries_[index].routine.handle();
  h.promise().wake = WakeKind::Now;
  ++ticking_;
  h.resume();
  --ticking_;
  // The vector may have grown during the run, but nothing leaves it while it runs: the entry is
  // still at its index.
  Entry& e = entries_[index];
  if (h.done()) {
    e.stopped = true;
    dirty_ = true;
  } else {
    const auto& p = h.promise();
    e.wake = p.wake;
    e.wakeFrame = p.wakeFrame;
    e.wakeTime = p.wakeTime;
  }
  if (ticking_ == 0 && dirty_) Compact();
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (!h) return;
  for (auto& e : entries_)
    if (e.id == h.id && !e.stopped) {
      e.stopped = true;
      dirty_ = true;
      break;
    }
  if (ticking_ == 0 && dirty_) Compact();
}

void RoutineScheduler::Stop(const Routine& r) {
  if (!r.Valid()) return;
  for (auto& e : entries_)
    if (!e.stopped && e.routine == r) {
      e.stopped = true;
      dirty_ = true;
    }
  if (ticking_ == 0 && dirty_) Compact();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
  for (auto& e : entries_)
    if (!e.stopped && e.owner == owner) {
      e.stopped = true;
      dirty_ = true;
    }
  if (ticking_ == 0 && dirty_) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  if (!h) return false;
  for (auto& e : entries_)
    if (e.id == h.id) return !e.stopped;
  return false;
}

std::size_t RoutineScheduler::RunningCount() const {
  std::size_t n = 0;
  for (auto& e : entries_) n += e.stopped ? 0 : 1;
  return n;
}

void RoutineScheduler::Tick(std::uint64_t frame, double time) {
  SetClock(frame, time);
  ++ticking_;
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stopped) continue;
    bool due = false;
    switch (e.wake) {
      case WakeKind::Now:
        due = true;
        break;
      case WakeKind::NextFrame:
        due = frame >= e.wakeFrame;
        break;
      // A small tolerance keeps waits that are whole multiples of the frame time exact.
      case WakeKind::Time:
        due = frame >= e.wakeFrame && time + 1e-6 >= e.wakeTime;
        break;
      case WakeKind::FramesOrWatched:
        due = frame >= e.wakeFrame || watched_;
        break;
    }
    if (!due) continue;
    // A routine whose owner went (without stopping it) ends instead of running on.
    if (e.owner && e.ownerLife.expired()) {
      e.stopped = true;
      dirty_ = true;
      continue;
    }
    Resume(i);
  }
  --ticking_;
  if (dirty_) Compact();
}

void RoutineScheduler::Compact() {
  if (ticking_ > 0) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < entries_.size(); ++r) {
    if (entries_[r].stopped) continue;
    if (w != r) entries_[w] = std::move(entries_[r]);
    ++w;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(w), entries_.end());
  dirty_ = false;
}

}  // namespace platform
