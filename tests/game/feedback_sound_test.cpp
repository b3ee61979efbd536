// The game's sound on the null backend: the sounds made at start, which moment plays which effect,
// the spacing of quick effects, the rain loop, the sound switch, and frames that allocate nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "game/feedback_fixture.h"
#include "garden/garden_bed_component.h"
#include "platform/audio/synth.h"
#include "support/alloc_counter.h"

using feedback_test::Device;
using feedback_test::Launch;

namespace {

// Drives a started game with signals and button presses, then asks the null backend what was
// played, how often, and at which gain and pitch. SoundGame is the shared setup: its Device is
// declared before the Launch that is built on it, and its constructor ends by clearing the counts,
// so sounds made while starting are not counted. Spacing and fades are tested by running frames of
// a sixtieth of a second, so no real time is waited for. Two of the tests also measure the samples
// that SoundBank makes, without playing them.
struct SoundGame {
  Device device;
  Launch game{device};
  GardenBedComponent* nearBed = nullptr;
  GardenBedComponent* farBed = nullptr;

  SoundGame() {
    game.Start();
    game.cloud->WaterCapacityAmount = 100;
    // The capacity is raised first, so the amount is not above it when it is set.
    game.cloud->SetWaterAmount(100);
    // The beds lie about 2.2 and 72 units from the origin, and the fixture leaves the cloud where
    // it was created. The difference in distance is what the gain test needs.
    nearBed = Bed("NearBed", {2, 0, 1});
    farBed = Bed("FarBed", {60, 0, 40});
    device.audio.ClearCounts();
  }
  GardenBedComponent* Bed(const char* name, platform::Vector3 at) {
    platform::GameObject* go = game.engine.scene.CreateObject(name);
    // The position is set before the component is added, so the component does not see the bed at
    // the origin first.
    go->transform().SetPosition(at);
    return &go->AddComponent<GardenBedComponent>();
  }
  const SoundBank& bank() const { return game.sound->Bank(); }
  long Plays(SoundCue cue) const { return device.Plays(cue, bank()); }
};

TEST(SoundSystemTest, TheSoundsAreMadeAtStartAndTheAmbientLoopPlays) {
  SoundGame s;
  platform::NullAudio& audio = s.device.audio;
  // A wrong count ends the test here, because the loop below asks the backend about every cue.
  ASSERT_EQ(audio.SoundCount(), SoundBank::kCues);
  for (int i = 0; i < SoundBank::kCues; ++i) {
    const auto cue = static_cast<SoundCue>(i);
    SCOPED_TRACE(SoundBank::Name(cue));
    const float seconds = s.bank().Seconds(cue);
    EXPECT_GT(seconds, 0.04f);
    EXPECT_LT(seconds, SoundBank::Loops(cue) ? 8.0f : 0.8f) << "effects are short";
    // Equal lengths show that the backend was handed the whole sound under this cue's id.
    EXPECT_FLOAT_EQ(audio.SoundSeconds(s.bank().Id(cue)), seconds);
  }
  EXPECT_EQ(audio.LoopOn(SoundSystem::kAmbientChannel).sound, s.bank().Id(SoundCue::Ambient));
  EXPECT_FLOAT_EQ(audio.LoopOn(SoundSystem::kAmbientChannel).gain, s.game.sound->ambientVolume);
  EXPECT_EQ(audio.LoopOn(SoundSystem::kRainChannel).sound, platform::kNoSound) << "no rain before it rains";
  EXPECT_FALSE(audio.Muted());
}

TEST(SoundSystemTest, TheSoundsAreLoudWhereTheyPlayAndLoopsJoinWithoutAJump) {
  for (int i = 0; i < SoundBank::kCues; ++i) {
    const auto cue = static_cast<SoundCue>(i);
    SCOPED_TRACE(SoundBank::Name(cue));
    const platform::synth::Track t = SoundBank::Make(cue);
    const std::vector<float>& v = t.samples();
    float peak = 0, sumSquares = 0;
    for (float x : v) {
      peak = std::max(peak, std::fabs(x));
      // The sum of squares gives the average level below. One loud sample could pass the peak
      // check by itself, but it would hardly move this average.
      sumSquares += x * x;
    }
    EXPECT_GT(peak, 0.6f);
    EXPECT_LE(peak, 0.95f) << "headroom: no clipping";
    EXPECT_GT(std::sqrt(sumSquares / static_cast<float>(v.size())), 0.05f) << "not a click in silence";
    if (!SoundBank::Loops(cue)) {
      EXPECT_LT(std::fabs(v.back()), 0.02f) << "an effect ends in silence";
      // The seam checks below are for loops; an effect is played once, so its end has nothing to
      // join.
      continue;
    }
    // A loop's seam is no bigger a step than the sound makes anywhere else, and the level on both
    // sides of it is the same.
    float biggestStep = 0;
    // The largest step between neighbouring samples is the yardstick for the seam. When a loop
    // repeats, the last sample is followed by the first: if the largest step inside were 0.1, a
    // jump of 0.3 there would stand out as a click.
    for (std::size_t k = 1; k < v.size(); ++k) biggestStep = std::max(biggestStep, std::fabs(v[k] - v[k - 1]));
    EXPECT_LE(std::fabs(v.front() - v.back()), biggestStep);
    auto rms = [&](std::size_t from, std::size_t n) {
      float sum = 0;
      for (std::size_t k = from; k < from + n; ++k) sum += v[k] * v[k];
      return std::sqrt(sum / static_cast<float>(n));
    };
    // A tenth of a second on each side of the seam, which would be 4410 samples at a rate of
    // 44100. The ratio limits 0.7 and 1.4 allow the level to differ by about 3 dB either way.
    const std::size_t n = static_cast<std::size_t>(t.sampleRate() / 10);
    const float ratio = rms(v.size() - n, n) / rms(0, n);
    EXPECT_GT(ratio, 0.7f);
    EXPECT_LT(ratio, 1.4f);
  }
}

// The share of a sound's energy above `hz`: what two one-pole high-pass stages at `hz` let through.
float ShareAbove(const std::vector<float>& v, float hz, int rate) {
  // The share of the previous output that a stage keeps at each sample. For 4000 Hz at a rate of
  // 44100 it would be about 0.57; a higher hz gives a smaller value and so removes more of the low
  // sound.
  const float a = std::exp(-2.0f * 3.14159265f * hz / static_cast<float>(rate));
  float x1 = 0, y1 = 0, z1 = 0, high = 0, all = 0;
  for (float x : v) {
    // Just the change of the input enters, so a constant input adds nothing and the output dies
    // away by the factor a at each sample.
    const float y = a * (y1 + x - x1);  // first stage
    x1 = x;
    const float z = a * (z1 + y - y1);  // second stage
    // y1 is replaced after the second stage has run, because that stage needs the first stage's
    // previous output.
    y1 = y, z1 = z;
    high += z * z;
    all += x * x;
  }
  // An empty or silent sound gives 0 instead of a division by zero.
  return all > 0 ? high / all : 0;
}

TEST(SoundSystemTest, TheRainIsASoftHissBehindTheEffects) {
  SoundGame s;
  const platform::synth::Track rain = SoundBank::Make(SoundCue::Rain);
  const int rate = rain.sampleRate();
  float rainSquares = 0;
  for (float x : rain.samples()) rainSquares += x * x;
  // The loop's average level times the volume it is played at, which is the level the effects have
  // to rise above.
  const float rainLevel = s.game.sound->rainVolume * std::sqrt(rainSquares / static_cast<float>(rain.samples().size()));
  const float rainBright = ShareAbove(rain.samples(), 4000, rate);
  std::printf("rain: level %.3f at its volume, %.1f %% of its energy above 4 kHz\n", rainLevel, rainBright * 100);
  EXPECT_LT(rainBright, 0.02f) << "a soft hiss, not a harsh one (it was 2.8 %)";
  for (SoundCue cue : {SoundCue::BedBought, SoundCue::CropReady, SoundCue::ScytheHit, SoundCue::Sale,
                       SoundCue::MoneyCollected, SoundCue::Upgrade, SoundCue::CoinPaid}) {
    SCOPED_TRACE(SoundBank::Name(cue));
    const std::vector<float> v = SoundBank::Make(cue).samples();
    // The effect's loudest twentieth of a second.
    const std::size_t n = static_cast<std::size_t>(rate / 20);
    // Stays 0 for a sound shorter than one window, which then fails the check below.
    float loudest = 0;
    // The windows overlap by three quarters, so a short burst that falls across the edge of one
    // window lies well inside another.
    for (std::size_t from = 0; from + n <= v.size(); from += n / 4) {
      float sum = 0;
      for (std::size_t k = from; k < from + n; ++k) sum += v[k] * v[k];
      loudest = std::max(loudest, std::sqrt(sum / static_cast<float>(n)));
    }
    EXPECT_GT(loudest, 2.0f * rainLevel) << "the effect stands out of the rain";
    std::printf("%-16s loudest %.3f: %.1f times the rain\n", SoundBank::Name(cue), loudest, loudest / rainLevel);
  }
}

// A named moment, the cue it should play, and the action that brings it about in a game that has
// just started.
struct MomentCase {
  const char* name;
  SoundCue cue;
  std::function<void(SoundGame&)> happen;
};

TEST(SoundSystemTest, EachMomentOfTheGamePlaysItsEffectOnce) {
  const MomentCase cases[] = {
      {"a coin paid", SoundCue::CoinPaid,
       [](SoundGame&) {
         platform::Signals::Get<CoinTransitionSignal>().Dispatch({1, 0, 2});
       }},
      {"a bed bought", SoundCue::BedBought,
       [](SoundGame&) { platform::Signals::Get<BoughtGardenSignal>().Dispatch(); }},
      {"a crop ready", SoundCue::CropReady,
       [](SoundGame& s) { platform::Signals::Get<CultureGrownSignal>().Dispatch(s.nearBed); }},
      {"a scythe hit", SoundCue::ScytheHit,
       [](SoundGame& s) { platform::Signals::Get<CultureHitSignal>().Dispatch(s.nearBed); }},
      {"a sale at the barn", SoundCue::Sale,
       [](SoundGame&) { platform::Signals::Get<SpawnMoneySignal>().Dispatch(40); }},
      {"money collected", SoundCue::MoneyCollected,
       [](SoundGame&) { platform::Signals::Get<GetMoneySignal>().Dispatch(40); }},
      {"an upgrade", SoundCue::Upgrade, [](SoundGame&) { platform::Signals::Get<VibrationSignal>().Dispatch(); }},
      {"a button press", SoundCue::ButtonPress, [](SoundGame& s) { s.game.gear->Press(); }},
  };
  for (const MomentCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new game for each moment keeps the total count to this one action, and no effect played
    // earlier can hold this one back by the spacing rule.
    SoundGame s;
    // No frame is run between the action and the checks, so the effect has to start during the
    // dispatch or the press itself.
    c.happen(s);
    EXPECT_EQ(s.Plays(c.cue), 1);
    EXPECT_EQ(s.device.audio.TotalPlays(), 1) << "and nothing else";
    EXPECT_GT(s.device.audio.LastGain(s.bank().Id(c.cue)), 0.2f);
  }
}

TEST(SoundSystemTest, ACoinEveryFrameIsSpacedOutAndClimbsInPitch) {
  SoundGame s;
  const platform::SoundId coin = s.bank().Id(SoundCue::CoinPaid);
  float firstPitch = 0;
  // Sixty frames are one second, with a coin paid in each of them.
  for (int frame = 0; frame < 60; ++frame) {
    platform::Signals::Get<CoinTransitionSignal>().Dispatch({0, 0, 0});
    if (frame == 0) firstPitch = s.device.audio.LastPitch(coin);
    s.game.Frames(1);
  }
  // One coin sound every 0.07 s at most: a second of payment plays 12 to 15, not 60.
  EXPECT_GE(s.Plays(SoundCue::CoinPaid), 12);
  // Four frames last 0.067 s, which is too short for the gap, so a coin sounds at every fifth
  // frame: 0, 5 and so on to 55, which makes 12. The upper limit leaves room for a gap kept
  // exactly: 1 / 0.07 is about 14.3, and the first coin makes it 15.
  EXPECT_LE(s.Plays(SoundCue::CoinPaid), 15);
  EXPECT_FLOAT_EQ(firstPitch, 1.0f);
  EXPECT_GT(s.device.audio.LastPitch(coin), 1.25f);
  EXPECT_LE(s.device.audio.LastPitch(coin), 1.41f) << "the climb stops";
  // After a pause the next payment starts low again.
  s.game.Seconds(1);
  platform::Signals::Get<CoinTransitionSignal>().Dispatch({0, 0, 0});
  EXPECT_FLOAT_EQ(s.device.audio.LastPitch(coin), 1.0f);
}

TEST(SoundSystemTest, EffectsAtAFarBedAreQuieter) {
  SoundGame s;
  const platform::SoundId hit = s.bank().Id(SoundCue::ScytheHit);
  platform::Signals::Get<CultureHitSignal>().Dispatch(s.nearBed);
  const float nearGain = s.device.audio.LastGain(hit);
  // The pause keeps the second hit from being dropped for coming too soon after the first.
  s.game.Seconds(0.5f);
  platform::Signals::Get<CultureHitSignal>().Dispatch(s.farBed);
  const float farGain = s.device.audio.LastGain(hit);
  EXPECT_EQ(s.Plays(SoundCue::ScytheHit), 2);
  // A far hit is still heard, at a fifth of the near gain.
  EXPECT_NEAR(farGain, nearGain * 0.2f, 1e-4f);
}

TEST(SoundSystemTest, TheRainLoopFollowsTheCloudsRain) {
  SoundGame s;
  // This must refer to the backend's own record and not to a copy, as the checks below read it
  // again after more frames have run.
  const platform::NullAudio::Loop& rain = s.device.audio.LoopOn(SoundSystem::kRainChannel);
  s.game.cloud->EnableRain();
  // Three frames are 0.05 s, short enough to catch the gain on its way up; the half second further
  // down lets it arrive.
  s.game.Frames(3);
  EXPECT_EQ(rain.sound, s.bank().Id(SoundCue::Rain));
  EXPECT_GT(rain.gain, 0);
  EXPECT_LT(rain.gain, s.game.sound->rainVolume) << "it comes in, not at once";
  s.game.Seconds(0.5f);
  EXPECT_FLOAT_EQ(rain.gain, s.game.sound->rainVolume);
  s.game.cloud->DisableRain();
  s.game.Frames(3);
  // While the gain falls the loop stays on its channel, and the channel is emptied once the fade
  // is over. Stopping the loop at once would fail here.
  EXPECT_EQ(rain.sound, s.bank().Id(SoundCue::Rain)) << "it dies away";
  EXPECT_LT(rain.gain, s.game.sound->rainVolume);
  s.game.Seconds(1);
  EXPECT_EQ(rain.sound, platform::kNoSound);
}

TEST(SoundSystemTest, TheSoundSwitchMutesEverythingAndIsRemembered) {
  // One Device serves both launches, so the stored switch is what carries over. The inner blocks
  // destroy the first game before the second one is built.
  Device device;
  {
    Launch game(device);
    game.Start();
    game.Toggle(game.soundButton);  // its own click plays, then the sound goes off
    EXPECT_TRUE(device.audio.Muted());
    EXPECT_FALSE(game.sound->SoundOn());
    // The presses that opened the panel and turned the switch made sounds of their own, so the
    // count starts again from here.
    device.audio.ClearCounts();
    platform::Signals::Get<BoughtGardenSignal>().Dispatch();
    platform::Signals::Get<VibrationSignal>().Dispatch();
    platform::Signals::Get<GetMoneySignal>().Dispatch(5);
    game.closeButton->Press();
    EXPECT_EQ(device.audio.TotalPlays(), 0) << "nothing plays while sound is off";
    EXPECT_EQ(device.prefs.GetInt("game.sound.state", 7), 0);
  }
  {
    Launch game(device);
    game.Start();
    EXPECT_TRUE(device.audio.Muted()) << "the next start stays silent";
    EXPECT_EQ(Launch::Picture(game.soundButton), "sound_off");
    // The panel is opened by hand here, so Toggle finds it open and presses the switch alone.
    game.gear->Press();
    game.Toggle(game.soundButton);
    EXPECT_FALSE(device.audio.Muted());
    device.audio.ClearCounts();
    platform::Signals::Get<BoughtGardenSignal>().Dispatch();
    EXPECT_EQ(device.Plays(SoundCue::BedBought, game.sound->Bank()), 1) << "on again";
    EXPECT_EQ(device.audio.LoopOn(SoundSystem::kAmbientChannel).sound, game.sound->Bank().Id(SoundCue::Ambient));
  }
}

TEST(SoundSystemTest, FramesWithEffectsPlayingAllocateNothing) {
  SoundGame s;
  int frame = 0;
  auto busyFrame = [&] {
    const int t = frame % 120;
    platform::Signals::Get<CoinTransitionSignal>().Dispatch({0, 0, 0});
    // A hit comes at every seventh frame and the beds take turns: the far one at 0, 14 and 28, the
    // near one at 7, 21 and 35.
    if (t % 7 == 0) platform::Signals::Get<CultureHitSignal>().Dispatch(t % 14 ? s.nearBed : s.farBed);
    if (t % 30 == 3) platform::Signals::Get<GetMoneySignal>().Dispatch(10);
    if (t % 40 == 5) platform::Signals::Get<SpawnMoneySignal>().Dispatch(10);
    if (t == 11) platform::Signals::Get<CultureGrownSignal>().Dispatch(s.nearBed);
    if (t == 17) platform::Signals::Get<BoughtGardenSignal>().Dispatch();
    // The gear comes before the close button, since it hides while the panel is open and a hidden
    // button cannot be pressed. Both presses happen once in each cycle of 120 frames.
    if (t == 23) s.game.gear->Press();
    if (t == 29) s.game.closeButton->Press();
    if (t == 31) s.game.cloud->EnableRain();
    if (t == 90) s.game.cloud->DisableRain();
    s.game.Frames(1);
    ++frame;
  };
  // Two whole cycles let pools and buffers grow to their working size, and the measured part then
  // begins at the start of a cycle.
  for (int i = 0; i < 240; ++i) busyFrame();
  s.device.audio.ClearCounts();
  long allocations = 0;
  {
    // The counter lives just around the frames, so what the checks allocate afterwards is not
    // counted.
    test_support::AllocationCounter counter;
    for (int i = 0; i < 600; ++i) busyFrame();
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0) << "heap allocations in 600 frames with effects playing";
  EXPECT_GT(s.Plays(SoundCue::CoinPaid), 60);
  EXPECT_GT(s.Plays(SoundCue::ScytheHit), 40);
  // The 600 measured frames are five cycles, with two button presses and one bought bed in each.
  // These counts show that the frames were really busy while nothing was allocated.
  EXPECT_EQ(s.Plays(SoundCue::ButtonPress), 10);
  EXPECT_EQ(s.Plays(SoundCue::BedBought), 5);
}

}  // namespace
