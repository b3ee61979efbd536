// TextLabel: a line (or a few lines, split at '\n') of text.
//
// Under a screen-space canvas it is screen text and fontSize is in reference units; otherwise it
// is a world-space label that faces the camera and fontSize is in world units (times the
// object's scale). Setting the same text again changes nothing; a new text reuses the label's
// storage when it fits, so counters that tick every frame do not allocate.
#pragma once

#include <string>
#include <string_view>

#include "platform/render/draw_registry.h"
#include "platform/render/graphic.h"

namespace platform {

class TextLabel : public Graphic {
 public:
  enum class Align { Left, Center, Right };

  TextLabel() { text_.reserve(31); }
  explicit TextLabel(std::string_view t) : TextLabel() { SetText(t); }

  void SetText(std::string_view t);
  // Writes `v` in decimal (leading minus sign when negative, no grouping).
  void SetNumber(long long v);
  const std::string& text() const { return text_; }

  float fontSize = 48;
  Align align = Align::Center;
  Color outlineColor{0.1f, 0.1f, 0.15f, 1};
  float outlineWidth = 0;  // in font pixels of a 48 px font; 0: no outline
  bool bold = false;
  // A plate drawn behind the text, fitted to it with `platePadding` (font units) on every side;
  // fully transparent (the default): none.
  Color plateColor{0, 0, 0, 0};
  float platePadding = 0.3f;

  // Bumped whenever the text really changes; renderers re-lay out the label then.
  unsigned revision() const { return revision_; }
  bool dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string text_;
  DrawHandle drawing_;
  unsigned revision_ = 0;
  bool dirty_ = true;
};

}  // namespace platform
