/*
 * Finds a way across a flat grid of cells around box obstacles, using an A* search. Setup lays out
 * the grid and sizes the per-cell arrays, and has to run before Plan can find anything. Plan then
 * searches from the start's cell to the target's cell and leaves the way points in path_. Cells
 * are tested against the obstacles only when the search reaches them, and the answers are kept
 * between plans until the obstacles change.
 */
#include "app/autopilot_path.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {

// The two Vector2 corners hold world x and z, so their y is a z here. Clearing planned_ along with
// the counters makes the next Plan with obstacles start a new set, so no answer from an old grid
// survives.
void AutopilotPath::Setup(platform::Vector2 min, platform::Vector2 max, platform::Vector2 cloudHalf, float cell) {
  min_ = min;
  max_ = max;
  half_ = cloudHalf;
  // The grid never grows past a few million cells, however large the area: bigger cells instead.
  constexpr double kMaxCells = 4 << 20;
  const double area = static_cast<double>(max.x - min.x) * static_cast<double>(max.y - min.y);
  // For example, 10000 by 10000 units at a cell of 0.25 would need 1.6 billion cells; the cell
  // becomes 10000 / 2048, about 4.88, giving 2048 each way.
  if (!(area / (static_cast<double>(cell) * cell) <= kMaxCells)) cell = static_cast<float>(std::sqrt(area / kMaxCells));
  cell_ = cell;
  width_ = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cell)));
  height_ = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / cell)));
  std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  cost_.assign(n, 0);
  score_.assign(n, 0);
  from_.assign(n, -1);
  openAt_.assign(n, -1);
  heapAt_.assign(n, -1);
  state_.assign(n, 0);
  stamp_.assign(n, 0);
  blocked_.assign(n, 0);
  blockedFor_.assign(n, 0);
  plan_ = 0;
  obstacleSet_ = 0;
  planned_.clear();
  // A cell is in the open list at most once, so room for n means no reallocation during a search.
  open_.reserve(n);
  heap_.reserve(n);
  path_.reserve(n);
  cells_.reserve(n);
  obstacles_.reserve(128);
  planned_.reserve(128);
}

platform::Vector3 AutopilotPath::Centre(int x, int z, float y) const {
  return {min_.x + (static_cast<float>(x) + 0.5f) * cell_, y, min_.y + (static_cast<float>(z) + 0.5f) * cell_};
}

bool AutopilotPath::Blocked(platform::Vector3 p) const {
  const float margin = 0.08f;
  for (const platform::Bounds& b : obstacles_)
    if (p.x + half_.x + margin > b.min.x && p.x - half_.x - margin < b.max.x && p.z + half_.y + margin > b.min.z &&
        p.z - half_.y - margin < b.max.z)
      return true;
  return false;
}

// The kept answer counts only while its set number matches obstacleSet_.
bool AutopilotPath::CellBlocked(int x, int z) {
  const std::size_t c = static_cast<std::size_t>(Index(x, z));
  if (blockedFor_[c] != obstacleSet_) {
    blocked_[c] = Blocked(Centre(x, z, 0)) ? 1 : 0;
    blockedFor_[c] = obstacleSet_;
    ++cellsTested_;
  }
  return blocked_[c] != 0;
}

