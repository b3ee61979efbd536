// The saved text must not change with the encoders: records of every shape are saved and compared
// with a plain reference encoder (one byte at a time, the obvious way) and with the digests of the
// texts the game wrote before its encoders were made fast. Saves in a row (the way the game saves,
// most of the record unchanged) must each give exactly the text of a fresh encoding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/data/player_data.h"
#include "framework/data/save_extension.h"
#include "platform/serialization/base64.h"
#include "platform/storage/memory_preferences.h"

namespace {

using Velbrook::PlayerData;

// --- the reference: CBOR and Base64 written the plain way -----------------------------------------
struct Reference {
  std::vector<uint8_t> out;

  // Writes a CBOR head: the major type in the top three bits, then the value in the shortest form
  // that holds it. Values below 24 sit in the head byte itself; larger ones follow in 1, 2, 4 or 8
  // bytes, highest byte first. Head(4, 300) gives 99 01 2C.
  void Head(uint8_t major, uint64_t v) {
    const uint8_t m = static_cast<uint8_t>(major << 5);
    if (v < 24) {
      out.push_back(static_cast<uint8_t>(m | v));
    } else if (v <= 0xFF) {
      out.push_back(m | 24);
      out.push_back(static_cast<uint8_t>(v));
    } else if (v <= 0xFFFF) {
      out.push_back(m | 25);
      for (int s = 8; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
    } else if (v <= 0xFFFFFFFFull) {
      out.push_back(m | 26);
      for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
    } else {
      out.push_back(m | 27);
      for (int s = 56; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
    }
  }
  void Text(std::string_view s) {
    Head(3, s.size());
    out.insert(out.end(), s.begin(), s.end());
  }
  void Value(bool b) { out.push_back(b ? 0xF5 : 0xF4); }
  // CBOR stores a negative i as -1 - i under major type 1, which in two's complement is ~i. So -25
  // becomes 24 and is written 38 18. Widening to 64 bits before the complement keeps the smallest
  // int correct too.
  void Value(int i) {
    if (i >= 0)
      Head(0, static_cast<uint64_t>(i));
    else
      Head(1, ~static_cast<uint64_t>(static_cast<int64_t>(i)));
  }
  // Floats are always written in four bytes, with the bits copied unchanged, so that -0.0,
  // denormals and infinity keep their exact form. 1.5f gives FA 3F C0 00 00.
  void Value(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    out.push_back(0xFA);
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(bits >> s));
  }
  // A crop is saved by its name alone. A null pointer gives the same empty text, the byte 60, as a
  // crop with an empty name, unlike a null record, which is written as CBOR null.
  void Value(::PlantData* const& p) { Text(p ? std::string_view(p->name) : std::string_view()); }
  template <class R>
  void Value(const std::shared_ptr<R>& r) {
    // A null entry still writes one byte, so it keeps its place in the surrounding array or map.
    if (!r) {
      out.push_back(0xF6);
      return;
    }
    Record(*r);
  }
  template <class T>
  void Value(const std::vector<T>& items) {
    Head(4, items.size());
    for (const T& item : items) Value(item);
  }
  template <class T>
  void Value(const std::optional<std::vector<T>>& items) {
    // An absent list is written as null, F6, and stays distinct from a present but empty one,
    // which is 80.
    if (!items) {
      out.push_back(0xF6);
      return;
    }
    Value(*items);
  }
  template <class R>
  void Record(const R& r) {
    // A CBOR map states its number of pairs before the first pair, so the fields are visited
    // twice: once to count them and once to write them. The order of the visits is the order in
    // the text. The const is cast away only to call Fields; both visitors just read.
    std::size_t n = 0;
    auto count = [&n](std::string_view, auto&) { ++n; };
    const_cast<R&>(r).Fields(count);
    Head(5, n);
    auto write = [this](std::string_view name, auto& value) {
      Text(name);
      Value(value);
    };
    const_cast<R&>(r).Fields(write);
  }
};

std::string ReferenceBase64(const std::vector<uint8_t>& b) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  std::size_t i = 0;
  for (; i + 3 <= b.size(); i += 3) {
    // Three bytes form 24 bits, which are cut into four groups of six, highest first.
    const uint32_t v = (uint32_t{b[i]} << 16) | (uint32_t{b[i + 1]} << 8) | b[i + 2];
    for (int k = 18; k >= 0; k -= 6) s.push_back(abc[(v >> k) & 63]);
  }
  // One byte left over gives two characters and two pads: FA becomes "+g==". The top group needs
  // no mask, because the value never exceeds 24 bits.
  if (b.size() - i == 1) {
    const uint32_t v = uint32_t{b[i]} << 16;
    s += {abc[v >> 18], abc[(v >> 12) & 63], '=', '='};
  } else if (b.size() - i == 2) {
    const uint32_t v = (uint32_t{b[i]} << 16) | (uint32_t{b[i + 1]} << 8);
    s += {abc[v >> 18], abc[(v >> 12) & 63], abc[(v >> 6) & 63], '='};
  }
  return s;
}

std::string ReferenceText(const PlayerData& p) {
  Reference r;
  r.Record(p);
  return ReferenceBase64(r.out);
}

// --- records --------------------------------------------------------------------------------------
// A small deterministic generator, so the records are the same on every machine and build.
struct Lcg {
  uint64_t s;
  // The multiplication wraps modulo 2^64, as unsigned arithmetic defines. The shift keeps the
  // upper 31 bits, so the result always fits a non-negative int; the low bits of such a generator
  // repeat after short periods.
  uint32_t Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(s >> 33);
  }
  int Int() {
    // Every head size, both signs.
    static const int64_t edges[] = {0,  1,   23,  24,   255,  256,    65535,  65536,          2147483647,
                                    -1, -24, -25, -256, -257, -65536, -65537, -2147483647 - 1};
    const uint32_t k = Next() % 24;
    // 17 of the 24 draws pick an edge value. The others shift a random number right by 0 to 30
    // bits, which spreads the results over the different lengths. C++17 evaluates the left operand
    // of a shift first, so the two draws keep their order.
    if (k < 17) return static_cast<int>(edges[k]);
    return static_cast<int>(Next()) >> (Next() % 31);
  }
  float Float() {
    static const float edges[] = {0.0f, -0.0f, 1.5f, 0.1f, 1e-40f, 3.4e38f, std::numeric_limits<float>::infinity()};
    const uint32_t k = Next() % 10;
    if (k < 7) return edges[k];
    // Gives values from about -1031 to 1031, most with fractions that have no exact binary form.
    return static_cast<float>(static_cast<int>(Next() % 200000) - 100000) / 97.0f;
  }
  bool Bool() { return Next() % 2 == 0; }
};

