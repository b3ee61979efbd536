// Haptics: what each signal plays with the switch on and off, the series and its stop, the switch
// itself (picture, saving, relaunch).
#include <gtest/gtest.h>

#include <functional>

#include "game/feedback_fixture.h"

using feedback_test::Device;
using feedback_test::Launch;
using platform::HapticKind;
using Call = platform::RecordingHaptics::Call;

namespace {

// Sends haptic signals into a running game and reads a recording device to see which haptics came
// out. Each test builds a Device, launches the game on it, starts it and then dispatches signals
// through the global signal registry. Time moves on only when the test runs game seconds, so a
// series can be checked between two of its haptics. The recorder also logs what the start and the
// switch do, so tests that count haptics clear it just before the part they measure. Switch tests
// follow one press through the player's state, the picture, the button's listener and the saved
// record.
struct SignalCase {
  const char* name;
  std::function<void()> send;
  std::size_t light, medium;  // with haptics on
};

// Every signal runs once with the switch on and once with it off, each time on a new Device, so a
// switch saved as off cannot leak into the next round.
TEST(VibrationSystemTest, EachSignalPlaysItsHapticsOnlyWhileTheSwitchIsOn) {
  const SignalCase cases[] = {
      {"VibrationSignal", [] { platform::Signals::Get<VibrationSignal>().Dispatch(); }, 1, 0},
      {"BoughtGardenSignal", [] { platform::Signals::Get<BoughtGardenSignal>().Dispatch(); }, 1, 0},
      {"TickVibrationSignal", [] { platform::Signals::Get<TickVibrationSignal>().Dispatch(); }, 0, 5},
  };
  for (const SignalCase& c : cases)
    for (bool on : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (on ? " with haptics on" : " with haptics off"));
      Device device;
      Launch game(device);
      game.Start();
      // The button is the only way used to turn haptics off, so the off half also covers the path
      // a player takes.
      if (!on) game.Toggle(game.hapticButton);
      // Has to come after the toggle, because switching off records a StopAll of its own.
      device.haptics.Clear();
      c.send();
      // Longer than a whole series, which lasts five waits of 0.15 s, or 0.75 s. The off case gets
      // the same time, so a late haptic would still be counted.
      game.Seconds(1.5f);
      EXPECT_EQ(device.haptics.PlayCount(HapticKind::LightImpact), on ? c.light : 0);
      EXPECT_EQ(device.haptics.PlayCount(HapticKind::MediumImpact), on ? c.medium : 0);
      EXPECT_FALSE(game.vibration->tickVibrate) << "no series left running";
    }
}

// The fifth haptic plays at 0.6 s, but the series holds its handle until the wait after it ends at
// 0.75 s.
TEST(VibrationSystemTest, ASeriesPlaysFiveMediumHapticsInThreeQuartersOfASecond) {
  Device device;
  Launch game(device);
  game.Start();
  device.haptics.Clear();
  platform::Signals::Get<TickVibrationSignal>().Dispatch();
  EXPECT_TRUE(game.vibration->tickVibrate);
  EXPECT_EQ(device.haptics.PlayCount(HapticKind::MediumImpact), 1u) << "the first one at once";
  game.Seconds(0.5f);
  EXPECT_EQ(device.haptics.PlayCount(HapticKind::MediumImpact), 4u);  // at 0, 0.15, 0.3, 0.45
  // Brings the clock to 0.8 s, past the end of the fifth wait, so both the last haptic and the
  // cleared handle can be checked.
  game.Seconds(0.3f);
  EXPECT_EQ(device.haptics.PlayCount(HapticKind::MediumImpact), 5u);
  EXPECT_FALSE(game.vibration->tickVibrate) << "ended after its fifth wait";
}

