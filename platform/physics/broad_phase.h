// BroadPhase: a uniform grid over the ground plane (x and z) holding the boxes of the physics
// world, so that a box finds the few boxes near it without looking at the others. Bodies are small
// integer ids chosen by the caller. A query returns every body whose cells meet the query's cells:
// a superset of the boxes that overlap it, which the caller tests exactly. Boxes that span very
// many cells (long fences) are kept in a short list that every query returns.
//
// Storage is kept between calls (cell lists come from a pool, the cell table only grows), so once
// a scene has settled, moving boxes around allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct Bounds;

class BroadPhase {
 public:
  explicit BroadPhase(float cellSize = 4.0f);

  // Puts body `id` at box `b`, or moves it there.
  void Place(std::uint32_t id, const Bounds& b);
  void Remove(std::uint32_t id);
  bool Contains(std::uint32_t id) const { return id < spans_.size() && spans_[id].present; }

  // Calls fn(id) once for every body that may overlap `b`.
  template <class F>
  void Query(const Bounds& b, F&& fn) {
    const Span q = SpanOf(b);
    const std::uint32_t stamp = NextStamp();
    if (q.large) {
      // A query as big as the grid: every body.
      for (std::uint32_t id = 0; id < spans_.size(); ++id)
        if (spans_[id].present) fn(id);
      return;
    }
    for (int x = q.x0; x <= q.x1; ++x)
      for (int z = q.z0; z <= q.z1; ++z) {
        const std::int32_t cell = Find(Key(x, z));
        if (cell < 0) continue;
        for (std::int32_t n = table_[static_cast<std::size_t>(cell)].head; n >= 0;
             n = nodes_[static_cast<std::size_t>(n)].next) {
          const std::uint32_t id = nodes_[static_cast<std::size_t>(n)].id;
          if (stamps_[id] == stamp) continue;
          stamps_[id] = stamp;
          fn(id);
        }
      }
    for (std::uint32_t id : large_)
      if (stamps_[id] != stamp) {
        stamps_[id] = stamp;
        fn(id);
      }
  }

  std::size_t CellCount() const { return cells_; }

 private:
  struct Span {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool large = false;
    bool present = false;
    bool operator==(const Span& o) const {
      return x0 == o.x0 && z0 == o.z0 && x1 == o.x1 && z1 == o.z1 && large == o.large;
    }
  };
  struct Slot {
    std::uint64_t key;
    std::int32_t head;  // first node of the cell's list
  };
  struct Node {
    std::uint32_t id;
    std::int32_t next;
  };
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

  Span SpanOf(const Bounds& b) const;
  int CellOf(float v) const;
  // Cell coordinates (within +-2^20) are shifted to positive numbers, so no key is kEmpty.
  static std::uint64_t Key(int x, int z) {
    constexpr std::int64_t kBias = std::int64_t{1} << 30;
    return (static_cast<std::uint64_t>(x + kBias) << 32) | static_cast<std::uint64_t>(z + kBias);
  }
  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  std::int32_t Find(std::uint64_t key) const;
  std::int32_t FindOrAdd(std::uint64_t key);
  void EraseSlot(std::size_t i);
  void Grow();
  void AddToCells(std::uint32_t id, const Span& s);
  void RemoveFromCells(std::uint32_t id, const Span& s);
  std::uint32_t NextStamp();

  float inverseCell_;
  std::vector<Span> spans_;            // by body id
  std::vector<std::uint32_t> stamps_;  // by body id: the last query that returned it
  std::uint32_t stamp_ = 0;
  std::vector<Slot> table_;  // open addressing, linear probing; only cells with bodies
  int shift_ = 0;
  std::size_t cells_ = 0;
  std::vector<Node> nodes_;
  std::int32_t freeNode_ = -1;
  std::vector<std::uint32_t> large_;
};

}  // namespace platform
