/*
 * Passes text and number changes through one equality check and keeps the label registered for
 * drawing while enabled.
 */
#include "platform/render/text_label.h"

#include <charconv>

namespace platform {

void TextLabel::SetText(std::string_view t) {
  if (t == text_) return;
  text_.assign(t.data(), t.size());
  ++revision_;
  dirty_ = true;
}

void TextLabel::OnEnable() { drawing_.Join(*this, DrawKind::Text); }
void TextLabel::OnDisable() { drawing_.Leave(); }

void TextLabel::SetNumber(long long v) {
  // The longest value, the minimum, takes 20 characters with its sign.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  SetText(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

}  // namespace platform
