// Real sound: the shipped farm plays a few seconds in real time through OpenAL Soft, whose "wave"
// driver writes the mix to a WAV file instead of a sound card. The recording must hold each effect
// where the game played it, the quiet ambient loop between them, and silence while the settings
// panel's sound switch is off. A second test runs the farm with no audio device at all.
//
// Both need an environment that ctest gives them (see tests/tests.cmake): ALSOFT_CONF and
// CLOUDACRE_SOUND_WAV for the recording, ALSOFT_DRIVERS naming no driver for the missing device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/autopilot.h"
#include "feedback/settings_screen.h"
#include "feedback/sound_system.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/signals/signals.h"
#include "garden/garden_bed_component.h"
#include "level/farm_builder.h"
#include "level/level_data.h"
#include "platform/audio/openal_audio.h"
#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/render/button.h"
#include "platform/storage/memory_preferences.h"
#include "player/player_component.h"
#include "sound/malloc_counter.h"

namespace {

using Clock = std::chrono::steady_clock;

// The farm from the shipped level file on the given sound backend.
struct Farm {
  platform::MemoryPreferences prefs;
  platform::MemoryAnalytics analytics;
  platform::RecordingHaptics haptics;
  std::unique_ptr<platform::Engine> engine;
  level::Level assets;
  level::Farm farm;

  explicit Farm(platform::Audio& audio) {
    platform::Preferences::SetCurrent(&prefs);
    platform::Analytics::SetCurrent(&analytics);
    platform::Haptics::SetCurrent(&haptics);
    platform::Audio::SetCurrent(&audio);
    prefs.SetInt("Tutorial", 1);
    platform::Random::Seed(5);
    engine = std::make_unique<platform::Engine>();
    farm = level::BuildFarm(engine->scene, assets,
                            level::LoadLevelFile(std::string(CLOUDACRE_SOURCE_DIR) + "/assets/levels/farm.json"));
  }
  ~Farm() {
    engine.reset();
    platform::Audio::SetCurrent(nullptr);
    platform::Haptics::SetCurrent(nullptr);
    platform::Analytics::SetCurrent(nullptr);
    platform::Preferences::SetCurrent(nullptr);
  }
  void Frame() { engine->Frame(1.0f / 60); }
  PlayerComponent& cloud() { return *farm.cloud; }
};

// The mix as the wave driver wrote it: one level per sample frame (the loudest channel).
struct Recording {
  int rate = 0;
  std::vector<float> level;

  // The loudest and the RMS level between two times (seconds into the recording).
  float Peak(double from, double to) const {
    float p = 0;
    for (std::size_t i = Index(from); i < Index(to); ++i) p = std::max(p, level[i]);
    return p;
  }
  float Rms(double from, double to) const {
    double sum = 0;
    const std::size_t a = Index(from), b = Index(to);
    for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(level[i]) * level[i];
    return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
  }
  // The loudest 40 ms stretch between two times, by RMS.
  float LoudestStretch(double from, double to) const {
    float best = 0;
    for (double t = from; t + 0.04 <= to; t += 0.01) best = std::max(best, Rms(t, t + 0.04));
    return best;
  }
  double seconds() const { return rate ? static_cast<double>(level.size()) / rate : 0.0; }
  std::size_t Index(double t) const {
    return std::min(level.size(), static_cast<std::size_t>(std::max(0.0, t) * rate));
  }
};

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Reads 16-bit integer or 32-bit float WAV data (plain or extensible format).
bool ReadWav(const std::string& path, Recording& out, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    why = "not a WAV file (" + std::to_string(b.size()) + " bytes)";
    return false;
  }
  int channels = 0, bits = 0, format = 0;
  std::size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const std::uint32_t size = U32(b, pos + 4);
    const std::size_t body = pos + 8;
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
      format = U16(b, body);
      channels = U16(b, body + 2);
      out.rate = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
      if (format == 0xFFFE) format = U16(b, body + 24);  // the sub-format's first two bytes
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
      // A recording cut short may not have its size filled in: take what is there.
      std::size_t n = size == 0 || body + size > b.size() ? b.size() - body : size;
      const std::size_t frameBytes = static_cast<std::size_t>(channels) * bits / 8;
      if (!channels || !frameBytes || (format != 1 && format != 3)) {
        why = "unexpected sample format " + std::to_string(format) + "/" + std::to_string(bits);
        return false;
      }
      for (std::size_t f = 0; f + frameBytes <= n; f += frameBytes) {
        float loudest = 0;
        for (int c = 0; c < channels; ++c) {
          const std::size_t at = body + f + static_cast<std::size_t>(c) * bits / 8;
          float v = 0;
          if (format == 3 && bits == 32) {
            const std::uint32_t raw = U32(b, at);
            std::memcpy(&v, &raw, 4);
          } else if (format == 1 && bits == 16) {
            v = static_cast<float>(static_cast<std::int16_t>(U16(b, at))) / 32768.0f;
          }
          loudest = std::max(loudest, std::fabs(v));
        }
        out.level.push_back(loudest);
      }
      return true;
    }
    pos = body + size + (size & 1);
  }
  why = "no data chunk";
  return false;
}

