// Fuzz test: thousands of generated saved games and level files, each loaded and played for a
// few frames on a headless farm with a memory store, from a fixed seed so every run checks the
// same cases. It checks that nothing crashes, hangs (a watchdog bounds every case) or grows
// without bound, that a save the game cannot read is kept under its backup key (no silent loss),
// that a readable one comes out playable, and that a bad level is refused with the file, the place
// and what was expected (and, through the program, exit code 2).
//
// CLOUDACRE_FUZZ_CASES=N changes the number of cases of each kind, CLOUDACRE_FUZZ_SEED=S the seed;
// a failure names the case, its seed and a description, so it can be run again alone
// (CLOUDACRE_FUZZ_ONLY=K runs case K of each kind).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/data/save_repair.h"
#include "garden/garden_bed_component.h"
#include "level/json_reader.h"
#include "platform/log/log.h"
#include "support/farm_session.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

const int kCases = EnvInt("CLOUDACRE_FUZZ_CASES", 2000);
const std::uint64_t kSeed = static_cast<std::uint64_t>(EnvInt("CLOUDACRE_FUZZ_SEED", 20261224));
const int kOnly = EnvInt("CLOUDACRE_FUZZ_ONLY", -1);
constexpr int kFramesPerCase = 40;
constexpr double kCaseSeconds = 20;        // a case that takes longer than this is a hang
constexpr long kMaxResidentKiB = 3 << 20;  // 3 GiB: more is running out of memory

