// Builds the tutorial's runner, node, arrow, places and caption (see the header).
#include "level/tutorial_builder.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "garden/garden_signals.h"
#include "level/props.h"
#include "platform/render/follow_camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "tutorial/buy_garden_bed_step.h"
#include "tutorial/buy_worker_step.h"
#include "tutorial/engine/tutorial_system.h"
#include "tutorial/get_money_step.h"
#include "tutorial/get_water_step.h"
#include "tutorial/tutorial_arrow.h"
#include "tutorial/tutorial_guide.h"
#include "tutorial/tutorial_text.h"
#include "tutorial/update_cloud_step.h"
#include "tutorial/water_gardeb_bed_step.h"
#include "tutorial/worker_sell_step.h"

namespace level {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using props::Mat;
using props::Part;
using Snippets::Tutorial::TutorialStep;

namespace {

using MakeStep = std::unique_ptr<TutorialStep> (*)();

template <class S>
std::unique_ptr<TutorialStep> Make() {
  return std::make_unique<S>();
}

struct KnownStep {
  std::string_view name;
  MakeStep make;
};

// The steps a level file may name. Step and the test steps are left out: they never complete in
// play, so a tutorial listing them could not be finished.
const KnownStep kSteps[] = {
    {"BuyGardenBedStep", &Make<BuyGardenBedStep>},     {"GetWaterStep", &Make<GetWaterStep>},
    {"WaterGardebBedStep", &Make<WaterGardebBedStep>}, {"BuyWorkerStep", &Make<BuyWorkerStep>},
    {"WorkerSellStep", &Make<WorkerSellStep>},         {"GetMoneyStep", &Make<GetMoneyStep>},
    {"UpdateCloudStep", &Make<UpdateCloudStep>},
};

std::unique_ptr<TutorialStep> MakeNamed(const std::string& name) {
  for (const KnownStep& k : kSteps)
    if (k.name == name) return k.make();
  throw std::invalid_argument("the tutorial has no step called " + name);
}

// The arrow: a cone for its head with the tip at the origin, pointing along -x, and a shaft behind
// it; bright and lit a little from within, so it shows against grass, soil and water alike.
std::shared_ptr<platform::Material> Bright(const char* name, platform::Color c) {
  auto m = Mat(name, "lit", c);
  m->SetFloat("_Emission", 0.55f);
  return m;
}

void ArrowModel(GameObject* arrow) {
  auto head = Bright("TutorialArrowHead", {1.0f, 0.45f, 0.08f});
  auto shaft = Bright("TutorialArrowShaft", {1.0f, 0.78f, 0.12f});
  // The cone's apex is its +y end; turned a quarter about z, +y becomes -x. The camera looks down
  // on the whole farm and the arrow points down at its place, so it is seen nearly end on: it is
  // built broad (not longer, which would reach its caption) to stand out from there.
  Part(arrow, "Head", "cone", head, {0.45f, 0, 0}, {1.45f, 0.9f, 1.45f}, {0, 0, 90});
  Part(arrow, "Shaft", "cylinder", shaft, {1.45f, 0, 0}, {0.62f, 1.1f, 0.62f}, {0, 0, 90});
}

// The guide beside the cloud: a smaller arrow of the same colours lying flat, pointing along +z
// (a quarter turn about x makes the cone's +y apex point along +z).
void GuideModel(GameObject* model) {
  auto head = Bright("TutorialGuideHead", {1.0f, 0.45f, 0.08f});
  auto shaft = Bright("TutorialGuideShaft", {1.0f, 0.78f, 0.12f});
  Part(model, "Head", "cone", head, {0, 0, 0.38f}, {0.8f, 0.75f, 0.8f}, {90, 0, 0});
  Part(model, "Shaft", "cylinder", shaft, {0, 0, -0.37f}, {0.34f, 0.8f, 0.34f}, {90, 0, 0});
}

}  // namespace

const std::vector<std::string_view>& TutorialStepNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const KnownStep& k : kSteps) out.push_back(k.name);
    return out;
  }();
  return names;
}

