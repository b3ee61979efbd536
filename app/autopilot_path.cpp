#include "app/autopilot_path.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {

namespace {

constexpr float kMargin = 0.08f;

bool Same(const platform::Bounds& a, const platform::Bounds& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether the cloud, its middle at `centre` on one axis, comes within the margin of the span
// lo..hi on that axis. A cell is blocked by a box when this holds on both axes.
bool Reaches(float centre, float half, float lo, float hi) {
  return centre + half + kMargin > lo && centre - half - kMargin < hi;
}

}  // namespace

void AutopilotPath::Setup(platform::Vector2 min, platform::Vector2 max, platform::Vector2 cloudHalf, float cell) {
  min_ = min;
  max_ = max;
  half_ = cloudHalf;
  // The grid never grows past a few million cells, however large the area: bigger cells instead.
  constexpr double kMaxCells = 4 << 20;
  const double area = static_cast<double>(max.x - min.x) * static_cast<double>(max.y - min.y);
  if (!(area / (static_cast<double>(cell) * cell) <= kMaxCells)) cell = static_cast<float>(std::sqrt(area / kMaxCells));
  cell_ = cell;
  width_ = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cell)));
  height_ = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / cell)));
  stride_ = width_ + 2;
  const std::size_t inner = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  const std::size_t n = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_ + 2);
  nodes_.assign(n, Node{0, 0, -1, -1, -1, 0});
  blockers_.assign(n, 0);
  for (int x = 0; x < stride_; ++x) {
    blockers_[static_cast<std::size_t>(x)] = 1;
    blockers_[n - 1 - static_cast<std::size_t>(x)] = 1;
  }
  for (int z = 0; z < height_ + 2; ++z) {
    blockers_[static_cast<std::size_t>(z * stride_)] = 1;
    blockers_[static_cast<std::size_t>(z * stride_ + stride_ - 1)] = 1;
  }
  columnHit_.assign(static_cast<std::size_t>(width_), 0);
  rowHit_.assign(static_cast<std::size_t>(height_), 0);
  plan_ = 0;
  planned_.clear();
  open_.reserve(inner);
  heap_.reserve(inner);
  path_.reserve(inner);
  cells_.reserve(inner);
  obstacles_.reserve(128);
  planned_.reserve(128);
}

platform::Vector3 AutopilotPath::Centre(int x, int z, float y) const {
  return {min_.x + (static_cast<float>(x) + 0.5f) * cell_, y, min_.y + (static_cast<float>(z) + 0.5f) * cell_};
}

void AutopilotPath::Paint(const platform::Bounds& b, int delta) {
  // The test splits into one along x and one along z, each on the cell centre's coordinate: the
  // cells a box blocks are a rectangle. A rough range found in double precision, one cell wider
  // on each side, is narrowed by the exact test; a box with a NaN blocks nothing (the test fails).
  auto range = [this](float lo, float hi, float origin, float half, int cells, int& first, int& last) {
    const double low = (static_cast<double>(lo) - half - kMargin - origin) / cell_ - 1.5;
    const double high = (static_cast<double>(hi) + half + kMargin - origin) / cell_ + 0.5;
    if (!(low <= high)) return false;  // also a NaN
    first = low <= 0 ? 0 : low >= cells ? cells : static_cast<int>(low);
    last = high < 0 ? -1 : high >= cells - 1 ? cells - 1 : static_cast<int>(high);
    return first <= last;
  };
  int x0, x1, z0, z1;
  if (!range(b.min.x, b.max.x, min_.x, half_.x, width_, x0, x1) ||
      !range(b.min.z, b.max.z, min_.y, half_.y, height_, z0, z1))
    return;
  // The columns (rows) of the range the box reaches; false when none.
  auto reached = [](int first, int last, auto centre, float half, float lo, float hi, std::vector<std::uint8_t>& hits) {
    bool any = false;
    for (int i = first; i <= last; ++i) {
      const bool hit = Reaches(centre(i), half, lo, hi);
      hits[static_cast<std::size_t>(i)] = hit;
      any = any || hit;
    }
    return any;
  };
  if (!reached(
          x0, x1, [this](int x) { return Centre(x, 0, 0).x; }, half_.x, b.min.x, b.max.x, columnHit_) ||
      !reached(
          z0, z1, [this](int z) { return Centre(0, z, 0).z; }, half_.y, b.min.z, b.max.z, rowHit_))
    return;
  const std::uint32_t d = static_cast<std::uint32_t>(delta);
  for (int z = z0; z <= z1; ++z) {
    if (!rowHit_[static_cast<std::size_t>(z)]) continue;
    std::uint32_t* row = &blockers_[static_cast<std::size_t>(Index(0, z))];
    for (int x = x0; x <= x1; ++x)
      if (columnHit_[static_cast<std::size_t>(x)]) row[x] += d;
  }
}