bool AutopilotPath::Plan(platform::Vector3 from, platform::Vector3 to) {
  path_.clear();
  cellsTested_ = 0;
  if (width_ == 0) return false;
  // Another set of obstacles: every cell's answer is to be worked out again.
  if (obstacles_.size() != planned_.size() ||
      (!obstacles_.empty() &&
       std::memcmp(obstacles_.data(), planned_.data(), obstacles_.size() * sizeof(platform::Bounds)) != 0)) {
    // The comparison is by bytes and order, so a caller may clear and add the same boxes before
    // each plan and still reuse the answers.
    planned_.assign(obstacles_.begin(), obstacles_.end());
    // After a wrap to 0, old marks could match a new set number, so they are cleared and counting
    // restarts at 1.
    if (++obstacleSet_ == 0) {
      std::fill(blockedFor_.begin(), blockedFor_.end(), 0u);
      obstacleSet_ = 1;
    }
  }
  if (++plan_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0u);
    plan_ = 1;
  }
  auto cellOf = [&](platform::Vector3 p, int& cx, int& cz) {
    // A point outside the grid is moved to the nearest edge cell.
    cx = std::clamp(static_cast<int>((p.x - min_.x) / cell_), 0, width_ - 1);
    cz = std::clamp(static_cast<int>((p.z - min_.y) / cell_), 0, height_ - 1);
  };
  int sx, sz, gx, gz;
  cellOf(from, sx, sz);
  cellOf(to, gx, gz);
  open_.clear();
  auto heuristic = [&](int x, int z) {
    float dx = static_cast<float>(x - gx), dz = static_cast<float>(z - gz);
    // Straight-line distance in cells, the same unit as the step costs.
    return std::sqrt(dx * dx + dz * dz);
  };
  // The open list, in the order the search fills it (taking a cell out moves the last one into
  // its place). The search takes the cell of the lowest score, the earliest place on a tie; a
  // heap ordered so finds it without scanning the list.
  heap_.clear();
  // Any change to a cell's score_ or openAt_ must be followed by a heap move, or the order breaks.
  auto before = [this](int a, int b) {
    const float sa = score_[static_cast<std::size_t>(a)], sb = score_[static_cast<std::size_t>(b)];
    return sa < sb || (sa == sb && openAt_[static_cast<std::size_t>(a)] < openAt_[static_cast<std::size_t>(b)]);
  };
  auto place = [this](std::size_t i, int c) {
    heap_[i] = c;
    heapAt_[static_cast<std::size_t>(c)] = static_cast<int>(i);
  };
  auto up = [&](std::size_t i) {
    const int c = heap_[i];
    while (i > 0) {
      const std::size_t parent = (i - 1) / 2;
      if (!before(c, heap_[parent])) break;
      place(i, heap_[parent]);
      i = parent;
    }
    place(i, c);
  };
  auto down = [&](std::size_t i) {
    const int c = heap_[i];
    const std::size_t n = heap_.size();
    for (;;) {
      std::size_t child = 2 * i + 1;
      if (child >= n) break;
      if (child + 1 < n && before(heap_[child + 1], heap_[child])) ++child;
      if (!before(heap_[child], c)) break;
      place(i, heap_[child]);
      i = child;
    }
    place(i, c);
  };
  auto push = [&](int c) {
    openAt_[static_cast<std::size_t>(c)] = static_cast<int>(open_.size());
    open_.push_back(c);
    heap_.push_back(c);
    up(heap_.size() - 1);
  };
  int start = Index(sx, sz), goal = Index(gx, gz);
  cost_[static_cast<std::size_t>(start)] = 0;
  score_[static_cast<std::size_t>(start)] = cost_[static_cast<std::size_t>(start)] + heuristic(sx, sz);
  from_[static_cast<std::size_t>(start)] = -1;
  SetState(start, 1);
  push(start);
  bool found = false;
  while (!open_.empty()) {
    const int c = heap_[0];
    const int last = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) {
      place(0, last);
      down(0);
    }
    // The last cell of the list takes the place of the one taken: an earlier place, so it may
    // now come before others of its score.
    const std::size_t at = static_cast<std::size_t>(openAt_[static_cast<std::size_t>(c)]);
    const int moved = open_.back();
    // With open_ as 5, 8, 9, taking 5 puts 9 in place 0, ahead of 8 on equal scores.
    open_[at] = moved;
    openAt_[static_cast<std::size_t>(moved)] = static_cast<int>(at);
    open_.pop_back();
    if (moved != c) up(static_cast<std::size_t>(heapAt_[static_cast<std::size_t>(moved)]));
    if (c == goal) {
      found = true;
      break;
    }
    // States: 1 is open, 2 is done, 3 is blocked; 2 and 3 are not looked at again in this plan.
    SetState(c, 2);
    int cx = c % width_, cz = c / width_;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dz) continue;
        int nx = cx + dx, nz = cz + dz;
        if (nx < 0 || nz < 0 || nx >= width_ || nz >= height_) continue;
        int n = Index(nx, nz);
        const std::uint8_t state = StateOf(n);
        if (state >= 2) continue;
        // The goal is let in even when blocked, so a target close to an obstacle can still be
        // reached from a free neighbour.
        if (n != goal && CellBlocked(nx, nz)) {
          SetState(n, 3);
          continue;
        }
        // Diagonal steps may not cut a blocked corner.
        if (dx && dz && (CellBlocked(cx + dx, cz) || CellBlocked(cx, cz + dz)) && n != goal) continue;
        float step = (dx && dz) ? 1.4142135f : 1.0f;
        float g = cost_[static_cast<std::size_t>(c)] + step;
        if (state == 1 && g >= cost_[static_cast<std::size_t>(n)]) continue;
        cost_[static_cast<std::size_t>(n)] = g;
        from_[static_cast<std::size_t>(n)] = c;
        score_[static_cast<std::size_t>(n)] = g + heuristic(nx, nz);
        if (state != 1) {
          SetState(n, 1);
          push(n);
        } else {
          up(static_cast<std::size_t>(heapAt_[static_cast<std::size_t>(n)]));  // a lower score
        }
      }
  }
  if (!found) return false;
  cells_.clear();
  // from_ leads backwards from the goal, so the cells are read in reverse below. The start's own
  // cell is left out.
  for (int c = goal; c != start && c >= 0; c = from_[static_cast<std::size_t>(c)]) cells_.push_back(c);
  for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
    int c = *it;
    path_.push_back(Centre(c % width_, c / width_, from.y));
  }
  if (path_.empty()) path_.push_back(to);
  // The last cell centre gives way to the exact target, kept at the start's height.
  path_.back() = {to.x, from.y, to.z};
  return true;
}

}  // namespace app
