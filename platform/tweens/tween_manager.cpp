#include "platform/tweens/tween_manager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/render/graphic.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace platform {

namespace {

// Head of a chain of living managers, newest first, linked through previous_.
TweenManager* g_current = nullptr;

constexpr int kBlock = 64;  // records per pool block
constexpr int kDefaultTweens = 200;
constexpr int kDefaultSequences = 50;
// Rounding in the summed frame times could leave a tween just short of its end for another frame;
// being this close counts as finished. Durations this short are treated as instant.
constexpr double kFinishSlack = 1e-6;  // seconds

float Get(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
void Put(Vector3& v, int axis, float value) { (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value; }

// Interpolations that land exactly on their ends, so a finished tween leaves the end value itself
// rather than start + (end - start) * 1 rounded.
float Mix(float a, float b, float e) { return e == 1.0f ? b : (e == 0.0f ? a : a + (b - a) * e); }
Vector3 Mix(Vector3 a, Vector3 b, float e) { return e == 1.0f ? b : (e == 0.0f ? a : a + (b - a) * e); }

// Slerp the shortest way that keeps going past the ends, for curves that overshoot.
Quaternion Turn(Quaternion a, Quaternion b, float e) {
  // Returning b here, before any sign flip, leaves the caller's own end quaternion in place.
  if (e == 1.0f) return b;
  if (e == 0.0f) return a;
  float d = Quaternion::Dot(a, b);
  // A quaternion and its negation are the same rotation, so flipping b when the dot product is
  // negative picks the shorter arc.
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) approaches zero and the division below loses precision,
  // so blend linearly and normalise.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * e, a.y + (b.y - a.y) * e, a.z + (b.z - a.z) * e, a.w + (b.w - a.w) * e}
        .Normalized();
  }
  float theta = std::acos(d), s = std::sin(theta);
  // With e above 1 the weight wa turns negative, which carries the rotation on past b along the
  // same arc.
  float wa = std::sin((1.0f - e) * theta) / s, wb = std::sin(e * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

}  // namespace

// Selects the property that ReadStart reads and Apply writes. Alpha works on the graphic, Float on
// the getter and setter, and the others on the object's transform.
enum class TweenManager::Kind : std::uint8_t {
  Position,
  LocalPosition,
  Rotation,
  LocalRotation,
  LocalScale,
  Jump,
  PunchScale,
  Alpha,
  Float,
};

struct TweenManager::Record {
  std::uint32_t generation = 1;  // bumped on release: handles to the old tween go stale
  std::uint32_t pass = 0;        // the Update pass it was started in
  bool alive = false;
  bool playing = false;
  bool started = false;   // start value read
  bool cosmetic = false;  // only seen: in-between values skipped while nobody watches
  // A cosmetic tween asleep while nobody watches: not advanced pass by pass; its clock is known
  // to end in pass wakePass (if it wakes by itself), as advancing it pass by pass would have it,
  // and is worked out from the passes since sleepPass when it is woken before.
  bool asleep = false;
  bool wakes = false;
  bool clockStopped = false;  // asleep paused: its clock does not run while it sleeps
  std::uint32_t sleepPass = 0;
  std::uint32_t wakePass = 0;
  std::uint32_t slot = 0;  // its place in active_
  Kind kind = Kind::Float;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  std::int8_t axis = -1;  // one-axis tweens: 0, 1, 2
  int loops = 1;          // -1: forever
  int loop = 0;           // current loop; for endless loops only its parity is kept
  // Seconds for one loop, not for the whole tween; never negative.
  float duration = 0;
  float delay = 0;
  // What remains of delay; Rewind fills it up again.
  float delayLeft = 0;
  double elapsed = 0;  // within the current loop
  Ref<GameObject> object;
  Ref<Graphic> graphic;
  // Address that ForTarget compares and nothing dereferences: the graphic if there is one, else
  // the game object, and null for To tweens.
  const void* key = nullptr;
  Vector3 from, to;  // Float and Alpha use x; PunchScale: to is the punch
  Quaternion fromRotation, toRotation;
  float power = 0;  // jump height, punch elasticity
  int count = 0;    // jumps, punch vibrato
  InplaceFunction<float()> getter;
  InplaceFunction<void(float)> setter;
  InplaceFunction<void()> onComplete;
};

// The helpers below are templates only so that they can take the manager's private record type.
namespace {

template <class R>
bool TargetAlive(const R& r) {
  // A raw pointer that is set while the reference tests false means the target is gone. With
  // neither pointer set, as for To tweens, there is no target to lose.
  if (r.graphic.Raw()) return static_cast<bool>(r.graphic);
  if (r.object.Raw()) return static_cast<bool>(r.object);
  return true;
}

template <class R, class K>
void ReadStart(R& r, K kind) {
  using Kind = K;
  if (kind == Kind::Alpha) {
    r.from.x = r.graphic->alpha();
    return;
  }
  if (kind == Kind::Float) {
    r.from.x = r.getter ? r.getter() : 0.0f;
    return;
  }
  Transform& t = r.object->transform();
  switch (kind) {
    case Kind::Position:
    case Kind::Jump:
      r.from = t.position();
      break;
    case Kind::LocalPosition:
      r.from = t.localPosition();
      break;
    case Kind::Rotation:
      r.fromRotation = t.rotation();
      break;
    case Kind::LocalRotation:
      r.fromRotation = t.localRotation();
      break;
    case Kind::LocalScale:
    case Kind::PunchScale:
      r.from = t.localScale();
      break;
    default:
      break;
  }
}

// Writes the value at eased progress e (0 = start, 1 = end).
template <class R, class K>
void Apply(R& r, K kind, float e) {
  using Kind = K;
  if (kind == Kind::Alpha) {
    r.graphic->SetAlpha(Mix(r.from.x, r.to.x, e));
    return;
  }
  if (kind == Kind::Float) {
    if (r.setter) r.setter(Mix(r.from.x, r.to.x, e));
    return;
  }
  Transform& t = r.object->transform();
  auto merge = [&r](Vector3 current, Vector3 v) {
    if (r.axis >= 0) Put(current, r.axis, Get(v, r.axis));
    return r.axis >= 0 ? current : v;
  };
  switch (kind) {
    case Kind::Position:
      t.SetPosition(merge(t.position(), Mix(r.from, r.to, e)));
      break;
    case Kind::LocalPosition:
      t.SetLocalPosition(merge(t.localPosition(), Mix(r.from, r.to, e)));
      break;
    case Kind::LocalScale:
      t.SetLocalScale(merge(t.localScale(), Mix(r.from, r.to, e)));
      break;
    case Kind::Rotation:
      t.SetRotation(Turn(r.fromRotation, r.toRotation, e));
      break;
    case Kind::LocalRotation:
      t.SetLocalRotation(Turn(r.fromRotation, r.toRotation, e));
      break;
    case Kind::Jump: {
      Vector3 p = Mix(r.from, r.to, e);
      if (e != 0.0f && e != 1.0f) p.y += r.power * std::fabs(std::sin(kPi * static_cast<float>(r.count) * e));
      t.SetPosition(p);
      break;
    }
    case Kind::PunchScale: {
      // Swings of sin(2 pi vibrato e) under an envelope that falls linearly to zero; the swings
      // away from the punch are scaled by the elasticity.
      float s = std::sin(2.0f * kPi * static_cast<float>(r.count) * e);
      if (s < 0.0f) s *= r.power;
      t.SetLocalScale(r.from + r.to * (s * (1.0f - e)));
      break;
    }
    default:
      break;
  }
}

// A tween's clock, pass by pass, on a record or on a copy of its clock (the same members). The
// delay first: false while it lasts, else what is left of the pass stays in dt.
template <class C>
bool PassDelay(C& c, float& dt) {
  if (c.delayLeft > 0.0f) {
    if (dt < c.delayLeft) {
      c.delayLeft -= dt;
      return false;
    }
    dt -= c.delayLeft;  // the rest of the frame already counts towards the tween
    c.delayLeft = 0.0f;
  }
  return true;
}

// Then the time: true when the tween ends in this pass.
template <class C>
bool PassTime(C& c, float dt) {
  const double d = c.duration;
  if (d <= kFinishSlack) return c.loops >= 0;
  c.elapsed += dt;
  if (c.elapsed + kFinishSlack >= d) {
    auto done = static_cast<long long>((c.elapsed + kFinishSlack) / d);
    if (c.loops >= 0 && c.loop + done >= c.loops) return true;
    c.loop = c.loops < 0 ? static_cast<int>((c.loop + done) & 1) : static_cast<int>(c.loop + done);
    c.elapsed -= static_cast<double>(done) * d;
    if (c.elapsed < 0.0) c.elapsed = 0.0;
  }
  return false;
}

struct Clock {
  float delayLeft;
  double elapsed;
  int loop, loops;
  float duration;
};

template <class R>
Clock ClockOf(const R& r) {
  return Clock{r.delayLeft, r.elapsed, r.loop, r.loops, r.duration};
}

// Whether the elapsed seconds are exactly k steps of dt (a clock that started at 0 and only ever
// moved by dt): n more steps then make exactly (k + n) * dt, as adding dt n times would.
bool WholeSteps(double elapsed, float dt, long long& k) {
  if (!(dt > 0.0f) || elapsed < 0.0) return false;
  k = std::llround(elapsed / static_cast<double>(dt));
  return k < (1LL << 28) && static_cast<double>(k) * static_cast<double>(dt) == elapsed;
}

// The passes of dt after which the clock ends (at least one), if it ends within `cap` passes.
bool PassesToEnd(Clock c, float dt, std::uint32_t cap, std::uint32_t& passes) {
  if (c.loops < 0) return false;
  long long k = 0;
  if (c.delayLeft <= 0.0f && c.loops == 1 && c.duration > kFinishSlack && WholeSteps(c.elapsed, dt, k)) {
    const double d = c.duration, step = dt;
    long long m = std::max(k + 1, static_cast<long long>(std::ceil((d - kFinishSlack) / step)));
    while (static_cast<double>(m) * step + kFinishSlack < d) ++m;
    while (m > k + 1 && static_cast<double>(m - 1) * step + kFinishSlack >= d) --m;
    if (m - k > static_cast<long long>(cap)) return false;
    passes = static_cast<std::uint32_t>(m - k);
    return true;
  }
  for (std::uint32_t n = 1; n <= cap; ++n) {
    float left = dt;
    if (PassDelay(c, left) && PassTime(c, left)) {
      passes = n;
      return true;
    }
  }
  return false;
}

// The clock after `passes` more passes of dt that do not end it.
void RunClock(Clock& c, float dt, std::uint32_t passes) {
  long long k = 0;
  if (c.delayLeft <= 0.0f && c.loops == 1 && WholeSteps(c.elapsed, dt, k)) {
    c.elapsed = static_cast<double>(k + passes) * static_cast<double>(dt);
    return;
  }
  for (std::uint32_t n = 0; n < passes; ++n) {
    float left = dt;
    if (PassDelay(c, left)) PassTime(c, left);
  }
}

template <class R>
bool Backwards(const R& r, int loop) {
  // Loops count from 0, so a Yoyo tween runs its odd loops from end to start.
  return r.loopType == LoopType::Yoyo && (loop & 1) != 0;
}

}  // namespace

// --- Tween handle -------------------------------------------------------------------------------

Tween Tween::SetEase(Ease ease) const {
  // Like the other setters, this is const because it changes the record and not the handle. With
  // no manager or a stale generation it does nothing, and it still returns the handle so that
  // calls can be chained.
  if (auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr) r->ease = ease;
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  if (auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr) {
    manager_->Wake(*r);
    r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    r->loopType = type;
  }
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  if (auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr) {
    manager_->Wake(*r);
    r->delay = seconds > 0.0f ? seconds : 0.0f;
    r->delayLeft = r->delay;
  }
  return *this;
}

Tween Tween::OnComplete(InplaceFunction<void()> callback) const {
  if (auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr) r->onComplete = std::move(callback);
  return *this;
}

Tween Tween::Cosmetic() const {
  if (auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr) r->cosmetic = true;
  return *this;
}

Tween Tween::Pause() const {
  if (auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr) {
    manager_->Wake(*r);
    r->playing = false;
  }
  return *this;
}

Tween Tween::Play() const {
  if (auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr) {
    if (r->clockStopped) manager_->Wake(*r);
    r->playing = true;
  }
  return *this;
}

void Tween::Kill(bool complete) const {
  auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr;
  if (!r) return;
  // Completing writes the end value and runs the callback; releasing leaves the target as it
  // stands and drops the callback.
  if (complete)
    manager_->Complete(*r);
  else
    manager_->Release(*r);
  manager_->Compact();
}

bool Tween::IsActive() const { return manager_ && manager_->Find(index_, generation_); }

bool Tween::IsPlaying() const {
  auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr;
  return r && r->playing;
}

// --- Pool ---------------------------------------------------------------------------------------

TweenManager::TweenManager() {
  // The 250 records asked for round up to four blocks, 256 records.
  SetCapacity(kDefaultTweens, kDefaultSequences);
  previous_ = g_current;
  g_current = this;
}

TweenManager::~TweenManager() {
  // Unlink from the chain of managers, wherever this one sits in it.
  if (g_current == this) {
    g_current = previous_;
    return;
  }
  // A manager that is not the newest is cut out of the middle of the chain, so that previous_ of a
  // newer one does not point to a destroyed manager.
  for (TweenManager* m = g_current; m; m = m->previous_) {
    if (m->previous_ == this) {
      m->previous_ = previous_;
      break;
    }
  }
}

TweenManager& TweenManager::Current() {
  // A manager must have been constructed, and still be alive, before this is called.
  assert(g_current && "no tween manager is running");
  return *g_current;
}

void TweenManager::SetCapacity(int tweens, int sequences) {
  // Both numbers just add up to one pool of records. The pool never shrinks: a smaller request
  // changes nothing.
  int want = (tweens > 0 ? tweens : 0) + (sequences > 0 ? sequences : 0);
  if (want > Capacity()) Grow(want - Capacity());
}

int TweenManager::Capacity() const { return static_cast<int>(blocks_.size()) * kBlock; }

// Adds whole blocks, rounding up: 65 records make two. Existing blocks stay where they are, so a
// Record reference held during a callback remains valid even if that callback makes the pool grow.
void TweenManager::Grow(int records) {
  int blocks = (records + kBlock - 1) / kBlock;
  std::size_t total = static_cast<std::size_t>(Capacity() + blocks * kBlock);
  // Each index sits in either active_ or free_, so room for the total in both means that starting
  // and ending tweens does not reallocate them until the next Grow.
  active_.reserve(total);
  free_.reserve(total);
  for (int b = 0; b < blocks; ++b) {
    // Must be read before the push_back below, which raises Capacity().
    auto first = static_cast<std::uint32_t>(Capacity());
    blocks_.push_back(std::make_unique<Record[]>(kBlock));
    // Lowest index on top of the free stack.
    for (int i = kBlock - 1; i >= 0; --i) free_.push_back(first + static_cast<std::uint32_t>(i));
  }
}

// For example, index 130 is slot 2 of block 2. The index is not checked here; handles go through
// Find.
TweenManager::Record& TweenManager::At(std::uint32_t index) const { return blocks_[index / kBlock][index % kBlock]; }

TweenManager::Record* TweenManager::Find(std::uint32_t index, std::uint32_t generation) const {
  // No record ever has generation 0, so a handle carrying 0 never matches.
  if (generation == 0 || index >= static_cast<std::uint32_t>(Capacity())) return nullptr;
  Record& r = At(index);
  return (r.alive && r.generation == generation) ? &r : nullptr;
}

void TweenManager::Release(Record& r) {
  if (!r.alive) return;
  r.alive = false;
  r.playing = false;
  if (r.asleep) {
    r.asleep = false;
    --sleeping_;
  }
  if (r.slot < active_.size() && &At(active_[r.slot].index) == &r) {
    active_[r.slot].wake = kAwake;
    active_[r.slot].key = nullptr;
  }
  if (++r.generation == 0) r.generation = 1;
  r.object.Reset();
  r.graphic.Reset();
  r.key = nullptr;
  r.getter = nullptr;
  r.setter = nullptr;
  r.onComplete = nullptr;
  --activeCount_;
  ++dead_;
}

void TweenManager::Compact(bool force) {
  if (iterating_ > 0 || dead_ == 0) return;
  if (!force && static_cast<std::size_t>(dead_) * 4 < active_.size()) return;
  std::size_t w = 0;
  for (const Slot& slot : active_) {
    Record& r = At(slot.index);
    if (r.alive) {
      r.slot = static_cast<std::uint32_t>(w);
      active_[w++] = slot;
    } else {
      free_.push_back(slot.index);
    }
  }
  active_.resize(w);
  dead_ = 0;
}

Tween TweenManager::Start(Kind kind, GameObject* object, Graphic* graphic, float duration) {
  if (free_.empty()) Compact(true);
  if (free_.empty()) Grow(kBlock);
  std::uint32_t index = free_.back();
  free_.pop_back();
  Record& r = At(index);
  r.slot = static_cast<std::uint32_t>(active_.size());
  active_.push_back({index, kAwake, graphic ? static_cast<const void*>(graphic) : static_cast<const void*>(object)});
  ++activeCount_;

  r.pass = pass_;
  r.alive = true;
  r.playing = true;
  r.started = false;
  r.cosmetic = false;
  r.asleep = false;
  r.kind = kind;
  r.ease = kDefaultEase;
  r.loopType = LoopType::Restart;
  r.axis = -1;
  r.loops = 1;
  r.loop = 0;
  r.duration = duration > 0.0f ? duration : 0.0f;
  r.delay = 0;
  r.delayLeft = 0;
  r.elapsed = 0;
  r.object = object;
  r.graphic = graphic;
  r.key = graphic ? static_cast<const void*>(graphic) : static_cast<const void*>(object);
  r.from = r.to = Vector3{};
  r.fromRotation = r.toRotation = Quaternion{};
  r.power = 0;
  r.count = 0;
  return Tween(this, index, r.generation);
}

Tween TweenManager::StartVector(Kind kind, Transform& t, Vector3 to, int axis, float duration) {
  // The record is looked up again through the handle's index, which is valid here because Start
  // has just filled it.
  Tween h = Start(kind, t.gameObject(), nullptr, duration);
  Record& r = At(h.index_);
  r.to = to;
  r.axis = static_cast<std::int8_t>(axis);
  return h;
}

// --- Starting tweens ----------------------------------------------------------------------------

Tween TweenManager::Move(Transform& t, Vector3 to, float d) { return StartVector(Kind::Position, t, to, -1, d); }
// The zeros are placeholders: with axis 0 the y and z components are computed but never written.
Tween TweenManager::MoveX(Transform& t, float to, float d) { return StartVector(Kind::Position, t, {to, 0, 0}, 0, d); }
Tween TweenManager::MoveY(Transform& t, float to, float d) { return StartVector(Kind::Position, t, {0, to, 0}, 1, d); }
Tween TweenManager::MoveZ(Transform& t, float to, float d) { return StartVector(Kind::Position, t, {0, 0, to}, 2, d); }
Tween TweenManager::LocalMove(Transform& t, Vector3 to, float d) {
  return StartVector(Kind::LocalPosition, t, to, -1, d);
}
Tween TweenManager::LocalMoveX(Transform& t, float to, float d) {
  return StartVector(Kind::LocalPosition, t, {to, 0, 0}, 0, d);
}
Tween TweenManager::LocalMoveY(Transform& t, float to, float d) {
  return StartVector(Kind::LocalPosition, t, {0, to, 0}, 1, d);
}
Tween TweenManager::LocalMoveZ(Transform& t, float to, float d) {
  return StartVector(Kind::LocalPosition, t, {0, 0, to}, 2, d);
}

Tween TweenManager::Jump(Transform& t, Vector3 to, float jumpPower, int numJumps, float d) {
  Tween h = StartVector(Kind::Jump, t, to, -1, d);
  Record& r = At(h.index_);
  r.power = jumpPower;
  // At least one arc, so a zero or negative count still jumps.
  r.count = numJumps > 0 ? numJumps : 1;
  return h;
}

Tween TweenManager::Rotate(Transform& t, Vector3 eulerTo, float d) {
  Tween h = Start(Kind::Rotation, t.gameObject(), nullptr, d);
  // Only the final orientation is kept, and Turn takes the shorter arc to it: a target almost a
  // full turn away is reached by the small turn back.
  At(h.index_).toRotation = Quaternion::Euler(eulerTo);
  return h;
}

Tween TweenManager::LocalRotate(Transform& t, Vector3 eulerTo, float d) {
  Tween h = Start(Kind::LocalRotation, t.gameObject(), nullptr, d);
  At(h.index_).toRotation = Quaternion::Euler(eulerTo);
  return h;
}

Tween TweenManager::Scale(Transform& t, Vector3 to, float d) { return StartVector(Kind::LocalScale, t, to, -1, d); }
Tween TweenManager::Scale(Transform& t, float to, float d) {
  return StartVector(Kind::LocalScale, t, {to, to, to}, -1, d);
}
Tween TweenManager::ScaleX(Transform& t, float to, float d) {
  return StartVector(Kind::LocalScale, t, {to, 0, 0}, 0, d);
}
Tween TweenManager::ScaleY(Transform& t, float to, float d) {
  return StartVector(Kind::LocalScale, t, {0, to, 0}, 1, d);
}
Tween TweenManager::ScaleZ(Transform& t, float to, float d) {
  return StartVector(Kind::LocalScale, t, {0, 0, to}, 2, d);
}

Tween TweenManager::PunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
  // The punch is stored in to, but it is an offset added to the start scale, not a scale to reach.
  Tween h = StartVector(Kind::PunchScale, t, punch, -1, d);
  Record& r = At(h.index_);
  r.count = vibrato > 0 ? vibrato : 1;
  r.power = Clamp01(elasticity);
  return h;
}

Tween TweenManager::Fade(Graphic& g, float alphaTo, float d) {
  // Keyed by the graphic, so Kill, Rewind and Play on its game object do not reach a fade.
  Tween h = Start(Kind::Alpha, nullptr, &g, d);
  At(h.index_).to.x = alphaTo;
  return h;
}

Tween TweenManager::To(InplaceFunction<float()> getter, InplaceFunction<void(float)> setter, float to, float d) {
  // Without a target, this tween can be ended early only through its handle or KillAll. Whatever
  // the two functions capture must outlive it.
  Tween h = Start(Kind::Float, nullptr, nullptr, d);
  Record& r = At(h.index_);
  r.getter = std::move(getter);
  r.setter = std::move(setter);
  r.to.x = to;
  return h;
}

// --- Running ------------------------------------------------------------------------------------

bool TweenManager::Advance(Record& r, float dt) {
  if (!PassDelay(r, dt)) return false;
  if (!r.started) {
    ReadStart(r, r.kind);
    r.started = true;
    if (!r.alive) return false;  // a getter ended it
  }
  if (PassTime(r, dt)) return true;
  if (watched_ || !r.cosmetic) ApplyCurrent(r);
  return false;
}

void TweenManager::Sleep(Record& r, float dt, std::uint32_t pass) {
  // At most a day of passes ahead: a clock that ends later, or never, sleeps until it is woken.
  constexpr std::uint32_t kCap = 60 * 60 * 60 * 24;
  std::uint32_t passes = 0;
  r.wakes = PassesToEnd(ClockOf(r), dt, kCap, passes);
  r.wakePass = pass + passes;
  r.sleepPass = pass;
  r.asleep = true;
  r.clockStopped = false;
  active_[r.slot].wake = r.wakes ? r.wakePass : kIdle;
  if (r.wakes && r.wakePass < nextWake_) nextWake_ = r.wakePass;
  sleepDt_ = dt;
  ++sleeping_;
}

void TweenManager::SleepPaused(Record& r) {
  r.wakes = false;
  r.sleepPass = pass_;
  r.asleep = true;
  r.clockStopped = true;
  active_[r.slot].wake = kIdle;
  ++sleeping_;
}

void TweenManager::Wake(Record& r) {
  if (!r.asleep) return;
  r.asleep = false;
  --sleeping_;
  active_[r.slot].wake = kAwake;
  if (r.clockStopped) return;  // paused: nothing moved
  Clock c = ClockOf(r);
  RunClock(c, sleepDt_, pass_ - r.sleepPass);
  r.delayLeft = c.delayLeft;
  r.elapsed = c.elapsed;
  r.loop = c.loop;
  // A delay that ended in its sleep: the start value is read now.
  if (!r.started && r.delayLeft <= 0.0f && TargetAlive(r)) {
    ReadStart(r, r.kind);
    r.started = true;
  }
}

void TweenManager::WakeAll() {
  if (sleeping_ == 0) return;
  for (const Slot& slot : active_) {
    Record& r = At(slot.index);
    if (r.alive) Wake(r);
  }
}

void TweenManager::ApplyCurrent(Record& r) {
  const double d = r.duration;
  if (d <= kFinishSlack) {
    Apply(r, r.kind, Backwards(r, r.loop) ? 0.0f : 1.0f);
    return;
  }
  const float t = static_cast<float>(r.elapsed / d);
  Apply(r, r.kind, Evaluate(r.ease, Backwards(r, r.loop) ? 1.0f - t : t));
}

void TweenManager::SetWatched(bool on) {
  if (on == watched_) return;
  watched_ = on;
  if (!on) return;
  // What nobody saw: every cosmetic tween under way wakes and shows where its clock stands.
  WakeAll();
  ++iterating_;
  for (const Slot& slot : active_) {
    Record& r = At(slot.index);
    if (r.alive && r.cosmetic && r.started && TargetAlive(r)) ApplyCurrent(r);
  }
  --iterating_;
  Compact();
}

void TweenManager::Complete(Record& r) {
  if (!r.alive) return;
  // An endless tween has no end value and a lost target cannot take one, so both end without a
  // callback.
  if (r.loops < 0 || !TargetAlive(r)) {
    Release(r);
    return;
  }
  if (!r.started) {
    ReadStart(r, r.kind);
    r.started = true;
  }
  const std::uint32_t generation = r.generation;
  // The last loop decides where it stops: a Yoyo tween with two loops ends at its start value.
  // Passing 0 or 1 directly bypasses the ease and lands exactly.
  Apply(r, r.kind, Backwards(r, r.loops - 1) ? 0.0f : 1.0f);
  if (r.generation != generation) return;  // a setter ended it
  // The slot is released before the callback runs, so the callback sees the tween as finished
  // and may start new tweens on the same target.
  InplaceFunction<void()> callback = std::move(r.onComplete);
  Release(r);
  if (callback) callback();
}

void TweenManager::Rewind(Record& r) {
  if (!r.alive) return;
  // started stays set, so a replay begins from the value first read and not from wherever the
  // target is now. A tween that has not started has nothing to put back.
  if (r.started && TargetAlive(r)) Apply(r, r.kind, 0.0f);
  r.elapsed = 0;
  r.loop = 0;
  r.delayLeft = r.delay;
  r.playing = false;
}

void TweenManager::Update(float dt) {
  if (updating_) return;
  if (!(dt > 0.0f)) dt = 0.0f;
  // The sleepers' clocks were worked out for passes of one length.
  if (sleeping_ > 0 && dt != sleepDt_) WakeAll();
  updating_ = true;
  ++iterating_;
  // Pass numbers never take the two values the slots keep for awake and idle (after years).
  if (++pass_ >= kIdle) pass_ = 1;
  const std::uint32_t pass = pass_;
  // Every live tween asleep, and none of their clocks ending in this pass: a pass with nothing to
  // do (most of them while nobody watches).
  if (activeCount_ == sleeping_ && pass < nextWake_) {
    --iterating_;
    updating_ = false;
    return;
  }
  nextWake_ = kIdle;
  // active_ may grow while we walk it (callbacks start tweens); those wait for the next pass.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    // A sleeper is passed over by its slot alone, without a look at its record.
    const std::uint32_t wake = active_[i].wake;
    if (wake != kAwake && wake != pass) {
      if (wake < nextWake_ && wake > pass) nextWake_ = wake;
      continue;
    }
    Record& r = At(active_[i].index);
    if (!r.alive || r.pass == pass) continue;
    if (r.asleep) {
      // Its clock ends in this pass, in its place among the others, as advancing would have it
      // (ending it releases it, and with it its sleep).
      if (TargetAlive(r))
        Complete(r);
      else
        Release(r);
      continue;
    }
    // A paused cosmetic tween waits, unlooked at, while nobody watches (its target's end is noticed
    // when watching starts again, or when it is played).
    if (!r.playing && r.cosmetic && !watched_) {
      SleepPaused(r);
      continue;
    }
    if (!TargetAlive(r)) {  // paused ones too: nothing can ever play them again
      Release(r);
      continue;
    }
    if (!r.playing) continue;
    const std::uint32_t generation = r.generation;
    if (Advance(r, dt)) {
      if (r.generation == generation) Complete(r);
      continue;
    }
    // Nobody watches: a cosmetic tween need not be advanced pass by pass.
    if (!watched_ && r.cosmetic && r.alive && r.playing && r.generation == generation) Sleep(r, dt, pass);
  }
  --iterating_;
  updating_ = false;
  Compact();
}

