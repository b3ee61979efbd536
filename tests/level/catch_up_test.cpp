// The time away on the shipped farm: what a launch plays out after the player left, against an
// unbroken run of the same seconds with no input from the same saved game, and what the store
// holds around it.
#include "app/catch_up.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "feedback/sound_bank.h"
#include "feedback/sound_system.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/installers/player_data_installer.h"
#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "platform/loop/wall_clock.h"
#include "platform/scene/scene.h"
#include "platform/serialization/base64.h"
#include "platform/serialization/cbor_writer.h"
#include "platform/serialization/record_io.h"
#include "platform/storage/sqlite_preferences.h"
#include "support/alloc_counter.h"
#include "support/scene_churn.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kLeft = 1700000000;  // the clock when the farms below start

struct DataDir {
  fs::path path = test_support::MakeTempDir("cloudacre_away");
  ~DataDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

app::Options Options(const fs::path& dir, std::uint64_t seed, bool autopilot) {
  app::Options o;
  o.headless = true;
  o.seconds = 1;
  o.autopilot = autopilot;
  o.seed = seed;
  o.dataDir = dir.string();
  o.level = std::string(CLOUDACRE_SOURCE_DIR) + "/assets/levels/farm.json";
  return o;
}

Velbrook::PlayerData& Player() { return *Velbrook::Bootstrap::Instance->PlayerData(); }

// The stored time of leaving, or -1.
double StoredTime(const fs::path& dir) {
  platform::SqlitePreferences prefs(dir / platform::SqlitePreferences::kDefaultFileName,
                                    platform::SqlitePreferences::Mode::ReadOnly);
  std::string text;
  if (!prefs.GetString(Velbrook::PlayerDataInstaller::saveTimeKey, text)) return -1;
  return std::stod(text);
}

// The farm a player leaves: `minutes` of the built-in player past the tutorial, started at kLeft.
void MakeFarm(const fs::path& dir, double minutes, std::uint64_t seed) {
  platform::WallClock::StartManual(kLeft);
  app::Options o = Options(dir, seed, true);
  o.skipTutorial = true;
  app::Session s(o);
  for (long i = 0, n = std::lround(minutes * 3600); i < n; ++i) s.Frame(1.0f / 60);
}

// The names of the record's fields that differ, with both values (for the failure message).
std::string Differences(const json& a, const json& b) {
  std::string out;
  for (auto it = a.begin(); it != a.end(); ++it)
    if (!b.contains(it.key()) || b[it.key()] != it.value())
      out += "\n  " + it.key() + ": " + it.value().dump().substr(0, 300) + " vs " +
             (b.contains(it.key()) ? b[it.key()].dump().substr(0, 300) : std::string("missing"));
  return out;
}

// How many objects of each name the scene holds (shown or hidden alike: after the time away the
// welcome-back panel shows, and the money at the barn may rest otherwise arranged, as nobody saw).
std::map<std::string, int> Objects(const platform::Scene& scene) {
  std::map<std::string, int> counts;
  std::vector<const platform::GameObject*> stack(scene.roots().begin(), scene.roots().end());
  while (!stack.empty()) {
    const platform::GameObject* go = stack.back();
    stack.pop_back();
    ++counts[go->name];
    stack.insert(stack.end(), go->children().begin(), go->children().end());
  }
  return counts;
}

// The names whose counts differ, with both counts.
std::string ObjectDifferences(const std::map<std::string, int>& a, const std::map<std::string, int>& b) {
  std::string out = "objects by name, after the time away vs the unbroken run:";
  std::map<std::string, std::pair<int, int>> both;
  for (const auto& [name, n] : a) both[name].first = n;
  for (const auto& [name, n] : b) both[name].second = n;
  for (const auto& [name, n] : both)
    if (n.first != n.second) out += "\n  " + name + ": " + std::to_string(n.first) + " vs " + std::to_string(n.second);
  return out;
}

struct Outcome {
  json record;
  std::string text;  // the record as a save writes it
  app::AwayReport away;
  std::map<std::string, int> objects;  // the scene's objects by name, shown or hidden
  long long harvested = 0, watered = 0;
  int uncollectedBefore = 0, uncollectedAfter = 0;
};

// A launch `away` seconds after the farm in `dir` was left: the catch-up plays it.
Outcome ComeBack(const fs::path& dir, std::uint64_t seed, double away) {
  platform::WallClock::StartManual(StoredTime(dir) + away);
  app::Session s(Options(dir, seed, false));
  s.CatchUpAll();
  Outcome o;
  o.record = platform::ToJson(Player());
  std::vector<std::uint8_t> bytes;
  platform::WriteRecord(Player(), bytes);
  platform::Base64Encode(bytes.data(), bytes.size(), o.text);
  o.away = s.away();
  o.objects = Objects(s.engine().scene);
  return o;
}

// The same seconds played as an unbroken run with no input from the same saved game: a launch at
// the time of leaving (nothing to catch up), then the frames one by one, as a headless run plays.
Outcome PlayThrough(const fs::path& dir, std::uint64_t seed, double seconds) {
  platform::WallClock::StartManual(StoredTime(dir));
  app::Session s(Options(dir, seed, false));
  EXPECT_EQ(s.catchUp(), nullptr) << "launched at the time of leaving: nothing to play";
  Outcome o;
  s.Frame(1.0f / 60);
  o.uncollectedBefore = Player().UncollectedMoney;
  // Its own writes would only cost time here: the record in memory is what they write.
  s.farm().spine.playerData->HoldWrites();
  for (long i = 1, n = std::lround(seconds * 60); i < n; ++i) s.Frame(1.0f / 60);
  o.record = platform::ToJson(Player());
  o.harvested = s.harvested();
  o.watered = s.wateredByWaterWorkers();
  o.uncollectedAfter = Player().UncollectedMoney;
  o.objects = Objects(s.engine().scene);
  return o;
}

struct Absence {
  double farmMinutes;
  std::uint64_t seed;
  double away;
};

class CatchUpExactTest : public ::testing::TestWithParam<Absence> {};

// The heart of it: playing the time away is playing, frame for frame.
TEST_P(CatchUpExactTest, TheTimeAwayEndsWhereAnUnbrokenRunOfItEnds) {
  platform::Log::SetQuiet(true);
  const Absence a = GetParam();
  DataDir left, back, through;
  MakeFarm(left.path, a.farmMinutes, a.seed);
  fs::copy(left.path, back.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy(left.path, through.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const double leftAt = StoredTime(left.path);

  const Outcome caughtUp = ComeBack(back.path, a.seed, a.away);
  const Outcome played = PlayThrough(through.path, a.seed, a.away);
  EXPECT_TRUE(caughtUp.record == played.record) << "fields that differ:" << Differences(caughtUp.record, played.record);
  // And the farm looks as it would: every object there, the parts of plants and crop blocks made
  // while nobody watched among them.
  EXPECT_TRUE(caughtUp.objects == played.objects) << ObjectDifferences(caughtUp.objects, played.objects);

  // What the panel says is what happened.
  EXPECT_EQ(caughtUp.away.seconds, a.away);
  EXPECT_NEAR(caughtUp.away.played, a.away, 1e-6);
  EXPECT_EQ(caughtUp.away.harvested, played.harvested);
  EXPECT_EQ(caughtUp.away.watered, played.watered);
  EXPECT_EQ(caughtUp.away.coinsAtBarn, std::max(0, played.uncollectedAfter - played.uncollectedBefore));
  EXPECT_GT(caughtUp.away.harvested, 0) << "the farm worked while nobody looked";

  // The one write at the end: the record as played, and the time of this launch.
  EXPECT_EQ(StoredTime(back.path), std::floor(leftAt + a.away));
  platform::SqlitePreferences prefs(back.path / platform::SqlitePreferences::kDefaultFileName,
                                    platform::SqlitePreferences::Mode::ReadOnly);
  EXPECT_TRUE(prefs.GetString(Velbrook::PlayerDataInstaller::saveKey) == caughtUp.text);
  platform::WallClock::UseSystem();
}

std::vector<Absence> Absences() {
  std::vector<Absence> all;
  for (double minutes : {5.0, 30.0, 90.0})
    for (std::uint64_t seed : {1u, 2u, 3u})
      for (double away : {600.0, 3600.0, 28800.0}) all.push_back({minutes, seed, away});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Farms, CatchUpExactTest, ::testing::ValuesIn(Absences()),
                         [](const ::testing::TestParamInfo<Absence>& info) {
                           return std::to_string(static_cast<int>(info.param.farmMinutes)) + "min_seed" +
                                  std::to_string(info.param.seed) + "_away" +
                                  std::to_string(static_cast<int>(info.param.away)) + "s";
                         });

// The time away allocates no more than play does: a frame of it that makes or loses no object
// (a crop's plants and blocks, a hired worker) allocates nothing on the heap, on farms of every
// age and seed.
class CatchUpSteadyFrameTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(CatchUpSteadyFrameTest, ASteadyFrameOfTheTimeAwayAllocatesNothing) {
  platform::Log::SetQuiet(true);
  const std::uint64_t seed = GetParam();
  DataDir dir;
  MakeFarm(dir.path, 10.0 + 20.0 * static_cast<double>(seed % 3), seed);
  platform::WallClock::StartManual(StoredTime(dir.path) + 1800);
  app::Session s(Options(dir.path, seed, false));
  app::CatchUp* catchUp = s.catchUp();
  ASSERT_NE(catchUp, nullptr);
  for (int i = 0; i < 600; ++i) catchUp->Step();  // every pool and buffer warmed up
  int plainFrames = 0, allocatingFrames = 0;
  long firstAllocations = 0;
  while (!catchUp->done()) {
    test_support::SceneChurn churn(s.engine().scene);
    long allocations = 0;
    {
      test_support::AllocationCounter counter;
      catchUp->Step();
      allocations = counter.count();
    }
    if (churn.Changed() || catchUp->done()) continue;
    ++plainFrames;
    if (allocations > 0 && allocatingFrames++ == 0) firstAllocations = allocations;
  }
  EXPECT_EQ(allocatingFrames, 0) << "frames that allocated (the first one " << firstAllocations << " times)";
  EXPECT_GT(plainFrames, 60 * 1500) << "most frames are plain play";
  platform::WallClock::UseSystem();
}

INSTANTIATE_TEST_SUITE_P(Seeds, CatchUpSteadyFrameTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

// Nobody hears the time away: its sounds are made, and the ambient started, with the first frame
// somebody watches, not by the launch that plays it (a headless run that only catches up makes none).
TEST(CatchUpSound, TheSoundsAreMadeWhenWatchingStarts) {
  platform::Log::SetQuiet(true);
  DataDir dir;
  MakeFarm(dir.path, 3, 1);
  platform::WallClock::StartManual(StoredTime(dir.path) + 600);
  app::Session s(Options(dir.path, 1, false));
  auto* audio = dynamic_cast<platform::NullAudio*>(&platform::Audio::Current());
  ASSERT_NE(audio, nullptr);
  s.CatchUpAll();
  EXPECT_GT(s.away().played, 590);
  EXPECT_EQ(audio->SoundCount(), 0) << "sounds made for the time away";
  EXPECT_EQ(audio->LoopOn(SoundSystem::kAmbientChannel).sound, platform::kNoSound);
  s.Frame(1.0f / 60);
  EXPECT_EQ(audio->SoundCount(), SoundBank::kCues);
  const SoundSystem& sound = *s.farm().settings.sound;
  EXPECT_NE(audio->LoopOn(SoundSystem::kAmbientChannel).sound, platform::kNoSound);
  EXPECT_EQ(audio->LoopOn(SoundSystem::kAmbientChannel).sound, sound.Bank().Id(SoundCue::Ambient));
  EXPECT_GT(audio->SoundSeconds(sound.Bank().Id(SoundCue::Rain)), 0.0f);
  platform::WallClock::UseSystem();
}

}  // namespace
