/*
 * Builds the farm's look in the scene: meshes, labels, images, buttons, particle effects and the
 * fence walls that hold the cloud. The small builders create a child through the parent's scene,
 * place it in local space, attach a component, style it and return a reference, so a caller can go
 * on adjusting the result. The larger models are assembled from Part, with materials from Mat
 * handed to it. The two template functions build nothing when called; they return a function that
 * fills a root object later. Between calls, Tree's static materials are the sole state kept here.
 * KeepOnScreen has to run after a group's graphics exist, and WorkerLegs needs the body that
 * WorkerBody returns.
 */
#include "level/props.h"

#include <cmath>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/button.h"
#include "platform/render/canvas.h"
#include "platform/render/hover_lift.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/screen_clamp.h"
#include "platform/render/text_label.h"

namespace level::props {

using platform::Color;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

// Makes a new material on every call, even for a name used before. Parts share one material only
// when they are given the same pointer, so a loop should call this once outside and pass the
// result in.
std::shared_ptr<platform::Material> Mat(const std::string& name, const std::string& shader, Color color) {
  return std::make_shared<platform::Material>(name, shader, color);
}

// The scale sits on the new object itself, so anything hung under it would be stretched too.
// Models that need a pivot or a common origin therefore use a plain object as the group and put
// their Parts beneath it.
platform::MeshRenderer& Part(GameObject* parent, const std::string& name, const char* mesh,
                             std::shared_ptr<platform::Material> material, Vector3 localPosition, Vector3 localScale,
                             Vector3 euler) {
  GameObject* go = parent->scene().CreateObject(name, parent);
  go->transform().SetLocalPosition(localPosition);
  go->transform().SetLocalScale(localScale);
  go->transform().SetLocalRotation(Quaternion::Euler(euler));
  return go->AddComponent<platform::MeshRenderer>(mesh, std::move(material));
}

// The text is left unset for the caller to fill through the returned reference. The dark brown
// outline separates the letters from whatever ground lies behind them.
platform::TextLabel& WorldLabel(GameObject* parent, const std::string& name, Vector3 localPosition, float size,
                                Color color) {
  GameObject* go = parent->scene().CreateObject(name, parent);
  go->transform().SetLocalPosition(localPosition);
  auto& t = go->AddComponent<platform::TextLabel>();
  t.fontSize = size;
  t.SetColor(color);
  t.bold = true;
  t.outlineWidth = 3;
  t.outlineColor = {0.15f, 0.1f, 0.05f, 1};
  return t;
}

// Call this last, once the group is filled: it walks the children present at that moment, and a
// graphic added later gets no clamp.
void KeepOnScreen(GameObject* group, Vector2 size) {
  auto& clamp = group->AddComponent<platform::ScreenClamp>();
  clamp.size = size;
  clamp.topInset = kHudTop;
  std::vector<platform::Graphic*> parts;
  group->GetComponentsInChildren(parts, true);
  // All parts point to the one clamp on the group, so they shift together as a single rectangle
  // instead of being pushed in one by one. The pointer is raw, so the clamp must stay on the group
  // as long as its parts use it.
  for (platform::Graphic* g : parts) g->screenClamp = &clamp;
}

// Both distances are measured along the view direction, not straight from the eye, because
// apparent size in a perspective view depends on that depth. If the point looked at is 40 units
// deep and `at` is 44 units deep, the result is 44 / 40 = 1.1, and a label made 1.1 times larger
// looks the same size.
float DepthScale(const LevelData& level, Vector3 at) {
  Vector3 follow = level.cloud.position;
  // Repeats the limits of the camera area, so a cloud that starts near the fence gives the place
  // where the camera stands rather than the cloud's own. The area is a flat rectangle whose y
  // holds world z.
  if (level.cloud.hasCameraArea) {
    follow.x = platform::Clamp(follow.x, level.cloud.cameraAreaMin.x, level.cloud.cameraAreaMax.x);
    follow.z = platform::Clamp(follow.z, level.cloud.cameraAreaMin.y, level.cloud.cameraAreaMax.y);
  }
  const Vector3 eye = follow + level.cloud.cameraOffset;
  const Vector3 look = follow + kCameraLookAhead;
  const Vector3 forward = (look - eye).Normalized();
  const float middle = Vector3::Dot(look - eye, forward), there = Vector3::Dot(at - eye, forward);
  // A point level with the eye or behind it has no useful depth, and a tiny `middle` would blow up
  // the division. Both cases fall back to the unscaled size of 1.
  return middle > 0.1f && there > 0.1f ? there / middle : 1.0f;
}

void FaceTheCamera(GameObject* group, Vector3 look) {
  // A zero vector has no direction to turn to. The test is on the squared length, so looks shorter
  // than 0.0001 units leave the rotation as it was.
  if (look.SqrLength() > 1e-8f) group->transform().SetRotation(platform::Quaternion::LookRotation(look));
}

void LiftOverCloud(GameObject* group, float radius) {
  auto& lift = group->AddComponent<platform::HoverLift>();
  lift.radius = radius;
}

platform::Image& WorldImage(GameObject* parent, const std::string& name, const char* sprite, Vector3 localPosition,
                            Vector2 size, Color color, bool faceCamera) {
  GameObject* go = parent->scene().CreateObject(name, parent);
  go->transform().SetLocalPosition(localPosition);
  auto& img = go->AddComponent<platform::Image>(sprite, size);
  img.SetColor(color);
  img.faceCamera = faceCamera;
  return img;
}

// The button is kept non-interactable, so it has the area of a button but no press of its own.
void TapCatcher(GameObject* object, Vector2 size) {
  auto& taps = object->AddComponent<platform::Button>();
  taps.size = size;
  taps.interactable = false;
  // Both colours are cleared because a button that is not interactable shows its disabled colour;
  // clearing `color` alone could leave a visible tint over the sheet.
  taps.color = taps.disabledColor = {0, 0, 0, 0};
}

// Backdrop and sheet are siblings, the backdrop created first, so the sheet comes later in the
// panel's order. No click is wired here: the caller attaches closing to `frame.backdrop` and adds
// its content under `frame.sheet`.
ModalFrame ModalPanel(GameObject* panel, Vector2 sheetSize) {
  auto& anchor = panel->AddComponent<platform::UIAnchor>();
  anchor.anchor = {0.5f, 0.5f};
  ModalFrame frame;
  GameObject* backdrop = panel->scene().CreateObject("Backdrop", panel);
  frame.backdrop = &backdrop->AddComponent<platform::Button>();
  // Far larger than the 1080 by 2330 target screen, so that centred on the panel it still reaches
  // the edges on screens of other proportions.
  frame.backdrop->size = {4000, 6000};
  frame.backdrop->color = {0.05f, 0.1f, 0.2f, 0.88f};
  frame.sheet = panel->scene().CreateObject("Sheet", panel);
  frame.sheet->AddComponent<platform::Image>("rounded_rect", sheetSize).SetColor({0.93f, 0.96f, 1.0f, 1});
  // Takes the same size as the sheet's image; if the two differed, taps on a visible rim of the
  // sheet would reach the backdrop.
  TapCatcher(frame.sheet, sheetSize);
  return frame;
}

platform::Button& CloseButton(GameObject* parent, Vector3 at, float xSize) {
  GameObject* go = parent->scene().CreateObject("Close", parent);
  go->transform().SetLocalPosition(at);
  auto& button = go->AddComponent<platform::Button>();
  button.size = {150, 150};
  button.color = {0.95f, 0.4f, 0.35f, 1};
  // PanelText gives its label the dark panel ink, so white is set afterwards on the label it
  // returns. The X is a child of the button at its origin, which keeps it centred wherever `at`
  // puts the button.
  PanelText(go, "X", "X", {0, 0, 0}, xSize, true).SetColor({1, 1, 1, 1});
  return button;
}

platform::TextLabel& PanelText(GameObject* parent, const char* name, const std::string& text, Vector3 at, float size,
                               bool bold) {
  GameObject* go = parent->scene().CreateObject(name, parent);
  go->transform().SetLocalPosition(at);
  auto& label = go->AddComponent<platform::TextLabel>(text);
  label.fontSize = size;
  label.bold = bold;
  label.SetColor({0.2f, 0.3f, 0.45f, 1});
  return label;
}

// Returned with emission off, so no rain falls until the caller switches it on. At 90 drops a
// second living 0.45 seconds, about 40 are in the air at once, well under the limit of 200.
platform::ParticleSystem& Rain(GameObject* parent) {
  GameObject* go = parent->scene().CreateObject("Rain", parent);
  go->transform().SetLocalPosition({0, -0.3f, 0});
  auto& ps = go->AddComponent<platform::ParticleSystem>();
  auto& s = ps.settings;
  s.rate = 90;
  s.lifetime = 0.45f;
  s.speed = 7;
  s.speedRandom = 0.15f;
  s.direction = {0, -1, 0};
  s.spread = 4;
  s.gravity = 6;
  s.startColor = {0.55f, 0.75f, 1.0f, 0.9f};
  s.endColor = {0.6f, 0.8f, 1.0f, 0.6f};
  s.startSize = 0.07f;
  s.endSize = 0.05f;
  s.emitBox = {1.5f, 0.1f, 1.5f};
  s.stretch = true;
  s.maxParticles = 200;
  ps.SetEmission(false);
  return ps;
}

// With a rate of 0, particles come from the burst alone, and the system is not started here: the
// caller plays it when the event happens.
platform::ParticleSystem& Burst(GameObject* parent, const std::string& name, Color color, int count) {
  GameObject* go = parent->scene().CreateObject(name, parent);
  auto& ps = go->AddComponent<platform::ParticleSystem>();
  auto& s = ps.settings;
  s.rate = 0;
  s.burst = count;
  s.loop = false;
  s.duration = 0.6f;
  s.lifetime = 0.7f;
  s.speed = 3.5f;
  s.spread = 180;
  s.gravity = 3;
  s.startColor = color;
  // Keeps the colour and takes only the alpha to 0, so particles fade out without changing hue.
  s.endColor = {color.r, color.g, color.b, 0};
  s.startSize = 0.22f;
  s.endSize = 0.05f;
  // Leaves room for bursts that overlap: a count of 12 allows 48 particles, so four bursts can be
  // alive together before the limit cuts in.
  s.maxParticles = count * 4;
  return ps;
}

platform::ParticleSystem& Glow(GameObject* parent, const std::string& name, Color color) {
  GameObject* go = parent->scene().CreateObject(name, parent);
  auto& ps = go->AddComponent<platform::ParticleSystem>();
  auto& s = ps.settings;
  s.rate = 14;
  s.lifetime = 1.2f;
  s.speed = 0.6f;
  s.spread = 180;
  s.startColor = color;
  s.endColor = {color.r, color.g, color.b, 0};
  s.startSize = 0.25f;
  s.endSize = 0.05f;
  s.emitBox = {1.8f, 0.8f, 1.8f};
  // Particles live in the object's own space, so the glow travels with its parent instead of
  // trailing behind it.
  s.worldSpace = false;
  s.maxParticles = 48;
  // Emission goes off before Play, so the system is running but empty, and the caller shows or
  // hides the glow through SetEmission alone. When on, 14 a second for 1.2 seconds keeps about 17
  // alive.
  ps.SetEmission(false);
  ps.Play();
  return ps;
}

// Unlike Glow, this leaves emission on and plays at once, so sparkles appear as soon as it is
// called. About 18 are alive at a time (30 a second for 0.6 seconds), within the limit of 64.
platform::ParticleSystem& Sparkles(GameObject* parent, const std::string& name, Color color) {
  GameObject* go = parent->scene().CreateObject(name, parent);
  auto& ps = go->AddComponent<platform::ParticleSystem>();
  auto& s = ps.settings;
  s.rate = 30;
  s.lifetime = 0.6f;
  s.speed = 1.8f;
  s.direction = {0, 1, 0};
  s.spread = 60;
  s.startColor = color;
  s.endColor = {color.r, color.g, color.b, 0};
  s.startSize = 0.14f;
  s.endSize = 0.02f;
  s.emitBox = {1.2f, 0.2f, 1.2f};
  s.maxParticles = 64;
  ps.Play();
  return ps;
}

platform::Template EffectTemplate(const char* name, Color color, int count) {
  // The colour and count are captured by value because the function runs after this call has
  // returned, when references to the parameters would dangle.
  return platform::Template{name, [color, count](GameObject& root) {
                              auto& ps = root.AddComponent<platform::ParticleSystem>();
                              auto& s = ps.settings;
                              s.rate = 0;
                              s.burst = count;
                              s.loop = false;
                              s.duration = 0.5f;
                              s.lifetime = 0.8f;
                              s.speed = 3.4f;
                              s.direction = {0, 1, 0};
                              s.spread = 70;
                              s.gravity = 4;
                              s.startColor = color;
                              s.endColor = {color.r, color.g, color.b, 0};
                              // Large enough to read on a phone from the camera far above.
                              s.startSize = 0.36f;
                              s.endSize = 0.08f;
                              s.maxParticles = count * 3;
                            }};
}

namespace {

// The size scales the group, so the offsets between trunk and crown grow with the parts and the
// tree stays in proportion. `variant` picks colour and shape separately: 3 is odd and divisible by
// 3, giving darker cones, while 4 gives lighter spheres.
void Tree(GameObject* parent, Vector3 at, float size, int variant) {
  // Static, so the whole wood shares three materials, made at the first call and kept until the
  // program ends. Changing one of them would recolour all trees.
  static auto trunk = Mat("Trunk", "lit", {0.52f, 0.34f, 0.2f});
  static auto leavesA = Mat("Leaves", "lit", {0.33f, 0.66f, 0.3f});
  static auto leavesB = Mat("LeavesLight", "lit", {0.45f, 0.74f, 0.32f});
  GameObject* tree = parent->scene().CreateObject("Tree", parent);
  tree->transform().SetLocalPosition(at);
  tree->transform().SetLocalScale({size, size, size});
  Part(tree, "Trunk", "cylinder", trunk, {0, 0.6f, 0}, {0.35f, 1.2f, 0.35f});
  auto& leaves = variant % 2 ? leavesA : leavesB;
  if (variant % 3 == 0) {
    Part(tree, "Crown", "cone", leaves, {0, 1.9f, 0}, {1.5f, 1.8f, 1.5f});
    Part(tree, "Top", "cone", leaves, {0, 2.7f, 0}, {1.1f, 1.3f, 1.1f});
  } else {
    Part(tree, "Crown", "sphere", leaves, {0, 1.9f, 0}, {1.6f, 1.4f, 1.6f});
    Part(tree, "Crown2", "sphere", leaves, {0.45f, 2.3f, 0.2f}, {1.0f, 0.9f, 1.0f});
  }
}

}  // namespace

void Landscape(platform::Scene& scene, GameObject* parent, const LevelData& level) {
  GameObject* land = scene.CreateObject("Landscape", parent);
  auto grass = Mat("Grass", "lit", {0.49f, 0.76f, 0.36f});
  auto grassDark = Mat("GrassDark", "lit", {0.42f, 0.69f, 0.31f});
  auto path = Mat("Path", "lit", {0.86f, 0.74f, 0.52f});
  auto wood = Mat("Fence", "lit", {0.93f, 0.86f, 0.72f});
  // The bounds are flat rectangles: their y is world z, here and in the rest of this function.
  Vector2 mn = level.boundsMin, mx = level.boundsMax;
  Vector2 c{(mn.x + mx.x) / 2, (mn.y + mx.y) / 2};
  Vector2 size{mx.x - mn.x, mx.y - mn.y};
  // The meadow reaches well past the fence so the camera never sees the edge.
  auto& ground = Part(land, "Ground", "plane", grass, {c.x, 0, c.y}, {size.x + 60, 1, size.y + 60});
  ground.castShadow = false;
  // The ground planes are stacked at heights 0, 0.005 and 0.01. At equal heights they would
  // flicker through each other.
  auto& inner = Part(land, "Meadow", "plane", grassDark, {c.x, 0.005f, c.y}, {size.x + 1, 1, size.y + 1});
  inner.castShadow = false;
  // A sandy path through the middle, towards the flask and the barn.
  auto& p1 = Part(land, "Path", "plane", path, {c.x, 0.01f, mn.y + 3.2f}, {size.x - 2, 1, 2.2f});
  p1.castShadow = false;
  // Centre and length together run this strip from 8 units inside the south bound to 1 unit inside
  // the north one. For z bounds 0 and 30 the centre is 18.5 and the length 21, so it spans 8 to
  // 29. The farm must be deeper than 9 units for the length to stay positive.
  auto& p2 = Part(land, "PathMiddle", "plane", path, {c.x, 0.01f, c.y + 3.5f}, {1.6f, 1, size.y - 9});
  p2.castShadow = false;

  // Fences: posts and rails along the bounds; each side is one solid wall for the cloud.
  auto side = [&](Vector3 from, Vector3 to, const char* name) {
    GameObject* fence = scene.CreateObject(name, land);
    Vector3 mid = (from + to) * 0.5f;
    fence->transform().SetLocalPosition(mid);
    Vector3 d = to - from;
    float len = d.Length();
    bool alongX = std::fabs(d.x) > std::fabs(d.z);
    auto& wall = fence->AddComponent<platform::BoxCollider>();
    // The extra unit of length carries the wall half a unit past both ends, so neighbouring walls
    // overlap at the corners and leave no gap. With a height of 12 centred at 5, it reaches from 1
    // below the ground to 11 above it.
    wall.size = alongX ? Vector3{len + 1, 12, 0.6f} : Vector3{0.6f, 12, len + 1};
    wall.center = {0, 5, 0};
    // Counts the gaps, rounded down, and the loop sets one post more. A side of 10 units gives 6
    // gaps and 7 posts about 1.67 apart, so the spacing is stretched to land a post exactly on
    // both ends.
    int posts = static_cast<int>(len / 1.6f);
    for (int i = 0; i <= posts; ++i) {
      // A side shorter than 1.6 units has no gaps; its single post goes in the middle, which also
      // avoids dividing by zero.
      float t = posts ? static_cast<float>(i) / posts : 0.5f;
      // Subtracting `mid` turns the point into an offset from the fence object, which stands at
      // the middle of the side.
      Vector3 at = from + d * t - mid;
      Part(fence, "Post", "fence_post", wood, at + Vector3{0, 0.45f, 0}, {0.18f, 0.9f, 0.18f});
    }
    Vector3 railScale = alongX ? Vector3{len, 0.08f, 0.06f} : Vector3{0.06f, 0.08f, len};
    Part(fence, "Rail", "cube", wood, {0, 0.65f, 0}, railScale);
    Part(fence, "Rail", "cube", wood, {0, 0.35f, 0}, railScale);
  };
  float y = 0;
  side({mn.x, y, mn.y}, {mx.x, y, mn.y}, "FenceSouth");
  side({mn.x, y, mx.y}, {mx.x, y, mx.y}, "FenceNorth");
  side({mn.x, y, mn.y}, {mn.x, y, mx.y}, "FenceWest");
  side({mx.x, y, mn.y}, {mx.x, y, mx.y}, "FenceEast");

  // Trees outside the fence.
  int n = 0;
  // The remainders of `n` vary distance, size and kind in a fixed pattern, so the farm looks the
  // same on every load. The east row uses `n + 1` and a shift of 1.3 along z so it does not mirror
  // the west one. At n = 1 the west tree stands 3.6 units out at size 1.05, the east one 2.4 out
  // at size 1.15.
  for (float z = mn.y - 1; z <= mx.y + 6; z += 3.1f) {
    Tree(land, {mn.x - 2.4f - (n % 2) * 1.2f, 0, z}, 0.9f + (n % 3) * 0.15f, n);
    Tree(land, {mx.x + 2.4f + ((n + 1) % 2) * 1.2f, 0, z + 1.3f}, 0.85f + ((n + 1) % 3) * 0.15f, n + 1);
    ++n;
  }
  // `n` carries on from the side rows, so the pattern continues along the north. No row is planted
  // beyond the south fence.
  for (float x = mn.x; x <= mx.x; x += 3.4f) {
    Tree(land, {x + 1.1f, 0, mx.y + 2.8f + (n % 2)}, 1.0f + (n % 3) * 0.12f, n);
    ++n;
  }
}

// The crop is captured by copy, so the template stays valid after the caller's CropDef is gone.
platform::Template PlantTemplate(const CropDef& crop) {
  // A plant is its look alone: the garden moves, scales and removes the plant's root only.
  return platform::Template{crop.name, {}, platform::Look([crop](GameObject& root) {
                              auto leaf = Mat("Leaf", "lit", {0.36f, 0.7f, 0.28f});
                              auto fruit = Mat(crop.name, "lit", crop.color);
                              const std::string& look = crop.look;
                              if (look == "wheat") {
                                for (int i = 0; i < 3; ++i) {
                                  // 2.1 radians is close to a third of a turn, which spreads the
                                  // three stalks evenly on a circle of radius 0.12. The ear
                                  // repeats the same x and z so it sits on top of its stalk.
                                  float a = static_cast<float>(i) * 2.1f;
                                  Part(&root, "Stalk", "cylinder", leaf,
                                       {std::cos(a) * 0.12f, 0.3f, std::sin(a) * 0.12f}, {0.05f, 0.6f, 0.05f});
                                  Part(&root, "Ear", "capsule", fruit,
                                       {std::cos(a) * 0.12f, 0.68f, std::sin(a) * 0.12f}, {0.12f, 0.26f, 0.12f});
                                }
                              } else if (look == "carrot") {
                                // Turned by 180 degrees about x so the cone's tip points down into
                                // the soil.
                                Part(&root, "Root", "cone", fruit, {0, 0.12f, 0}, {0.22f, 0.3f, 0.22f}, {180, 0, 0});
                                Part(&root, "Leaves", "leaf", leaf, {0, 0.42f, 0}, {0.35f, 0.45f, 0.35f});
                              } else if (look == "tomato") {
                                Part(&root, "Bush", "sphere", leaf, {0, 0.3f, 0}, {0.5f, 0.5f, 0.5f});
                                Part(&root, "Fruit", "sphere", fruit, {0.15f, 0.42f, 0.12f}, {0.2f, 0.2f, 0.2f});
                                Part(&root, "Fruit", "sphere", fruit, {-0.14f, 0.36f, -0.1f}, {0.18f, 0.18f, 0.18f});
                              } else if (look == "corn") {
                                Part(&root, "Stalk", "cylinder", leaf, {0, 0.45f, 0}, {0.08f, 0.9f, 0.08f});
                                Part(&root, "Cob", "capsule", fruit, {0.08f, 0.6f, 0}, {0.13f, 0.32f, 0.13f});
                              } else if (look == "pumpkin") {
                                Part(&root, "Pumpkin", "sphere", fruit, {0, 0.2f, 0}, {0.5f, 0.36f, 0.5f});
                                Part(&root, "Stem", "cylinder", leaf, {0, 0.42f, 0}, {0.05f, 0.12f, 0.05f});
                              } else {  // cabbage
                                // This is also the fallback: a look that matches none of the names
                                // above still gives a visible plant, in the crop's own colour.
                                Part(&root, "Head", "sphere", fruit, {0, 0.2f, 0}, {0.42f, 0.36f, 0.42f});
                                Part(&root, "Leaves", "leaf", leaf, {0, 0.18f, 0}, {0.55f, 0.25f, 0.55f});
                              }
                            })};
}

void CropBlockModel(GameObject& root, const CropDef& crop) {
  auto body = Mat(crop.name + "Block", "lit", crop.color);
  auto band = Mat("BlockBand", "lit", {0.62f, 0.44f, 0.26f});
  Part(&root, "Block", "rounded_box", body, {0, 0, 0}, {0.34f, 0.26f, 0.34f});
  // Slightly wider than the block, 0.36 against 0.34, so the band stands out by 0.01 on each side
  // instead of vanishing inside. Both parts are centred on the root, so the block's origin is its
  // middle, not its base.
  Part(&root, "Band", "cube", band, {0, 0, 0}, {0.36f, 0.07f, 0.36f});
}

void BarnModel(GameObject* parent) {
  auto red = Mat("BarnRed", "lit", {0.86f, 0.27f, 0.22f});
  auto white = Mat("BarnWhite", "lit", {0.98f, 0.95f, 0.9f});
  auto roof = Mat("BarnRoof", "lit", {0.42f, 0.3f, 0.27f});
  auto door = Mat("BarnDoor", "lit", {0.55f, 0.16f, 0.13f});
  auto stone = Mat("BarnStone", "lit", {0.62f, 0.6f, 0.58f});
  GameObject* barn = parent->scene().CreateObject("BarnModel", parent);
  // Walls on a low stone footing, 4.2 wide and 3.4 deep like the barn's solid box.
  Part(barn, "Footing", "cube", stone, {0, 0.1f, 0}, {4.3f, 0.2f, 3.5f});
  // Two units high around 1.2, so the walls stand from the footing's top at 0.2 up to 2.2, where
  // the gable is centred.
  Part(barn, "Walls", "cube", red, {0, 1.2f, 0}, {4.2f, 2.0f, 3.4f});
  Part(barn, "CornerL", "cube", white, {-2.08f, 1.2f, -1.68f}, {0.14f, 2.0f, 0.14f});
  Part(barn, "CornerR", "cube", white, {2.08f, 1.2f, -1.68f}, {0.14f, 2.0f, 0.14f});
  // The gable: a square prism turned 45 degrees, its top corner just under the ridge and its
  // lower half inside the walls; the roof covers it.
  Part(barn, "Gable", "cube", red, {0, 2.2f, 0}, {1.98f, 1.98f, 3.38f}, {0, 0, 45});
  // The roof: two slabs at 35 degrees meeting at the ridge, overhanging the walls a little.
  const float pitch = 35.0f;
  // Half of the 2.76 width at 35 degrees covers about 1.13 across and 0.79 up. The slab therefore
  // runs from x = -2.18, just outside the wall at -2.1, to 0.08 past the middle, where it crosses
  // its mirror image and closes the ridge. Changing the pitch means recomputing the width and both
  // centres.
  Part(barn, "RoofL", "cube", roof, {-1.05f, 3.0f, 0}, {2.76f, 0.16f, 3.8f}, {0, 0, pitch});
  Part(barn, "RoofR", "cube", roof, {1.05f, 3.0f, 0}, {2.76f, 0.16f, 3.8f}, {0, 0, -pitch});
  // The door on the front (towards -z), with its white frame and cross.
  Part(barn, "Door", "cube", door, {0, 0.95f, -1.72f}, {1.6f, 1.7f, 0.06f});
  // The front is layered outwards in small steps: the wall ends at z = -1.70, the door at -1.75,
  // the frame at -1.77 and the cross at -1.78. Equal depths would make the faces flicker.
  Part(barn, "DoorFrameL", "cube", white, {-0.84f, 0.95f, -1.74f}, {0.1f, 1.8f, 0.06f});
  Part(barn, "DoorFrameR", "cube", white, {0.84f, 0.95f, -1.74f}, {0.1f, 1.8f, 0.06f});
  Part(barn, "DoorFrameTop", "cube", white, {0, 1.85f, -1.74f}, {1.78f, 0.1f, 0.06f});
  // 47 degrees follows the diagonal of the 1.6 by 1.7 door. At a length of 2.0 the bar spans about
  // 1.36 by 1.46, so its ends stay inside the frame.
  Part(barn, "DoorCross1", "cube", white, {0, 0.95f, -1.76f}, {2.0f, 0.1f, 0.04f}, {0, 0, 47});
  Part(barn, "DoorCross2", "cube", white, {0, 0.95f, -1.76f}, {2.0f, 0.1f, 0.04f}, {0, 0, -47});
  Part(barn, "Loft", "cube", white, {0, 2.65f, -1.71f}, {0.55f, 0.45f, 0.06f});
}

// The bobbing sits on a child of the root, so the animation never disturbs the root's own
// position, which is left to whoever moves the worker. Whatever is hung on the returned body, such
// as a hat or the legs, bobs along with it.
GameObject* WorkerBody(GameObject& root, std::shared_ptr<platform::Material> skin,
                       std::shared_ptr<platform::Material> shirt) {
  GameObject* body = root.scene().CreateObject("Body", &root);
  auto& bob = body->AddComponent<platform::AnimatedPart>();
  bob.parameter = "Running";
  bob.motion = platform::AnimatedPart::Motion::Bob;
  bob.axis = {0, 1, 0};
  bob.amplitude = 0.06f;
  // Twice the legs' 2 cycles a second, so the body rises once for each step of either leg.
  bob.cyclesPerSecond = 4;
  Part(body, "Torso", "capsule", std::move(shirt), {0, 0.75f, 0}, {0.5f, 0.55f, 0.38f});
  Part(body, "Head", "sphere", std::move(skin), {0, 1.28f, 0}, {0.4f, 0.4f, 0.4f});
  return body;
}

void WorkerLegs(GameObject* body, const std::shared_ptr<platform::Material>& pants) {
  for (int side = -1; side <= 1; side += 2) {
    GameObject* leg = body->scene().CreateObject("Leg", body);
    // This plain object is the hip. The capsule hangs 0.22 below it, so the motion added to the
    // object swings the leg from its top and not about its own middle.
    leg->transform().SetLocalPosition({0.12f * static_cast<float>(side), 0.45f, 0});
    Part(leg, "Leg", "capsule", pants, {0, -0.22f, 0}, {0.16f, 0.42f, 0.16f});
    auto& step = leg->AddComponent<platform::AnimatedPart>();
    step.parameter = "Running";
    step.amplitude = 35;
    step.cyclesPerSecond = 2;
    // Half a cycle apart, so one leg goes forward while the other goes back.
    step.phase = side < 0 ? 0.0f : 0.5f;
  }
}

void ZoneModel(GameObject* parent, Color color, const char* icon) {
  // Mixes the colour with a tenth of white: a channel of 0 becomes 0.1, 0.5 becomes 0.55, and 1
  // stays 1, so the result cannot pass 1 for inputs in range.
  auto pad = Mat("ZonePad", "lit", {color.r * 0.9f + 0.1f, color.g * 0.9f + 0.1f, color.b * 0.9f + 0.1f, 0.9f});
  auto& disc = Part(parent, "Pad", "cylinder", pad, {0, 0.04f, 0}, {2.6f, 0.08f, 2.6f});
  disc.castShadow = false;
  // The disc's top is at 0.08, so the ring at 0.10 and the icon at 0.11 lie just above it in a
  // fixed order. The ring is 2.8 wide against the disc's 2.6, which leaves a pale rim showing
  // around the pad.
  auto& back = WorldImage(parent, "RingBack", "ring", {0, 0.1f, 0}, {2.8f, 2.8f}, {1, 1, 1, 0.5f}, false);
  back.SetFillAmount(1);
  WorldImage(parent, "Icon", icon, {0, 0.11f, 0}, {1.2f, 1.2f}, {1, 1, 1, 0.95f}, false);
}

}  // namespace level::props
