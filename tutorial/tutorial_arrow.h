// TutorialArrow: the tutorial's pointer, a bright arrow with a caption that shows the player where
// to go. Its places are the children of arrowPath, one per step that shows the arrow, visited in
// order; the caption goes to the matching entry of textPositions. Appear() shows the arrow at the
// next place 0.55 s after it is asked for (and starts it bobbing the first time); Dissapear()
// flattens it and shrinks the caption in 0.2 s; Complete() ends the tutorial for good.
//
// The arrow points along its own -x axis: a place turned so that its x axis points up makes the
// arrow point down at what lies under it, and the bob (local x to -0.6 and back) dips it towards it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/routines/routine.h"
#include "platform/scene/component.h"
#include "platform/tweens/tween_manager.h"

namespace platform {
class GameObject;
}
namespace Snippets::Tutorial {
class TutorialSystem;
}

class TutorialText;

class TutorialArrow : public platform::Component {
 public:
  static constexpr float kAppearDelay = 0.55f;    // from Appear() to the arrow at its place
  static constexpr float kGrowSeconds = 0.5f;     // the arrow and the caption grow to full size
  static constexpr float kCaptionScale = 0.007f;  // the caption object's full scale
  static constexpr float kHideSeconds = 0.2f;     // Dissapear()
  static constexpr float kBobX = -0.6f;           // the bob: local x to this and back
  static constexpr float kBobSeconds = 0.5f;      // one way of the bob

  // The runner among the arrow's parents, found when the arrow is created.
  Snippets::Tutorial::TutorialSystem* parent = nullptr;
  // Editor-set: the caption, the object whose children are the places, and where the caption goes
  // at each place (at least as many as places).
  TutorialText* tutorialText = nullptr;
  platform::GameObject* arrowPath = nullptr;
  std::vector<platform::GameObject*> textPositions;
  // The children of arrowPath, in order; built when the arrow is created.
  std::vector<platform::GameObject*> arrowPositions;
  // The place the arrow is at; -1 before the first.
  int currentPosition = -1;

  // Arrow creation: lists the places and hides each of them; finds the runner.
  void Awake() override;

  // Shows the first place object.
  void EnableFirstPosition();
  // After 0.55 s: the arrow at the next place, grown to full size, with this caption beside it
  // (or without touching the caption).
  void Appear(std::string_view text);
  void Appear();
  // Flattens the arrow (its y and z scale to 0; x is kept) and shrinks the caption, in 0.2 s.
  void Dissapear();
  // Leaves the current place (hidden) for the next one (shown), the arrow on it at rest.
  void MoveToNextPosition();
  // Ends the tutorial: "Tutorial" = 1 in the preferences store, GameData.completedTutorial, and
  // every place hidden (the arrow with them).
  void Complete();

  bool Bobbing() const { return bob_.IsActive(); }

 private:
  platform::Routine AppearCo(std::string text);
  platform::Routine AppearCo();
  // The part both routines share once the wait is over: move on and grow.
  void ShowAtNextPlace();
  void StartBob();

  // The arrow's grow and flatten tweens and the caption's, kept so that one never fights the
  // other: a step that completes while its arrow still grows flattens it for good.
  platform::Tween grow_, captionGrow_, flattenY_, flattenZ_, captionShrink_, bob_;
};
