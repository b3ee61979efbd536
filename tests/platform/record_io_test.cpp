// Tests of record serialization: binary and JSON round trips, canonical CBOR.
#include "platform/serialization/record_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/serialization/cbor_writer.h"
#include "serialization_test_records.h"

namespace {

using namespace serialization_test;
using nlohmann::json;
using platform::CborWriter;
using platform::FirstDifference;
using platform::ReadRecord;
using platform::RecordsEqual;
using platform::WriteRecord;

// Sends a record through the binary form and back into a new default PlayerData, so a field the
// writer skipped comes back with its default instead of the old value. The read is checked with
// EXPECT_TRUE because ASSERT_TRUE can't be used in a function that returns a value. After a failed
// read the caller therefore still gets a record, and its own comparison runs against that.
PlayerData RoundTrip(const PlayerData& p) {
  std::vector<uint8_t> bytes;
  WriteRecord(p, bytes);
  PlayerData back;
  std::string error;
  EXPECT_TRUE(ReadRecord(bytes, back, &error)) << error;
  return back;
}

// The two records are opposite ends: a default one, whose optional arrays are absent and whose
// nested record is null, and one with these filled in. The JSON half passes the value from ToJson
// straight to FromJson, so printing and parsing of text play no part here.
TEST(RecordIo, BinaryAndJsonRoundTripsAreExact) {
  const struct {
    const char* label;
    PlayerData record;
  } cases[] = {{"fresh", PlayerData{}}, {"full", FullPlayer()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PlayerData back = RoundTrip(c.record);
    EXPECT_TRUE(RecordsEqual(back, c.record)) << FirstDifference(back, c.record);

    PlayerData fromJson;
    std::string error;
    ASSERT_TRUE(platform::FromJson(platform::ToJson(c.record), fromJson, &error)) << error;
    EXPECT_TRUE(RecordsEqual(fromJson, c.record)) << FirstDifference(fromJson, c.record);
  }
}

TEST(RecordIo, RoundTripKeepsAbsentEmptyAndNullApart) {
  PlayerData back = RoundTrip(FullPlayer());
  // The has_value and size checks are ASSERTs because the lines below dereference the optional and
  // index up to element 4. A wrong shape must end the test there, before an invalid access.
  ASSERT_TRUE(back.GardenBedDatas.has_value());
  ASSERT_EQ(back.GardenBedDatas->size(), 5u);
  EXPECT_EQ((*back.GardenBedDatas)[4], nullptr);
  EXPECT_EQ((*back.GardenBedDatas)[1]->PlantData, &kCarrot);  // relinked through the codec
  EXPECT_EQ((*back.GardenBedDatas)[3]->Cost, 31);
  ASSERT_TRUE(back.boughtGardens.has_value());
  EXPECT_TRUE(back.boughtGardens->empty());
  // The sign bit is read directly because == can't see the sign of a zero: -0.0 == 0.0 is true.
  EXPECT_TRUE(std::signbit(back.timeToWater[4]));

  PlayerData fresh = RoundTrip(PlayerData{});
  EXPECT_FALSE(fresh.GardenBedDatas.has_value());
  EXPECT_FALSE(fresh.boughtGardens.has_value());
  EXPECT_EQ(fresh.efficentUpgradeData, nullptr);
  EXPECT_EQ(fresh.Money, 25);
}

// Each WriteRecord gets its own FullPlayer() result, so output that depended on the address of a
// record object could show up as a difference between a and b.
TEST(RecordIo, SavingTwiceGivesTheSameBytes) {
  std::vector<uint8_t> a, b;
  WriteRecord(FullPlayer(), a);
  WriteRecord(FullPlayer(), b);
  EXPECT_EQ(a, b);
}

// A record small enough to write out its encoding by hand. The order of the calls in Fields is the
// order of the keys in the output, and the names passed there are the keys, so a change to either,
// or to a default value, also changes the expected bytes in the test below.
struct Small {
  float f = 1.5f;
  double d = 0.25;
  int i = -500;
  bool b = true;
  std::string s = "hi";
  std::shared_ptr<UpgradeData> n;
  template <class V>
  void Fields(V& v) {
    v("f", f);
    v("d", d);
    v("i", i);
    v("b", b);
    v("s", s);
    v("n", n);
  }
};

// Pins the encoding byte by byte. A head byte holds the major type in its top three bits: a map is
// 5, so six entries give 5 * 32 + 6 = 0xA6. For -500 the stored number is 499 = 0x01F3, which
// needs two bytes, hence 0x39 before it. Floating-point values keep the width of their C++ type,
// even though 1.5 and 0.25 would also fit in a shorter form.
TEST(CborWriter, RecordBytesAreCanonicalCbor) {
  std::vector<uint8_t> bytes;
  WriteRecord(Small{}, bytes);
  const std::vector<uint8_t> expected = {
      0xA6,                                                 // map of 6
      0x61, 'f', 0xFA, 0x3F, 0xC0, 0x00, 0x00,              // float field: 32-bit 1.5
      0x61, 'd', 0xFB, 0x3F, 0xD0, 0,    0,    0, 0, 0, 0,  // double field: 64-bit 0.25
      0x61, 'i', 0x39, 0x01, 0xF3,                          // -500 = -1 - 499
      0x61, 'b', 0xF5,                                      // true
      0x61, 's', 0x62, 'h',  'i',                           // "hi"
      0x61, 'n', 0xF6,                                      // absent record: null
  };
  EXPECT_EQ(bytes, expected);
}

TEST(CborWriter, OutputDecodesWithKeysInDeclarationOrder) {
  std::vector<uint8_t> bytes;
  WriteRecord(FullPlayer(), bytes);
  // ordered_json keeps keys as they were read. Plain json sorts them by name, which would hide the
  // order being tested.
  auto j = nlohmann::ordered_json::from_cbor(bytes);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"waterWorkersCount", "VibrationsEnabled", "WorkersAttackSpeedPercent",
                                            "efficentUpgradeData", "GardenBedDatas", "boughtGardens", "timeToWater",
                                            "tags", "flags", "playTime", "name", "Money"}));
  EXPECT_EQ(j["WorkersAttackSpeedPercent"], std::numeric_limits<int>::min());
  EXPECT_EQ(j["efficentUpgradeData"]["maxLevel"], 12);
  EXPECT_EQ(j["GardenBedDatas"][1]["PlantData"], "Carrot");
  EXPECT_TRUE(j["GardenBedDatas"][4].is_null());
  EXPECT_EQ(j["tags"][1], "snow \"cloud\"");
  // This value has more digits than a float can hold, so the comparison fails if a double is
  // narrowed on the way out.
  EXPECT_EQ(j["playTime"], 12345.678901234567);
}

