// Canvas: the root of a group of UI elements (text labels, images, sliders, buttons).
//
// Screen space: content is laid out in reference units with the origin at the bottom left of the
// screen; the canvas scales it so the reference width fits the screen width, and the visible
// height in reference units follows the screen's aspect ratio. Children use plain transform
// positions (world position = reference units). World space: content lives in the 3D world.
// UIAnchor keeps an element at a fraction of the canvas (e.g. (0.5, 1) is the top middle).
#pragma once

#include "platform/core/math.h"
#include "platform/render/draw_registry.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpace, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpace;
  Vector2 referenceResolution{1080, 1920};
  int sortingOrder = 0;  // screen canvases draw in ascending order

  // Screen pixels per reference unit for a screen of `screen` pixels.
  float ScaleFactor(Vector2 screen) const;
  // Canvas size in reference units: the reference width and the height that fills the screen.
  Vector2 SizeInReferenceUnits(Vector2 screen) const;
  // Conversions between screen pixels (origin bottom left) and reference units.
  Vector2 ScreenToCanvas(Vector2 screen, Vector2 screenSize) const;
  Vector2 CanvasToScreen(Vector2 canvas, Vector2 screenSize) const;

  bool screenSpace() const { return renderMode == RenderMode::ScreenSpace; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  DrawHandle drawing_;
};

class UIAnchor : public Component {
 public:
  static constexpr bool kCosmetic = true;
  Vector2 anchor{0.5f, 0.5f};  // fraction of the canvas size
  Vector2 offset{0, 0};        // reference units added after anchoring

  // Applies the anchor for a screen of `screen` pixels (done every frame with the current size).
  void Apply(Vector2 screen);

  void Awake() override;
  void LateUpdate() override;

 private:
  // The nearest canvas above, found again only when the tree around it changed.
  Canvas* FindCanvas();
  Canvas* canvas_ = nullptr;
  Ref<GameObject> canvasTop_;  // the canvas's object, or the root when there is none
  std::uint64_t canvasTopVersion_ = 0;
};

}  // namespace platform