// Plays the farm frame by frame in real time, running the step of each frame's time first.
class Timeline {
 public:
  Timeline(Farm& farm, Clock::time_point zero) : farm_(farm), zero_(zero) {}
  // Runs frames until `seconds` after the start of the run.
  void Until(double seconds, const std::function<void()>& everyFrame = {}) {
    while (Now() < seconds) {
      if (everyFrame) everyFrame();
      farm_.Frame();
      ++frames_;
      std::this_thread::sleep_until(start_ + std::chrono::microseconds(frames_ * 1000000 / 60));
    }
  }
  // Seconds since the sound device opened (the recording's time).
  double Now() const { return std::chrono::duration<double>(Clock::now() - zero_).count(); }
  long frames() const { return frames_; }

 private:
  Farm& farm_;
  Clock::time_point zero_;
  Clock::time_point start_ = Clock::now();
  long frames_ = 0;
};

TEST(SoundRender, EffectsSoundWhereTheGamePlaysThemAndTheSwitchSilencesThem) {
  const char* wav = std::getenv("CLOUDACRE_SOUND_WAV");
  if (!wav || !std::getenv("ALSOFT_CONF")) GTEST_SKIP() << "run through ctest: it sets the wave driver up";
  std::remove(wav);

  long framesCounted = 0, mallocs = -1, mainMallocs = -1, rainMallocs = -1;
  double bed = 0, upgrade = 0, coins = 0, gear = 0, mute = 0, mutedBed = 0, mutedUpgrade = 0, mutedMoney = 0,
         unmute = 0, bedAgain = 0, rain = 0, rainEnd = 0;
  {
    auto audio = std::make_unique<platform::OpenAlAudio>();
    const Clock::time_point zero = Clock::now();
    ASSERT_TRUE(audio->HasDevice()) << "the wave driver did not open";
    {
      Farm farm(*audio);
      Timeline play(farm, zero);
      SoundSystem* sound = farm.farm.settings.sound;
      ASSERT_NE(sound, nullptr);
      auto& signals = farm.engine->signals;

      play.Until(1.0);
      bed = play.Now();
      signals.Get<BoughtGardenSignal>().Dispatch();
      play.Until(2.0);
      upgrade = play.Now();
      signals.Get<VibrationSignal>().Dispatch();
      play.Until(3.0);
      coins = play.Now();
      // Busy play: a payment sends a coin every frame, workers hit crops and money comes in. After
      // the first half second the frames are counted for allocations in every thread, the
      // mixer's too.
      GardenBedComponent* near = Velbrook::Bootstrap::Instance->GameData()->GardenBedComponents.front();
      int busy = 0;
      std::unique_ptr<test_support::MallocCounter> counter;
      play.Until(4.2, [&] {
        signals.Get<CoinTransitionSignal>().Dispatch(farm.cloud().transform().position());
        if (busy % 7 == 3) signals.Get<CultureHitSignal>().Dispatch(near);
        if (busy % 20 == 9) signals.Get<GetMoneySignal>().Dispatch(5);
        if (busy % 25 == 12) signals.Get<SpawnMoneySignal>().Dispatch(5);
        if (++busy == 30) counter = std::make_unique<test_support::MallocCounter>();
        if (counter) ++framesCounted;
      });
      mallocs = counter ? counter->count() : -1;
      mainMallocs = counter ? counter->countOnThisThread() : -1;
      counter.reset();
      play.Until(4.8);
      gear = play.Now();
      farm.farm.settings.gear->Press();  // opens the panel, with a click
      play.Until(5.4);
      mute = play.Now();
      farm.farm.settings.soundButton->Press();
      EXPECT_FALSE(sound->SoundOn());
      play.Until(5.8);
      mutedBed = play.Now();
      signals.Get<BoughtGardenSignal>().Dispatch();
      play.Until(6.2);
      mutedUpgrade = play.Now();
      signals.Get<VibrationSignal>().Dispatch();
      play.Until(6.6);
      mutedMoney = play.Now();
      signals.Get<GetMoneySignal>().Dispatch(10);
      play.Until(7.4);
      unmute = play.Now();
      farm.farm.settings.soundButton->Press();
      EXPECT_TRUE(sound->SoundOn());
      play.Until(8.0);
      bedAgain = play.Now();
      signals.Get<BoughtGardenSignal>().Dispatch();
      play.Until(9.0);
      // Rain: the cloud rains (with water in it) for a second.
      farm.cloud().WaterCapacityAmount = 100;
      farm.cloud().SetWaterAmount(100);
      // The rain comes and goes on frames counted for allocations too (the loop starts and stops).
      test_support::MallocCounter rainCounter;
      rain = play.Now();
      farm.cloud().EnableRain();
      play.Until(10.0);
      rainEnd = play.Now();
      farm.cloud().DisableRain();
      play.Until(11.0);
      rainMallocs = rainCounter.count();
    }
  }  // the device closes: the driver finishes the file

  Recording rec;
  std::string why;
  ASSERT_TRUE(ReadWav(wav, rec, why)) << why;
  ASSERT_GE(rec.seconds(), 10.5) << "the driver records in real time";

  // The quiet ambient loop plays under everything, well below the effects.
  const float ambient = rec.LoudestStretch(0.3, 0.95);
  EXPECT_GT(ambient, 0.003f) << "the ambient loop is there";
  EXPECT_LT(ambient, 0.06f) << "and quiet";
  const float between = rec.LoudestStretch(bed + 0.7, upgrade - 0.05);
  EXPECT_LT(between, 2 * ambient) << "after the chime ends only the ambient is left";

  struct Effect {
    const char* name;
    double at;
    double length;
    float louder;  // how many times the ambient's loudest stretch the effect's must reach
  };
  const Effect effects[] = {{"bed bought", bed, 0.55, 4},
                            {"upgrade", upgrade, 0.65, 4},
                            {"coins", coins, 0.3, 2.5},
                            {"gear click", gear, 0.06, 2.5},
                            {"bed bought again", bedAgain, 0.55, 4}};
  // The recording's clock and the game's agree to a few hundredths of a second (the driver mixes
  // ahead in small blocks): each effect is looked for from just before its moment.
  for (const Effect& e : effects) {
    const float loud = rec.LoudestStretch(e.at - 0.05, e.at + e.length + 0.2);
    EXPECT_GT(loud, e.louder * ambient) << e.name << " at " << e.at << " s: " << loud << " against " << ambient;
    EXPECT_LT(rec.LoudestStretch(e.at - 0.25, e.at - 0.07), 2 * ambient) << "nothing that loud just before " << e.name;
  }
  // Switched off, not a sample sounds: neither the ambient nor the effects sent meanwhile.
  EXPECT_LT(rec.Peak(mute + 0.15, unmute - 0.05), 1e-4f)
      << "the muted stretch holds the bed (" << mutedBed << " s), the upgrade (" << mutedUpgrade << " s) and money ("
      << mutedMoney << " s)";
  // On again: the ambient is back at once, the next effect plays.
  EXPECT_GT(rec.LoudestStretch(unmute + 0.05, bedAgain - 0.05), 0.5f * ambient);
  // The rain loop comes in while the cloud rains and goes once it stops.
  const float raining = rec.Rms(rain + 0.3, rainEnd);
  EXPECT_GT(raining, 2.5f * rec.Rms(0.3, 0.95)) << "rain";
  EXPECT_LT(rec.Rms(rainEnd + 0.6, rainEnd + 0.95), 0.6f * raining) << "the rain dies away";

  std::printf(
      "recording %.2f s at %d Hz; ambient %.4f; bed %.3f, upgrade %.3f, coins %.3f, click %.3f, rain rms %.4f\n",
      rec.seconds(), rec.rate, ambient, rec.LoudestStretch(bed - 0.05, bed + 0.6),
      rec.LoudestStretch(upgrade - 0.05, upgrade + 0.7), rec.LoudestStretch(coins - 0.05, coins + 0.4),
      rec.LoudestStretch(gear - 0.05, gear + 0.15), raining);
  std::printf("allocations (malloc) in %ld frames of payment with sound on: %ld in all threads, %ld on the game's\n",
              framesCounted, mallocs, mainMallocs);
  std::printf("allocations (malloc, all threads) in the two seconds of rain starting and stopping: %ld\n", rainMallocs);
  EXPECT_GT(framesCounted, 35);
  EXPECT_EQ(rainMallocs, 0);
  EXPECT_EQ(mallocs, 0) << "allocations in " << framesCounted << " frames with effects playing";
}

