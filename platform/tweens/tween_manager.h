// Tweens: values animated over time (move, jump, rotate, scale, punch, fade, any float).
//
//   TweenManager::Current().Move(go->transform(), {0, 2, 0}, 0.5f)
//       .SetEase(Ease::OutBack)
//       .OnComplete([go] { ... });
//
// Rules of the road:
// - The engine calls Update(dt) once per frame, after routines. A tween started before that step
//   (from a component's Update, a routine, input handling) advances in the same frame's Update by
//   the full frame time. A tween started during Update (from a completion callback, say) waits
//   for the next frame's Update; a zero-length tween restarting itself therefore cannot lock up
//   a frame.
// - The start value is read when the tween starts moving, i.e. in the Update that ends its delay,
//   not when it is created.
// - At the end of its last loop a tween sets its target exactly to the end value (the start value
//   when an even number of yo-yo loops ends back where it began), then it is killed, and only then
//   its completion callback runs. Infinite loops never complete.
// - Targets are held by Ref: a tween whose object or graphic was destroyed is killed silently on
//   its next Update, without its callback.
// - Completion within a frame: a tween counts as finished once less than a microsecond is left,
//   so that summed frame times that round just below the duration still finish on time.
// - Starting, running and finishing tweens never touches the heap while the pool has room. The
//   pool grows (in blocks of 64 records that never move) when it runs out; SetCapacity reserves
//   room up front.
// - Handles point into their manager: none may be used after the manager is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/inplace_function.h"
#include "platform/core/math.h"
#include "platform/tweens/ease.h"

namespace platform {

class GameObject;
class Graphic;
class Transform;
class TweenManager;

enum class LoopType : std::uint8_t {
  Restart,  // every loop plays from start to end again
  Yoyo,     // loops alternate direction: start to end, then end to start, ...
};

// A handle to one running tween: small, copyable, and inert once its tween has ended (a stale
// handle ignores every call, even after its pool slot was reused by another tween).
class Tween {
 public:
  Tween() = default;

  Tween SetEase(Ease ease) const;
  // loops: how many times to play; -1 plays forever. 0 counts as 1.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // Seconds to wait before starting; the start value is read when the wait is over.
  Tween SetDelay(float seconds) const;
  Tween OnComplete(InplaceFunction<void()> callback) const;
  // Marks a tween that only changes what is seen: nothing in the game reads what it moves. While
  // nobody watches (TweenManager::SetWatched), only its clock runs: its callback comes on time and
  // it ends on its end value, but the values in between are not written.
  Tween Cosmetic() const;
  Tween Pause() const;
  Tween Play() const;
  // Ends the tween. With complete, it first jumps to its end value and runs its callback (an
  // infinite loop has no end: it is just killed).
  void Kill(bool complete = false) const;

  bool IsActive() const;
  // Active and not paused (waiting out a delay counts as playing).
  bool IsPlaying() const;

 private:
  friend class TweenManager;
  Tween(TweenManager* m, std::uint32_t index, std::uint32_t generation)
      : manager_(m), index_(index), generation_(generation) {}
  TweenManager* manager_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

class TweenManager {
 public:
  TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  // The engine's manager: the most recently constructed one; when it goes, the one before it
  // (if still there) takes over.
  static TweenManager& Current();

  // Reserves pool room for this many tweens (sequences are counted as tweens). Only grows.
  void SetCapacity(int tweens, int sequences = 0);
  int Capacity() const;

  // Positions. Move* work in world space, LocalMove* in the parent's space; the one-axis forms
  // only write their axis, so tweens on different axes of one object combine.
  Tween Move(Transform& t, Vector3 worldTo, float duration);
  Tween MoveX(Transform& t, float to, float duration);
  Tween MoveY(Transform& t, float to, float duration);
  Tween MoveZ(Transform& t, float to, float duration);
  Tween LocalMove(Transform& t, Vector3 to, float duration);
  Tween LocalMoveX(Transform& t, float to, float duration);
  Tween LocalMoveY(Transform& t, float to, float duration);
  Tween LocalMoveZ(Transform& t, float to, float duration);
  // Travels in a straight line to worldTo while hopping numJumps times, each hop up to
  // jumpPower above the line; the ease shapes the overall progress.
  Tween Jump(Transform& t, Vector3 worldTo, float jumpPower, int numJumps, float duration);

  // Rotations to Euler angles in degrees, the shortest way round.
  Tween Rotate(Transform& t, Vector3 eulerTo, float duration);
  Tween LocalRotate(Transform& t, Vector3 eulerTo, float duration);

