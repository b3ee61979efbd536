/*
 * Pulses the hand endlessly and matches its picture to the button's state every frame.
 */
#include "tutorial/tutorial_finger.h"

#include "platform/render/button.h"
#include "platform/render/image.h"
#include "platform/tweens/tweens.h"

void TutorialFinger::Start() {
  platform::Tweens::Scale(transform(), kPulseScale, kPulseSeconds).SetLoops(-1, platform::LoopType::Yoyo).Cosmetic();
  // Run once here so the picture is right from the start.
  LateUpdate();
}

void TutorialFinger::LateUpdate() {
  if (!button || !image) return;
  if (image->enabled() != button->interactable) image->SetEnabled(button->interactable);
}