void BuildTutorial(platform::Scene& scene, GameObject* world, const LevelData& data, platform::Transform* cloud) {
  const TutorialDef& def = data.tutorial;
  GameObject* root = scene.CreateObject("Tutorial", world);
  auto& runner = root->AddComponent<Snippets::Tutorial::TutorialSystem>();
  // The garden start-up begins the tutorial of a player who has not completed it.
  platform::Signals::Get<BeginTutorialSignal>().Subscribe([&runner] { runner.Begin(); }, &runner);
  Snippets::Tutorial::TutorialNode::StepList steps;
  for (const std::string& name : def.steps) steps.push_back(MakeNamed(name));
  runner.nodes.push_back(std::make_shared<Snippets::Tutorial::TutorialNode>(def.key, std::move(steps)));

  // The places: each turned in the plane that faces the follow camera so that the arrow on it
  // (pointing along its -x) points from the place's caption to the place: seen from the camera
  // the arrow lies beside what it points at, caption, arrow and target in a line. A place without
  // a caption of its own points down.
  const Vector3 look = props::FollowCameraLook(data.cloud.cameraOffset).Normalized();
  GameObject* path = scene.CreateObject("ArrowPath", root);
  for (std::size_t i = 0; i < def.arrowPath.size(); ++i) {
    GameObject* place = scene.CreateObject("Place " + std::to_string(i), path);
    place->transform().SetPosition(def.arrowPath[i]);
    Vector3 toTarget = i < def.textPositions.size() ? def.arrowPath[i] - def.textPositions[i] : Vector3{0, -1, 0};
    toTarget = toTarget - look * Vector3::Dot(toTarget, look);
    if (toTarget.SqrLength() < 1e-6f || look.SqrLength() < 1e-6f) {
      place->transform().SetRotation(platform::Quaternion::Euler(0, 0, 90));
      continue;
    }
    const Vector3 x = toTarget.Normalized() * -1.0f;
    place->transform().SetRotation(platform::Quaternion::LookRotation(look, Vector3::Cross(look, x)));
  }
  GameObject* captions = scene.CreateObject("TextPositions", root);
  std::vector<GameObject*> textPositions;
  for (std::size_t i = 0; i < def.textPositions.size(); ++i) {
    GameObject* at = scene.CreateObject("Caption " + std::to_string(i), captions);
    at->transform().SetPosition(def.textPositions[i]);
    textPositions.push_back(at);
  }

  // The caption: a world label the size of the prices at full scale (0.007 x 120 = 0.84 world
  // units), cream on an opaque dark plate, so that it reads the same over grass, soil, a zone or a
  // price tag; a caption of more than 14 characters takes two lines.
  GameObject* captionObject = scene.CreateObject("Caption", root);
  captionObject->transform().SetLocalScale({0, 0, 0});
  auto& caption = captionObject->AddComponent<TutorialText>();
  caption.maxLineLength = 14;
  GameObject* labelObject = scene.CreateObject("Label", captionObject);
  auto& label = labelObject->AddComponent<platform::TextLabel>();
  label.fontSize = props::kPriceSize / TutorialArrow::kCaptionScale;
  label.bold = true;
  label.SetColor({1.0f, 0.97f, 0.85f, 1});
  label.plateColor = {0.22f, 0.13f, 0.05f, 1};
  label.platePadding = 0.3f;
  caption.text = &label;
  // It stays on the screen (its size in the caption's own units: the longest line with its plate,
  // two lines high).
  props::KeepOnScreen(captionObject, {820, 320});

  // The arrow starts flat and small; its first Appear() grows it at the first place.
  GameObject* arrowObject = scene.CreateObject("TutorialArrow", root);
  arrowObject->transform().SetLocalScale({0, 0, 0});
  ArrowModel(arrowObject);
  // The camera of the sale step: it follows the hired worker to the barn, then holds on the point
  // of sale; it drives the view only while it is switched on (above the cloud's camera).
  GameObject* cameraObject = scene.CreateObject("TutorialCamera", arrowObject);
  auto& camera = cameraObject->AddComponent<platform::FollowCamera>();
  camera.followOffset = def.cameraOffset;
  // Like the cloud's camera it looks ahead of what it follows, over the same area: on the shipped
  // farm, whose camera area is one point, it holds the cloud camera's view of the whole farm.
  camera.lookOffset = {0, 0, props::kCameraLookAhead.z};
  camera.clampFollow = data.cloud.hasCameraArea;
  camera.followMin = data.cloud.cameraAreaMin;
  camera.followMax = data.cloud.cameraAreaMax;
  camera.damping = 3;
  camera.priority = 20;
  camera.SetEnabled(false);
  auto& arrow = arrowObject->AddComponent<TutorialArrow>();
  arrow.tutorialText = &caption;
  arrow.arrowPath = path;
  arrow.textPositions = std::move(textPositions);

  GameObject* guideObject = scene.CreateObject("TutorialGuide", root);
  auto& guide = guideObject->AddComponent<TutorialGuide>();
  GameObject* model = scene.CreateObject("Model", guideObject);
  GuideModel(model);
  // The guide's caption floats above the cloud, the size of the tutorial's caption.
  GameObject* guideLabelObject = scene.CreateObject("TutorialGuideLabel", root);
  auto& guideLabel = guideLabelObject->AddComponent<platform::TextLabel>();
  guideLabel.fontSize = label.fontSize * TutorialArrow::kCaptionScale;
  guideLabel.bold = true;
  guideLabel.plateColor = label.plateColor;
  guideLabel.platePadding = label.platePadding;
  guideLabel.SetColor(label.color());
  model->SetActive(false);
  guideLabelObject->SetActive(false);
  guide.arrow = &arrow;
  guide.cloud = cloud;
  guide.model = model;
  guide.caption = &caption;
  guide.label = &guideLabel;
}

}  // namespace level
