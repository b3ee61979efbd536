// The shipped farm's feedback: the gear and the settings panel under a finger, and the sounds and
// haptics of a farm the autopilot plays.
#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "feedback/settings_screen.h"
#include "feedback/sound_system.h"
#include "feedback/vibration_system.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data.h"
#include "framework/data/save_extension.h"
#include "level/farm_builder.h"
#include "platform/audio/audio.h"
#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/render/button.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/storage/memory_preferences.h"
#include "player/input_system.h"
#include "player/player_component.h"

namespace {

// Runs the shipped farm on recording services that the tests can query. The services are members
// declared before the engine and are installed as the current ones before it is built, because the
// farm's components use them from their first moment to their last.
struct FeedbackFarm {
  platform::MemoryPreferences prefs;
  platform::MemoryAnalytics analytics;
  platform::RecordingHaptics haptics{100000};
  platform::NullAudio audio;
  std::unique_ptr<platform::Engine> engine;
  level::Level assets;
  level::Farm farm;
  platform::UiPointerRouter router;

  explicit FeedbackFarm(bool autopilot, bool hapticsOn = true) {
    platform::Preferences::SetCurrent(&prefs);
    platform::Analytics::SetCurrent(&analytics);
    platform::Haptics::SetCurrent(&haptics);
    platform::Audio::SetCurrent(&audio);
    // Saved state has to be stored before BuildFarm, so that the farm starts up with it; the
    // switched-off vibrations below depend on the same order.
    prefs.SetInt("Tutorial", 1);
    if (!hapticsOn) {
      Velbrook::PlayerData saved;
      saved.VibrationsEnabled = false;
      Velbrook::SaveExtension::Save(saved, "saveKey");
    }
    // A fixed seed makes the random choices repeat from run to run.
    platform::Random::Seed(3);
    engine = std::make_unique<platform::Engine>();
    farm = level::BuildFarm(engine->scene, assets,
                            level::LoadLevelFile(std::string(CLOUDACRE_SOURCE_DIR) + "/assets/levels/farm.json"));
    if (autopilot) engine->scene.CreateObject("Autopilot")->AddComponent<app::Autopilot>(farm.spine.joystick);
  }
  ~FeedbackFarm() {
    // The engine goes first, while the services are still current for whatever its components do
    // as they are destroyed. Only then are the pointers cleared, so that none is left pointing at
    // a member of a dead object when the next test starts.
    engine.reset();
    platform::Audio::SetCurrent(nullptr);
    platform::Haptics::SetCurrent(nullptr);
    platform::Analytics::SetCurrent(nullptr);
    platform::Preferences::SetCurrent(nullptr);
  }
  // One frame as the window runs it: the pointer goes to the buttons first.
  void Frame() {
    router.Process(engine->scene, engine->input);
    engine->Frame(1.0f / 60);
  }
  void Seconds(double s) {
    // The frame count is cut down to a whole number: 0.2 seconds is 12 frames, and anything under
    // a sixtieth of a second runs none.
    for (long i = 0, n = static_cast<long>(s * 60); i < n; ++i) Frame();
  }
  // Where a button's centre is on the screen, in pixels.
  platform::Vector2 OnScreen(const platform::Button* b) const {
    const auto* canvas = b->gameObject()->GetComponentInParent<platform::Canvas>();
    // The button's position is in canvas units; the scale factor for the current screen size turns
    // it into the pixels that the pointer input works in.
    const float s = canvas->ScaleFactor(engine->input.screenSize());
    const platform::Vector3 c = b->transform().position();
    return {c.x * s, c.y * s};
  }
  // A finger taps the screen at `p`: down in one frame, up in the next.
  void Tap(platform::Vector2 p) {
    // Press and release each get a frame of their own, so the router sees the finger down before
    // it sees it lifted.
    engine->input.PointerDown(p);
    Frame();
    engine->input.PointerUp(p);
    Frame();
  }
  platform::Button* TopButtonAt(platform::Vector2 p) {
    return platform::UiPointerRouter::ButtonAt(engine->scene, p, engine->input.screenSize());
  }
  const SoundBank& bank() const { return farm.settings.sound->Bank(); }
  // Sounds are recorded by id, so the cue is first translated through the farm's own sound bank.
  long Plays(SoundCue cue) const { return audio.PlayCount(bank().Id(cue)); }
  Velbrook::PlayerData& player() { return *Velbrook::Bootstrap::Instance->PlayerData(); }
};

TEST(FarmFeedbackTest, TheGearSitsTopLeftAndAFingerOpensTheSettingsPanelAndWorksItsSwitches) {
  FeedbackFarm run(false);
  run.Seconds(0.2);
  const level::SettingsParts& s = run.farm.settings;
  const platform::Vector2 screen = run.engine->input.screenSize();
  const platform::Vector2 gear = run.OnScreen(s.gear);
  EXPECT_LT(gear.x, screen.x * 0.2f);
  EXPECT_GT(gear.y, screen.y * 0.85f);
  EXPECT_LT(gear.y, screen.y);
  EXPECT_EQ(run.TopButtonAt(gear), s.gear) << "nothing covers the gear";
  EXPECT_FALSE(s.screen->IsOpen());

  run.Tap(gear);
  ASSERT_TRUE(s.screen->IsOpen());
  EXPECT_FALSE(s.gear->gameObject()->activeInHierarchy());
  EXPECT_TRUE(InputSystem::disabled);
  // Every touch on the open panel lands on it, none on the farm below.
  for (platform::Vector2 p : {platform::Vector2{screen.x * 0.5f, screen.y * 0.2f}, platform::Vector2{10, 10},
                              platform::Vector2{screen.x - 10, screen.y - 10}})
    EXPECT_NE(run.TopButtonAt(p), nullptr) << p.x << ", " << p.y;

  run.Tap(run.OnScreen(s.soundButton));
  EXPECT_TRUE(run.audio.Muted());
  EXPECT_EQ(run.prefs.GetInt("game.sound.state", 7), 0);
  EXPECT_EQ(s.soundButton->gameObject()->GetComponent<platform::Image>()->sprite, "sound_off");
  run.Tap(run.OnScreen(s.hapticButton));
  EXPECT_FALSE(run.player().VibrationsEnabled);
  EXPECT_EQ(s.hapticButton->gameObject()->GetComponent<platform::Image>()->sprite, "vibration_off");
  EXPECT_EQ(run.haptics.StopCount(), 1u);

  run.Tap(run.OnScreen(s.closeButton));
  EXPECT_FALSE(s.screen->IsOpen());
  EXPECT_TRUE(s.gear->gameObject()->activeInHierarchy());
  EXPECT_FALSE(InputSystem::disabled);
  // A tap beside the panel closes it too; a tap on the panel's sheet beside its buttons does not.
  run.Tap(gear);
  ASSERT_TRUE(s.screen->IsOpen());
  run.Tap({screen.x * 0.5f, screen.y * 0.5f - 0.2f * screen.x});
  EXPECT_TRUE(s.screen->IsOpen()) << "a tap on the sheet below the switches";
  run.Tap({screen.x * 0.5f, screen.y * 0.1f});
  EXPECT_FALSE(s.screen->IsOpen());
}

// The upgrades panel opens under the cloud's steering finger: the joystick rests while it is open,
// so the finger still down steers nothing and lifting it does nothing; the panel says how to leave
// it, a tap on its sheet beside its buttons keeps it, a tap beside it closes it.
TEST(FarmFeedbackTest, TheUpgradesPanelSaysHowToCloseItAndATapBesideItDoes) {
  FeedbackFarm run(false);
  run.Seconds(0.2);
  platform::GameObject* panel = run.engine->scene.FindObject("UpgradesPanel");
  ASSERT_NE(panel, nullptr);
  platform::GameObject* hint = panel->Find("Hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetComponent<platform::TextLabel>()->text(), "Tap outside the panel to close it");
  const platform::Vector2 screen = run.engine->input.screenSize();
  // A finger steering, the cloud in the workers zone: a second later the panel opens.
  run.engine->input.PointerDown({screen.x * 0.5f, screen.y * 0.3f});
  run.Frame();
  const platform::Vector3 zone = run.engine->scene.FindObject("WorkersZone")->transform().position();
  platform::Transform& cloud = run.farm.cloud->transform();
  cloud.SetPosition({zone.x, cloud.position().y, zone.z});
  run.Seconds(1.5);
  ASSERT_TRUE(panel->activeInHierarchy());
  EXPECT_TRUE(InputSystem::disabled);
  run.engine->input.PointerUp({screen.x * 0.5f, screen.y * 0.3f});
  run.Frame();
  EXPECT_TRUE(panel->activeInHierarchy()) << "the finger lifted from steering closes nothing";
  run.Tap({screen.x * 0.5f, screen.y * 0.5f - 0.56f * screen.x});
  EXPECT_TRUE(panel->activeInHierarchy()) << "a tap on the sheet by its hint";
  run.Tap({screen.x * 0.5f, screen.y * 0.03f});
  EXPECT_FALSE(panel->activeInHierarchy()) << "a tap beside the panel";
  EXPECT_FALSE(InputSystem::disabled);
}

TEST(FarmFeedbackTest, AnAutopilotFarmSoundsItsMomentsAndFeelsItsPurchases) {
  FeedbackFarm run(true);
  bool rained = false;
  // 7200 frames, two minutes of play at sixty frames a second.
  for (int i = 0; i < 60 * 120; ++i) {
    run.Frame();
    // Rain is a loop that can start and stop during the run, so it is looked for after every
    // frame; a single look at the end could miss it.
    rained = rained || run.audio.LoopOn(SoundSystem::kRainChannel).sound == run.bank().Id(SoundCue::Rain);
  }
  const int beds = run.player().totalBoughtGardens;
  ASSERT_GE(beds, 2);
  EXPECT_EQ(run.Plays(SoundCue::BedBought), beds);
  // Paying for a bed sounds many coins, so the count must exceed three for each bed bought.
  EXPECT_GT(run.Plays(SoundCue::CoinPaid), 3 * beds);
  EXPECT_GT(run.Plays(SoundCue::CropReady), 0);
  EXPECT_GT(run.Plays(SoundCue::ScytheHit), 0);
  EXPECT_GT(run.Plays(SoundCue::Sale), 0);
  EXPECT_GT(run.Plays(SoundCue::MoneyCollected), 0);
  EXPECT_TRUE(rained);
  EXPECT_EQ(run.audio.LoopOn(SoundSystem::kAmbientChannel).sound, run.bank().Id(SoundCue::Ambient));
  // A light haptic for every bed and every upgrade, a series of five at every watering and sale.
  EXPECT_EQ(run.haptics.PlayCount(platform::HapticKind::LightImpact),
            static_cast<std::size_t>(beds + run.Plays(SoundCue::Upgrade)));
  // One series gives five, so more than five needs at least a second watering or sale.
  EXPECT_GT(run.haptics.PlayCount(platform::HapticKind::MediumImpact), 5u);
}

TEST(FarmFeedbackTest, WithHapticsSwitchedOffTheFarmPlaysNone) {
  FeedbackFarm run(true, false);
  run.Seconds(60);
  // The purchase shows that a moment which would normally be felt did happen, so the zero counts
  // below are not those of an idle farm.
  EXPECT_GE(run.player().totalBoughtGardens, 1);
  EXPECT_GT(run.Plays(SoundCue::BedBought), 0) << "the sound goes on";
  EXPECT_EQ(run.haptics.PlayCount(platform::HapticKind::LightImpact), 0u);
  EXPECT_EQ(run.haptics.PlayCount(platform::HapticKind::MediumImpact), 0u);
  EXPECT_EQ(run.farm.settings.vibration->icon->sprite, "vibration_off");
}

}  // namespace