TEST(VibrationSystemTest, SwitchingOffDuringASeriesStopsItWithTheHapticThatPlays) {
  Device device;
  Launch game(device);
  game.Start();
  device.haptics.Clear();
  platform::Signals::Get<TickVibrationSignal>().Dispatch();
  game.Seconds(0.2f);  // two haptics so far
  // The start makes a save too, so only the difference from here belongs to the press.
  const int savesBefore = game.saves;
  game.Toggle(game.hapticButton);
  // Would cover the haptics due at 0.3, 0.45 and 0.6 s if the series were still running.
  game.Seconds(1);
  // Compares the whole call list, so the order counts too: StopAll comes last and nothing plays
  // after it.
  EXPECT_EQ(device.haptics.Calls(), (std::vector<Call>{Call::MediumImpact, Call::MediumImpact, Call::StopAll}))
      << "off means off: the rest of the series does not play";
  EXPECT_FALSE(game.vibration->tickVibrate);
  EXPECT_EQ(game.saves - savesBefore, 1);
  EXPECT_FALSE(device.Saved().VibrationsEnabled);
}

// A second series during one starts beside it and takes the handle: the stop then stops only the
// second, and the first plays on to its fifth haptic. The first one's end leaves the second's
// handle in place, so the second can still be stopped after it.
TEST(VibrationSystemTest, ASecondSeriesRunsBesideTheFirstAndTheStopStopsOnlyTheSecond) {
  for (bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stopped at 0.4 s" : "left to run");
    Device device;
    Launch game(device);
    game.Start();
    device.haptics.Clear();
    platform::Signals::Get<TickVibrationSignal>().Dispatch();  // the first: 0, 0.15, 0.3, 0.45, 0.6
    game.Seconds(0.2f);
    // The handle is copied before the second dispatch, because that dispatch overwrites
    // tickVibrate.
    const platform::RoutineHandle first = game.vibration->tickVibrate;
    platform::Signals::Get<TickVibrationSignal>().Dispatch();  // the second: 0.2, 0.35, 0.5, 0.65, 0.8
    const platform::RoutineHandle second = game.vibration->tickVibrate;
    EXPECT_TRUE(second);
    EXPECT_NE(second, first) << "the handle is replaced";
    // At 0.4 s the first series has played at 0, 0.15 and 0.3, the second at 0.2 and 0.35.
    game.Seconds(0.2f);
    EXPECT_EQ(device.haptics.PlayCount(HapticKind::MediumImpact), 5u) << "three of the first, two of the second";
    if (stop) {
      platform::Signals::Get<StopTickVibrationSignal>().Dispatch();
      EXPECT_FALSE(game.vibration->tickVibrate);
      // Leaves time for the first series to play at 0.45 and 0.6 s, which lifts the count from 5
      // to 7.
      game.Seconds(1.5f);
      EXPECT_EQ(device.haptics.PlayCount(HapticKind::MediumImpact), 7u) << "the first plays its last two";
      EXPECT_EQ(device.haptics.StopCount(), 0u) << "stopping a series does not stop other haptics";
    } else {
      game.Seconds(0.4f);  // 0.8 s: the first has ended, the second plays its last
      EXPECT_EQ(game.vibration->tickVibrate, second) << "the first one's end keeps the second's handle";
      // Ends at 1.4 s. The second series started at 0.2 s, so its fifth wait is over at 0.95 s.
      game.Seconds(0.6f);
      EXPECT_EQ(device.haptics.PlayCount(HapticKind::MediumImpact), 10u) << "both play all five";
      EXPECT_FALSE(game.vibration->tickVibrate) << "the second's end clears its handle";
    }
    // A stop with no series running is harmless.
    platform::Signals::Get<StopTickVibrationSignal>().Dispatch();
    EXPECT_FALSE(game.vibration->tickVibrate);
  }
}

// Off means off for every series: one whose handle was replaced stops playing too.
TEST(VibrationSystemTest, SwitchingOffDuringTwoSeriesStopsBoth) {
  Device device;
  Launch game(device);
  game.Start();
  device.haptics.Clear();
  platform::Signals::Get<TickVibrationSignal>().Dispatch();
  game.Seconds(0.2f);
  platform::Signals::Get<TickVibrationSignal>().Dispatch();
  // At 0.25 s the first series has played at 0 and 0.15, the second at 0.2, and neither has
  // another haptic due before 0.3 s.
  game.Seconds(0.05f);
  ASSERT_EQ(device.haptics.PlayCount(HapticKind::MediumImpact), 3u) << "two of the first, one of the second";
  game.Toggle(game.hapticButton);
  game.Seconds(1.5f);
  EXPECT_EQ(device.haptics.PlayCount(HapticKind::MediumImpact), 3u) << "nothing plays once haptics are off";
  EXPECT_FALSE(game.vibration->tickVibrate);
}