void AutopilotPath::UpdateCounts() {
  // Walk both lists side by side: boxes that stayed are passed over, those that went are rubbed
  // out and those that came painted. A box left out or put in shows as a short run of misses on
  // one side, found by looking a few boxes ahead; anything else is simply rubbed out and painted
  // again, which gives the same counts.
  changed_ = 0;
  constexpr std::size_t kLookAhead = 4;
  const std::size_t n = planned_.size(), m = obstacles_.size();
  std::size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (Same(planned_[i], obstacles_[j])) {
      ++i, ++j;
      continue;
    }
    std::size_t gone = 0, came = 0;
    for (std::size_t k = 1; k <= kLookAhead && !gone && !came; ++k) {
      if (i + k < n && Same(planned_[i + k], obstacles_[j]))
        gone = k;
      else if (j + k < m && Same(planned_[i], obstacles_[j + k]))
        came = k;
    }
    if (!gone && !came) gone = came = 1;
    for (; gone; --gone, ++i, ++changed_) Paint(planned_[i], -1);
    for (; came; --came, ++j, ++changed_) Paint(obstacles_[j], +1);
  }
  for (; i < n; ++i, ++changed_) Paint(planned_[i], -1);
  for (; j < m; ++j, ++changed_) Paint(obstacles_[j], +1);
  if (changed_) planned_.assign(obstacles_.begin(), obstacles_.end());
}

void AutopilotPath::HeapUp(std::size_t i) {
  const Entry e = heap_[i];
  while (i > 0) {
    const std::size_t parent = (i - 1) / 2;
    if (!Before(e, heap_[parent])) break;
    HeapPlace(i, heap_[parent]);
    i = parent;
  }
  HeapPlace(i, e);
}

void AutopilotPath::HeapPop() {
  // The hole left at the top goes down along the lesser children to the bottom, and the last
  // entry moves into it and up from there (it rarely climbs far): fewer comparisons than
  // sifting the last entry down from the top, and the same heap of keys.
  const Entry last = heap_.back();
  heap_.pop_back();
  const std::size_t n = heap_.size();
  if (n == 0) return;
  std::size_t i = 0;
  for (;;) {
    std::size_t child = 2 * i + 1;
    if (child >= n) break;
    if (child + 1 < n && Before(heap_[child + 1], heap_[child])) ++child;
    HeapPlace(i, heap_[child]);
    i = child;
  }
  heap_[i] = last;
  HeapUp(i);
}

