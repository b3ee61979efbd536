// TutorialGuide: a small arrow that floats beside the cloud and points the way to the tutorial's
// arrow whenever that arrow's place is out of view. A phone held upright shows only a few metres
// of the farm to either side of the cloud, so the flask, the workers zone and the barn are often
// off the screen when a step begins: the guide tells a new player which way to fly, with the
// step's caption above it, and goes once the place is on the screen (or the tutorial is over).
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {
class Camera;
class GameObject;
class Transform;
}  // namespace platform

class TutorialArrow;
class TutorialText;
namespace platform {
class TextLabel;
}

class TutorialGuide : public platform::Component {
 public:
  static constexpr bool kCosmetic = true;
  static constexpr float kDistance = 2.8f;     // from the cloud's middle, on the ground plane
  static constexpr float kDrop = 0.8f;         // below the cloud's middle
  static constexpr float kBob = 0.25f;         // how far it nudges towards the place and back
  static constexpr float kLabelHeight = 1.9f;  // the repeated caption, above the cloud's middle
  // A place counts as in view inside this share of the screen's half width and half height.
  static constexpr float kInView = 0.85f;

  // Editor-set: the tutorial's arrow, the cloud it floats beside, and its own model (a child,
  // pointing along its +z), shown only while it guides.
  TutorialArrow* arrow = nullptr;
  platform::Transform* cloud = nullptr;
  platform::GameObject* model = nullptr;
  // The tutorial's caption, and the guide's own label that repeats it above the cloud while the
  // caption is shown.
  TutorialText* caption = nullptr;
  platform::TextLabel* label = nullptr;

  // Whether a world point lies within the view of `camera` on a screen of `screen` pixels.
  static bool InView(const platform::Camera& camera, platform::Vector2 screen, platform::Vector3 point);

  bool Guiding() const;
  void LateUpdate() override;
};
