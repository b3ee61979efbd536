// The autopilot's planner keeps what it worked out between plans and orders its open cells in a
// heap; its paths must be exactly those of the plain search it replaces (every obstacle tested for
// every cell met, the open list scanned for the best cell), plan after plan, as obstacles come and
// go: the autopilot's runs are compared with a recorded run, and a different path is a different run.
#include "app/autopilot_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using platform::Bounds;
using platform::Vector2;
using platform::Vector3;

// The plain search, as the planner did it before it kept anything between plans.
class PlainPath {
 public:
  void Setup(Vector2 min, Vector2 max, Vector2 half, float cell) {
    min_ = min;
    half_ = half;
    cell_ = cell;
    width_ = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cell)));
    height_ = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / cell)));
    const std::size_t n = static_cast<std::size_t>(width_ * height_);
    cost_.assign(n, 0);
    from_.assign(n, -1);
    state_.assign(n, 0);
  }
  std::vector<Bounds> obstacles;

  bool Plan(Vector3 from, Vector3 to, std::vector<Vector3>& path) {
    path.clear();
    auto cellOf = [&](Vector3 p, int& cx, int& cz) {
      cx = std::clamp(static_cast<int>((p.x - min_.x) / cell_), 0, width_ - 1);
      cz = std::clamp(static_cast<int>((p.z - min_.y) / cell_), 0, height_ - 1);
    };
    int sx, sz, gx, gz;
    cellOf(from, sx, sz);
    cellOf(to, gx, gz);
    std::fill(state_.begin(), state_.end(), 0);
    std::fill(from_.begin(), from_.end(), -1);
    std::vector<int> open;
    auto heuristic = [&](int x, int z) {
      float dx = static_cast<float>(x - gx), dz = static_cast<float>(z - gz);
      return std::sqrt(dx * dx + dz * dz);
    };
    auto blocked = [&](int x, int z) {
      const Vector3 p{min_.x + (static_cast<float>(x) + 0.5f) * cell_, 0,
                      min_.y + (static_cast<float>(z) + 0.5f) * cell_};
      const float margin = 0.08f;
      for (const Bounds& b : obstacles)
        if (p.x + half_.x + margin > b.min.x && p.x - half_.x - margin < b.max.x && p.z + half_.y + margin > b.min.z &&
            p.z - half_.y - margin < b.max.z)
          return true;
      return false;
    };
    const int start = sz * width_ + sx, goal = gz * width_ + gx;
    cost_[start] = 0;
    state_[start] = 1;
    open.push_back(start);
    bool found = false;
    while (!open.empty()) {
      std::size_t best = 0;
      float bestScore = 1e30f;
      for (std::size_t i = 0; i < open.size(); ++i) {
        const int c = open[i];
        const float score = cost_[c] + heuristic(c % width_, c / width_);
        if (score < bestScore) {
          bestScore = score;
          best = i;
        }
      }
      const int c = open[best];
      open[best] = open.back();
      open.pop_back();
      if (c == goal) {
        found = true;
        break;
      }
      state_[c] = 2;
      const int cx = c % width_, cz = c / width_;
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
          if (!dx && !dz) continue;
          const int nx = cx + dx, nz = cz + dz;
          if (nx < 0 || nz < 0 || nx >= width_ || nz >= height_) continue;
          const int n = nz * width_ + nx;
          if (state_[n] >= 2) continue;
          if (n != goal && blocked(nx, nz)) {
            state_[n] = 3;
            continue;
          }
          if (dx && dz && (blocked(cx + dx, cz) || blocked(cx, cz + dz)) && n != goal) continue;
          const float g = cost_[c] + ((dx && dz) ? 1.4142135f : 1.0f);
          if (state_[n] == 1 && g >= cost_[n]) continue;
          cost_[n] = g;
          from_[n] = c;
          if (state_[n] != 1) {
            state_[n] = 1;
            open.push_back(n);
          }
        }
    }
    if (!found) return false;
    std::vector<int> cells;
    for (int c = goal; c != start && c >= 0; c = from_[c]) cells.push_back(c);
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
      path.push_back({min_.x + (static_cast<float>(*it % width_) + 0.5f) * cell_, from.y,
                      min_.y + (static_cast<float>(*it / width_) + 0.5f) * cell_});
    if (path.empty()) path.push_back(to);
    path.back() = {to.x, from.y, to.z};
    return true;
  }

 private:
  Vector2 min_{}, half_{};
  float cell_ = 0.4f;
  int width_ = 0, height_ = 0;
  std::vector<float> cost_;
  std::vector<int> from_;
  std::vector<std::uint8_t> state_;
};

struct Lcg {
  std::uint64_t s;
  float Range(float lo, float hi) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return lo + (hi - lo) * static_cast<float>((s >> 40) % 100001) / 100000.0f;
  }
};

