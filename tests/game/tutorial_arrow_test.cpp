// The tutorial's arrow on its own: the first place at once and the arrow 0.55 s later with its
// caption, growing in 0.5 s, the bob from the first place on; flattened in 0.2 s with the x scale
// kept; the next place 0.55 s after the next Appear(); a completion while it still grows; the end
// of the tutorial stored and every place hidden; no place left.
#include "tutorial/tutorial_arrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/storage/memory_preferences.h"
#include "tutorial/engine/tutorial_system.h"
#include "tutorial/tutorial_text.h"

namespace {

using platform::Vector3;

constexpr float kFrame = 1.0f / 60;

struct ArrowScene {
  platform::Engine engine;
  platform::MemoryPreferences prefs;
  Snippets::Tutorial::TutorialSystem* runner = nullptr;
  TutorialArrow* arrow = nullptr;
  TutorialText* caption = nullptr;
  std::vector<platform::GameObject*> places;
  std::vector<Vector3> captionAt;

  ArrowScene() {
    platform::Preferences::SetCurrent(&prefs);
    platform::Scene& scene = engine.scene;
    platform::Scene::BuildScope build(scene);
    platform::GameObject* root = scene.CreateObject("Tutorial");
    runner = &root->AddComponent<Snippets::Tutorial::TutorialSystem>();
    platform::GameObject* path = scene.CreateObject("ArrowPath", root);
    platform::GameObject* texts = scene.CreateObject("TextPositions", root);
    std::vector<platform::GameObject*> textPositions;
    for (int i = 0; i < 3; ++i) {
      platform::GameObject* place = scene.CreateObject("Place " + std::to_string(i), path);
      place->transform().SetPosition({static_cast<float>(i) * 5, 1, 0});
      place->transform().SetRotation(platform::Quaternion::Euler(0, 0, 90));
      places.push_back(place);
      platform::GameObject* text = scene.CreateObject("Caption " + std::to_string(i), texts);
      captionAt.push_back({static_cast<float>(i) * 5, 3.5f, 0.5f});
      text->transform().SetPosition(captionAt.back());
      textPositions.push_back(text);
    }
    platform::GameObject* captionObject = scene.CreateObject("Caption", root);
    captionObject->transform().SetLocalScale({0, 0, 0});
    caption = &captionObject->AddComponent<TutorialText>();
    caption->text = &scene.CreateObject("Label", captionObject)->AddComponent<platform::TextLabel>();
    platform::GameObject* arrowObject = scene.CreateObject("Arrow", root);
    arrowObject->transform().SetLocalScale({0, 0, 0});
    arrow = &arrowObject->AddComponent<TutorialArrow>();
    arrow->tutorialText = caption;
    arrow->arrowPath = path;
    arrow->textPositions = textPositions;
  }
  ~ArrowScene() { platform::Preferences::SetCurrent(nullptr); }

