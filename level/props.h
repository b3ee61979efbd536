// Props: the look of the farm's objects, built from the engine's meshes. The gameplay components
// are added by the farm builder; these functions only make the visible parts.
#pragma once

#include <memory>
#include <string>

#include "level/level_data.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/scene/scene.h"

namespace platform {
class Button;
class MeshRenderer;
class ParticleSystem;
class TextLabel;
class Image;
}  // namespace platform

namespace level::props {

std::shared_ptr<platform::Material> Mat(const std::string& name, const std::string& shader, platform::Color color);

// A child with a mesh renderer.
platform::MeshRenderer& Part(platform::GameObject* parent, const std::string& name, const char* mesh,
                             std::shared_ptr<platform::Material> material, platform::Vector3 localPosition,
                             platform::Vector3 localScale, platform::Vector3 euler = {});

// A world-space label that faces the camera.
platform::TextLabel& WorldLabel(platform::GameObject* parent, const std::string& name, platform::Vector3 localPosition,
                                float size, platform::Color color);
// A world-space image, facing the camera or lying on the ground.
platform::Image& WorldImage(platform::GameObject* parent, const std::string& name, const char* sprite,
                            platform::Vector3 localPosition, platform::Vector2 size, platform::Color color,
                            bool faceCamera);

// The height kept free at the top of the screen for the money counter and the gear, in
// reference units of the 1080-wide screen canvas: world labels never slide under it.
inline constexpr float kHudTop = 200;
// World label sizes (font size in world units) at the depth of the point the camera looks at;
// a label elsewhere takes DepthScale times its size, so that every label shows the same size on
// the screen: its digits at least 10 CSS pixels of ink on an upright phone
// (tests/platform/render_framing_test.cpp measures).
inline constexpr float kPriceSize = 0.77f;  // prices on beds and zones (five digits fit between two beds)
inline constexpr float kSignSize = 0.86f;   // the signs of closed fields
// How much farther from the camera than the point it looks at `at` lies, along its view (1 there;
// the camera of `level` standing where it follows the cloud from at the start).
float DepthScale(const LevelData& level, platform::Vector3 at);
// Keeps the images and labels under `group` on the screen as one rectangle of `size` world units.
void KeepOnScreen(platform::GameObject* group, platform::Vector2 size);
// Where the follow camera looks, from the cloud's place in the camera area: the middle of the
// shipped farm's fence, which the camera frames whole.
inline constexpr platform::Vector3 kCameraLookAhead{0, -2.6f, 12.5f};
// The camera's lens: a long one from far above (the level's camera offset), so that the far end of
// the farm is hardly smaller than the near one. The view holds at least what a screen of
// kCameraTarget shows with this vertical angle: its width on taller screens (an upright phone), its
// height on wider ones (the 9:16 window); tests/platform/render_framing_test.cpp measures both.
inline constexpr float kCameraFieldOfView = 36.0f;
inline constexpr platform::Vector2 kCameraTarget{1080, 2330};
// The way the follow camera looks, from a level's camera offset (where it stands from the cloud).
inline platform::Vector3 FollowCameraLook(platform::Vector3 cameraOffset) { return kCameraLookAhead - cameraOffset; }
// Turns `group`, a few camera-facing parts in lines (an icon over a price, a caption under a
// number), to the axes of a camera looking along `look`: the offsets between its lines then show
// on the screen at their full length. The follow camera looks steeply down, and an offset
// straight up would show at half of it, the lines running into each other.
void FaceTheCamera(platform::GameObject* group, platform::Vector3 look);
// Lets `group` rise over the cloud when the cloud hovers above it (the cloud is bound by the farm
// builder once it exists).
void LiftOverCloud(platform::GameObject* group, float radius);

// A button that shows nothing and does nothing, `size` reference units on `object` of a screen
// panel: it takes the taps on a panel's sheet that miss the sheet's own buttons, so that they do
// not reach a backdrop behind (which closes the panel) or the joystick.
void TapCatcher(platform::GameObject* object, platform::Vector2 size);

// A modal panel's frame, built under `panel` (anchored at the screen's middle): a dim backdrop over
// the whole screen, so that no world label shows through and every touch beside the sheet lands on
// it (the caller closes the panel on its click), and the opaque sheet of `sheetSize`, which takes
// the taps that miss its own buttons.
struct ModalFrame {
  platform::Button* backdrop = nullptr;
  platform::GameObject* sheet = nullptr;
};
ModalFrame ModalPanel(platform::GameObject* panel, platform::Vector2 sheetSize);
// A panel's red close button with its white X, at `at` under `parent`: 150 reference units, larger
// than a fingertip on a phone.
platform::Button& CloseButton(platform::GameObject* parent, platform::Vector3 at, float xSize);
// A line of a panel's text, in the panels' ink.
platform::TextLabel& PanelText(platform::GameObject* parent, const char* name, const std::string& text,
                               platform::Vector3 at, float size, bool bold);

// Particle effects of the farm.
platform::ParticleSystem& Rain(platform::GameObject* parent);
platform::ParticleSystem& Burst(platform::GameObject* parent, const std::string& name, platform::Color color,
                                int count);
platform::ParticleSystem& Glow(platform::GameObject* parent, const std::string& name, platform::Color color);
// A template of a one-shot burst rising from where it is copied (a bed's hit and grown effects).
platform::Template EffectTemplate(const char* name, platform::Color color, int count);
platform::ParticleSystem& Sparkles(platform::GameObject* parent, const std::string& name, platform::Color color);

// Ground, paths, fences (solid: the cloud cannot leave the farm) and trees around the edge.
void Landscape(platform::Scene& scene, platform::GameObject* parent, const LevelData& level);

// The template of one crop plant, by look (wheat, carrot, tomato, corn, pumpkin, cabbage; the red
// cabbage grows as a cabbage in its own colour).
platform::Template PlantTemplate(const CropDef& crop);

// The sprite of a crop's icon (price tags, field signs, the crop shown in a garden's UI).
inline std::string CropIcon(const CropDef& crop) { return "crop_" + crop.look; }

// A crop block: a small crate-like cube in the crop's colour (the harvest adds its component).
void CropBlockModel(platform::GameObject& root, const CropDef& crop);

// The red barn, facing -z, with its door at the origin side.
void BarnModel(platform::GameObject* parent);

// A farm hand's figure, in two calls so that a hat can go on between them: the body, which bobs
// while the animator's "Running" is on, with its torso and head; then the two legs, which step.
platform::GameObject* WorkerBody(platform::GameObject& root, std::shared_ptr<platform::Material> skin,
                                 std::shared_ptr<platform::Material> shirt);
void WorkerLegs(platform::GameObject* body, const std::shared_ptr<platform::Material>& pants);

// A round zone on the ground with an icon in its middle.
void ZoneModel(platform::GameObject* parent, platform::Color color, const char* icon);

}  // namespace level::props