::PlantData& Crop(int i) {
  // Static because the beds hold plain pointers to these crops, which must outlive each record.
  // The names cover a length that fits the head byte, one that needs a byte of its own, and zero.
  static ::PlantData crops[3];
  crops[0].name = "wheat";
  crops[1].name = "a crop with a name longer than twenty-three bytes";
  crops[2].name = "";
  return crops[i % 3];
}

PlayerData Farm(int beds, uint64_t seed) {
  // The same beds and seed always give the same record, and the expected digests rest on that.
  // Adding, removing or moving a single draw shifts all values after it and makes the digests
  // fail.
  Lcg g{seed};
  PlayerData p;
  p.waterWorkersCount = g.Int();
  p.cultureFieldsCount = g.Int();
  p.VibrationsEnabled = g.Bool();
  p.SessionCounter = g.Int();
  p.completedTutorial = g.Bool();
  p.InitWorkerUpgrades = g.Bool();
  p.WorkersAttackSpeedPercent = g.Int();
  // Braced initializers are evaluated from left to right, so the four draws have a fixed order; as
  // ordinary function arguments they would not.
  auto upgrade = [&g] { return std::make_shared<UpgradeData>(UpgradeData{g.Int(), g.Int(), g.Int(), g.Float()}); };
  p.efficentUpgradeData = upgrade();
  p.stackUpgradeData = upgrade();
  // This slot stays null for some seeds, so that a missing upgrade is encoded as well.
  if (g.Bool()) p.countUpgradeData = upgrade();
  p.waterWorkerZoneData.emplace();
  for (int i = 0; i < 3; ++i)
    p.waterWorkerZoneData->push_back(i == 1 ? nullptr
                                            : std::make_shared<WaterWorkerZoneData>(
                                                  WaterWorkerZoneData{g.Int(), g.Int(), g.Int(), g.Int(), g.Int()}));
  p.InitWaterUpgrades = g.Bool();
  p.cloudSpaceUpgradeData = upgrade();
  p.waterAmountUpgradeData = upgrade();
  p.IsInitializedGardenBedDatas = true;
  p.GardenBedDatas.emplace();
  for (int i = 0; i < beds; ++i) {
    // Beds 13, 110, 207 and so on are null and use up no draws. A farm of fewer than 14 beds has
    // none.
    if (i % 97 == 13) {
      p.GardenBedDatas->push_back(nullptr);
      continue;
    }
    auto b = std::make_shared<GardenBedData>();
    b->Saved = g.Bool();
    b->Harvesting = g.Bool();
    b->GrowthTime = g.Int();
    b->WaterToGrow = g.Float();
    b->TimeToWater = g.Float();
    b->Index = i;
    b->GardenIndex = g.Int();
    b->Cost = g.Int();
    b->DefaultCost = g.Int();
    b->CurrentSpendMoney = g.Int();
    b->CurrentSpendWater = g.Int();
    b->WaterTime = g.Float();
    b->Watered = g.Bool();
    b->IsBought = g.Bool();
    b->IsGrowth = g.Bool();
    b->PlantData = i % 5 == 4 ? nullptr : &Crop(i);
    p.GardenBedDatas->push_back(b);
  }
  p.boughtGardens = std::vector<int>{};
  // The list gets 1 to 7 entries: 26 beds leave a remainder of 5 and so give 6.
  for (int i = 0; i < beds % 7 + 1; ++i) p.boughtGardens->push_back(g.Int());
  p.totalBoughtGardens = g.Int();
  p.Money = g.Int();
  p.UncollectedMoney = g.Int();
  return p;
}