// Farm-like obstacles: a grid of bed-sized boxes (many equal-cost ways round them), walls, a few
// boxes that come and go between plans (blades that swing, a bed left out as the target).
TEST(AutopilotPathTest, PlansAreThoseOfThePlainSearchPlanAfterPlan) {
  const Vector2 min{-20, -18}, max{24, 20}, half{0.9f, 0.7f};
  app::AutopilotPath fast;
  PlainPath plain;
  fast.Setup(min, max, half);
  plain.Setup(min, max, half, 0.4f);
  Lcg g{42};
  std::vector<Bounds> beds;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 6; ++col) {
      const Vector3 c{static_cast<float>(col) * 2.4f, 0, static_cast<float>(row) * 2.4f + 4};
      beds.push_back({c - Vector3{0.9f, 2.5f, 0.9f}, c + Vector3{0.9f, 2.5f, 0.9f}});
    }
  const Bounds walls[] = {{{-20, 0, -18}, {24, 2, -17}}, {{-20, 0, 19}, {24, 2, 20}}, {{-12, 0, -6}, {-11, 2, 8}}};
  int plans = 0, found = 0, reused = 0;
  std::vector<Vector3> expected;
  for (int round = 0; round < 250; ++round) {
    // Most plans keep the obstacles of the one before (the autopilot replans twice a second).
    std::vector<Bounds> obstacles;
    const int skip = round % 7 == 0 ? -1 : static_cast<int>(g.Range(0, static_cast<float>(beds.size())));
    for (int b = 0; b < static_cast<int>(beds.size()); ++b)
      if (b != skip / 3 * 3) obstacles.push_back(beds[static_cast<std::size_t>(b)]);
    for (const Bounds& w : walls) obstacles.push_back(w);
    const Vector3 from{g.Range(-19, 23), 2.6f, g.Range(-17, 19)};
    Vector3 to{g.Range(-19, 23), 0, g.Range(-17, 19)};
    if (round % 3 == 1) to = beds[static_cast<std::size_t>(round % beds.size())].Center();  // a target among the beds
    // A box that comes and goes on the way (a blade that swings), with the same obstacles before
    // and after it.
    const Vector3 mid = (from + to) * 0.5f;
    const Bounds blade{mid - Vector3{0.6f, 0.6f, 0.6f}, mid + Vector3{0.6f, 0.6f, 0.6f}};
    for (int k = 0; k < 4; ++k) {
      fast.ClearObstacles();
      for (const Bounds& b : obstacles) fast.AddObstacle(b);
      plain.obstacles = obstacles;
      if (k == 1 || k == 2) {
        fast.AddObstacle(blade);
        plain.obstacles.push_back(blade);
      }
      const bool a = fast.Plan(from, to);
      const bool b = plain.Plan(from, to, expected);
      ASSERT_EQ(a, b) << "round " << round << " plan " << k;
      ASSERT_EQ(fast.waypoints(), expected) << "round " << round << " plan " << k;
      ++plans;
      found += a;
      reused += fast.obstaclesChangedLastPlan() == 0;
    }
  }
  EXPECT_GT(found, plans / 2) << "most plans find a way";
  EXPECT_GT(reused, 0) << "plans with the same obstacles as the one before changed no count";
}

// Boxes the farm never makes but a broken level or a stray collider could: beyond the area, as
// wide as it or wider, infinite or NaN on some side. Each is painted into the counts and rubbed
// out again; the paths stay those of the plain search throughout.
TEST(AutopilotPathTest, OddBoxesGiveThePlainSearchPaths) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const Vector2 min{-10, -8}, max{12, 9}, half{0.9f, 0.7f};
  const Bounds odd[] = {
      {{-1e30f, 0, -1}, {1e30f, 1, 1}},                                    // a wall across the whole area
      {{40, 0, 40}, {50, 1, 50}},                                          // far outside
      {{-50, 0, -50}, {-40, 1, -40}},   {{-inf, 0, 2}, {-3, 1, 3}},        // open to one side
      {{4, 0, -inf}, {5, 1, inf}},      {{nan, 0, 0}, {1, 1, 1}},          // blocks nothing
      {{0, 0, 0}, {1, 1, nan}},         {{inf, 0, inf}, {-inf, 1, -inf}},  // inside out
      {{-inf, 0, -inf}, {inf, 1, inf}},                                    // everything
      {{2, 0, 2}, {2, 1, 2}},                                              // a point
  };
  app::AutopilotPath fast;
  PlainPath plain;
  fast.Setup(min, max, half);
  plain.Setup(min, max, half, 0.4f);
  const Bounds bed{{-2, 0, -5}, {-1, 1, -4}};
  std::vector<Vector3> expected;
  int found = 0;
  for (const Bounds& box : odd) {
    for (int k = 0; k < 3; ++k) {  // put in, kept, taken out again
      fast.ClearObstacles();
      plain.obstacles.clear();
      fast.AddObstacle(bed);
      plain.obstacles.push_back(bed);
      if (k < 2) {
        fast.AddObstacle(box);
        plain.obstacles.push_back(box);
      }
      const Vector3 from{-8, 2, -6}, to{10, 0, 7};
      const bool a = fast.Plan(from, to);
      ASSERT_EQ(a, plain.Plan(from, to, expected)) << "box " << (&box - odd) << " step " << k;
      ASSERT_EQ(fast.waypoints(), expected) << "box " << (&box - odd) << " step " << k;
      found += a;
    }
  }
  EXPECT_GT(found, 10) << "most of these leave a way";
}

}  // namespace
