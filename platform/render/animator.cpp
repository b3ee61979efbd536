#include "platform/render/animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {
std::vector<std::string>& ParameterNames() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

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
Animator::Param& Animator::Get(int id, Kind kind) {
  if (Param* p = Find(id)) return *p;
  assert(count_ < kMaxParameters && "too many animator parameters");
  if (count_ >= kMaxParameters) return params_[kMaxParameters - 1];
  Param& p = params_[count_++];
  p = Param{};
  p.id = id;
  p.kind = kind;
  return p;
}

void Animator::SetBool(int id, bool v) {
  Param& p = Get(id, Kind::Bool);
  if (v && !p.on) p.clock = 0;  // a clip starts from its beginning
  p.on = v;
}
bool Animator::GetBool(int id) const {
  const Param* p = Find(id);
  return p && p->on;
}
void Animator::SetFloat(int id, float v) { Get(id, Kind::Float).value = v; }
float Animator::GetFloat(int id) const {
  const Param* p = Find(id);
  return p ? p->value : 0.0f;
}
void Animator::SetTrigger(int id) {
  Param& p = Get(id, Kind::Trigger);
  p.on = true;
  p.clock = 0;
}
void Animator::ResetTrigger(int id) {
  if (Param* p = Find(id)) p->on = false;
}
bool Animator::GetTrigger(int id) const { return GetBool(id); }

void Animator::BindSpeed(std::string_view boolParam, std::string_view floatParam) {
  int f = StringToHash(floatParam);
  Get(f, Kind::Float);
  Get(StringToHash(boolParam), Kind::Bool).speedParam = f;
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
  const float dt = Engine::Current().time.deltaTime * speed;
  const float blend = blendTime > 0 ? dt / blendTime : 1.0f;
  for (int i = 0; i < count_; ++i) {
    Param& p = params_[i];
    if (p.kind == Kind::Float) continue;
    float rate = 1.0f;
    if (p.speedParam >= 0)
      if (const Param* s = Find(p.speedParam)) rate = s->value;
    // Triggers play their clip once they are set, whether or not they were consumed since.
    if (p.on || p.kind == Kind::Trigger) p.clock += dt * rate;
    float target = p.on ? 1.0f : 0.0f;
    p.weight = p.weight < target ? std::min(target, p.weight + blend) : std::max(target, p.weight - blend);
  }
}

}  // namespace platform

namespace platform {

void AnimatedPart::Start() {
  animator_ = gameObject()->GetComponentInParent<Animator>();
  id_ = Animator::StringToHash(parameter);
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
  restScale_ = transform().localScale();
  engine_ = Engine::Owning(scene());
}

bool AnimatedPart::MovesCollider() {
  const std::uint64_t version = gameObject()->structureVersion();
  if (!collidersKnown_ || version != collidersVersion_) {
    movesCollider_ = gameObject()->GetComponentInChildren<Collider>(true) != nullptr;
    collidersVersion_ = version;
    collidersKnown_ = true;
  }
  return movesCollider_;
}

AnimatedPart::Posed AnimatedPart::Inputs(const Animator::Clip& clip) const {
  Posed p{};
  auto put = [&p](int at, const auto& value) { std::memcpy(&p.bits[at], &value, sizeof value); };
  put(0, motion);
  put(1, axis);
  put(4, amplitude);
  put(5, cyclesPerSecond);
  put(6, phase);
  put(7, clip.weight);
  put(8, clip.time);
  const Transform& t = transform();
  switch (motion) {
    case Motion::Bob: put(9, t.localPosition()); break;
    case Motion::Squash: put(9, t.localScale()); break;
    default: put(9, t.localRotation()); break;
  }
  return p;
}

void AnimatedPart::LateUpdate() {
  if (!animator_) return;
  // Nobody would see it and nothing reads it.
  if (!(engine_ ? engine_->drawn() : Engine::Current().drawn()) && !MovesCollider()) return;
  const Animator::Clip clip = animator_->ClipOf(id_);
  Posed now = Inputs(clip);
  if (hasPosed_) {
    std::uint32_t differ = 0;
    for (int i = 0; i < 14; ++i) differ |= now.bits[i] ^ posed_.bits[i];
    if (differ == 0) return;
  }

  if (!(axis == axisOf_)) {
    axisOf_ = axis;
    unitAxis_ = axis.Normalized();
  }
  Transform& t = transform();
  const float w = clip.weight;
  const float cycle = clip.time * cyclesPerSecond + phase;
  const float wave = std::sin(2 * kPi * cycle);
  // Quaternion::AngleAxis with the axis normalized once.
  auto turn = [this](float degrees) {
    const float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return Quaternion{unitAxis_.x * s, unitAxis_.y * s, unitAxis_.z * s, std::cos(h)};
  };
  switch (motion) {
    case Motion::Swing: t.SetLocalRotation(restRotation_ * turn(amplitude * wave * w)); break;
    case Motion::Bob: t.SetLocalPosition(restPosition_ + unitAxis_ * (amplitude * std::fabs(wave) * w)); break;
    case Motion::Spin: t.SetLocalRotation(restRotation_ * turn(amplitude * (cycle - phase) * w)); break;
    case Motion::Squash: {
      float k = 1 + amplitude * wave * w;
      t.SetLocalScale({restScale_.x / std::sqrt(std::max(0.05f, k)), restScale_.y * k, restScale_.z / std::sqrt(std::max(0.05f, k))});
      break;
    }
  }
  posed_ = Inputs(clip);
  hasPosed_ = true;
}

}  // namespace platform
