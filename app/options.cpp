/*
 * Reads the command line in one pass from left to right, storing each option in the Options record
 * as it is met. Rules about combinations are checked only after the pass, so the order of the
 * options does not matter. The two number helpers accept a value only if the whole argument is a
 * number. The first problem found sets the error text and returns false, and the record then keeps
 * whatever was stored before it. The help and version texts are plain constants built on request.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace app {

namespace {

// strtod leaves end at the first character it could not use, so "12x" fails because end points at
// the x, and an empty argument fails because end never left s. The isfinite test is needed since
// strtod itself accepts "inf" and "nan" and returns infinity on overflow, as for "1e999". out is
// written even when the result is false.
bool ParseDouble(const char* s, double& out) {
  char* end = nullptr;
  out = std::strtod(s, &end);
  return end && *end == '\0' && end != s && std::isfinite(out);
}

// from_chars takes no leading spaces and, for an unsigned type, no minus sign, so "-1" is refused
// instead of wrapping to a huge seed. 18446744073709551616, which is 2^64, comes back as out of
// range. Trailing text is caught by comparing r.ptr with end.
bool ParseU64(const char* s, std::uint64_t& out) {
  const char* end = s + std::strlen(s);
  auto r = std::from_chars(s, end, out);
  return r.ec == std::errc() && r.ptr == end && end != s;
}

}  // namespace

bool ParseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Captures the loop's own i and moves it on, so the value is not read again as an option. The
    // next argument is taken whatever it looks like: "--seconds -5" reaches the range check, and
    // "--level --headless" names a level file called "--headless".
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--print-save") {
      o.printSave = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--skip-tutorial") {
      o.skipTutorial = true;
    } else if (a == "--items-demo") {
      o.itemsDemo = true;
    } else if (a == "--seconds") {
      const char* v = value("--seconds");
      double d = 0;
      if (!v) return false;
      // Both ends are allowed: 0 and 86400 pass, -1 and 86401 do not.
      if (!ParseDouble(v, d) || d < 0 || d > kMaxSeconds) {
        error = "--seconds takes a number of seconds from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) +
                " (one day of game time), not \"" + std::string(v) + "\"";
        return false;
      }
      o.seconds = d;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      if (!v) return false;
      // Parses straight into the record, so the default of 1 stays unless the option is given.
      if (!ParseU64(v, o.seed)) {
        error = "--seed takes a whole number (0 or more), not \"" + std::string(v) + "\"";
        return false;
      }
      // Tells an explicit "--seed 1" from the default, which has the same value.
      o.seedGiven = true;
    } else if (a == "--clock") {
      const char* v = value("--clock");
      double d = 0;
      if (!v) return false;
      // From 1970 to the year 10000: any later and a second is no longer a whole double apart.
      if (!ParseDouble(v, d) || d < 0 || d > 253402300799.0) {
        error = "--clock takes a time in UNIX seconds (seconds since 1970-01-01 UTC, such as 1700000000), not \"" +
                std::string(v) + "\"";
        return false;
      }
      o.clock = d;
    } else if (a == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v) return false;
      o.dataDir = v;
    } else if (a == "--level") {
      const char* v = value("--level");
      if (!v) return false;
      o.level = v;
    } else if (a == "--input") {
      const char* v = value("--input");
      if (!v) return false;
      o.inputFile = v;
    } else if (a == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return false;
      o.screenshot = v;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return false;
    }
  }
  // The optional is tested for being set, not for its content, so even an empty file name counts
  // as given.
  if (o.autopilot && o.inputFile) {
    error = "--autopilot and --input both drive the joystick; give one of them";
    return false;
  }
  if (o.itemsDemo && (o.autopilot || o.inputFile || o.level)) {
    error = "--items-demo opens the item screen instead of the farm; it takes no --autopilot, --input or --level";
    return false;
  }
  // Asks whether a value was given, not whether it is above zero: "--seconds 0" satisfies this
  // check and the next one.
  if (o.headless && !o.seconds) {
    error = "--headless needs --seconds S (how long to play)";
    return false;
  }
  if (o.screenshot && !o.seconds) {
    error = "--screenshot needs --seconds S (when to take the picture)";
    return false;
  }
  if (o.headless && o.screenshot) {
    error = "--screenshot draws in a window; it cannot be combined with --headless";
    return false;
  }
  return true;
}

// The limits and defaults in this text are typed by hand. A change to kMaxSeconds or to the
// default seed in Options has to be repeated here, while the --seconds error message follows the
// constant by itself.
std::string HelpText() {
  return R"(cloudacre - steer a rain cloud, water the garden beds, hire workers and grow your farm.

Usage:
  cloudacre [--data-dir DIR] [--level FILE] [--seed N] [--skip-tutorial] [--clock T]
                                                                play in a window
  cloudacre --headless --seconds S [--autopilot | --input FILE] [--skip-tutorial]
            [--seed N] [--data-dir DIR] [--level FILE] [--clock T]
                                                                play without a window
  cloudacre --print-save [--data-dir DIR]                       print the saved game as JSON
  cloudacre --screenshot FILE --seconds S [same options]        play S seconds in a window, save a PNG
  cloudacre --items-demo [--data-dir DIR]                       the item and crafting demonstration
  cloudacre --help | --version

Options:
  --data-dir DIR     where the saved game (prefs.sqlite3), analytics.jsonl and screenshots live;
                     default $XDG_DATA_HOME/cloudacre or ~/.local/share/cloudacre. One game
                     at a time: a second one on the same dir stops at the start
  --level FILE       the level file to build the farm from (default assets/levels/farm.json)
  --seed N           seed of the one random generator, a whole number from 0 to 2^64 - 1: the
                     same seed, level and input give the same run, frame for frame (default 1)
  --headless         run without a window at a fixed 60 frames per second, then print one JSON
                     line of figures (its "away" part tells what the time away did)
  --clock T          the wall clock the game reads at start, in UNIX seconds (default: the
                     machine's clock); headless, it then runs with game time. The farm keeps
                     working while the player is away: every launch past the tutorial first
                     plays the time since the last save (at most the level's away.maxSeconds,
                     8 hours on the shipped farm), so --clock T+3600 "comes back an hour later"
  --seconds S        how many seconds of game time to run, at most 86400 (one day)
  --input FILE       joystick script: lines "T X Y" (from T seconds on the stick reads X, Y,
                     each in -1..1), and "T tap X Y" (at T seconds a tap on the screen at X, Y,
                     fractions of its width and height from the bottom left); '#' starts a
                     comment
  --autopilot        a built-in player that plays through the joystick and the buttons only
  --skip-tutorial    mark the first-run tutorial as done before the start (for designers and
                     tests). Without it a new player, in a window or headless, starts in the
                     guided tutorial: an arrow shows where to fly, and until it is done the
                     farm keeps its first-run rules (one garden bed, one hire, no rain before
                     the water step), and an unfinished tutorial starts over at the next launch
  --print-save       print the saved player record with its field names; exits 1 when there is
                     no saved game, 2 when it cannot be read. It only reads the data dir
  --screenshot FILE  write a PNG of the window after --seconds S
  --items-demo       open the item demonstration instead of the farm: collect stone and wood,
                     craft a pickaxe; the inventory is kept in the data dir (works with
                     --screenshot and --headless too)
)";
}

std::string VersionText() { return "cloudacre 0.1.0"; }

}  // namespace app
