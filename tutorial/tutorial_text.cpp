/*
 * Puts the caption on its label, turning one space of a long caption into a line break.
 */
#include "tutorial/tutorial_text.h"

#include <cstdlib>

#include "platform/render/text_label.h"

std::string TutorialText::Lines(std::string_view caption, int maxLineLength) {
  std::string out(caption);
  if (maxLineLength <= 0 || static_cast<int>(caption.size()) <= maxLineLength) return out;
  const long middle = static_cast<long>(caption.size()) / 2;
  long best = -1;
  // On a tie the earlier space wins. "water the garden bed" has its middle at 10 and breaks at 9,
  // after "the".
  for (long i = 0; i < static_cast<long>(caption.size()); ++i)
    if (caption[static_cast<std::size_t>(i)] == ' ' && (best < 0 || std::labs(i - middle) < std::labs(best - middle)))
      best = i;
  if (best >= 0) out[static_cast<std::size_t>(best)] = '\n';
  return out;
}

void TutorialText::Show(std::string_view caption) {
  if (text) text->SetText(Lines(caption, maxLineLength));
}