// A 64-bit FNV-1a digest of a text.
uint64_t Digest(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// Makes an in-memory store the current one for the length of a test. The destructor unsets it, so
// that no pointer to the dead store remains.
struct Prefs {
  platform::MemoryPreferences store;
  Prefs() { platform::Preferences::SetCurrent(&store); }
  ~Prefs() { platform::Preferences::SetCurrent(nullptr); }
  std::string Saved(const PlayerData& p) {
    EXPECT_TRUE(Velbrook::SaveExtension::Save(p, "saveKey"));
    return store.GetString("saveKey");
  }
};

// Where two texts first differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  // When one text is the beginning of the other, the reported position is the length of the
  // shorter one.
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "sizes " + std::to_string(a.size()) + " / " + std::to_string(b.size()) + ", first difference at " +
         std::to_string(i);
}

TEST(SaveBytesTest, TheSavedTextIsTheTextTheGameAlwaysWrote) {
  // Digests of the texts written by the encoders the game had before they were made fast
  // (byte-at-a-time CBOR and Base64), for the same records.
  const struct {
    const char* what;
    PlayerData record;
    std::size_t size;
    uint64_t digest;
  } cases[] = {
      {"a fresh record", PlayerData{}, 556, 0x5772b3299b78c6c7ull},
      {"the shipped farm's size", Farm(26, 1), 8528, 0x53c916d9e02a97a2ull},
      {"a big farm", Farm(2000, 2), 596936, 0xa413b680d4cb4e27ull},
      {"a record whose text ends in one pad", Farm(7, 3), 3144, 0x7c30c1b73a5c6111ull},
      {"a record whose text ends in two pads", Farm(2, 3), 1752, 0xde8d470c61de5233ull},
      {"a record whose text needs no pad", Farm(6, 3), 2896, 0xa4b80026af63709full},
  };
  Prefs prefs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = prefs.Saved(c.record);
    EXPECT_EQ(text.size(), c.size);
    // The digest ties the text to the earlier encoders. An error shared by the encoder and the
    // reference would pass the comparison below but not this one.
    EXPECT_EQ(Digest(text), c.digest);
    EXPECT_EQ(text, ReferenceText(c.record)) << FirstDifference(text, ReferenceText(c.record));
  }
}

