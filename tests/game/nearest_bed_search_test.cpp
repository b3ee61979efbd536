// The workers' search for the nearest bed must choose exactly what the plain scan of the bed list
// chooses (strictly nearer than the fixed point, ties to the earlier bed), on farms of every shape,
// with beds claimed and released in any order, and on the game's own bed list.
#include "garden/nearest_bed_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/harvest_fixture.h"
#include "garden/garden_bed_component.h"

namespace {

using platform::Vector3;

struct Lcg {
  uint64_t s;
  uint32_t Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(s >> 33);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 1000001) / 1e6f; }
};

struct Farm {
  std::vector<Vector3> at;
  std::vector<bool> exists, candidate;
};

// Beds on a square grid (many equal distances), scattered, piled on one spot, or far out beyond
// the fixed point's reach; some missing.
Farm MakeFarm(Lcg& g, int beds, int shape) {
  Farm f;
  const int columns = beds > 0 ? static_cast<int>(std::ceil(std::sqrt(static_cast<double>(beds)))) : 1;
  for (int i = 0; i < beds; ++i) {
    Vector3 p;
    switch (shape) {
      case 0:
        p = {static_cast<float>(i % columns) * 3, 0, static_cast<float>(i / columns) * 3};
        break;
      case 1:
        p = {g.Range(-60, 60), g.Range(-0.5f, 0.5f), g.Range(-60, 60)};
        break;
      case 2:
        p = {static_cast<float>(g.Next() % 3), 0, static_cast<float>(g.Next() % 3)};
        break;
      default:
        p = {g.Range(-400, 400), 0, g.Range(-400, 400)};
        break;
    }
    f.at.push_back(p);
    f.exists.push_back(g.Next() % 23 != 0);
    f.candidate.push_back(g.Next() % 3 == 0);
  }
  return f;
}

// Where workers stand: anywhere on and around the farm, on a bed, half way between two beds (a
// tie), far out, near the fixed point.
Vector3 WorkerAt(Lcg& g, const Farm& f) {
  switch (g.Next() % 6) {
    case 0:
      if (!f.at.empty()) return f.at[g.Next() % f.at.size()];
      [[fallthrough]];
    case 1:
      if (f.at.size() >= 2) {
        const Vector3 a = f.at[g.Next() % f.at.size()], b = f.at[g.Next() % f.at.size()];
        return (a + b) * 0.5f;
      }
      [[fallthrough]];
    case 2:
      return {g.Range(-500, 500), 0, g.Range(-500, 500)};
    case 3:
      return {100 + g.Range(-3, 3), 100, 100 + g.Range(-3, 3)};
    case 4:
      return {static_cast<float>(g.Next() % 40) * 1.5f, 0, static_cast<float>(g.Next() % 40) * 1.5f};
    default:
      return {g.Range(-70, 70), g.Range(-1, 1), g.Range(-70, 70)};
  }
}

int Scan(const Farm& f, Vector3 from) {
  return NearestBedSearch::Scan(
      static_cast<int>(f.at.size()), from, [&f](int i) { return f.exists[i] && f.candidate[i]; },
      [&f](int i) { return f.at[i]; });
}

TEST(NearestBedSearchTest, ChoosesWhatTheScanChoosesOnRandomFarmsAndClaims) {
  Lcg g{12345};
  int queries = 0, found = 0;
  for (int round = 0; round < 160; ++round) {
    const int sizes[] = {0, 1, 2, 3, 9, 40, 300, 2500};
    const int beds = sizes[round % 8];
    const int shape = (round / 8) % 4;
    Farm f = MakeFarm(g, beds, shape);
    NearestBedSearch search;
    search.Build(
        beds, [&f](int i) { return static_cast<bool>(f.exists[i]); }, [&f](int i) { return f.at[i]; },
        [&f](int i) { return f.exists[i] && f.candidate[i]; });
    auto truth = [&f](int i) { return f.exists[i] && f.candidate[i]; };
    for (int step = 0; step < 200; ++step) {
      // Claims and releases: told to the search, or (a claim only) left for it to find out.
      for (int k = static_cast<int>(g.Next() % 4); k > 0 && beds > 0; --k) {
        const int i = static_cast<int>(g.Next() % static_cast<unsigned>(beds));
        const bool now = g.Next() % 2 == 0;
        const bool told = !(f.candidate[i] && !now) || g.Next() % 2 == 0;
        f.candidate[i] = now;
        if (told) search.Mark(i, truth(i));
      }
      const Vector3 from = WorkerAt(g, f);
      const int expected = Scan(f, from);
      ASSERT_EQ(search.Nearest(from, truth), expected)
          << "round " << round << " (" << beds << " beds, shape " << shape << "), step " << step << ", worker at ("
          << from.x << ", " << from.y << ", " << from.z << ")";
      ++queries;
      found += expected != NearestBedSearch::kNone;
    }
  }
  // The farms are not so empty that every answer is "none".
  EXPECT_GT(found, queries / 2);
}

