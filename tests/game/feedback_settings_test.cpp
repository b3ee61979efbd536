// The settings: stored switch states, the panel's switches and pictures, the gear and the close
// button, and the web link button.
#include <gtest/gtest.h>

#include <optional>

#include "feedback/open_url_button_component.h"
#include "game/feedback_fixture.h"
#include "platform/links/web_link.h"
#include "platform/log/log.h"

using feedback_test::Device;
using feedback_test::Launch;
using Snippets::Settings::SettingsData;

namespace {

// Checks the settings at three levels: the stored integers alone, whole launches of the game whose
// panel is worked by button presses, and a link button in a bare engine. A Device is declared
// before its Launch, so the scene is unloaded before the Device takes its services away. Changes
// to a Launch's wiring come before Start, because Start runs the first frame, in which components
// start. The joystick flag is static and outlives a game, so a test that disables it by hand also
// enables it again.
struct StoredCase {
  std::optional<int> stored;  // absent: the key is not in the store
  bool on;
};

TEST(SettingsDataTest, AMissingValueReadsAsOnAndAnythingButOneAsOff) {
  const StoredCase cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    // A new store for each case keeps a value of the case before from being found when the key
    // should be absent.
    platform::MemoryPreferences prefs;
    platform::Preferences::SetCurrent(&prefs);
    if (c.stored) {
      prefs.SetInt(SettingsData::_soundKey, *c.stored);
      prefs.SetInt(SettingsData::_hapticKey, *c.stored);
    }
    SettingsData data;
    EXPECT_EQ(data.SoundState(), c.on);
    EXPECT_EQ(data.HapticState(), c.on);
    // Storing writes exactly 1 or 0.
    data.SaveSound();
    data.SaveHaptic();
    // The default 7 is neither 1 nor 0, so a key that was not written fails here. A stored 2 reads
    // as off and is written back as 0.
    EXPECT_EQ(prefs.GetInt("game.sound.state", 7), c.on ? 1 : 0);
    EXPECT_EQ(prefs.GetInt("game.haptic.state", 7), c.on ? 1 : 0);
    // The store is local to this pass of the loop, so it must stop being the current one before it
    // is destroyed.
    platform::Preferences::SetCurrent(nullptr);
  }
}

TEST(SettingsUITest, WithNothingStoredBothSwitchesShowTheirOnPictures) {
  Device device;
  Launch game(device);
  game.vibration->button = nullptr;  // this panel's haptics switch is the settings module's
  game.settings->_hapticButton = game.hapticButton;
  game.Start();
  EXPECT_TRUE(game.settings->SoundState());
  EXPECT_TRUE(game.settings->HapticState());
  EXPECT_EQ(Launch::Picture(game.soundButton), "sound_on");
  EXPECT_EQ(Launch::Picture(game.hapticButton), "vibration_on");
  EXPECT_FALSE(device.prefs.HasKey("game.sound.state")) << "reading stores nothing";
}

TEST(SettingsUITest, AStoredTwoShowsTheOffPicture) {
  Device device;
  device.prefs.SetInt("game.sound.state", 2);
  Launch game(device);
  game.Start();
  EXPECT_FALSE(game.settings->SoundState());
  // The fixture builds this button with the picture sound_on, so sound_off shows that the first
  // frame replaced it from the stored value.
  EXPECT_EQ(Launch::Picture(game.soundButton), "sound_off");
}

struct SwitchCase {
  const char* name;
  bool sound;  // the sound switch, else the haptics switch
};

TEST(SettingsUITest, TwoPressesBringBackTheStateStoringItAtEachPress) {
  // Each switch gets its own Device, so both start with an empty store, which reads as on.
  for (const SwitchCase c : {SwitchCase{"sound", true}, SwitchCase{"haptics", false}}) {
    SCOPED_TRACE(c.name);
    Device device;
    Launch game(device);
    game.vibration->button = nullptr;  // the haptics button is the settings module's alone here
    game.settings->_hapticButton = game.hapticButton;
    std::vector<bool> told;
    // This has to be a reference to the panel's own event; subscribing to a copy would record
    // nothing.
    auto& changed = c.sound ? game.settings->OnSoundStateChanged : game.settings->OnHapticStateChanged;
    changed.Subscribe([&](bool on) { told.push_back(on); });
    game.Start();
    platform::Button* button = c.sound ? game.soundButton : game.hapticButton;
    const char* key = c.sound ? "game.sound.state" : "game.haptic.state";
    const char* on = c.sound ? "sound_on" : "vibration_on";
    const char* off = c.sound ? "sound_off" : "vibration_off";

    // The first Toggle also presses the gear, as the panel starts closed; the second finds it open
    // and presses just the switch.
    game.Toggle(button);
    EXPECT_EQ(device.prefs.GetInt(key, 7), 0);
    EXPECT_EQ(Launch::Picture(button), off);
    game.Toggle(button);
    EXPECT_EQ(device.prefs.GetInt(key, 7), 1);
    EXPECT_EQ(Launch::Picture(button), on);
    // The subscription was made before Start, so exactly two entries also mean that loading the
    // stored state announces nothing.
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    EXPECT_EQ(c.sound ? game.settings->SoundState() : game.settings->HapticState(), true);
  }
}