  // Local scale.
  Tween Scale(Transform& t, Vector3 to, float duration);
  Tween Scale(Transform& t, float uniformTo, float duration);
  Tween ScaleX(Transform& t, float to, float duration);
  Tween ScaleY(Transform& t, float to, float duration);
  Tween ScaleZ(Transform& t, float to, float duration);
  // Wobbles the local scale around its start: first towards start + punch, then `vibrato`
  // swings over the duration that shrink to nothing, ending exactly at the start scale.
  // elasticity 1 swings as far past the start as towards the punch; 0 never goes past it.
  Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

  // The alpha of a graphic's colour.
  Tween Fade(Graphic& g, float alphaTo, float duration);

  // Any float: getter gives the start value, setter receives each new value.
  Tween To(InplaceFunction<float()> getter, InplaceFunction<void(float)> setter, float to, float duration);

  // Advances every playing tween by dt seconds. Not re-entrant: a call from inside a tween
  // callback does nothing.
  void Update(float dt);

  // Every tween on an object's transform, or on a graphic (an object's tweens do not include
  // fades of its graphics). With complete, each jumps to its end and runs its callback first;
  // tweens those callbacks start are left running.
  void Kill(Transform& t, bool complete = false);
  void Kill(GameObject& go, bool complete = false);
  void Kill(Graphic& g, bool complete = false);
  // Puts every tween on the target back to its start (start values, loops and delay as if never
  // played) and pauses it; Play resumes them.
  void Rewind(Transform& t);
  void Rewind(GameObject& go);
  void Rewind(Graphic& g);
  void Play(Transform& t);
  void Play(GameObject& go);
  void Play(Graphic& g);
  void KillAll();
  int ActiveCount() const { return activeCount_; }

  // Whether anybody watches (the engine says so): while not, cosmetic tweens skip their
  // in-between values; when watching starts again every cosmetic tween shows the value its clock
  // stands at.
  void SetWatched(bool on);

 private:
  friend class Tween;
  struct Record;
  enum class Kind : std::uint8_t;
  enum class TargetOp : std::uint8_t { Kill, Complete, Rewind, Play };

  Record& At(std::uint32_t index) const;
  Record* Find(std::uint32_t index, std::uint32_t generation) const;
  Tween Start(Kind kind, GameObject* object, Graphic* graphic, float duration);
  Tween StartVector(Kind kind, Transform& t, Vector3 to, int axis, float duration);
  void Grow(int records);
  // Takes released slots out of the list of live ones and frees them. Unless forced, it waits
  // until they are a quarter of the list, so that a frame in which a tween ends does not walk
  // every tween again (passes skip released slots anyway).
  void Compact(bool force = false);
  void Release(Record& r);
  void Complete(Record& r);
  void Rewind(Record& r);
  bool Advance(Record& r, float dt);
  void ForTarget(const void* key, TargetOp op);
  // Writes the value the tween's clock stands at now.
  void ApplyCurrent(Record& r);
  // While nobody watches, a cosmetic tween sleeps: passed over until the pass its clock ends in,
  // worked out when it falls asleep (all passes being dt long). Waking it before (watching again,
  // a change of its timing, a rewind, passes of another length) works out its clock for the
  // passes slept.
  void Sleep(Record& r, float dt, std::uint32_t pass);
  // A paused cosmetic tween sleeps too while nobody watches, its clock standing, until it is played
  // or watching starts again.
  void SleepPaused(Record& r);
  void Wake(Record& r);
  void WakeAll();

  std::vector<std::unique_ptr<Record[]>> blocks_;
  // The live tweens in start order (dead ones until compacted): each record's index, the pass a
  // sleeper's clock ends in (kAwake for one advanced pass by pass, kIdle for one that sleeps until
  // woken), and its target; so a pass over the list, or a search by target, touches only the
  // records it concerns.
  struct Slot {
    std::uint32_t index;
    std::uint32_t wake;
    const void* key;
  };
  static constexpr std::uint32_t kAwake = 0xFFFFFFFFu;
  static constexpr std::uint32_t kIdle = 0xFFFFFFFEu;
  std::vector<Slot> active_;
  std::vector<std::uint32_t> free_;
  int activeCount_ = 0;
  int dead_ = 0;       // released slots still listed in active_
  int iterating_ = 0;  // > 0 while a pass walks active_; slots are reclaimed afterwards
  std::uint32_t pass_ = 0;
  bool updating_ = false;
  bool watched_ = true;
  int sleeping_ = 0;
  float sleepDt_ = 0;
  std::uint32_t nextWake_ = kIdle;  // the first pass a sleeper's clock ends in (or later)
  TweenManager* previous_ = nullptr;
};

}  // namespace platform
