/*
 * Drives the sheet, the bar and the percentage label, rewriting the label only when the whole
 * percentage changes.
 */
#include "framework/ui/catch_up_progress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/render/image.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"

namespace Velbrook {

void CatchUpProgress::Show(double share) {
  share = std::clamp(share, 0.0, 1.0);
  shown_ = true;
  platform::Show(view, true);
  if (bar) bar->SetFillAmount(static_cast<float>(share));
  // Rounded down: a share of 0.996 shows 99%, not 100%.
  const int percent = static_cast<int>(std::floor(share * 100));
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  if (!this->percent) return;
  char text[8];
  char* end = std::to_chars(text, text + sizeof text - 1, percent).ptr;
  *end++ = '%';
  this->percent->SetText(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void CatchUpProgress::Hide() {
  shown_ = false;
  // -1 matches no percentage, so the next Show writes the label even for the same value.
  shownPercent_ = -1;
  platform::Show(view, false);
}

}  // namespace Velbrook
