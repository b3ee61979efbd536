// Tests of reading the level file: the shipped farm loads, and bad values stop with a message.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "level/json_reader.h"
#include "level/level_data.h"

using level::LevelError;
using level::ParseLevel;

namespace {

// Reads the level from the source tree again on every call, so each test edits its own copy of the
// text. A file that cannot be opened gives an empty string, which then shows up as failed searches
// in Replace or as a parse error.
std::string Farm() {
  std::ifstream f(std::string(CLOUDACRE_SOURCE_DIR) + "/assets/levels/farm.json");
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Changes only the first match, and the match is exact down to the spaces, so `from` must be long
// enough to hit the intended key first. Text that is not found records a failure naming it and
// leaves the level unchanged. Rewording or realigning farm.json therefore shows up here.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  auto pos = s.find(from);
  EXPECT_NE(pos, std::string::npos) << from;
  // The expectation above does not stop the function, and std::string::replace throws when given
  // npos as its position.
  if (pos != std::string::npos) s.replace(pos, from.size(), to);
  return s;
}

TEST(LevelLoaderTest, TheShippedFarmLoads) {
  level::LevelData d = ParseLevel(Farm(), "farm.json");
  EXPECT_EQ(d.away.maxSeconds, 28800) << "the farm plays out up to eight hours away";
  // The removed text takes its trailing comma along so that the rest stays valid JSON. The default
  // must equal the shipped value: 8 * 3600 = 28800.
  EXPECT_EQ(ParseLevel(Replace(Farm(), "\"away\": { \"maxSeconds\": 28800 },", ""), "farm.json").away.maxSeconds, 28800)
      << "a level without the key plays eight hours too";
  // Stops the test here if there are too few fields, because the lines below index into the list.
  ASSERT_GE(d.fields.size(), 4u);
  EXPECT_EQ(d.fields[0].buyGardensToOpen, 0) << "the first field is open from the start";
  EXPECT_LE(d.fields[0].cost, 25) << "a new player can afford the first bed";
  ASSERT_TRUE(d.hasTutorial);
  // Compares the whole list, so a changed order fails as well as a missing or additional step.
  EXPECT_EQ(d.tutorial.steps, (std::vector<std::string>{"BuyGardenBedStep", "GetWaterStep", "WaterGardebBedStep",
                                                        "BuyWorkerStep", "WorkerSellStep", "GetMoneyStep"}));
  // One arrow place for each of the six steps above.
  EXPECT_EQ(d.tutorial.arrowPath.size(), 6u);
  EXPECT_EQ(d.workers.count.level, 0) << "nobody is hired before the tutorial's hire step";
  EXPECT_FALSE(d.workers.firstWorker) << "step 5 follows the worker hired in step 4";
  // Both purchases come out of the same 25 starting money. With a bed at 12 and a hire at 13 the
  // sum is exactly 25, so raising either price by 1 fails here.
  EXPECT_LE(d.fields[0].cost + d.workers.count.upgradeCost, 25) << "a new player pays the first bed and the first hire";
  // The set folds repeated crops together, so two fields growing the same crop count once.
  std::set<std::string> crops;
  for (auto& f : d.fields) crops.insert(f.crop);
  EXPECT_GE(crops.size(), 4u) << "fields grow different crops";
  // The dearest bed of a field: its base price risen once per other bed of the field, truncated
  // each step as the game does. Larger late fields start lower, but their last beds cost more.
  auto dearest = [&](const level::FieldDef& f) {
    int cost = f.cost;
    // Truncating inside the loop matters because the loss carries into the next step. With a
    // factor of 1.5, three beds from 5 go 5, 7, 10, while rounding only at the end would give 11.
    // A field with one bed skips the loop and keeps its base cost.
    for (std::size_t b = 1; b < f.beds.size(); ++b) cost = static_cast<int>(d.costFactor * static_cast<float>(cost));
    return cost;
  };
  // Starts at the second field, since each one is compared with the field before it. Both
  // comparisons are strict: two neighbours with equal prices or equal opening counts fail.
  for (std::size_t i = 1; i < d.fields.size(); ++i) {
    EXPECT_GT(dearest(d.fields[i]), dearest(d.fields[i - 1])) << "prices rise gently from field to field";
    EXPECT_GT(d.fields[i].buyGardensToOpen, d.fields[i - 1].buyGardensToOpen);
  }
}

// Each case spoils one value of the shipped farm and expects the loader to throw a LevelError
// whose text contains the given message. The messages are fragments, so a case can leave out parts
// such as an upper limit.
TEST(LevelLoaderTest, ErrorsNameTheFileThePathAndWhatWasExpected) {
  struct Case {
    std::string from, to, message;
  };
  // Several searches include a neighbouring key or a full coordinate, because a bare "cost" or
  // "position" would match an earlier entry. The case that removes "buying" also takes the comma,
  // so that the loader meets a missing key and not broken JSON.
  const Case cases[] = {
      {"\"cost\": 30, \"timeToWater\"", "\"cost\": \"thirty\", \"timeToWater\"",
       "farm.json: fields[1].cost: expected a whole number from 1 to"},
      {"\"cloudMoveSpeed\": 7.5", "\"cloudMoveSpeed\": -1",
       "farm.json: config.cloudMoveSpeed: expected a number from 0.1 to 100, found -1"},
      {"\"crop\": \"tomato\"", "\"crop\": \"melon\"",
       "farm.json: fields[2].crop: expected the name of one of the crops"},
      {"\"position\": [-5.6, 0, -8.8]", "\"position\": [-5.6, 0]",
       "farm.json: flask.position: expected an array of three numbers"},
      {"\"coinEase\": \"OutQuad\"", "\"coinEase\": \"Wobbly\"", "farm.json: money.coinEase: expected an ease name"},
      {"\"position\": [5, 0, 3]", "\"position\": [-5, 0, 3]", "is too close to fields[1] bed 1"},
      {"\"position\": [5, 0, 10.5]", "\"position\": [50, 0, 10.5]", "expected the bed inside the fenced area"},
      {"\"buying\": { \"timeToBuy\": 1.5 },", "", "farm.json: buying: expected a value, but it is missing"},
      {"\"maxSeconds\": 28800", "\"maxSeconds\": 90000",
       "farm.json: away.maxSeconds: expected a number from 0 to 86400, found 90000"},
      {"\"maxSeconds\": 28800", "\"maxSeconds\": \"8h\"",
       "farm.json: away.maxSeconds: expected a number from 0 to 86400"},
  };
  for (const Case& c : cases) {
    // Adds the replacement text to every failure in this round, including one raised inside
    // Replace, so the failing case can be told from the others.
    SCOPED_TRACE(c.to);
    try {
      ParseLevel(Replace(Farm(), c.from, c.to), "farm.json");
      // Reached only when the level loaded despite the bad value. It records the failure without
      // leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const LevelError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The tutorial's node, places and the farm's starting values it needs: each mistake is named with
// its place in the file, and so is a farm a new player could not finish the tutorial on.
TEST(LevelLoaderTest, TutorialMistakesAreNamedWithTheirPlaceInTheFile) {
  struct Case {
    std::string from, to, message;
  };
  // Must equal the list in farm.json character for character, since it is the search text for the
  // cases that swap the whole list.
  const std::string steps =
      "\"steps\": [\"BuyGardenBedStep\", \"GetWaterStep\", \"WaterGardebBedStep\", \"BuyWorkerStep\", "
      "\"WorkerSellStep\", \"GetMoneyStep\"]";
  // Takes names that already carry their quotes and commas, and puts back the key and brackets
  // that the search text removed.
  auto stepsOf = [](const std::string& list) { return "\"steps\": [" + list + "]"; };
  // Shorter step lists leave the six arrow places as they are, so these cases also rely on the
  // step rules being checked before the number of places. The money cases start from 25: a bed for
  // 12 leaves 13, too little for a hire at 20; a further cloud level for 5 leaves 8, too little
  // for the hire at 13; a cloud level for 18 leaves 7, too little for the bed at 12. The water
  // worker must also open at 0 beds to count as on sale from the start.
  const Case cases[] = {
      {steps,
       stepsOf("\"BuyGardenBedStep\", \"GetWaterStep\", \"WaterTheCowStep\", \"BuyWorkerStep\", \"WorkerSellStep\", "
               "\"GetMoneyStep\""),
       "farm.json: tutorial.steps[2]: expected one of the steps BuyGardenBedStep, GetWaterStep, WaterGardebBedStep, "
       "BuyWorkerStep, WorkerSellStep, GetMoneyStep, UpdateCloudStep, found \"WaterTheCowStep\""},
      {steps, stepsOf("\"BuyGardenBedStep\", \"GetWaterStep\", \"Step\", \"GetMoneyStep\""),
       "farm.json: tutorial.steps[2]: expected one of the steps"},
      {steps,
       stepsOf("\"BuyGardenBedStep\", \"GetWaterStep\", \"BuyWorkerStep\", \"GetMoneyStep\", \"WorkerSellStep\""),
       "farm.json: tutorial.steps[3]: expected GetMoneyStep and UpdateCloudStep last only"},
      {steps, stepsOf("\"BuyGardenBedStep\", \"GetWaterStep\", \"BuyWorkerStep\", \"WorkerSellStep\""),
       "farm.json: tutorial.steps[3]: expected GetMoneyStep or UpdateCloudStep as the last step"},
      {steps, stepsOf("\"BuyGardenBedStep\", \"GetWaterStep\", \"BuyWorkerStep\", \"BuyWorkerStep\", \"GetMoneyStep\""),
       "farm.json: tutorial.steps[3]: expected BuyWorkerStep once only"},
      {steps,
       stepsOf("\"BuyGardenBedStep\", \"WaterGardebBedStep\", \"GetWaterStep\", \"BuyWorkerStep\", \"GetMoneyStep\""),
       "farm.json: tutorial.steps[1]: expected GetWaterStep before WaterGardebBedStep"},
      {steps,
       stepsOf("\"BuyGardenBedStep\", \"GetWaterStep\", \"WorkerSellStep\", \"BuyWorkerStep\", \"GetMoneyStep\""),
       "farm.json: tutorial.steps[2]: expected BuyWorkerStep before WorkerSellStep"},
      {steps, "\"steps\": 5", "farm.json: tutorial.steps: expected an array of at most 32 texts, found 5"},
      {steps, "\"steps\": []", "farm.json: tutorial.steps: expected at least one step"},
      {"\"key\": \"FirstSteps\"", "\"key\": \"\"",
       "farm.json: tutorial.key: expected a node key of 1 to 64 characters"},
      {"\"arrowPath\":     [[0.8, 0.5, -5.5], ", "\"arrowPath\":     [",
       "farm.json: tutorial.arrowPath: expected a place for each of the 6 steps"},
      {"\"textPositions\": [[4.6, 4.6, -8.9], ", "\"textPositions\": [",
       "farm.json: tutorial.textPositions: expected a caption position for each of the 6 places"},
      {"[-3.9, 1.5, -8.6]", "[-70, 1.5, -8.6]",
       "farm.json: tutorial.arrowPath[1]: expected a place inside the fenced area (bounds), found [-70,1.5,-8.6]"},
      {"[-3.9, 1.5, -8.6]", "[-3.9, 1.5]", "farm.json: tutorial.arrowPath[1]: expected a point [x, y, z]"},
      {"[0.6, 4.6, -10.6]", "[0.6, 4.6, 90.5]",
       "farm.json: tutorial.textPositions[1]: expected a place inside the fenced area"},
      {"\"cameraOffset\": [0, 60.9, -7.3]", "\"cameraOffset\": [0, 60.9, -850]",
       "farm.json: tutorial.cameraOffset: expected an array of three numbers [x, y, z] from -100 to 100"},
      // The farm's starting values the tutorial needs.
      {"\"upgradeCost\": 13, \"level\": 0,", "\"upgradeCost\": 13, \"level\": 1,",
       "farm.json: workers.count.level: expected 0 when the tutorial hires the first worker"},
      {"\"upgradeCost\": 13, \"level\": 0,", "\"upgradeCost\": 60, \"level\": 0,",
       "farm.json: tutorial: expected a tutorial a new player can finish, but with the 25 money a new player starts "
       "with the first hire (workers.count.upgradeCost 60) cannot be paid for"},
      {"\"upgradeCost\": 13, \"level\": 0,", "\"upgradeCost\": 20, \"level\": 0,",
       "farm.json: tutorial: expected a tutorial a new player can finish, but with the 25 money a new player starts "
       "with, after buying a garden bed for 12 (13 left) the first hire (workers.count.upgradeCost 20) cannot be paid "
       "for"},
      {"\"cloud\":  { \"upgradeCost\": 60,", "\"cloud\":  { \"upgradeCost\": 5,",
       "after buying a garden bed for 12, a cloud level for 5 (8 left) the first hire"},
      {"\"cloud\":  { \"upgradeCost\": 60,", "\"cloud\":  { \"upgradeCost\": 18,",
       "after buying a cloud level for 18 (7 left) no garden bed on sale from the start can be paid for (the cheapest "
       "costs 12)"},
      {"\"cost\": 12, \"timeToWater\": 2,", "\"cost\": 26, \"timeToWater\": 2,",
       "with the 25 money a new player starts with no garden bed on sale from the start can be paid for (the cheapest "
       "costs 26)"},
      // A water worker on sale from the start is a way to spend the tutorial's money too.
      {R"("defaultCost": 120,   "gardensToOpen": 6,)", R"("defaultCost": 20,   "gardensToOpen": 0,)",
       "after buying a water worker for 20 (5 left) no garden bed on sale from the start can be paid for"},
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
  // A second bed is a way to spend the tutorial's money too: with a first bed of 10 and a hire of
  // 12, the second bed (13) leaves 2, too little for the hire.
  try {
    // Two edits are needed, one for each price. The bed and the hire alone would fit, 10 + 12 = 22
    // of 25, so the dead end appears only when the check follows a further purchase. The second
    // bed's 13 is the first bed's 10 raised by the cost factor.
    ParseLevel(Replace(Replace(Farm(), "\"cost\": 12, \"timeToWater\": 2,", "\"cost\": 10, \"timeToWater\": 2,"),
                       "\"upgradeCost\": 13, \"level\": 0,", "\"upgradeCost\": 12, \"level\": 0,"),
               "farm.json");
    ADD_FAILURE() << "a tutorial whose second bed takes the hire's money loads";
  } catch (const LevelError& e) {
    // The message lists the purchases in order with the money left after them, which shows a level
    // designer how a player gets stuck.
    EXPECT_NE(
        std::string(e.what()).find("after buying a garden bed for 10, a garden bed for 13 (2 left) the first hire "
                                   "(workers.count.upgradeCost 12) cannot be paid for"),
        std::string::npos)
        << e.what();
  }
  // The tutorial needs the barn and the workers; a level may have none (tests, benchmarks).
  nlohmann::json farm = nlohmann::json::parse(Farm());
  // A copy, so the keys erased from it are still in `farm` for the level built further down.
  nlohmann::json bedsOnly = farm;
  // Erasing a key that is not there does nothing and raises no error, so a key renamed in the
  // level file would quietly stay in this copy.
  for (const char* key : {"barn", "workers", "flaskUpgrades"}) bedsOnly.erase(key);
  try {
    ParseLevel(bedsOnly.dump(), "farm.json");
    ADD_FAILURE() << "no error for a tutorial without the barn and the workers";
  } catch (const LevelError& e) {
    EXPECT_NE(std::string(e.what()).find("farm.json: tutorial: expected no tutorial on a level without the barn"),
              std::string::npos)
        << e.what();
  }
  // With the tutorial gone too, the same level must load, which shows that the tutorial was what
  // required the barn and the workers.
  bedsOnly.erase("tutorial");
  EXPECT_FALSE(ParseLevel(bedsOnly.dump(), "farm.json").hasTutorial);
  // The opposite case: barn and workers stay and only the tutorial goes.
  nlohmann::json without = farm;
  without.erase("tutorial");
  EXPECT_FALSE(ParseLevel(without.dump(), "farm.json").hasTutorial);
  // A tutorial may end with the cloud upgrade instead of the money at the barn.
  EXPECT_EQ(ParseLevel(Replace(Farm(), "\"GetMoneyStep\"]", "\"UpdateCloudStep\"]"), "farm.json").tutorial.steps.back(),
            "UpdateCloudStep");
}

TEST(LevelLoaderTest, TheShippedFarmHasAChainOfWaterWorkerZones) {
  const level::LevelData d = ParseLevel(Farm(), "farm.json");
  const auto& zones = d.waterWorkers.zones;
  // Guards zones[0] and zones.back() below, which need a list that is not empty.
  ASSERT_GE(zones.size(), 3u);
  int beds = 0;
  for (const auto& f : d.fields) beds += static_cast<int>(f.beds.size());
  for (std::size_t i = 0; i < zones.size(); ++i) {
    // Other zone data is found by index, so after loading each zone's index must equal its place
    // in the list.
    EXPECT_EQ(zones[i].index, static_cast<int>(i));
    EXPECT_GE(zones[i].maxLevel, 1) << "every zone offers its worker";
    // The first zone has no predecessor to compare with.
    if (i == 0) continue;
    EXPECT_GT(zones[i].defaultCost, zones[i - 1].defaultCost) << "each worker of the chain costs more";
    EXPECT_GT(zones[i].gardensToOpen, zones[i - 1].gardensToOpen) << "and asks for more beds";
  }
  // The first zone is met right after the first field; the last opens while beds are still to buy,
  // so that the bed purchases reveal it and bring its levels.
  EXPECT_LE(zones[0].gardensToOpen, d.fields[0].beds.size());
  // Strictly fewer than all the beds of the farm, so at least one is still unsold when the last
  // zone opens.
  EXPECT_LT(zones.back().gardensToOpen, beds);
}

TEST(LevelLoaderTest, WaterWorkerZonesAreReadInIndexOrderAndCheckedWithClearErrors) {
  // Both zone texts copy farm.json including the aligned spaces, and the swap below also depends
  // on the line break and six spaces between the entries.
  const std::string z0 =
      R"({ "index": 0, "position": [-6.4, 0, -3.6], "defaultCost": 120,   "gardensToOpen": 6,  "maxLevel": 5 })";
  const std::string z1 =
      R"({ "index": 1, "position": [6.4, 0, -3.6],  "defaultCost": 210,   "gardensToOpen": 14, "maxLevel": 4 })";
  // Listed out of order, the zones come in index order.
  const level::LevelData swapped =
      ParseLevel(Replace(Farm(), z0 + ",\n      " + z1, z1 + ",\n      " + z0), "farm.json");
  ASSERT_EQ(swapped.waterWorkers.zones.size(), 3u);
  // The cost tells which entry landed where: 120 belongs to the zone with index 0, although it was
  // listed second.
  EXPECT_EQ(swapped.waterWorkers.zones[0].defaultCost, 120);
  EXPECT_EQ(swapped.waterWorkers.zones[1].defaultCost, 210);
  EXPECT_EQ(swapped.waterWorkers.zones[0].index, 0);

  struct Case {
    std::string from, to, message;
  };
  // Each moved zone breaks one placement rule. For example, x -5.9 puts zone 1 only 0.5 from zone
  // 0 at x -6.4, with the same z. The misspelled "zonez" shows that the list is required: the
  // loader reports the real key as missing instead of reading no zones.
  const Case cases[] = {
      {R"("index": 1, "position")", R"("index": 0, "position")",
       "farm.json: waterWorkers.zones[1].index: expected each index from 0 to 2 once"},
      {R"("index": 2, "position")", R"("index": 3, "position")",
       "farm.json: waterWorkers.zones[2].index: expected a whole number from 0 to 2, found 3"},
      {"[6.4, 0, -3.6]", "[17.5, 0, -4]",
       "farm.json: waterWorkers.zones[1].position: expected a place inside the fenced area"},
      {"[0, 0, 3.2]", "[0, 0, -1.5]",
       "waterWorkers.zones[2].position: expected a place clear of the beds, the other zones "
       "and the barn (the cloud touches one at a time), but it is too close to fields[0] bed"},
      {"[6.4, 0, -3.6]", "[-5.9, 0, -3.6]",
       "waterWorkers.zones[1].position: expected a place clear of the beds, the other zones and "
       "the barn (the cloud touches one at a time), but it is too close to waterWorkers.zones index 0"},
      {"[6.4, 0, -3.6]", "[7.2, 0, -11.5]", "but it is too close to the barn"},
      {"[6.4, 0, -3.6]", "[-7, 0, -8.5]", "but it is too close to the flask"},
      {R"("defaultCost": 210)", R"("defaultCost": 0)",
       "waterWorkers.zones[1].defaultCost: expected a whole number from 1 to 100000000"},
      {R"("gardensToOpen": 14)", R"("gardensToOpen": 43)",
       "waterWorkers.zones[1].gardensToOpen: expected a whole number from 0 to 42"},
      {R"("maxLevel": 3 })", R"("maxLevel": 0 })",
       "waterWorkers.zones[2].maxLevel: expected a whole number from 1 to 50, found 0"},
      {R"("moveSpeedDef": 2.4)", R"("moveSpeedDef": 0)",
       "farm.json: waterWorkers.moveSpeedDef: expected a number from 0.1 to 50"},
      {R"("reloadTime": 4.5)", R"("reloadTime": -1)",
       "farm.json: waterWorkers.reloadTime: expected a number from 0 to 600"},
      {R"("maxGardensToWater": 3)", R"("maxGardensToWater": 0)",
       "waterWorkers.maxGardensToWater: expected a whole number from 1 to 1000"},
      {R"("zones": [)", R"("zonez": [)", "farm.json: waterWorkers.zones: expected a value, but it is missing"},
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

// Unreadable text and an unreadable path must both arrive as LevelError, the same type as a bad
// value, so a caller needs only one handler.
TEST(LevelLoaderTest, BrokenJsonAndMissingFilesAreReported) {
  try {
    ParseLevel("{ \"config\": ", "broken.json");
    ADD_FAILURE();
  } catch (const LevelError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.json: not valid JSON"), std::string::npos);
  }
  // A string left open runs on through the rest of the file: the message quotes the end of what
  // was read, not all of it.
  try {
    // The quote before "ti" is never closed, so the 20000 brackets belong to the string and the
    // parser has read them all by the time it fails.
    ParseLevel("{ \"config\": { \"ti" + std::string(20000, '[') + "\n }", "open.json");
    ADD_FAILURE();
  } catch (const LevelError& e) {
    const std::string m = e.what();
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message begins with the file name.
    EXPECT_EQ(m.rfind("open.json: not valid JSON", 0), 0u) << m.substr(0, 200);
    // The limit is far below the 20000 characters read, so quoting the whole text would fail. The
    // next check makes sure the shortened quote keeps the tail, marked by leading dots.
    EXPECT_LT(m.size(), 400u) << m.substr(0, 400);
    EXPECT_NE(m.find("...[[[["), std::string::npos) << m;
  }
  EXPECT_THROW(level::LoadLevelFile("/nonexistent/farm.json"), LevelError);
}

}  // namespace
