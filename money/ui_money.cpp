/*
 * Enabling a label makes it opaque; Fade then runs three tweens of one random length and
 * deactivates it.
 */
#include "money/ui_money.h"

#include "platform/random/random.h"
#include "platform/render/image.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/tweens/tweens.h"

void UIMoney::Awake() { rectTransform = &transform(); }

void UIMoney::OnEnable() {
  // Fade ends at zero alpha, so a reused label would stay invisible without this.
  if (text) text->SetColor(platform::Color::White());
  if (coinImage) coinImage->SetColor(platform::Color::White());
}

void UIMoney::Fade() {
  const float d = platform::Random::Range(0.2f, 0.4f);
  const float r = platform::Random::Range(kMinRise, kMaxRise);
  // The rise is relative, so callers place the label first.
  platform::Tweens::MoveY(*rectTransform, rectTransform->position().y + r, d).Cosmetic();
  platform::Tweens::Fade(*text, 0.0f, d).Cosmetic();
  platform::Tweens::Fade(*coinImage, 0.0f, d).Cosmetic().OnComplete([this] { gameObject()->SetActive(false); });
}