TEST(SaveBytesTest, SavesInARowEachGiveTheTextOfAFreshEncoding) {
  // The game saves the same record again and again with a few fields changed: a flag, a price, the
  // money (whose encoding may grow or shrink), a bed bought; sometimes the whole shape changes.
  Prefs prefs;
  PlayerData p = Farm(600, 4);
  Lcg g{99};
  // Searches onward from i, wrapping at the end, until it meets a bed that is not null: bed(13)
  // returns bed 14. It needs a list with at least one such bed. It reads p at each call, so it
  // also works after p has been replaced.
  auto bed = [&](uint32_t i) -> GardenBedData& {
    for (;; ++i)
      if (auto& b = (*p.GardenBedDatas)[i % p.GardenBedDatas->size()]) return *b;
  };
  // Each step changes the record the previous step left, so their order matters.
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"nothing", [] {}},
      {"one flag", [&] { bed(g.Next()).Harvesting ^= true; }},
      {"flags far apart",
       [&] {
         // The two changes lie almost a whole record apart, with a long unchanged stretch between
         // them.
         bed(0).IsGrowth ^= true;
         bed(599).Watered ^= true;
       }},
      {"the first and the last byte",
       [&] {
         // Switching between two values makes sure that the field really changes in every round.
         p.waterWorkersCount = p.waterWorkersCount == 5 ? 6 : 5;
         p.UncollectedMoney = p.UncollectedMoney == 7 ? 8 : 7;
       }},
      {"money of the same length", [&] { p.Money = 70000 + static_cast<int>(g.Next() % 1000); }},
      {"money a byte shorter", [&] { p.Money = 300; }},
      {"money a byte longer", [&] { p.Money = 70000; }},
      {"a float", [&] { bed(g.Next()).WaterTime += 0.25f; }},
      {"a bed gone", [&] { p.GardenBedDatas->pop_back(); }},
      {"a bed added", [&] { p.GardenBedDatas->push_back(std::make_shared<GardenBedData>()); }},
      {"a bed's crop name", [&] { bed(3).PlantData = &Crop(1); }},
      {"many beds",
       [&] {
         for (int i = 0; i < 200; ++i) bed(g.Next()).Cost = g.Int();
       }},
      {"another record altogether", [&] { p = Farm(40, 5); }},
      {"a fresh record", [&] { p = PlayerData{}; }},
      {"a big one again", [&] { p = Farm(600, 4); }},
  };
  // The last step brings back the 600-bed farm, which the bed steps of the next round depend on
  // after the fresh record.
  for (int round = 0; round < 3; ++round)
    for (const auto& s : steps) {
      SCOPED_TRACE(s.what);
      s.change();
      const std::string text = prefs.Saved(p);
      const std::string expected = ReferenceText(p);
      ASSERT_EQ(text, expected) << FirstDifference(text, expected);
    }
}

TEST(SaveBytesTest, RandomBytesEncodeAsTheReferenceDoesAloneAndAfterOtherBytes) {
  // The encoder on its own, for every length around the sizes of its inner steps, and re-encoding
  // a text after changes of any size anywhere.
  Lcg g{7};
  std::string text;
  std::vector<uint8_t> before, now;
  // Every length up to 50 is tried, which covers all remainders of three many times; beyond that
  // the step grows, to 21 at a length of 1000.
  for (std::size_t n = 0; n < 2000; n += 1 + n / 50) {
    now.resize(n);
    for (auto& b : now) b = static_cast<uint8_t>(g.Next());
    platform::Base64Encode(now.data(), now.size(), text);
    ASSERT_EQ(text, ReferenceBase64(now)) << n;
    for (int k = 0; k < 20 && n > 0; ++k) {
      // The re-encoder is given the old bytes along with the new, so they are copied before the
      // change. The text is carried over from round to round, so each result builds on the one
      // before.
      before = now;
      // The first ten rounds change 1 to 3 bytes and the rest up to 800. Limiting the length to n
      // - at keeps the change inside the buffer, and the n > 0 condition of the loop avoids a
      // remainder by zero.
      const std::size_t at = g.Next() % n, len = 1 + g.Next() % std::min<std::size_t>(n - at, k < 10 ? 3 : 800);
      // A new byte may happen to equal the old one, so a changed stretch can contain unchanged
      // bytes.
      for (std::size_t i = at; i < at + len; ++i) now[i] = static_cast<uint8_t>(g.Next());
      platform::Base64Reencode(now.data(), before.data(), n, text);
      ASSERT_EQ(text, ReferenceBase64(now)) << n << " bytes, " << len << " changed at " << at;
    }
  }
}

}  // namespace