TEST(NearestBedSearchTest, TiesGoToTheEarlierBedAndTheFixedPointMustBeBeatenStrictly) {
  // Four beds around the worker at the same distance, and one on the fixed point itself.
  Farm f;
  f.at = {{2, 0, 0}, {-2, 0, 0}, {0, 0, 2}, {0, 0, -2}, {100, 100, 100}};
  f.exists.assign(5, true);
  f.candidate.assign(5, true);
  NearestBedSearch search;
  auto truth = [&f](int i) { return f.exists[i] && f.candidate[i]; };
  search.Build(
      5, [](int) { return true; }, [&f](int i) { return f.at[i]; }, truth);
  EXPECT_EQ(search.Nearest({0, 0, 0}, truth), 0);
  f.candidate[0] = false;
  search.Mark(0, false);
  EXPECT_EQ(search.Nearest({0, 0, 0}, truth), 1);
  f.candidate[1] = false;  // not told: the search finds out
  EXPECT_EQ(search.Nearest({0, 0, 0}, truth), 2);
  EXPECT_EQ(search.marked(), 3) << "the stale mark is gone";
  f.candidate = {false, false, false, false, true};
  for (int i = 0; i < 5; ++i) search.Mark(i, truth(i));
  EXPECT_EQ(search.Nearest({100, 100, 100}, truth), NearestBedSearch::kNone)
      << "a bed on the fixed point is not strictly nearer than it";
  EXPECT_EQ(Scan(f, {100, 100, 100}), NearestBedSearch::kNone);
  EXPECT_EQ(search.Nearest({99, 98, 97}, truth), NearestBedSearch::kNone) << "from anywhere: it is exactly as near";
  f.at[3] = {100, 100, 99.5f};  // a bed just off it is nearer from this side
  search.Build(
      5, [](int) { return true; }, [&f](int i) { return f.at[i]; }, truth);
  f.candidate[3] = true;
  search.Mark(3, true);
  EXPECT_EQ(search.Nearest({99, 98, 97}, truth), 3);
  EXPECT_EQ(search.Nearest({100, 100, 101}, truth), NearestBedSearch::kNone)
      << "but not from beyond the fixed point, which is nearer there";
}

// The game's bed list: the grown beds nobody claimed, found through the holder's search, kept up
// to date by growth, claims and harvests while workers harvest a small farm.
TEST(NearestBedSearchTest, TheGameFindsTheBedTheScanFindsWhileWorkersHarvest) {
  harvest_test::HarvestFarm farm(
      {.fields = {{.beds = 12, .growthTime = 1, .hits = 2}, {.beds = 9, .growthTime = 2, .hits = 1}}});
  auto& beds = farm.game().GardenBedComponents;
  for (GardenBedComponent* bed : beds) farm.Grow(bed);
  for (int i = 0; i < 4; ++i) farm.Hire({static_cast<float>(i) * 4 - 6, 0, -4}, 2);
  // Harvested beds grow again at once, so growth, claims and harvests keep coming.
  Lcg g{5};
  int checks = 0;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    farm.Frames(1);
    for (GardenBedComponent* bed : beds)
      if (!bed->GardenBedData->IsGrowth && !bed->GardenBedData->Watered && bed->cultureHitsToCollect == 0)
        bed->CompleteWatering();
    if (frame % 7 != 0) continue;
    for (int k = 0; k < 5; ++k) {
      const Vector3 from{g.Range(-10, 40), 0, g.Range(-10, 40)};
      const int expected = NearestBedSearch::Scan(
          static_cast<int>(beds.size()), from, [&beds](int i) { return beds[i]->Harvestable(); },
          [&beds](int i) { return beds[i]->transform().position(); });
      GardenBedComponent* chosen = GardenBedComponent::NearestHarvestable(beds, from);
      ASSERT_EQ(chosen, expected == NearestBedSearch::kNone ? nullptr : beds[expected]) << "frame " << frame;
      ++checks;
    }
  }
  EXPECT_GT(checks, 1000);
}

}  // namespace