TEST(CborWriter, IntegerHeadsOfEverySizeDecode) {
  // The values sit on both sides of the points where a CBOR integer head grows: up to 23 fits in
  // the first byte, then 1, 2, 4 or 8 bytes follow. Negatives are stored as -1 - v, so their edges
  // are shifted by one: -24 is stored as 23 and still fits in one byte, while -25 is stored as 24
  // and needs a second. In the same way -256 is stored as 255 and -257 as 256.
  const int64_t values[] = {0,
                            23,
                            24,
                            255,
                            256,
                            65535,
                            65536,
                            -1,
                            -24,
                            -25,
                            -256,
                            -257,
                            -65537,
                            4294967295LL,
                            4294967296LL,
                            std::numeric_limits<int64_t>::min(),
                            std::numeric_limits<int64_t>::max()};
  for (int64_t v : values) {
    std::vector<uint8_t> bytes;
    CborWriter w(bytes);
    // The array is declared with one item, so exactly one value has to be written before Finish.
    w.BeginArray(1);
    w.WriteInt(v);
    w.Finish();
    json j = json::from_cbor(bytes);
    EXPECT_EQ(j[0].get<int64_t>(), v) << v;
  }
  std::vector<uint8_t> bytes;
  CborWriter w(bytes);
  // The largest uint64_t is outside the range of int64_t, so WriteInt in the loop above can't
  // cover it.
  w.WriteUnsigned(std::numeric_limits<uint64_t>::max());
  w.Finish();
  EXPECT_EQ(json::from_cbor(bytes).get<uint64_t>(), std::numeric_limits<uint64_t>::max());
}