// Aborts the process, naming the case, when one case runs past its time.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
      armed_ = false;
    }
    cv_.notify_all();
    thread_.join();
  }
  void Begin(std::string what) {
    std::lock_guard<std::mutex> lock(m_);
    what_ = std::move(what);
    deadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kCaseSeconds));
    armed_ = true;
  }
  void End() {
    std::lock_guard<std::mutex> lock(m_);
    armed_ = false;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(m_);
    while (!stop_) {
      cv_.wait_for(lock, std::chrono::milliseconds(200));
      if (armed_ && Clock::now() > deadline_) {
        std::fprintf(stderr, "FUZZ HANG: %s ran longer than %.0f s\n", what_.c_str(), kCaseSeconds);
        std::fflush(stderr);
        std::abort();
      }
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false, armed_ = false;
  std::string what_;
  Clock::time_point deadline_;
  std::thread thread_;
};

long ResidentKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

const level::LevelData& Shipped() {
  static const level::LevelData data = level::LoadLevelFile(test_support::ShippedLevelPath());
  return data;
}

std::string ShippedText() {
  std::ifstream f(test_support::ShippedLevelPath());
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The saved game after a minute of play on the shipped farm, as the game stored it.
const std::string& PlayedSave() {
  static const std::string text = [] {
    test_support::FarmSession run(Shipped());
    run.Seconds(60);
    Velbrook::Bootstrap::SaveGame();
    return run.prefs.GetString("saveKey");
  }();
  return text;
}

// ---- Generators ------------------------------------------------------------------------------

struct Gen {
  std::mt19937_64 rng;
  explicit Gen(std::uint64_t seed) : rng(seed) {}
  std::size_t Below(std::size_t n) { return n ? static_cast<std::size_t>(rng() % n) : 0; }
  bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[Below(v.size())];
  }
};

// Every value of a JSON tree, for picking one to change.
std::vector<json*> AllValues(json& root) {
  std::vector<json*> out, stack{&root};
  while (!stack.empty()) {
    json* j = stack.back();
    stack.pop_back();
    out.push_back(j);
    if (j->is_object())
      for (auto& [k, v] : j->items()) stack.push_back(&v);
    else if (j->is_array())
      for (auto& v : *j) stack.push_back(&v);
  }
  return out;
}

// A plausible number near the one there: zero, a sign flip, a small whole number, a few times
// larger or smaller. Most of these still load, so the farm is built and played with them.
json NearbyNumber(Gen& g, const json& v) {
  const double d = v.is_number() ? v.get<double>() : 1;
  switch (g.Below(6)) {
    case 0:
      return 0;
    case 1:
      return -d;
    case 2:
      return static_cast<long long>(g.Below(5));
    case 3:
      return d * 2;
    case 4:
      return d * 0.5;
    default:
      return v.is_number_integer() ? json(static_cast<long long>(d) + 1) : json(d + 0.25);
  }
}

json HostileNumber(Gen& g, bool forLevel) {
  static const std::vector<long long> ints = {0,
                                              -1,
                                              1,
                                              2,
                                              65535,
                                              65536,
                                              1 << 30,
                                              -(1 << 30),
                                              2147483647,
                                              -2147483647 - 1,
                                              2147483646,
                                              4294967296,
                                              -4294967297LL,
                                              100000000,
                                              -100000000,
                                              1000000000,
                                              9223372036854775807LL};
  static const std::vector<double> reals = {0.5,    -0.5,  1e8,    -1e8,   1e30,    -1e30,  1e300,
                                            -1e300, 1e-30, 1e-300, 3.4e38, -3.4e38, 0.0001, 99999.9};
  if (!forLevel && g.Chance(10)) {
    const double specials[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    return specials[g.Below(3)];
  }
  if (g.Chance(60)) return ints[g.Below(ints.size())];
  if (g.Chance(5)) return static_cast<std::uint64_t>(18446744073709551615ULL);
  return reals[g.Below(reals.size())];
}

json Nest(json inner, std::size_t depth, bool object) {
  for (std::size_t i = 0; i < depth; ++i)
    inner = object ? json{{"a", std::move(inner)}} : json::array({std::move(inner)});
  return inner;
}

// One change to a JSON tree: a hostile number, another type, null, a deep or huge value, a
// removed, emptied or copied part.
std::string MutateTree(Gen& g, json& root, bool forLevel) {
  std::vector<json*> values = AllValues(root);
  json* v = values[g.Below(values.size())];
  switch (g.Chance(50) ? 0 : g.Below(9)) {
    case 0:
    case 1:
    case 2: {
      // Numbers are the usual target.
      std::vector<json*> numbers;
      for (json* x : values)
        if (x->is_number()) numbers.push_back(x);
      if (!numbers.empty()) v = numbers[g.Below(numbers.size())];
      // In a save, a whole number where one was keeps the record readable and the values hostile.
      if (g.Chance(50)) {
        *v = NearbyNumber(g, *v);
      } else if (!forLevel && v->is_number_integer() && g.Chance(70)) {
        const long long ints[] = {-1, -100, 65535, 65536, 1000000, 2147483647, -2147483647 - 1, 2147483646};
        *v = ints[g.Below(8)];
      } else {
        *v = HostileNumber(g, forLevel);
      }
      return "number " + v->dump();
    }
    case 3:
      *v = nullptr;
      return "null";
    case 4: {
      const json others[] = {true, "text", json::array(), json::object(), json::array({nullptr, 1})};
      *v = others[g.Below(5)];
      return "type " + v->dump();
    }
    case 5: {
      // Nesting (the writer that turns the tree back into bytes recurses, so this stays modest;
      // the raw byte and text changes nest far deeper).
      const std::size_t depths[] = {8, 40, 70, 500, 2000};
      const std::size_t d = depths[g.Below(5)];
      *v = Nest(*v, d, g.Chance(50));
      return "nested " + std::to_string(d);
    }
    case 6: {
      // A huge array: many copies of an element.
      std::vector<json*> arrays;
      for (json* x : values)
        if (x->is_array() && !x->empty()) arrays.push_back(x);
      if (arrays.empty()) return "no array";
      json* a = arrays[g.Below(arrays.size())];
      const std::size_t copies = g.Chance(80) ? 50 + g.Below(500) : 3000 + g.Below(3000);
      json e = (*a)[g.Below(a->size())];
      for (std::size_t i = 0; i < copies; ++i) a->push_back(e);
      return "array x" + std::to_string(copies);
    }
    case 7: {
      // Remove a key or an element.
      std::vector<json*> containers;
      for (json* x : values)
        if ((x->is_object() || x->is_array()) && !x->empty()) containers.push_back(x);
      if (containers.empty()) return "nothing to remove";
      json* c = containers[g.Below(containers.size())];
      if (c->is_object()) {
        auto it = c->begin();
        std::advance(it, static_cast<long>(g.Below(c->size())));
        const std::string key = it.key();
        c->erase(key);
        return "removed " + key;
      }
      c->erase(g.Below(c->size()));
      return "removed element";
    }
    default: {
      // A null element in an array of records.
      std::vector<json*> arrays;
      for (json* x : values)
        if (x->is_array()) arrays.push_back(x);
      if (arrays.empty()) return "no array";
      json* a = arrays[g.Below(arrays.size())];
      a->insert(a->begin() + static_cast<long>(g.Below(a->size() + 1)), nullptr);
      return "null element";
    }
  }
}

void MutateBytes(Gen& g, std::vector<std::uint8_t>& b) {
  static const std::uint8_t heads[] = {0xFF, 0x9F, 0xBF, 0x5F, 0x7F, 0x1B, 0x3B,
                                       0xFB, 0xF9, 0xC6, 0xDB, 0x9B, 0xBB, 0x00};
  const std::size_t n = 1 + g.Below(8);
  for (std::size_t i = 0; i < n && !b.empty(); ++i) {
    const std::size_t at = g.Below(b.size());
    switch (g.Below(6)) {
      case 0:
        b[at] ^= static_cast<std::uint8_t>(1u << g.Below(8));
        break;
      case 1:
        b[at] = heads[g.Below(sizeof heads)];
        break;
      case 2:
        b.insert(b.begin() + static_cast<long>(at), static_cast<std::uint8_t>(g.rng()));
        break;
      case 3:
        b.erase(b.begin() + static_cast<long>(at),
                b.begin() + static_cast<long>(std::min(b.size(), at + 1 + g.Below(16))));
        break;
      case 4:
        b.resize(at);
        break;
      default: {  // a run of container heads: deep nesting in raw bytes
        const std::size_t run = g.Chance(70) ? 10 + g.Below(100) : 50000 + g.Below(150000);
        b.insert(b.begin() + static_cast<long>(at), run, g.Chance(50) ? 0x81 : 0x9F);
        break;
      }
    }
  }
}

void MutateText(Gen& g, std::string& s) {
  static const char chars[] = "{}[]\",:0123456789-+.eE \n\\tnul%=/A";
  const std::size_t n = 1 + g.Below(6);
  for (std::size_t i = 0; i < n && !s.empty(); ++i) {
    const std::size_t at = g.Below(s.size());
    switch (g.Below(7)) {
      case 6: {  // a number wrapped in balanced nesting: still JSON, but thousands of levels deep
        const std::size_t digit = s.find_first_of("0123456789", at);
        if (digit == std::string::npos) break;
        const std::size_t run = g.Chance(60) ? 5 + g.Below(60) : 5000 + g.Below(100000);
        const bool object = g.Chance(50);
        std::string open, close;
        for (std::size_t r = 0; r < run; ++r) {
          open += object ? "{\"a\":" : "[";
          close += object ? "}" : "]";
        }
        s.insert(digit + 1, close);
        s.insert(digit, open);
        break;
      }
      case 5: {  // deep nesting in the text itself
        const std::size_t run = g.Chance(70) ? 20 + g.Below(100) : 10000 + g.Below(100000);
        std::string open;
        for (std::size_t r = 0; r < run; ++r) open += g.Chance(50) ? "[" : "{\"a\":";
        s.insert(at, open);
        break;
      }
      case 0:
        s[at] = chars[g.Below(sizeof chars - 1)];
        break;
      case 1:
        s.insert(at, 1, chars[g.Below(sizeof chars - 1)]);
        break;
      case 2:
        s.erase(at, 1 + g.Below(12));
        break;
      case 3:
        s.resize(at);
        break;
      default:
        s.insert(at, g.Chance(50) ? "1e400" : "-99999999999999999999");
        break;
    }
  }
}

// ---- Checks ----------------------------------------------------------------------------------

struct Tally {
  int cases = 0, damaged = 0, repaired = 0, loaded = 0, refusedLevels = 0, playedLevels = 0;
  double slowest = 0;
  std::string slowestWhat;
};

// After the start and a few frames: the farm is playable whatever the record said.
void CheckPlayable(test_support::FarmSession& run, const std::string& what) {
  const Velbrook::PlayerData& p = run.player();
  const Velbrook::GameData& game = run.game();
  ASSERT_GE(p.Money, 0) << what;
  ASSERT_TRUE(p.GardenBedDatas) << what;
  ASSERT_EQ(p.GardenBedDatas->size(), game.GardenBedComponents.size()) << what;
  for (std::size_t i = 0; i < p.GardenBedDatas->size(); ++i) {
    const auto& e = (*p.GardenBedDatas)[i];
    ASSERT_TRUE(e) << what << ": bed " << i;
    ASSERT_EQ(e->Index, static_cast<int>(i)) << what;
    ASSERT_GE(e->CurrentSpendMoney, 0) << what;
  }
  for (const auto* u : {p.countUpgradeData.get(), p.efficentUpgradeData.get(), p.stackUpgradeData.get(),
                        p.cloudSpaceUpgradeData.get(), p.waterAmountUpgradeData.get(), p.waterGainUpgradeData.get()}) {
    ASSERT_TRUE(u) << what;
    ASSERT_GE(u->level, 0) << what;
    ASSERT_LE(u->level, u->maxLevel) << what;
    ASSERT_GE(u->upgradeCost, 0) << what;
  }
  ASSERT_LE(static_cast<int>(game.Workers.size()), p.countUpgradeData->maxLevel + 2) << what;
}

// A record the game writes after the repair reads back with nothing left to repair.
void CheckSavedAgain(test_support::FarmSession& run, const Velbrook::SaveLimits& limits, const std::string& what) {
  Velbrook::Bootstrap::SaveGame();
  Velbrook::PlayerData back;
  ASSERT_TRUE(run.Stored(back)) << what << ": the game wrote a record it cannot read";
  platform::LogCapture quiet;
  const auto lines = Velbrook::SaveRepair::Repair(back, limits);
  ASSERT_TRUE(lines.empty()) << what << ": the game wrote a record that needs repair: " << lines.front();
}

Velbrook::SaveLimits ShippedLimits() {
  // The limits the farm builder hands the loader, read back from a built farm.
  test_support::FarmSession run(Shipped(), {}, false);
  return run.farm.spine.playerData->limits;
}

TEST(FuzzTest, GeneratedSavesLoadPlayableOrAreKeptAside) {
  const std::string base = PlayedSave();
  const Velbrook::SaveLimits limits = ShippedLimits();
  std::vector<std::uint8_t> baseBytes;
  ASSERT_TRUE(platform::Base64Decode(base, baseBytes));
  const json baseTree = json::from_cbor(baseBytes);
  Watchdog watchdog;
  Tally t;
  const auto started = Clock::now();
  for (int k = 0; k < kCases; ++k) {
    if (kOnly >= 0 && k != kOnly) continue;
    Gen g(kSeed * 1000003u + static_cast<std::uint64_t>(k));
    std::string text, what;
    switch (g.Below(10)) {
      case 0:
      case 1:
      case 2: {  // raw bytes changed
        std::vector<std::uint8_t> bytes = baseBytes;
        MutateBytes(g, bytes);
        platform::Base64Encode(bytes.data(), bytes.size(), text);
        what = "bytes";
        break;
      }
      case 3: {  // the Base64 text changed
        text = base;
        MutateText(g, text);
        what = "text";
        break;
      }
      default: {  // a readable record with hostile values
        json tree = baseTree;
        const std::size_t n = 1 + g.Below(4);
        for (std::size_t i = 0; i < n; ++i) what += MutateTree(g, tree, false) + "; ";
        std::vector<std::uint8_t> bytes = json::to_cbor(tree);
        platform::Base64Encode(bytes.data(), bytes.size(), text);
        break;
      }
    }
    const std::string label = "save case " + std::to_string(k) + " (seed " + std::to_string(kSeed) + "): " + what;
    SCOPED_TRACE(label);
    Velbrook::PlayerData probe;
    bool readable = false;
    {
      platform::MemoryPreferences scratch;
      platform::Preferences::SetCurrent(&scratch);
      scratch.SetString("saveKey", text);
      readable =
          Velbrook::SaveExtension::TryLoad("saveKey", probe, nullptr) == Velbrook::SaveExtension::LoadStatus::Loaded;
      platform::Preferences::SetCurrent(nullptr);
    }
    watchdog.Begin(label);
    const auto t0 = Clock::now();
    {
      platform::LogCapture log;
      try {
        test_support::FarmSession run(Shipped(), [&](auto& prefs) { prefs.SetString("saveKey", text); });
        run.Frames(kFramesPerCase);
        if (readable) {
          ASSERT_FALSE(run.prefs.HasKey("saveKey.damaged")) << "a readable record was set aside";
          bool repaired = false;
          for (const auto& line : log.Lines())
            repaired |= line.text.find("saved game was repaired") != std::string::npos;
          ++(repaired ? t.repaired : t.loaded);
        } else {
          ASSERT_EQ(run.prefs.GetString("saveKey.damaged"), text) << "a damaged record was not kept";
          ++t.damaged;
        }
        CheckPlayable(run, label);
        CheckSavedAgain(run, limits, label);
      } catch (const std::exception& e) {
        FAIL() << label << ": " << e.what();
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    watchdog.End();
    if (seconds > t.slowest) {
      t.slowest = seconds;
      t.slowestWhat = label;
    }
    ASSERT_LT(ResidentKiB(), kMaxResidentKiB) << label;
    ++t.cases;
  }
  const double total = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf(
      "fuzz saves: %d cases in %.1f s (%d damaged and kept aside, %d repaired, %d loaded as they were); "
      "slowest %.3f s: %s; peak memory %ld MiB\n",
      t.cases, total, t.damaged, t.repaired, t.loaded, t.slowest, t.slowestWhat.c_str(), ResidentKiB() >> 10);
  if (kOnly < 0) {
    EXPECT_GT(t.damaged, kCases / 20) << "the generator makes unreadable records too";
    EXPECT_GT(t.repaired, kCases / 20) << "the generator makes readable records that need repair";
  }
}

// Runs the program on a level file; returns its exit code and what it wrote to stderr.
int RunProgram(const std::string& bin, const std::string& level, const std::string& dir, std::string& err) {
  const std::string errFile = dir + "/err.txt";
  const std::string cmd = "'" + bin + "' --headless --seconds 0.5 --skip-tutorial --autopilot --level '" + level +
                          "' --data-dir '" + dir + "/data' >/dev/null 2>'" + errFile + "'";
  const int status = std::system(cmd.c_str());
  std::ifstream in(errFile);
  std::stringstream ss;
  ss << in.rdbuf();
  err = ss.str();
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(FuzzTest, GeneratedLevelsPlayOrAreRefusedWithTheFileThePlaceAndWhatWasExpected) {
  const std::string base = ShippedText();
  const json baseTree = json::parse(base);
  const char* bin = std::getenv("CLOUDACRE_BIN");
  const std::string dir = ::testing::TempDir() + "cloudacre_fuzz_" + std::to_string(::getpid());
  int throughProgram = 0;
  Watchdog watchdog;
  Tally t;
  const auto started = Clock::now();
  for (int k = 0; k < kCases; ++k) {
    if (kOnly >= 0 && k != kOnly) continue;
    Gen g(kSeed * 7919u + static_cast<std::uint64_t>(k));
    std::string text, what;
    if (g.Chance(35)) {
      text = base;
      MutateText(g, text);
      what = "text";
    } else {
      json tree = baseTree;
      const std::size_t n = g.Chance(60) ? 1 : 2 + g.Below(2);
      for (std::size_t i = 0; i < n; ++i) what += MutateTree(g, tree, true) + "; ";
      text = tree.dump();
    }
    const std::string label = "level case " + std::to_string(k) + " (seed " + std::to_string(kSeed) + "): " + what;
    SCOPED_TRACE(label);
    watchdog.Begin(label);
    const auto t0 = Clock::now();
    bool refused = false;
    level::LevelData data;
    try {
      data = level::ParseLevel(text, "fuzz.json");
    } catch (const level::LevelError& e) {
      refused = true;
      const std::string m = e.what();
      ASSERT_EQ(m.rfind("fuzz.json: ", 0), 0u) << m.substr(0, 300);
      ASSERT_TRUE(m.find("expected") != std::string::npos || m.find("not valid JSON") != std::string::npos)
          << m.substr(0, 300);
      ASSERT_LT(m.size(), 2000u) << "a message is a line, not the file";
      ++t.refusedLevels;
      // Some of them through the program too: exit 2 and the same message.
      if (bin && *bin && throughProgram < 12 && g.Chance(10)) {
        ++throughProgram;
        std::filesystem::create_directories(dir);
        const std::string file = dir + "/fuzz.json";
        std::ofstream(file, std::ios::binary) << text;
        std::string err;
        const int rc = RunProgram(bin, file, dir, err);
        ASSERT_EQ(rc, 2) << err;
        ASSERT_NE(err.find(file + ": "), std::string::npos) << err;
      }
    } catch (const std::exception& e) {
      FAIL() << "not a level error: " << e.what();
    }
    if (!refused) {
      try {
        platform::LogCapture log;
        test_support::FarmSession run(data);
        run.Frames(kFramesPerCase);
        ASSERT_GE(run.player().Money, 0);
        ASSERT_LT(run.engine->scene.ObjectCount(), 200000u);
        ++t.playedLevels;
      } catch (const std::exception& e) {
        FAIL() << "a level that loaded failed in play: " << e.what();
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    watchdog.End();
    if (seconds > t.slowest) {
      t.slowest = seconds;
      t.slowestWhat = label;
    }
    ASSERT_LT(ResidentKiB(), kMaxResidentKiB) << label;
    ++t.cases;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  const double total = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf(
      "fuzz levels: %d cases in %.1f s (%d refused, %d built and played; %d through the program); "
      "slowest %.3f s: %s\n",
      t.cases, total, t.refusedLevels, t.playedLevels, throughProgram, t.slowest, t.slowestWhat.c_str());
  if (kOnly < 0) {
    EXPECT_GT(t.refusedLevels, kCases / 10);
    EXPECT_GT(t.playedLevels, kCases / 10);
  }
}

}  // namespace
