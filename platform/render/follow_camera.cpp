/*
 * Chooses one of the enabled follow cameras and moves the main camera towards the position and
 * look point it asks for. Follow cameras add themselves to a shared list while enabled. Each step
 * of the rig picks from that list, computes both goals, then eases position and look point by one
 * common factor.
 */
#include "platform/render/follow_camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

namespace platform {

namespace {
std::vector<FollowCamera*>& Enabled() {
  static std::vector<FollowCamera*> all;
  return all;
}
}  // namespace

void FollowCamera::OnEnable() { Enabled().push_back(this); }
void FollowCamera::OnDisable() {
  auto& all = Enabled();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

FollowCamera* FollowCamera::Live() {
  FollowCamera* best = nullptr;
  // The list is in order of enabling, so >= lets the later camera win a tie.
  for (FollowCamera* c : Enabled())
    if (!best || c->priority >= best->priority) best = c;
  return best;
}

Vector3 FollowCamera::ClampShift() const {
  if (!clampFollow || !follow) return {0, 0, 0};
  Vector3 p = follow->position();
  // followMin.y and followMax.y bound z here. With x at 12 and a maximum of 10 the shift is -2.
  return {Clamp(p.x, followMin.x, followMax.x) - p.x, 0, Clamp(p.z, followMin.y, followMax.y) - p.z};
}

Vector3 FollowCamera::DesiredPosition() const {
  return follow ? follow->position() + ClampShift() + followOffset : transform().position();
}

Vector3 FollowCamera::DesiredLookPoint() const {
  if (lookAt) return lookAt->position() + lookOffset + ClampShift();
  return DesiredPosition() + transform().forward() * 10.0f;
}

float CameraRig::EaseFactor(float damping, float dt) {
  if (damping <= 0.0f) return 1.0f;
  return 1.0f - std::exp(-damping * std::max(0.0f, dt));
}

void CameraRig::LateUpdate() {
  Camera* cam = Camera::main();
  if (!cam) return;
  Step(*cam, Time::deltaTime());
}

void CameraRig::Step(Camera& camera, float dt) {
  FollowCamera* live = FollowCamera::Live();
  if (!live) return;
  Transform& t = camera.transform();
  Vector3 goal = live->DesiredPosition();
  Vector3 look = live->DesiredLookPoint();
  Vector3 pos;
  // A step without a live camera returns before this, so a requested snap waits until there is
  // one.
  if (snap_) {
    pos = goal;
    lookPoint_ = look;
    snap_ = false;
  } else {
    float k = EaseFactor(live->damping, dt);
    pos = Vector3::LerpUnclamped(t.position(), goal, k);
    lookPoint_ = Vector3::LerpUnclamped(lookPoint_, look, k);
  }
  current_ = live;
  t.SetPosition(pos);
  Vector3 dir = lookPoint_ - pos;
  // Nearly coincident points give no direction, so the old rotation stays.
  if (dir.SqrLength() > 1e-8f) t.SetRotation(Quaternion::LookRotation(dir));
}

}  // namespace platform