TEST(RecordIo, MissingFieldsKeepTheirValuesAndUnknownOnesAreIgnored) {
  PlayerData p;
  p.WorkersAttackSpeedPercent = 80;
  // maxLevel starts at 3 here, so the 10 expected at the end can only come from a new record's
  // default. Merging into the existing object would leave 3.
  p.efficentUpgradeData = std::make_shared<UpgradeData>(UpgradeData{5, 2, 3, 0.5f});
  json input = {{"Money", 7}, {"someFieldFromLater", {1, 2}}, {"efficentUpgradeData", {{"level", 4}}}};
  std::string error;
  ASSERT_TRUE(ReadRecord(json::to_cbor(input), p, &error)) << error;
  EXPECT_EQ(p.Money, 7);
  EXPECT_EQ(p.WorkersAttackSpeedPercent, 80);
  // A nested record in the input is read into a new record: its missing fields are defaults.
  EXPECT_EQ(p.efficentUpgradeData->level, 4);
  EXPECT_EQ(p.efficentUpgradeData->maxLevel, 10);
}

// A second shared_ptr keeps the nested record alive while null is read over the field. Only the
// field's own pointer may be reset: clearing the object it points to would change it for other
// holders too, and shared->level would no longer be 7. The call also passes a null error pointer,
// which the reader has to accept.
TEST(RecordIo, NullClearsRecordsAndArraysWithoutTouchingSharedObjects) {
  PlayerData p = FullPlayer();
  std::shared_ptr<UpgradeData> shared = p.efficentUpgradeData;  // e.g. held by an upgrade
  json input = {{"efficentUpgradeData", nullptr}, {"GardenBedDatas", nullptr}, {"boughtGardens", {4, 5}}};
  ASSERT_TRUE(ReadRecord(json::to_cbor(input), p, nullptr));
  EXPECT_EQ(p.efficentUpgradeData, nullptr);
  EXPECT_FALSE(p.GardenBedDatas.has_value());
  EXPECT_EQ(p.boughtGardens, (std::vector<int>{4, 5}));
  EXPECT_EQ(shared->level, 7);
}