bool AutopilotPath::Plan(platform::Vector3 from, platform::Vector3 to) {
  path_.clear();
  changed_ = 0;
  if (width_ == 0) return false;
  UpdateCounts();
  // A cell's mark belongs to this plan when it is at least `base`; older marks read as new.
  if (plan_ >= (~std::uint32_t{0} >> 2) - 1) {
    for (Node& node : nodes_) node.mark = 0;
    plan_ = 0;
  }
  ++plan_;
  const std::uint32_t base = plan_ << 2;
  auto stateOf = [&](const Node& node) { return node.mark >= base ? node.mark - base : 0u; };

  auto cellOf = [&](platform::Vector3 p, int& cx, int& cz) {
    cx = std::clamp(static_cast<int>((p.x - min_.x) / cell_), 0, width_ - 1);
    cz = std::clamp(static_cast<int>((p.z - min_.y) / cell_), 0, height_ - 1);
  };
  int sx, sz, gx, gz;
  cellOf(from, sx, sz);
  cellOf(to, gx, gz);
  auto heuristic = [&](int x, int z) {
    float dx = static_cast<float>(x - gx), dz = static_cast<float>(z - gz);
    return std::sqrt(dx * dx + dz * dz);
  };
  // The open list, in the order the search fills it (taking a cell out moves the last one into
  // its place). The search takes the cell of the lowest score, the earliest place on a tie; the
  // heap ordered so finds it without scanning the list. Keys never tie, so the cell it gives is
  // the one a scan would.
  open_.clear();
  heap_.clear();
  auto push = [&](int c, int x, int z, Node& node) {
    node.openAt = static_cast<int>(open_.size());
    open_.push_back(c);
    heap_.push_back({node.score, node.openAt, c, x, z});
    HeapUp(heap_.size() - 1);
  };
  // The eight steps in the order they are tried, and for a diagonal the two cells beside it.
  struct Step {
    int dx, dz, offset, sideA, sideB;
    float length;
  };
  const int s = stride_;
  const Step steps[8] = {{-1, -1, -s - 1, -1, -s, 1.4142135f},
                         {0, -1, -s, 0, 0, 1.0f},
                         {1, -1, -s + 1, 1, -s, 1.4142135f},
                         {-1, 0, -1, 0, 0, 1.0f},
                         {1, 0, 1, 0, 0, 1.0f},
                         {-1, 1, s - 1, -1, s, 1.4142135f},
                         {0, 1, s, 0, 0, 1.0f},
                         {1, 1, s + 1, 1, s, 1.4142135f}};
  const std::uint32_t* blockers = blockers_.data();
  Node* nodes = nodes_.data();

  const int start = Index(sx, sz), goal = Index(gx, gz);
  Node& first = nodes[start];
  first.cost = 0;
  first.score = first.cost + heuristic(sx, sz);
  first.from = -1;
  first.mark = base + 1;
  push(start, sx, sz, first);
  bool found = false;
  while (!open_.empty()) {
    const Entry top = heap_[0];
    const int c = top.cell;
    HeapPop();
    // The last cell of the list takes the place of the one taken: an earlier place, so it may
    // now come before others of its score.
    Node& node = nodes[c];
    const int at = node.openAt;
    const int moved = open_.back();
    open_[static_cast<std::size_t>(at)] = moved;
    open_.pop_back();
    if (moved != c) {
      Node& m = nodes[moved];
      m.openAt = at;
      heap_[static_cast<std::size_t>(m.heapAt)].openAt = at;
      HeapUp(static_cast<std::size_t>(m.heapAt));
    }
    if (c == goal) {
      found = true;
      break;
    }
    node.mark = base + 2;
    const int cx = top.x, cz = top.z;
    const float here = node.cost;
    for (const Step& step : steps) {
      const int n = c + step.offset;
      Node& next = nodes[n];
      const std::uint32_t state = stateOf(next);
      if (state >= 2) continue;
      if (n != goal) {
        if (blockers[n]) {
          next.mark = base + 3;
          continue;
        }
        // Diagonal steps may not cut a blocked corner.
        if (step.sideA && (blockers[c + step.sideA] || blockers[c + step.sideB])) continue;
      }
      const float g = here + step.length;
      if (state == 1 && g >= next.cost) continue;
      next.cost = g;
      next.from = c;
      next.score = g + heuristic(cx + step.dx, cz + step.dz);
      if (state != 1) {
        next.mark = base + 1;
        push(n, cx + step.dx, cz + step.dz, next);
      } else {
        heap_[static_cast<std::size_t>(next.heapAt)].score = next.score;
        HeapUp(static_cast<std::size_t>(next.heapAt));  // a lower score
      }
    }
  }
  if (!found) return false;
  cells_.clear();
  for (int c = goal; c != start && c >= 0; c = nodes[c].from) cells_.push_back(c);
  for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
    const int c = *it;
    path_.push_back(Centre(c % s - 1, c / s - 1, from.y));
  }
  if (path_.empty()) path_.push_back(to);
  path_.back() = {to.x, from.y, to.z};
  return true;
}

}  // namespace app