TEST(SoundNoDevice, WithoutAnAudioDeviceTheGameSaysSoOnceAndPlaysSilently) {
  if (!std::getenv("ALSOFT_DRIVERS")) GTEST_SKIP() << "run through ctest: it hides every audio device";
  platform::LogCapture log;
  platform::OpenAlAudio audio;
  EXPECT_FALSE(audio.HasDevice());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no audio device"));
  EXPECT_EQ(audio.ContextState(), 0);

  // The whole farm plays on it: the autopilot buys and waters, the panel's switches work.
  Farm farm(audio);
  farm.engine->scene.CreateObject("Autopilot")->AddComponent<app::Autopilot>(farm.farm.spine.joystick);
  for (int i = 0; i < 60 * 40; ++i) farm.Frame();
  EXPECT_GE(Velbrook::Bootstrap::Instance->PlayerData()->totalBoughtGardens, 1);
  farm.farm.settings.gear->Press();
  farm.farm.settings.soundButton->Press();
  EXPECT_FALSE(farm.farm.settings.sound->SoundOn());
  EXPECT_TRUE(audio.Muted());
  farm.farm.settings.soundButton->Press();
  for (int i = 0; i < 60; ++i) farm.Frame();
  std::size_t soundLines = 0;
  for (const auto& line : log.Lines()) soundLines += line.text.find("sound") != std::string::npos ? 1 : 0;
  EXPECT_EQ(soundLines, 1u) << "one line, not one per sound";
}

}  // namespace