struct StartCase {
  const char* name;
  bool stored;  // a record saved with this switch state; fresh when absent
  bool fresh;
};

TEST(VibrationSystemTest, TheStartShowsTheSavedStateAndSavesOnce) {
  // For the fresh record the stored value is the expected default: haptics are on.
  const StartCase cases[] = {{"a fresh record", true, true}, {"saved on", true, false}, {"saved off", false, false}};
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    Device device;
    // The record is written before the launch is built, so the start finds it as if an earlier
    // launch had left it.
    if (!c.fresh) {
      Velbrook::PlayerData record;
      record.VibrationsEnabled = c.stored;
      Velbrook::SaveExtension::Save(record, "saveKey");
    }
    Launch game(device);
    game.Start();
    EXPECT_EQ(game.saves, 1) << "the switch's own save at init";
    EXPECT_TRUE(device.prefs.HasKey("saveKey"));
    EXPECT_EQ(device.Saved().VibrationsEnabled, c.stored);
    EXPECT_EQ(game.vibration->vibrationsEnabled, c.stored);
    EXPECT_EQ(game.vibration->icon->sprite, c.stored ? "vibration_on" : "vibration_off");
    EXPECT_EQ(device.haptics.StopCount(), c.stored ? 0u : 1u) << "switching off at init stops all haptics";
  }
}

TEST(VibrationSystemTest, EveryPressFlipsTheSwitchSwapsThePictureAndSaves) {
  Device device;
  Launch game(device);
  game.Start();
  const int savesBefore = game.saves;
  game.Toggle(game.hapticButton);
  EXPECT_FALSE(game.player().VibrationsEnabled);
  EXPECT_EQ(game.vibration->icon->sprite, "vibration_off");
  // A press has to replace the button's action and not add to it. With two listeners one press
  // would run two actions.
  EXPECT_EQ(game.hapticButton->onClick.ListenerCount(), 1u) << "one action on the button at a time";
  game.Toggle(game.hapticButton);
  EXPECT_TRUE(game.player().VibrationsEnabled);
  EXPECT_EQ(game.vibration->icon->sprite, "vibration_on");
  EXPECT_EQ(game.hapticButton->onClick.ListenerCount(), 1u);
  EXPECT_EQ(game.saves - savesBefore, 2);
  EXPECT_TRUE(device.Saved().VibrationsEnabled);
  // Drops the StopAll that the first of the two presses recorded.
  device.haptics.Clear();
  platform::Signals::Get<BoughtGardenSignal>().Dispatch();
  EXPECT_EQ(device.haptics.PlayCount(HapticKind::LightImpact), 1u) << "two presses bring the haptics back";
}

TEST(VibrationSystemTest, TheSwitchSurvivesARelaunch) {
  Device device;
  {
    // The inner scope ends the first launch before the second begins. Only the Device, with its
    // stored record, carries over.
    Launch game(device);
    game.Start();
    game.Toggle(game.hapticButton);
  }
  Launch game(device);
  game.Start();
  EXPECT_FALSE(game.vibration->vibrationsEnabled);
  EXPECT_EQ(game.vibration->icon->sprite, "vibration_off");
  // Starting with the switch saved as off records a StopAll, which would break the check for an
  // empty list.
  device.haptics.Clear();
  platform::Signals::Get<VibrationSignal>().Dispatch();
  platform::Signals::Get<TickVibrationSignal>().Dispatch();
  game.Seconds(1);
  // Counts calls of every kind, so neither a single haptic nor a series nor a stop may be
  // recorded.
  EXPECT_EQ(device.haptics.Calls().size(), 0u);
}

}  // namespace
