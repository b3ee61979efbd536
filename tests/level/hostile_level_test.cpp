// Level files a fuzzing harness or a careless edit could produce: each is refused with the file,
// the path of the bad value and what was expected, before anything is built from it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "level/json_reader.h"
#include "level/level_data.h"
#include "support/farm_session.h"

using level::LevelError;
using level::ParseLevel;

namespace {

// Reads the shipped level as raw text on each call, so a test edits its own copy. If the file
// cannot be opened the text is empty, and the first Replace on it then reports the missing
// snippet.
std::string Farm() {
  std::ifstream f(test_support::ShippedLevelPath());
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Changes only the first occurrence of from, so a snippet has to carry enough text to pick out the
// intended value. A snippet no longer in the shipped level fails the test and is printed, rather
// than letting an unedited farm pass for a hostile one.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  auto pos = s.find(from);
  EXPECT_NE(pos, std::string::npos) << from;
  // EXPECT_NE does not stop the function, so the position is checked again: std::string::replace
  // throws std::out_of_range when given npos.
  if (pos != std::string::npos) s.replace(pos, from.size(), to);
  return s;
}

// Wraps inner in depth copies of open and close: Nested(2, "[", "5", "]") gives [[5]]. The reserve
// is the exact final length, 20001 characters for 10000 brackets around "5".
std::string Nested(std::size_t depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string s;
  s.reserve(depth * (open.size() + close.size()) + inner.size());
  for (std::size_t i = 0; i < depth; ++i) s += open;
  s += inner;
  for (std::size_t i = 0; i < depth; ++i) s += close;
  return s;
}

// The message of the LevelError the text raises, or "" when it loads.
std::string ErrorOf(const std::string& text) {
  // Only LevelError is turned into text. An exception of another type leaves the helper and fails
  // the test, so a refusal has to come as the level error.
  try {
    // The name passed here is the "farm.json" that the expected messages start with; the text
    // itself comes from memory.
    ParseLevel(text, "farm.json");
  } catch (const LevelError& e) {
    return e.what();
  }
  return "";
}

// These refusals are located by line number, unlike the range errors in the next test, which
// mostly give a path.
TEST(HostileLevelTest, ValuesNestedThousandsDeepAreRefusedWithTheFileAndLine) {
  // Arrays, objects, empty arrays and arrays around a string. The string in the last case holds
  // brackets and an escaped quote, so brackets inside text are mixed with the ones that really
  // nest.
  const std::string cases[] = {
      Replace(Farm(), "\"capacity\": 5", "\"capacity\": " + Nested(10000, "[", "5", "]")),
      Replace(Farm(), "\"capacity\": 5", "\"capacity\": " + Nested(10000, "{\"a\": ", "5", "}")),
      Replace(Farm(), "\"cost\": 12, \"timeToWater\"",
              "\"cost\": " + Nested(200000, "[", "", "]") + ", \"timeToWater\""),
      Replace(Farm(), "\"crops\": [", "\"crops\": [" + Nested(5000, "[", "\"[{ \\\"\"", "]") + ","),
  };
  for (const std::string& text : cases) {
    const std::string e = ErrorOf(text);
    // The failure output is cut to 200 characters to stay readable should the message quote the
    // huge input.
    EXPECT_NE(e.find("farm.json: line "), std::string::npos) << e.substr(0, 200);
    EXPECT_NE(e.find("expected values nested at most 32 deep"), std::string::npos) << e.substr(0, 200);
  }
}

// Each case swaps one snippet of the shipped farm for a bad one, so the remaining values stay
// valid and the message can be tied to that edit.
TEST(HostileLevelTest, BadValuesNameTheFileThePathAndWhatWasExpected) {
  struct Case {
    std::string from, to, message;
  };
  // Some values pass one rule to reach the next. Bounds from -5000 to 5000 are within the
  // coordinate limit of 10000 but span 10000, over the 400 allowed for a side, so the complaint
  // moves from bounds.min to bounds.max.
  const Case cases[] = {
      {"\"capacity\": 5", "\"capacity\": -1e400",
       "farm.json: line 11: expected a number from -1e308 to 1e308, found -1e400"},
      {"\"capacity\": 5", "\"capacity\": 0", "farm.json: cloud.capacity: expected a number from 1 to 100000, found 0"},
      {"\"bounds\": { \"min\": [-8.5, -13], \"max\": [8.5, 25] }",
       "\"bounds\": { \"min\": [-1e8, -1e8], \"max\": [1e8, 1e8] }",
       "farm.json: bounds.min: expected an array of two numbers [x, z] from -10000 to 10000"},
      {"\"bounds\": { \"min\": [-8.5, -13], \"max\": [8.5, 25] }",
       "\"bounds\": { \"min\": [-5000, -13], \"max\": [5000, 14] }",
       "farm.json: bounds.max: expected a fenced area at most 400 long on each side"},
      {"\"flask\": { \"position\": [-5.6, 0, -8.8]", "\"flask\": { \"position\": [-5.6, 0, -9000]",
       "farm.json: flask.position: expected a place inside the fenced area (bounds)"},
      {"\"flask\": { \"position\": [-5.6, 0, -8.8]", "\"flask\": { \"position\": [1e8, 0, -8.8]",
       "farm.json: flask.position: expected an array of three numbers [x, y, z] from -10000 to 10000"},
      {"\"zone\": [0.3, 0, -11.4]", "\"zone\": [0.3, 0, 40]",
       "farm.json: workers.zone: expected a place inside the fenced area"},
      {"\"sellPoint\": [2.5, 0, -8.4]", "\"sellPoint\": [70, 0, -8.4]",
       "farm.json: workers.sellPoint: expected a place inside"},
      {"\"stack\": [4.4, 0, -11.0]", "\"stack\": [4.4, 0, -100.6]", "farm.json: barn.stack: expected a place inside"},
      {"\"position\": [5.2, 0, -7.8]", "\"position\": [5.2, 0, -1100.2]",
       "farm.json: barn.position: expected a place inside"},
      {"\"zone\": [-2.6, 0, -11.4]", "\"zone\": [-3000.6, 0, -11.4]",
       "farm.json: flaskUpgrades.zone: expected a place inside"},
      {"\"position\": [0, 2.6, -8]", "\"position\": [0, 2.6, -800]",
       "farm.json: cloud.position: expected a place inside"},
      {"\"zoneSize\": [3.2, 8, 3.2]", "\"zoneSize\": [0, 8, 3.2]",
       "farm.json: flask.zoneSize: expected a size [x, y, z] with each part from 0.1 to 50"},
      {"\"zoneSize\": [3.4, 8, 3.2]", "\"zoneSize\": [3.4, -8, 3.2]", "farm.json: barn.zoneSize: expected a size"},
      {"\"durationMeshSize\": 0.25,", "\"durationMeshSize\": 0.25, \"contactBox\": [0, 1, 0.5],",
       "farm.json: cloud.contactBox: expected a size [x, y, z] with each part from 0.05 to 10"},
      {"\"max\": [0, -8] }", "\"max\": [-3, -8] }",
       "farm.json: cloud.cameraArea.max: expected a corner at or beyond min in x and z"},
      {"\"min\": [0, -8]", "\"min\": [0]", "farm.json: cloud.cameraArea.min: expected an array of two numbers [x, z]"},
      {"\"cameraOffset\": [0, 58.3, -7.3]", "\"cameraOffset\": [0, 58.3, -1e6]",
       "farm.json: cloud.cameraOffset: expected an array of three numbers [x, y, z] from -100 to 100"},
      {"\"count\":      { \"upgradeCost\": 13, \"level\": 0, \"maxLevel\": 8,",
       "\"count\":      { \"upgradeCost\": 13, \"level\": 0, \"maxLevel\": 65535,",
       "farm.json: workers.count.maxLevel: expected a whole number from 0 to 100"},
      {"\"count\":      { \"upgradeCost\": 13, \"level\": 0,", "\"count\":      { \"upgradeCost\": 13, \"level\": 9,",
       "farm.json: workers.count.level: expected a level from 0 to the maximum level (8)"},
      {"\"cost\": 12, \"timeToWater\"", "\"cost\": 18446744073709551615, \"timeToWater\"",
       "farm.json: fields[0].cost: expected a whole number from 1 to 100000000"},
      {"\"color\": [0.95, 0.78, 0.30]", "\"color\": [1e300, 0.78, 0.30]",
       "farm.json: crops[0].color: expected a colour"},
      {"\"timeToWater\": [2, 2.5, 3, 4, 5]", "\"timeToWater\": [2, 1e300]",
       "farm.json: config.timeToWater: expected an array of numbers from"},
      {"\"cost\": [10, 30, 80, 200, 450]", "\"cost\": [10, 99999999999]",
       "farm.json: config.cost: expected an array of whole numbers from"},
      {"\"grid\": { \"rows\": 2, \"columns\": 3, \"spacing\": 2.4 }",
       "\"grid\": { \"rows\": 2, \"columns\": 3, \"spacing\": 2.4 }, \"position\": [0, 1e9, 0]",
       "farm.json: fields[0].position: expected an array of three numbers [x, y, z] from -10000 to 10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    // Starts from a fresh farm each time, so edits from earlier cases do not pile up.
    const std::string e = ErrorOf(Replace(Farm(), c.from, c.to));
    // A substring match: several expected messages are only the beginning of the full text.
    EXPECT_NE(e.find(c.message), std::string::npos) << e;
  }
}

TEST(HostileLevelTest, AFarmWithMoreBedsThanTheLimitIsRefused) {
  // 100 fields of 400 beds each (each alone within the field limits) in a big enough fence.
  std::string fields;
  // 20 fields of 20 by 20 beds make the 8000 that the message reports, against a limit of 2000.
  for (int i = 0; i < 20; ++i) {
    if (i) fields += ",";
    // Fields are laid out five to a row, 76 apart: i = 7 gives x = -190 + 2 * 76 = -38 and z =
    // -190 + 1 * 76 = -114. A grid spans less than 20 * 2.4 = 48, so neighbours do not overlap.
    fields += "{ \"crop\": \"wheat\", \"position\": [" + std::to_string(-190 + (i % 5) * 76) + ", 0, " +
              std::to_string(-190 + (i / 5) * 76) +
              "], \"grid\": { \"rows\": 20, \"columns\": 20, \"spacing\": 2.4 }, \"cost\": 10, \"timeToWater\": 2, "
              "\"waterToGrow\": 1, \"growthTime\": 5, \"cultureHitsToCollect\": 3, \"buyGardensToOpen\": 0 }";
  }
  // The fence is widened to exactly 400 a side, the most allowed, so that the bed count is what
  // gets refused and not the fence or a field outside it.
  std::string text = Replace(Farm(), "\"bounds\": { \"min\": [-8.5, -13], \"max\": [8.5, 25] }",
                             "\"bounds\": { \"min\": [-200, -200], \"max\": [200, 200] }");
  const std::size_t start = text.find("\"fields\": [");
  // The match begins at the bracket closing the fields array, so the tail kept below supplies that
  // bracket and the new text must not add one.
  const std::size_t end = text.find("],\n  \"tutorial\"");
  text = text.substr(0, start) + "\"fields\": [" + fields + text.substr(end);
  const std::string e = ErrorOf(text);
  EXPECT_NE(e.find("farm.json: fields: expected at most 2000 garden beds in all fields, found 8000"), std::string::npos)
      << e;
}

TEST(HostileLevelTest, TheLargestAllowedFenceBuildsAndPlaysWithTheAutopilot) {
  // The flask and the zones at far corners of a fence at the size limit: the farm is built and
  // the autopilot plans its way across it without running out of memory or time.
  std::string text = Replace(Farm(), "\"bounds\": { \"min\": [-8.5, -13], \"max\": [8.5, 25] }",
                             "\"bounds\": { \"min\": [-200, -200], \"max\": [200, 200] }");
  // This edit is applied to the already widened text; with the shipped bounds, -195 would lie
  // outside the fence and be refused.
  text = Replace(text, "\"flask\": { \"position\": [-5.6, 0, -8.8]", "\"flask\": { \"position\": [-195, 0, -195]");
  // Called directly rather than through ErrorOf, so a LevelError here fails the test with its own
  // message.
  level::LevelData data = ParseLevel(text, "farm.json");
  test_support::FarmSession run(data);
  run.Seconds(10);
  EXPECT_LT(run.engine->scene.ObjectCount(), 20000u) << "the fence and trees grow with the fence, within reason";
}

}  // namespace