  void Seconds(double s) {
    for (long i = 0, n = std::lround(s * 60); i < n; ++i) engine.Frame(kFrame);
  }
  Vector3 Scale() const { return arrow->transform().localScale(); }
  float CaptionScale() const { return caption->transform().localScale().x; }
  bool OnPlace(int i) const {
    return arrow->gameObject()->parent() == places[static_cast<std::size_t>(i)] &&
           places[static_cast<std::size_t>(i)]->activeSelf();
  }
};

TEST(TutorialArrowTest, CreatingTheArrowListsAndHidesItsPlacesAndFindsItsRunner) {
  ArrowScene s;
  EXPECT_EQ(s.arrow->arrowPositions, s.places);
  for (platform::GameObject* p : s.places) EXPECT_FALSE(p->activeSelf());
  EXPECT_EQ(s.arrow->parent, s.runner);
  EXPECT_EQ(s.arrow->currentPosition, -1);
}

TEST(TutorialArrowTest, TheFirstPlaceShowsAtOnceAndTheArrowWithItsCaption055sLaterThenItBobs) {
  ArrowScene s;
  s.arrow->EnableFirstPosition();
  s.arrow->Appear("unlock the garden bed");
  EXPECT_TRUE(s.places[0]->activeSelf()) << "the first place at once";
  s.Seconds(0.5);
  EXPECT_EQ(s.arrow->currentPosition, -1);
  EXPECT_EQ(s.Scale().y, 0) << "no arrow yet";
  s.Seconds(0.1);  // 0.6 s
  ASSERT_EQ(s.arrow->currentPosition, 0);
  EXPECT_TRUE(s.OnPlace(0));
  EXPECT_EQ(s.caption->text->text(), "unlock the garden bed");
  EXPECT_LT((s.caption->transform().position() - s.captionAt[0]).Length(), 1e-4f);
  EXPECT_GT(s.Scale().y, 0);
  EXPECT_LT(s.Scale().y, 1) << "growing";
  s.Seconds(0.4667);  // 1.067 s: grown
  EXPECT_NEAR(s.Scale().x, 1, 1e-4f);
  EXPECT_NEAR(s.Scale().y, 1, 1e-4f);
  EXPECT_NEAR(s.CaptionScale(), TutorialArrow::kCaptionScale, 1e-6f);
  EXPECT_FALSE(s.arrow->Bobbing()) << "the bob starts 0.55 s after the arrow came";
  s.Seconds(0.1);
  EXPECT_TRUE(s.arrow->Bobbing());
  // The bob dips the arrow along its own x axis to -0.6 and back, linearly, in 0.5 s each way; at
  // its place (turned with x up) that is straight down towards what it points at.
  float lowest = 0, highest = -1;
  for (int i = 0; i < 60; ++i) {
    s.Seconds(kFrame);
    lowest = std::min(lowest, s.arrow->transform().localPosition().x);
    highest = std::max(highest, s.arrow->transform().localPosition().x);
    EXPECT_NEAR(s.arrow->transform().position().x, s.places[0]->transform().position().x, 1e-4f) << "only up and down";
  }
  EXPECT_NEAR(lowest, TutorialArrow::kBobX, 0.05f);
  EXPECT_NEAR(highest, 0, 0.05f);
  EXPECT_LT(s.arrow->transform().position().y, s.places[0]->transform().position().y + 1e-4f);
}

TEST(TutorialArrowTest, DissapearFlattensTheArrowIn02sKeepingItsXAndTheNextPlaceComes055sAfterTheNextAppear) {
  ArrowScene s;
  s.arrow->EnableFirstPosition();
  s.arrow->Appear("collect water");
  s.Seconds(2);
  s.arrow->Dissapear();
  s.Seconds(0.1);
  EXPECT_GT(s.Scale().y, 0);
  EXPECT_LT(s.Scale().y, 1);
  s.Seconds(0.1);  // 0.2 s
  EXPECT_NEAR(s.Scale().y, 0, 1e-4f);
  EXPECT_NEAR(s.Scale().z, 0, 1e-4f);
  EXPECT_NEAR(s.Scale().x, 1, 1e-4f) << "the x scale keeps its value";
  EXPECT_NEAR(s.CaptionScale(), 0, 1e-6f);

  s.arrow->Appear();  // the next step, without a caption
  s.Seconds(0.5);
  EXPECT_TRUE(s.OnPlace(0)) << "still at the first place";
  s.Seconds(0.1);
  EXPECT_TRUE(s.OnPlace(1));
  EXPECT_FALSE(s.places[0]->activeSelf()) << "the place left behind is hidden";
  EXPECT_EQ(s.arrow->transform().localRotation(), platform::Quaternion::Identity());
  s.Seconds(0.5);
  EXPECT_NEAR(s.Scale().y, 1, 1e-4f);
  EXPECT_NEAR(s.CaptionScale(), 0, 1e-6f) << "Appear() leaves the caption as it was";
  EXPECT_TRUE(s.arrow->Bobbing()) << "the bob goes on wherever the arrow goes";
}

// A step that completes while its arrow is still growing: the flattening wins, the arrow does not
// come back once the shorter flatten is over.
TEST(TutorialArrowTest, AStepCompletedWhileItsArrowStillGrowsLeavesItFlat) {
  ArrowScene s;
  s.arrow->EnableFirstPosition();
  s.arrow->Appear("hire a worker");
  s.Seconds(0.7);  // growing, not yet full size
  ASSERT_LT(s.Scale().y, 0.9f);
  s.arrow->Dissapear();
  s.Seconds(1.0);
  EXPECT_NEAR(s.Scale().y, 0, 1e-4f);
  EXPECT_NEAR(s.CaptionScale(), 0, 1e-6f);
}

TEST(TutorialArrowTest, CompleteStoresTheEndHidesEveryPlaceAndNothingComesBack) {
  ArrowScene s;
  s.arrow->EnableFirstPosition();
  s.arrow->Appear("x");
  s.Seconds(2);
  s.arrow->Appear();  // pending: it would move the arrow on in 0.55 s
  s.arrow->Complete();
  EXPECT_EQ(s.prefs.GetInt("Tutorial"), 1);
  for (platform::GameObject* p : s.places) EXPECT_FALSE(p->activeSelf());
  EXPECT_FALSE(s.arrow->gameObject()->activeInHierarchy()) << "hidden with its place";
  s.Seconds(2);
  for (platform::GameObject* p : s.places) EXPECT_FALSE(p->activeSelf()) << "the pending appearance went with it";
  EXPECT_FALSE(s.arrow->Bobbing());
}

TEST(TutorialArrowTest, WithNoFurtherPlaceMovingOnOnlyHidesTheLastPlaceAndLetsGoOfTheArrow) {
  ArrowScene s;
  s.arrow->EnableFirstPosition();
  for (int i = 0; i < 3; ++i) s.arrow->MoveToNextPosition();
  ASSERT_TRUE(s.OnPlace(2));
  s.arrow->MoveToNextPosition();
  EXPECT_EQ(s.arrow->currentPosition, 3);
  EXPECT_EQ(s.arrow->gameObject()->parent(), nullptr);
  for (platform::GameObject* p : s.places) EXPECT_FALSE(p->activeSelf());
}

}  // namespace
