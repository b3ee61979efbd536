/*
 * Advances a model's animation parameters each frame and turns them into transforms of its parts.
 * Gameplay's setters write into a small fixed array, Update moves the clocks and weights by game
 * time, and LateUpdate then has the bound parts pose themselves from those numbers. Parts join in
 * Start and capture a rest pose there; every pose is built from that rest pose and not from the
 * previous one, so errors don't add up. Two shortcuts skip work, the resting flag in Update and
 * the remembered bits in Pose, so new state that affects either must be covered by them.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/render/draw_registry.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

namespace platform {

namespace {
std::vector<std::string>& ParameterNames() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

// The id is the name's place in one process-wide list, so it depends on the order of first use and
// must not be stored between runs. Merely asking about an unknown name adds it: the first three
// names get 0, 1 and 2.
int Animator::StringToHash(std::string_view name) {
  auto& names = ParameterNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  names.emplace_back(name);
  return static_cast<int>(names.size() - 1);
}

Animator::Param* Animator::Find(int id) {
  for (int i = 0; i < count_; ++i)
    if (params_[i].id == id) return &params_[i];
  return nullptr;
}
const Animator::Param* Animator::Find(int id) const {
  for (int i = 0; i < count_; ++i)
    if (params_[i].id == id) return &params_[i];
  return nullptr;
}
// `kind` counts only when the parameter is created. An id first used through SetFloat stays a
// Float, and Update gives it no clock or weight.
Animator::Param& Animator::Get(int id, Kind kind) {
  if (Param* p = Find(id)) return *p;
  assert(count_ < kMaxParameters && "too many animator parameters");
  if (count_ >= kMaxParameters) return params_[kMaxParameters - 1];
  Param& p = params_[count_++];
  p = Param{};
  p.id = id;
  p.kind = kind;
  resting_ = false;
  return p;
}

// Setting true again leaves the clock running, so this may be called every frame. Turning off need
// not clear resting_: Update has kept it false while the bool was on.
void Animator::SetBool(int id, bool v) {
  Param& p = Get(id, Kind::Bool);
  if (v && !p.on) p.clock = 0;  // a clip starts from its beginning
  p.on = v;
  if (v) resting_ = false;
}
bool Animator::GetBool(int id) const {
  const Param* p = Find(id);
  return p && p->on;
}
void Animator::SetFloat(int id, float v) {
  Get(id, Kind::Float).value = v;
  resting_ = false;
}
float Animator::GetFloat(int id) const {
  const Param* p = Find(id);
  return p ? p->value : 0.0f;
}
void Animator::SetTrigger(int id) {
  Param& p = Get(id, Kind::Trigger);
  p.on = true;
  p.clock = 0;
  resting_ = false;
}
void Animator::ResetTrigger(int id) {
  // Only the flag is cleared: the clock runs on while the weight eases out. An unknown id creates
  // nothing.
  if (Param* p = Find(id)) p->on = false;
}
bool Animator::GetTrigger(int id) const { return GetBool(id); }

void Animator::BindSpeed(std::string_view boolParam, std::string_view floatParam) {
  int f = StringToHash(floatParam);
  // The reference survives the second Get because params_ is a fixed array. A speed parameter
  // created here has value 0, so the bound clock stands still until SetFloat gives it a rate.
  const Param& speed = Get(f, Kind::Float);
  // Parameters keep their places in the list: the clip finds its speed by place.
  Get(StringToHash(boolParam), Kind::Bool).speedParam = static_cast<int>(&speed - params_.data());
  resting_ = false;
}

float Animator::ClipTime(int id) const {
  const Param* p = Find(id);
  return p ? p->clock : 0.0f;
}
float Animator::Weight(int id) const {
  const Param* p = Find(id);
  return p ? p->weight : 0.0f;
}

void Animator::Update() {
  const float dt = Time::deltaTime() * speed;
  // The weight change per step: 0.03 s over a blendTime of 0.15 gives 0.2, so a full blend takes
  // five steps. A negative `speed` makes it negative, which moves even a weight of 0, hence the
  // `blend >= 0` test below.
  const float blend = blendTime > 0 ? dt / blendTime : 1.0f;
  // Every clip off and blended out (no trigger, which plays on): this step would change nothing.
  if (resting_ && blend >= 0) return;
  bool resting = true;
  for (int i = 0; i < count_; ++i) {
    Param& p = params_[i];
    if (p.kind == Kind::Float) continue;
    float rate = 1.0f;
    if (p.speedParam >= 0) rate = params_[static_cast<std::size_t>(p.speedParam)].value;
    // Triggers play their clip once they are set, whether or not they were consumed since.
    if (p.on || p.kind == Kind::Trigger) p.clock += dt * rate;
    float target = p.on ? 1.0f : 0.0f;
    p.weight = p.weight < target ? std::min(target, p.weight + blend) : std::max(target, p.weight - blend);
    // -0.0 compares equal to 0, but the next step would turn it into +0.0, whose bits differ, so
    // it does not count as rest.
    resting = resting && !p.on && p.kind != Kind::Trigger && p.weight == 0.0f && !std::signbit(p.weight);
  }
  resting_ = resting;
}

void Animator::AddPart(AnimatedPart* part) {
  parts_.push_back(part);
  // Room for every part in the list of those to pose, so that working it out never allocates.
  colliderParts_.reserve(parts_.size());
  colliderPartsKnown_ = false;
}

void Animator::RemovePart(AnimatedPart* part) {
  parts_.erase(std::remove(parts_.begin(), parts_.end(), part), parts_.end());
  // colliderParts_ may still hold the removed pointer; clearing the flag makes LateUpdate rebuild
  // that list before walking it.
  colliderPartsKnown_ = false;
}

void Animator::OnDestroy() {
  // Cuts the link from this side, as the part's own OnDestroy does from the other, so either may
  // be destroyed first.
  for (AnimatedPart* part : parts_) part->animator_ = nullptr;
  parts_.clear();
  colliderParts_.clear();
}

void Animator::LateUpdate() {
  if (parts_.empty()) return;
  // Looked up once, and a null result is kept too: from then on only parts with live colliders are
  // posed.
  if (!drawingKnown_) {
    drawing_ = DrawRegistry::Of(scene());
    if (!drawing_) drawing_ = DrawRegistry::Latest();
    drawingKnown_ = true;
  }
  auto live = [](const AnimatedPart* part) { return part->started() && part->isActiveAndEnabled(); };
  if (drawing_ && drawing_->drawn()) {
    for (AnimatedPart* part : parts_)
      if (live(part)) part->Pose();
    return;
  }
  // Nobody sees the other parts and nothing reads them, nor a part whose colliders are all off.
  // Which parts move a collider that is on is worked out again only when something below this
  // object was added or removed, switched on or off.
  const std::uint64_t version = gameObject()->structureVersion();
  const std::uint64_t state = gameObject()->stateVersion();
  if (!colliderPartsKnown_ || version != colliderPartsVersion_ || state != colliderPartsState_) {
    colliderParts_.clear();
    for (AnimatedPart* part : parts_)
      if (live(part) && part->MovesLiveCollider()) colliderParts_.push_back(part);
    colliderPartsVersion_ = version;
    colliderPartsState_ = state;
    colliderPartsKnown_ = true;
  }
  // live() is not asked again here; a part switched off drops out because the state version
  // changes.
  for (AnimatedPart* part : colliderParts_) part->Pose();
}

}  // namespace platform

namespace platform {

void AnimatedPart::Start() {
  animator_ = gameObject()->GetComponentInParent<Animator>();
  // The part may start before gameplay sets the parameter: ClipOf then gives weight 0, which is
  // the rest pose.
  id_ = Animator::StringToHash(parameter);
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
  restScale_ = transform().localScale();
  if (animator_) animator_->AddPart(this);
}

void AnimatedPart::OnDestroy() {
  if (animator_) animator_->RemovePart(this);
  animator_ = nullptr;
}

std::uint64_t AnimatedPart::StructureVersion() const { return gameObject()->structureVersion(); }

namespace {

// The colliders on `go` and below it (as GetComponentsInChildren would find them, without a cast
// per component: the structure under a model changes at every crop block it carries).
void CollidersBelow(const GameObject& go, std::vector<Collider*>& out) {
  // Switched-off colliders are collected too, since MovesLiveCollider tests that afresh at each
  // call.
  for (const auto& c : go.components())
    if (c->isCollider() && !c->destroyed()) out.push_back(static_cast<Collider*>(c.get()));
  for (const GameObject* child : go.children()) CollidersBelow(*child, out);
}

}  // namespace

void AnimatedPart::LookForColliders() {
  colliders_.clear();
  CollidersBelow(*gameObject(), colliders_);
  collidersVersion_ = gameObject()->structureVersion();
  collidersKnown_ = true;
}

bool AnimatedPart::MovesLiveCollider() {
  // Must come first: it refreshes colliders_ when the structure has changed, before the loop
  // follows its pointers.
  if (!MovesCollider()) return false;
  for (const Collider* c : colliders_)
    if (c->isActiveAndEnabled()) return true;
  return false;
}

namespace {

// Comparing bits lets a NaN match itself and tells 0.0 from -0.0, which == would not.
std::uint32_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

bool AnimatedPart::StillPosed(const Animator::Clip& clip) const {
  // The clip first: it moves on in every frame the part is animated.
  if (!hasPosed_ || Bits(clip.time) != posed_.time || Bits(clip.weight) != posed_.weight) return false;
  if (static_cast<std::uint32_t>(motion) != posed_.motion || Bits(amplitude) != posed_.amplitude ||
      Bits(cyclesPerSecond) != posed_.cyclesPerSecond || Bits(phase) != posed_.phase ||
      Bits(axis.x) != posed_.axis[0] || Bits(axis.y) != posed_.axis[1] || Bits(axis.z) != posed_.axis[2])
    return false;
  // The motion is known to match here, so posed_.value holds the same property that is read back
  // now.
  const Transform& t = transform();
  switch (motion) {
    case Motion::Bob: {
      const Vector3 p = t.localPosition();
      return Bits(p.x) == posed_.value[0] && Bits(p.y) == posed_.value[1] && Bits(p.z) == posed_.value[2];
    }
    case Motion::Squash: {
      const Vector3 k = t.localScale();
      return Bits(k.x) == posed_.value[0] && Bits(k.y) == posed_.value[1] && Bits(k.z) == posed_.value[2];
    }
    default: {
      const Quaternion q = t.localRotation();
      return Bits(q.x) == posed_.value[0] && Bits(q.y) == posed_.value[1] && Bits(q.z) == posed_.value[2] &&
             Bits(q.w) == posed_.value[3];
    }
  }
}

// Reads the value back from the transform, so StillPosed later compares like with like. Bob and
// Squash leave value[3] stale, and it is not compared for them.
void AnimatedPart::Remember(const Animator::Clip& clip) {
  posed_.time = Bits(clip.time);
  posed_.weight = Bits(clip.weight);
  posed_.motion = static_cast<std::uint32_t>(motion);
  posed_.amplitude = Bits(amplitude);
  posed_.cyclesPerSecond = Bits(cyclesPerSecond);
  posed_.phase = Bits(phase);
  posed_.axis[0] = Bits(axis.x);
  posed_.axis[1] = Bits(axis.y);
  posed_.axis[2] = Bits(axis.z);
  const Transform& t = transform();
  const Vector3 p = t.localPosition(), k = t.localScale();
  const Quaternion q = t.localRotation();
  switch (motion) {
    case Motion::Bob:
      posed_.value[0] = Bits(p.x), posed_.value[1] = Bits(p.y), posed_.value[2] = Bits(p.z);
      break;
    case Motion::Squash:
      posed_.value[0] = Bits(k.x), posed_.value[1] = Bits(k.y), posed_.value[2] = Bits(k.z);
      break;
    default:
      posed_.value[0] = Bits(q.x), posed_.value[1] = Bits(q.y), posed_.value[2] = Bits(q.z),
      posed_.value[3] = Bits(q.w);
      break;
  }
  hasPosed_ = true;
}

void AnimatedPart::Pose() {
  const Animator::Clip clip = animator_->ClipOf(id_);
  if (StillPosed(clip)) return;

  if (!(axis == axisOf_)) {
    axisOf_ = axis;
    unitAxis_ = axis.Normalized();
  }
  Transform& t = transform();
  const float w = clip.weight;
  // With 2 cycles per second, time 0.125 and phase 0, cycle is 0.25 and wave 1: a swing of
  // amplitude 30 at weight 0.5 turns +15 degrees. Phase 0.5 makes it 0.75, wave -1 and -15
  // degrees.
  const float cycle = clip.time * cyclesPerSecond + phase;
  const float wave = std::sin(2 * kPi * cycle);
  // Quaternion::AngleAxis with the axis normalized once.
  auto turn = [this](float degrees) {
    const float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return Quaternion{unitAxis_.x * s, unitAxis_.y * s, unitAxis_.z * s, std::cos(h)};
  };
  switch (motion) {
    case Motion::Swing:
      t.SetLocalRotation(restRotation_ * turn(amplitude * wave * w));
      break;
    case Motion::Bob:
      // The absolute value gives two bounces per cycle, both to the same side of the rest
      // position.
      t.SetLocalPosition(restPosition_ + unitAxis_ * (amplitude * std::fabs(wave) * w));
      break;
    case Motion::Spin:
      // Taking the phase out again starts the spin at the rest rotation. The weight scales the
      // whole angle, so a part blending out turns back to rest.
      t.SetLocalRotation(restRotation_ * turn(amplitude * (cycle - phase) * w));
      break;
    case Motion::Squash: {
      // Dividing x and z by the root of k keeps the volume: k = 1.21 stretches y by 1.21 and
      // divides the others by 1.1. The floor of 0.05 keeps the root away from zero and negative
      // numbers.
      float k = 1 + amplitude * wave * w;
      t.SetLocalScale({restScale_.x / std::sqrt(std::max(0.05f, k)), restScale_.y * k,
                       restScale_.z / std::sqrt(std::max(0.05f, k))});
      break;
    }
  }
  Remember(clip);
}

}  // namespace platform
