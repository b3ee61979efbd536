// The command line of the cloudacre program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The longest run --seconds allows: one day of game time (headless with the autopilot, under two
// hours). Longer runs wrapped the frame count or never ended.
constexpr double kMaxSeconds = 86400;

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool printSave = false;
  bool autopilot = false;
  bool skipTutorial = false;
  bool itemsDemo = false;  // the item demonstration screen instead of the farm
  std::optional<double> seconds;
  std::optional<std::string> dataDir;
  std::optional<std::string> level;
  std::optional<std::string> inputFile;
  std::optional<std::string> screenshot;
  // The wall clock the game reads at start (UNIX seconds); headless, it then runs with game time.
  std::optional<double> clock;
  std::uint64_t seed = 1;
  bool seedGiven = false;
};

// Parses argv into `out`. On a bad option returns false with a message in `error`.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);

std::string HelpText();
std::string VersionText();

}  // namespace app
