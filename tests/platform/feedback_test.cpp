// Tests of the analytics sinks and the haptics backends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/log/log.h"

namespace {

namespace fs = std::filesystem;
using platform::HapticKind;

// Checks the analytics sinks and haptics backends by what they leave behind: lines in a temporary
// file, events in memory, recorded calls and captured log lines. The file tests read the sink's
// output back from disk. The tests that replace the current sink or backend install a local
// object, call it through Current(), and pass nullptr to SetCurrent before that object goes out of
// scope, since SetCurrent is given only a plain pointer to it.
std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Analytics, FileSinkAppendsOneJsonObjectPerLine) {
  // The process id keeps test processes that run at the same time from writing to one file.
  const fs::path file = fs::path(::testing::TempDir()) / ("analytics_" + std::to_string(getpid()) + ".jsonl");
  // The sink appends, so a leftover file of the same name would add lines and break the counts
  // below.
  fs::remove(file);
  {
    platform::FileAnalytics sink(file);
    sink.ProgressionEvent("start", "session_0", 0);
    sink.DesignEvent("buy_gardenbed_1", 12.5);
    // Lines are flushed as they are written, not at close.
    EXPECT_EQ(Lines(file).size(), 2u);
  }
  {
    platform::FileAnalytics sink(file);  // a later launch appends
    // The id mixes a quote, a backslash, a newline, a tab, a control byte and a two-byte UTF-8
    // letter. Left unescaped, the newline alone would split the record over two lines.
    sink.DesignEvent("odd \"id\"\\\n\t\x01 \xC3\xA9", 1e-3);
  }
  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"kind":"progression","status":"start","id":"session_0","t":0})");
  EXPECT_EQ(lines[1], R"({"kind":"design","id":"buy_gardenbed_1","t":12.5})");
  // Parsed rather than compared as text, so any valid JSON escaping passes as long as the original
  // bytes and number come back.
  auto last = nlohmann::json::parse(lines[2]);
  EXPECT_EQ(last["kind"], "design");
  EXPECT_EQ(last["id"], "odd \"id\"\\\n\t\x01 \xC3\xA9");
  EXPECT_EQ(last["t"], 1e-3);
  fs::remove(file);
}

TEST(Analytics, FileSinkThatCannotOpenNamesThePath) {
  const fs::path file = fs::path(::testing::TempDir()) / "no_such_folder_cloudacre" / "analytics.jsonl";
  // Caught by hand because the message itself is checked, not just the type of the exception.
  try {
    platform::FileAnalytics sink(file);
    ADD_FAILURE() << "opened " << file;
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
}

TEST(Analytics, CurrentSinkDefaultsToNullAndCanBeReplaced) {
  platform::Analytics::Current().DesignEvent("ignored", 0);  // the built-in null sink
  platform::MemoryAnalytics memory;
  platform::Analytics::SetCurrent(&memory);
  platform::Analytics::Current().DesignEvent("first_game_launch", 0.5);
  platform::Analytics::Current().ProgressionEvent("start", "session_3", 1);
  // From here on events go to the built-in sink again, so "after reset" must not raise the count
  // of two below.
  platform::Analytics::SetCurrent(nullptr);
  platform::Analytics::Current().DesignEvent("after reset", 2);

  ASSERT_EQ(memory.Events().size(), 2u);
  EXPECT_EQ(memory.Events()[0].kind, platform::MemoryAnalytics::Kind::Design);
  EXPECT_EQ(memory.Events()[0].id, "first_game_launch");
  EXPECT_EQ(memory.Events()[0].t, 0.5);
  EXPECT_EQ(memory.Events()[1].kind, platform::MemoryAnalytics::Kind::Progression);
  EXPECT_EQ(memory.Events()[1].status, "start");
  EXPECT_EQ(memory.Events()[1].id, "session_3");
  EXPECT_EQ(memory.DesignIds(), std::vector<std::string>{"first_game_launch"});
}

TEST(Haptics, RecordingBackendKeepsOrderAndCountsPastItsCapacity) {
  using Call = platform::RecordingHaptics::Call;
  // With room for three calls, the fourth one, a second LightImpact, is left out of Calls() but
  // still counted: the list shows one and PlayCount gives 2.
  platform::RecordingHaptics haptics(3);
  platform::Haptics::SetCurrent(&haptics);
  platform::Haptics::Current().Play(HapticKind::LightImpact);
  platform::Haptics::Current().Play(HapticKind::MediumImpact);
  platform::Haptics::Current().StopAll();
  platform::Haptics::Current().Play(HapticKind::LightImpact);
  platform::Haptics::SetCurrent(nullptr);
  platform::Haptics::Current().Play(HapticKind::MediumImpact);  // the default backend, not ours

  EXPECT_EQ(haptics.Calls(), (std::vector<Call>{Call::LightImpact, Call::MediumImpact, Call::StopAll}));
  EXPECT_EQ(haptics.PlayCount(HapticKind::LightImpact), 2u);
  EXPECT_EQ(haptics.PlayCount(HapticKind::MediumImpact), 1u);
  EXPECT_EQ(haptics.StopCount(), 1u);
  EXPECT_NE(&platform::Haptics::Current(), &haptics);
  haptics.Clear();
  EXPECT_TRUE(haptics.Calls().empty());
  EXPECT_EQ(haptics.PlayCount(HapticKind::LightImpact), 0u);
}

TEST(Haptics, TheDesktopBackendLogsWhatAPhoneWouldPlayWhenAsked) {
  platform::RecordingHaptics quiet;
  platform::RecordingHaptics logging;
  logging.log = true;
  // Only quiet and logging play while this capture is installed, and log is left at its default in
  // quiet, so the first check shows that logging is off unless asked for.
  platform::LogCapture log;
  quiet.Play(HapticKind::LightImpact);
  EXPECT_TRUE(log.Lines().empty());
  logging.Play(HapticKind::LightImpact);
  logging.Play(HapticKind::MediumImpact);
  logging.StopAll();
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].text, "haptics: light impact");
  EXPECT_EQ(log.Lines()[1].text, "haptics: medium impact");
  EXPECT_EQ(log.Lines()[2].text, "haptics: stop");
  EXPECT_EQ(logging.Calls().size(), 3u) << "and records them as well";
}

}  // namespace
