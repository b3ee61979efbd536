#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "level/json_reader.h"
#include "level/level_data.h"

using level::LevelError;
using level::ParseLevel;

namespace {

std::string Farm() {
  std::ifstream f(std::string(CLOUDACRE_SOURCE_DIR) + "/assets/levels/farm.json");
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  auto pos = s.find(from);
  EXPECT_NE(pos, std::string::npos) << from;
  if (pos != std::string::npos) s.replace(pos, from.size(), to);
  return s;
}

TEST(LevelLoaderTest, TheShippedFarmLoads) {
  level::LevelData d = ParseLevel(Farm(), "farm.json");
  ASSERT_GE(d.fields.size(), 4u);
  EXPECT_EQ(d.fields[0].buyGardensToOpen, 0) << "the first field is open from the start";
  EXPECT_LE(d.fields[0].cost, 25) << "a new player can afford the first bed";
  std::set<std::string> crops;
  for (auto& f : d.fields) crops.insert(f.crop);
  EXPECT_GE(crops.size(), 4u) << "fields grow different crops";
  for (std::size_t i = 1; i < d.fields.size(); ++i) {
    EXPECT_GT(d.fields[i].cost, d.fields[i - 1].cost) << "prices rise gently from field to field";
    EXPECT_GT(d.fields[i].buyGardensToOpen, d.fields[i - 1].buyGardensToOpen);
  }
}

TEST(LevelLoaderTest, ErrorsNameTheFileThePathAndWhatWasExpected) {
  struct Case {
    std::string from, to, message;
  };
  const Case cases[] = {
      {"\"cost\": 30, \"timeToWater\"", "\"cost\": \"thirty\", \"timeToWater\"", "farm.json: fields[1].cost: expected a whole number from 1 to"},
      {"\"cloudMoveSpeed\": 7.5", "\"cloudMoveSpeed\": -1", "farm.json: config.cloudMoveSpeed: expected a number from 0.1 to 100, found -1"},
      {"\"crop\": \"tomato\"", "\"crop\": \"melon\"", "farm.json: fields[2].crop: expected the name of one of the crops"},
      {"\"position\": [-7, 0, -9.5]", "\"position\": [-7, 0]", "farm.json: flask.position: expected an array of three numbers"},
      {"\"coinEase\": \"OutQuad\"", "\"coinEase\": \"Wobbly\"", "farm.json: money.coinEase: expected an ease name"},
      {"\"position\": [5, 0, 3]", "\"position\": [-5, 0, 3]", "is too close to fields[1] bed 1"},
      {"\"position\": [5, 0, 10.5]", "\"position\": [50, 0, 10.5]", "expected the bed inside the fenced area"},
      {"\"buying\": { \"timeToBuy\": 1.5 },", "", "farm.json: buying: expected a value, but it is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    try {
      ParseLevel(Replace(Farm(), c.from, c.to), "farm.json");
      ADD_FAILURE() << "no error";
    } catch (const LevelError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(LevelLoaderTest, BrokenJsonAndMissingFilesAreReported) {
  try {
    ParseLevel("{ \"config\": ", "broken.json");
    ADD_FAILURE();
  } catch (const LevelError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.json: not valid JSON"), std::string::npos);
  }
  EXPECT_THROW(level::LoadLevelFile("/nonexistent/farm.json"), LevelError);
}

}  // namespace