// Each case checks two things: the message names the exact place, with dots between fields and [i]
// for elements, and the target record is left as it was. In the beds input element 0 is valid and
// element 1 is not, so the path must say [1]. Numbers are not bent to fit: 2.5 is refused for an
// int instead of being cut to 2, and 1 is refused for a bool.
TEST(RecordIo, BadInputFailsWithThePathOfTheField) {
  json beds = json::array({{{"Cost", 1}}, {{"Cost", "x"}}});
  const struct {
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {{0xFF, 0x00, 0x13}, "not a readable record"},
      {{}, "not a readable record"},
      {{0xA1, 0x61, 'M'}, "not a readable record"},  // cut short
      {{0xA0, 0x00}, "not a readable record"},       // bytes after the record
      {json::to_cbor(5), "(record): expected a record (map), found number"},
      {json::to_cbor({{"Money", "lots"}}), "Money: expected int, found string"},
      {json::to_cbor({{"Money", 1LL << 40}}), "Money: value 1099511627776 does not fit in int"},
      {json::to_cbor({{"Money", -(1LL << 40)}}), "Money: value -1099511627776 does not fit in int"},
      {json::to_cbor({{"Money", 2.5}}), "Money: expected int, found number"},
      // An earlier field was fine: it must not be applied either.
      {json::to_cbor({{"waterWorkersCount", 99}, {"Money", nullptr}}), "Money: expected int, found null"},
      {json::to_cbor({{"VibrationsEnabled", 1}}), "VibrationsEnabled: expected bool, found number"},
      {json::to_cbor({{"name", false}}), "name: expected string, found boolean"},
      {json::to_cbor({{"GardenBedDatas", beds}}), "GardenBedDatas[1].Cost: expected int, found string"},
      {json::to_cbor({{"GardenBedDatas", {{{"PlantData", 3}}}}}),
       "GardenBedDatas[0].PlantData: expected string, found number"},
      {json::to_cbor({{"GardenBedDatas", {1}}}), "GardenBedDatas[0]: expected a record (map), found number"},
      {json::to_cbor({{"efficentUpgradeData", {{"level", true}}}}),
       "efficentUpgradeData.level: expected int, found boolean"},
      {json::to_cbor({{"boughtGardens", {{"a", 1}}}}), "boughtGardens: expected array, found object"},
      {json::to_cbor({{"boughtGardens", {1, 2, 1.5}}}), "boughtGardens[2]: expected int, found number"},
      {json::to_cbor({{"timeToWater", {"x"}}}), "timeToWater[0]: expected number, found string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    PlayerData p = FullPlayer();
    const PlayerData before = FullPlayer();
    std::string error;
    EXPECT_FALSE(ReadRecord(c.bytes, p, &error));
    // The expected text is looked for inside the message, so the reader may add more around it.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(RecordsEqual(p, before)) << "a failed read changed " << FirstDifference(p, before);
  }
}

// Values nested deeper than any record are refused before they are parsed (a parse would recurse
// once per level and overflow the stack); shallow nesting still reads.
TEST(RecordIo, DeepNestingIsRefusedBeforeParsing) {
  // Builds a one-entry map whose value is wrapped depth times around the integer 0. For example,
  // nested(2, {0x81}, {}) ends in 0x81 0x81 0x00, which is {"Money": [[0]]}. Containers with a
  // stated length and tags need no end marker, so close is empty for them; indefinite arrays need
  // one 0xFF per level.
  auto nested = [](std::size_t depth, std::vector<uint8_t> open, std::vector<uint8_t> close) {
    std::vector<uint8_t> b = {0xA1, 0x65, 'M', 'o', 'n', 'e', 'y'};  // {"Money": ...
    for (std::size_t i = 0; i < depth; ++i) b.insert(b.end(), open.begin(), open.end());
    b.push_back(0x00);
    for (std::size_t i = 0; i < depth; ++i) b.insert(b.end(), close.begin(), close.end());
    return b;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } deep[] = {
      {"arrays", nested(200000, {0x81}, {})},
      {"maps", nested(50000, {0xA1, 0x00}, {})},
      {"tags", nested(100000, {0xC6}, {})},
      {"indefinite arrays", nested(120000, {0x9F}, {0xFF})},
  };
  for (const auto& c : deep) {
    SCOPED_TRACE(c.name);
    PlayerData p = FullPlayer();
    std::string error;
    EXPECT_FALSE(ReadRecord(c.bytes, p, &error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    EXPECT_TRUE(RecordsEqual(p, FullPlayer()));
  }
  // A record is a few levels deep; the bound leaves room for it.
  PlayerData p;
  std::string error;
  // Twenty levels must get past the depth check and fail on the field's type instead, which shows
  // that the bound isn't set too low. The same record is then used for a read that succeeds.
  EXPECT_FALSE(ReadRecord(nested(20, {0x81}, {}), p, &error));
  EXPECT_NE(error.find("Money: expected int, found array"), std::string::npos) << error;
  EXPECT_TRUE(ReadRecord(json::to_cbor({{"GardenBedDatas", {{{"Cost", 1}}}}, {"Money", 3}}), p, &error)) << error;
  EXPECT_EQ(p.Money, 3);
}

TEST(RecordIo, JsonFormIsOrderedAndReadable) {
  UpgradeData u{120, 2, 10, 1.15f};
  // The rate has to print as 1.15. The float nearest to 1.15, widened to double and printed in
  // full, would read 1.149999976158142.
  EXPECT_EQ(platform::ToJson(u).dump(), R"({"upgradeCost":120,"level":2,"maxLevel":10,"upgradeIncreaseRate":1.15})");
  // An absent optional array is written as null, while timeToWater, which has no absent state, is
  // written as an empty array.
  auto j = platform::ToJson(PlayerData{});
  EXPECT_TRUE(j["GardenBedDatas"].is_null());
  EXPECT_TRUE(j["efficentUpgradeData"].is_null());
  EXPECT_EQ(j["timeToWater"], nlohmann::ordered_json::array());

  // Hand-written JSON: whole numbers are fine for float fields.
  UpgradeData parsed;
  std::string error;
  ASSERT_TRUE(platform::FromJson(json::parse(R"({"level": 3, "upgradeIncreaseRate": 2})"), parsed, &error)) << error;
  EXPECT_EQ(parsed.level, 3);
  EXPECT_EQ(parsed.upgradeIncreaseRate, 2.0f);
  // A number inside a string is not converted, even when its text is a valid int.
  EXPECT_FALSE(platform::FromJson(json::parse(R"({"level": "3"})"), parsed, &error));
  EXPECT_EQ(error, "level: expected int, found string");
}

// Each case makes one change to a copy and expects the path of exactly that change. An extra
// element is reported at its own index, so appending to five beds gives [5]. The smallest changes
// check that there is no tolerance: nextafter moves a float by one step, and 1e-9 is still well
// above the spacing of doubles near 12345.
TEST(RecordsEqual, NamesTheFirstDifferingField) {
  const struct {
    const char* path;
    std::function<void(PlayerData&)> change;
  } cases[] = {
      {"Money", [](PlayerData& p) { p.Money -= 1; }},
      {"GardenBedDatas[3].Cost", [](PlayerData& p) { (*p.GardenBedDatas)[3]->Cost += 1; }},
      {"GardenBedDatas[1].PlantData", [](PlayerData& p) { (*p.GardenBedDatas)[1]->PlantData = &kTomato; }},
      {"GardenBedDatas[4]", [](PlayerData& p) { (*p.GardenBedDatas)[4] = std::make_shared<GardenBedData>(); }},
      {"GardenBedDatas[5]", [](PlayerData& p) { p.GardenBedDatas->push_back(nullptr); }},
      {"GardenBedDatas", [](PlayerData& p) { p.GardenBedDatas.reset(); }},
      {"efficentUpgradeData", [](PlayerData& p) { p.efficentUpgradeData.reset(); }},
      {"efficentUpgradeData.upgradeIncreaseRate",
       [](PlayerData& p) { p.efficentUpgradeData->upgradeIncreaseRate = std::nextafter(1.15f, 2.0f); }},
      {"boughtGardens", [](PlayerData& p) { p.boughtGardens.reset(); }},  // absent differs from empty
      {"boughtGardens[0]", [](PlayerData& p) { p.boughtGardens->push_back(1); }},
      {"timeToWater[2]", [](PlayerData& p) { p.timeToWater[2] = 0; }},
      {"flags[1]", [](PlayerData& p) { p.flags[1] = true; }},
      {"tags[2]", [](PlayerData& p) { p.tags[2] += ' '; }},
      {"playTime", [](PlayerData& p) { p.playTime += 1e-9; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const PlayerData original = FullPlayer();
    // An ordinary copy would share the nested records through their shared_ptrs. A change such as
    // Cost += 1 would then reach the original as well, and no difference would be found.
    PlayerData changed = RoundTrip(original);  // a deep copy, sharing no nested objects
    ASSERT_TRUE(RecordsEqual(changed, original));
    EXPECT_EQ(FirstDifference(changed, original), "");
    c.change(changed);
    EXPECT_FALSE(RecordsEqual(changed, original));
    // Both argument orders are compared because a one-sided check could miss an element or nested
    // record that only the other side has.
    EXPECT_FALSE(RecordsEqual(original, changed));
    EXPECT_EQ(FirstDifference(changed, original), c.path);
  }
}

// By IEEE rules NaN != NaN, so a comparison built on plain == would call a record with a NaN
// different from itself, and the round-trip checks would fail on correct data. The second check
// sends the NaN through the binary form as well.
TEST(RecordsEqual, NanEqualsNan) {
  PlayerData a, b;
  a.timeToWater = b.timeToWater = {std::numeric_limits<float>::quiet_NaN()};
  EXPECT_TRUE(RecordsEqual(a, b));
  EXPECT_TRUE(RecordsEqual(RoundTrip(a), a));
}

}  // namespace
