// Tests of the log: captured lines, the default sink, the quiet mode.
#include "platform/log/log.h"

#include <gtest/gtest.h>

namespace {

using platform::Log;
using platform::LogCapture;
using platform::LogLevel;

// Checks how log lines reach an installed sink, a capture or stderr. The sink and the quiet flag
// are shared by all tests in the process, so each test puts back what it changed: a capture
// restores the previous sink when its scope ends, and the rest is reset by hand.
TEST(Log, CaptureRecordsLinesInOrderAndRestoresTheSink) {
  std::vector<std::string> outer;
  Log::SetSink([&](LogLevel, std::string_view text) { outer.emplace_back(text); });
  {
    LogCapture capture;
    Log::Info("+++ GA Event: first_game_launch");
    {
      LogCapture inner;
      Log::Warning("inner only");
      EXPECT_EQ(inner.Lines().size(), 1u);
    }
    Log::Error("Found duplicate Singleton in scene hierarchy.");
    // Two lines, not three: the inner capture kept its warning to itself and gave the sink back to
    // this one when it ended.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.Lines()[0].text, "+++ GA Event: first_game_launch");
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains("duplicate Singleton"));
    // The text is there but at Error level, so a search limited to Info must miss it.
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "duplicate Singleton"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(outer.empty());
  }
  Log::Info("after");
  EXPECT_EQ(outer, std::vector<std::string>{"after"});
  Log::SetSink(nullptr);
  EXPECT_FALSE(Log::CurrentSink());
}

TEST(Log, DefaultSinkWritesPrefixedLinesToStderrAndQuietKeepsOnlyErrors) {
  // With a sink still installed nothing would reach stderr, and the comparisons below would fail
  // for the wrong reason.
  ASSERT_FALSE(Log::CurrentSink());
  const struct {
    bool quiet;
    const char* expected;
  } cases[] = {
      {false, "[info] one\n[warning] two\n[error] three\n"},
      {true, "[error] three\n"},
  };
  for (const auto& c : cases) {
    Log::SetQuiet(c.quiet);
    ::testing::internal::CaptureStderr();
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
  }
  Log::SetQuiet(false);
}

TEST(Log, QuietDoesNotHideLinesFromAnInstalledSink) {
  Log::SetQuiet(true);
  {
    LogCapture capture;
    Log::Info("still seen");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "still seen"));
  }
  Log::SetQuiet(false);
}

}  // namespace
