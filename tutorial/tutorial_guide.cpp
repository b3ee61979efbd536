// TutorialGuide: the arrow beside the cloud that points to an out-of-view tutorial place.
#include "tutorial/tutorial_guide.h"

#include <cmath>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "platform/input/input_state.h"
#include "platform/render/camera.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "tutorial/tutorial_arrow.h"
#include "tutorial/tutorial_text.h"

// Turns the point into camera space and compares it with the view's half height and half width at
// that depth, both cut to 85%. With a 60 degree field of view, a point 10 ahead has a half height
// of 5.77, so y may reach 4.91; on a 1080 by 1920 screen x may reach 2.76.
bool TutorialGuide::InView(const platform::Camera& camera, platform::Vector2 screen, platform::Vector3 point) {
  const platform::Transform& t = camera.transform();
  const platform::Vector3 local = t.rotation().Inverse() * (point - t.position());
  if (local.z <= camera.nearClip) return false;
  const float halfHeight = std::tan(camera.fieldOfView * 0.5f * platform::kDeg2Rad) * local.z;
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  return std::fabs(local.y) <= halfHeight * kInView && std::fabs(local.x) <= halfHeight * aspect * kInView;
}

bool TutorialGuide::Guiding() const { return model && model->activeSelf(); }

void TutorialGuide::LateUpdate() {
  if (!model) return;
  bool guide = false;
  platform::Vector3 toPlace{};
  const Velbrook::GameData* game = Velbrook::Bootstrap::CurrentGameData();
  const platform::Camera* camera = platform::Camera::main();
  if (arrow && cloud && camera && game && !game->completedTutorial && arrow->gameObject()->activeInHierarchy() &&
      arrow->transform().localScale().y > 0.5f) {
    const platform::Vector3 place = arrow->transform().position();
    toPlace = place - cloud->position();
    toPlace.y = 0;
    // The model floats at most 3.05 from the cloud, so beyond 3.3 it stays short of the place; the
    // minimum also keeps the vector normalized below from being zero.
    guide =
        toPlace.Length() > kDistance + 0.5f && !InView(*camera, platform::InputState::Current().screenSize(), place);
  }
  if (model->activeSelf() != guide) model->SetActive(guide);
  // A shrunk caption counts as not shown: its full scale is 0.007, so the label goes at about a
  // seventh of that.
  const bool captioned = guide && label && caption && caption->text && caption->transform().localScale().x > 0.001f;
  if (label && label->gameObject()->activeSelf() != captioned) label->gameObject()->SetActive(captioned);
  if (!guide) return;
  const platform::Vector3 way = toPlace.Normalized();
  // The sine is shifted to 0..1, so the nudge runs between 0 and 0.25, one and a half times a
  // second.
  const float nudge =
      kBob * 0.5f * (1.0f + std::sin(static_cast<float>(platform::Time::time()) * 2.0f * platform::kPi * 1.5f));
  transform().SetPosition(cloud->position() + way * (kDistance + nudge) - platform::Vector3{0, kDrop, 0});
  transform().SetRotation(platform::Quaternion::LookRotation(way));
  if (captioned) {
    label->SetText(caption->text->text());
    label->transform().SetPosition(cloud->position() + platform::Vector3{0, kLabelHeight, 0});
  }
}