// --- Targets ------------------------------------------------------------------------------------

void TweenManager::ForTarget(const void* key, TargetOp op) {
  ++iterating_;
  // Tweens started by completion callbacks during this walk are left alone.
  const std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (active_[i].key != key) continue;
    Record& r = At(active_[i].index);
    if (!r.alive || r.key != key) continue;
    // A rewind resets the clock (worked out first), a play of a paused sleeper starts it again.
    if (op == TargetOp::Rewind || (op == TargetOp::Play && r.clockStopped)) Wake(r);
    switch (op) {
      case TargetOp::Kill:
        Release(r);
        break;
      case TargetOp::Complete:
        Complete(r);
        break;
      case TargetOp::Rewind:
        Rewind(r);
        break;
      case TargetOp::Play:
        r.playing = true;
        break;
    }
  }
  --iterating_;
  Compact();
}

void TweenManager::Kill(Transform& t, bool complete) { Kill(*t.gameObject(), complete); }
void TweenManager::Kill(GameObject& go, bool complete) {
  ForTarget(&go, complete ? TargetOp::Complete : TargetOp::Kill);
}
void TweenManager::Kill(Graphic& g, bool complete) { ForTarget(&g, complete ? TargetOp::Complete : TargetOp::Kill); }
void TweenManager::Rewind(Transform& t) { Rewind(*t.gameObject()); }
void TweenManager::Rewind(GameObject& go) { ForTarget(&go, TargetOp::Rewind); }
void TweenManager::Rewind(Graphic& g) { ForTarget(&g, TargetOp::Rewind); }
void TweenManager::Play(Transform& t) { Play(*t.gameObject()); }
void TweenManager::Play(GameObject& go) { ForTarget(&go, TargetOp::Play); }
void TweenManager::Play(Graphic& g) { ForTarget(&g, TargetOp::Play); }

void TweenManager::KillAll() {
  ++iterating_;
  for (const Slot& slot : active_) Release(At(slot.index));
  --iterating_;
  Compact();
}

}  // namespace platform