TEST(SettingsScreenTest, TheGearOpensThePanelAndTheCloseButtonClosesIt) {
  Device device;
  Launch game(device);
  game.Start();
  EXPECT_FALSE(game.panel->activeSelf()) << "closed at the start";
  EXPECT_TRUE(game.gear->gameObject()->activeSelf());

  game.gear->Press();
  EXPECT_TRUE(game.panel->activeSelf());
  EXPECT_FALSE(game.gear->gameObject()->activeSelf()) << "the gear hides while the panel is open";
  EXPECT_TRUE(InputSystem::disabled) << "the joystick steers nothing behind the panel";
  EXPECT_TRUE(game.screen->IsOpen());

  game.closeButton->Press();
  EXPECT_FALSE(game.panel->activeSelf());
  EXPECT_TRUE(game.gear->gameObject()->activeSelf());
  EXPECT_FALSE(InputSystem::disabled);
  EXPECT_FALSE(game.screen->IsOpen());
}

TEST(SettingsScreenTest, ClosingGivesTheJoystickBackOnlyWhenThePanelTookIt) {
  Device device;
  Launch game(device);
  game.Start();
  // The joystick is already off when the gear is pressed, so the screen has to remember that it
  // was not the one to take it.
  InputSystem::Disable();  // an upgrades panel holds the joystick
  game.gear->Press();
  game.closeButton->Press();
  EXPECT_TRUE(InputSystem::disabled) << "the upgrades panel still covers the screen";
  InputSystem::Enable();
  // A state change closes every screen; a screen that was not open gives nothing back.
  game.gear->Press();
  // The game is already in this state, yet asking for it again closes the panel. The joystick was
  // on before the gear press, so this time it comes back.
  Velbrook::Bootstrap::Instance->ChangeGameState(Velbrook::GameStateID::Game);
  EXPECT_FALSE(game.panel->activeSelf());
  EXPECT_FALSE(InputSystem::disabled);
  InputSystem::Disable();
  Velbrook::Bootstrap::Instance->ChangeGameState(Velbrook::GameStateID::Game);
  EXPECT_TRUE(InputSystem::disabled);
  InputSystem::Enable();
}

struct LinkCase {
  const char* url;
  bool opens;
};

TEST(OpenURLButtonComponentTest, APressOpensItsWebLinkAndNothingElse) {
  const LinkCase cases[] = {{"https://example.org/privacy", true},
                            {"http://example.org", true},
                            {"file:///etc/passwd", false},
                            {"--help", false},
                            {"javascript:alert(1)", false},
                            {"https://", false},
                            {"https://a b", false},
                            {"", false}};
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.url);
    platform::RecordingWebLinks links;
    platform::WebLinks::SetCurrent(&links);
    // The capture must exist before the press, since it is asked below for the warning that a
    // refused link logs.
    platform::LogCapture log;
    platform::Engine engine;
    engine.scene.BeginBuild();
    platform::GameObject* go = engine.scene.CreateObject("Privacy");
    auto& button = go->AddComponent<platform::Button>();
    go->AddComponent<Snippets::Settings::OpenURLButtonComponent>()._url = c.url;
    engine.scene.EndBuild();
    engine.Frame(feedback_test::kFrame);
    button.Press();
    EXPECT_EQ(links.Opened().size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_EQ(links.Opened()[0], c.url);
    }
    EXPECT_EQ(log.Contains(platform::LogLevel::Warning, "not a web link"), !c.opens);
    // The scene goes first, while the recorder that its button opens links through is still
    // current.
    engine.UnloadScene();
    platform::WebLinks::SetCurrent(nullptr);
  }
}

}  // namespace
