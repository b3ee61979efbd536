// FollowCamera: a virtual camera that follows one target at an offset and looks at another.
// CameraRig: placed once in the scene; in its late step the enabled FollowCamera with the highest
// priority drives Camera::main(). Position and look point ease exponentially towards their
// goals (frame-rate independent), so moving targets and switching cameras are both smooth.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

class Transform;
class Camera;

class FollowCamera : public Component {
 public:
  Transform* follow = nullptr;
  Transform* lookAt = nullptr;
  Vector3 followOffset{0, 10, -10};
  float damping = 4;  // per second; 0 or less snaps
  int priority = 10;
  // Added to the look-at target's position: a camera may look a little ahead of what it follows.
  Vector3 lookOffset{0, 0, 0};
  // When set, the followed point is held inside [followMin, followMax] (x and z; y is free) before
  // the offset is added, and the look point moves with it: the view stays over the area it frames
  // while the target roams to its edges.
  bool clampFollow = false;
  Vector2 followMin{0, 0}, followMax{0, 0};

  // Where the camera wants to be and what it wants to look at this frame. Without a follow
  // target the camera object's own position is used; without a look-at target, the point ahead of
  // its own forward axis.
  Vector3 DesiredPosition() const;
  Vector3 DesiredLookPoint() const;
  // How far the clamp moves the followed point this frame (zero without a clamp or a target).
  Vector3 ClampShift() const;

  void OnEnable() override;
  void OnDisable() override;

  // The enabled follow camera with the highest priority (the latest enabled on a tie), or null.
  static FollowCamera* Live();
};

class CameraRig : public Component {
 public:
  // Only the view: snapped back into place when watching starts again (SnapNext).
  static constexpr bool kCosmetic = true;
  // Fraction of the remaining distance covered in `dt` seconds with `damping` per second.
  static float EaseFactor(float damping, float dt);

  // Snap to the live camera's goal on the next step instead of easing.
  void SnapNext() { snap_ = true; }
  FollowCamera* current() const { return current_; }

  void LateUpdate() override;
  // One step of the rig with an explicit camera and frame time (used by LateUpdate and tests).
  void Step(Camera& camera, float dt);

 private:
  FollowCamera* current_ = nullptr;
  Vector3 lookPoint_{};
  bool snap_ = true;
};

}  // namespace platform
