#include "tutorial/tutorial_finger.h"

#include "platform/tweens/tweens.h"

void TutorialFinger::Start() {
  platform::Tweens::Scale(transform(), kPulseScale, kPulseSeconds).SetLoops(-1, platform::LoopType::Yoyo).Cosmetic();
}
