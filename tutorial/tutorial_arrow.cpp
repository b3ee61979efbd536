// TutorialArrow: the tutorial's pointer and caption (see the header).
#include "tutorial/tutorial_arrow.h"

#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "garden/tutorial_completion.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/tweens/tweens.h"
#include "tutorial/engine/tutorial_system.h"
#include "tutorial/tutorial_finger.h"
#include "tutorial/tutorial_text.h"

// The places start hidden, and MoveToNextPosition() shows them one at a time.
void TutorialArrow::Awake() {
  arrowPositions.clear();
  if (arrowPath)
    for (platform::GameObject* place : arrowPath->children()) {
      arrowPositions.push_back(place);
      place->SetActive(false);
    }
  parent = gameObject()->GetComponentInParent<Snippets::Tutorial::TutorialSystem>();
}

// Does not touch currentPosition, so a first Appear() that follows still lands on place 0, not
// place 1.
void TutorialArrow::EnableFirstPosition() {
  if (!arrowPositions.empty()) arrowPositions.front()->SetActive(true);
}

// The routine outlives this call, so it gets its own copy of the text; a view could dangle by the
// time the wait ends.
void TutorialArrow::Appear(std::string_view text) { StartCoroutine(AppearCo(std::string(text))); }

void TutorialArrow::Appear() { StartCoroutine(AppearCo()); }

platform::Routine TutorialArrow::AppearCo(std::string text) {
  co_await platform::WaitSeconds{kAppearDelay};
  ShowAtNextPlace();
  // Once the places are used up, currentPosition is no longer a valid index, and the caption is
  // left as it was.
  if (tutorialText && currentPosition >= 0 && currentPosition < static_cast<int>(arrowPositions.size())) {
    tutorialText->Show(text);
    if (static_cast<std::size_t>(currentPosition) < textPositions.size())
      tutorialText->transform().SetPosition(
          textPositions[static_cast<std::size_t>(currentPosition)]->transform().position());
    captionShrink_.Kill();
    captionGrow_ = platform::Tweens::Scale(tutorialText->transform(), kCaptionScale, kGrowSeconds);
  }
  co_await platform::WaitSeconds{kAppearDelay};
  StartBob();
}

platform::Routine TutorialArrow::AppearCo() {
  co_await platform::WaitSeconds{kAppearDelay};
  ShowAtNextPlace();
  co_await platform::WaitSeconds{kAppearDelay};
  StartBob();
}

void TutorialArrow::ShowAtNextPlace() {
  MoveToNextPosition();
  // A flatten still running from the step before would pull y and z back to 0 against the growth,
  // which brings all three axes to 1.
  flattenY_.Kill();
  flattenZ_.Kill();
  grow_ = platform::Tweens::Scale(transform(), 1.0f, kGrowSeconds);
}

void TutorialArrow::StartBob() {
  // Started once, at the first place; it goes on wherever the arrow goes afterwards.
  if (bob_.IsActive()) return;
  // The move is local, so it stays relative to whichever place is the parent; -1 loops it until
  // Complete() kills it.
  bob_ = platform::Tweens::LocalMoveX(transform(), kBobX, kBobSeconds)
             .SetEase(platform::Ease::Linear)
             .SetLoops(-1, platform::LoopType::Yoyo);
}

void TutorialArrow::Dissapear() {
  // Growth stops first, or it would work against the flattening. TutorialGuide reads the y scale
  // and stops guiding once it is down to 0.5.
  grow_.Kill();
  captionGrow_.Kill();
  if (tutorialText) captionShrink_ = platform::Tweens::Scale(tutorialText->transform(), 0.0f, kHideSeconds);
  flattenY_ = platform::Tweens::ScaleY(transform(), 0.0f, kHideSeconds);
  flattenZ_ = platform::Tweens::ScaleZ(transform(), 0.0f, kHideSeconds);
}

void TutorialArrow::MoveToNextPosition() {
  // Detached before the old place is hidden: as its child the arrow would go inactive with it, and
  // the routine that is moving it would stop too.
  gameObject()->SetParent(nullptr);
  if (currentPosition >= 0 && currentPosition < static_cast<int>(arrowPositions.size()))
    arrowPositions[static_cast<std::size_t>(currentPosition)]->SetActive(false);
  ++currentPosition;
  // With three places the index runs -1, 0, 1, 2, 3; at 3 the arrow is left without a parent and
  // no place is shown.
  if (currentPosition >= static_cast<int>(arrowPositions.size())) return;
  platform::GameObject* place = arrowPositions[static_cast<std::size_t>(currentPosition)];
  place->SetActive(true);
  gameObject()->SetParent(place);
  transform().SetLocalPosition({0, 0, 0});
  transform().SetLocalRotation(platform::Quaternion::Identity());
}

void TutorialArrow::Complete() {
  TutorialCompletion::Store();
  if (Velbrook::Bootstrap* boot = Velbrook::Bootstrap::Instance; boot && boot->GameData())
    boot->GameData()->completedTutorial = true;
  // The arrow hangs from a place: hiding the places hides it, and stops what it still had to do.
  if (arrowPath)
    for (platform::GameObject* place : arrowPath->children()) place->SetActive(false);
  bob_.Kill();
  // The pointing hands on the upgrades go with it, in this frame.
  std::vector<TutorialFinger*> fingers;
  scene().FindObjectsOfType(fingers, true);
  for (TutorialFinger* finger : fingers) finger->gameObject()->SetActive(false);
}
