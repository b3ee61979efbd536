/*
 * Keeps track of which grid cells each body's box covers, so that nearby bodies can be found by
 * cell. Place turns a box into a span of cells and, if the span changed, unlinks the body from its
 * old cells and links it into the new ones. Each occupied cell has a slot in a hash table, which
 * heads a linked list of pooled nodes. The span stored for a body must be the one it was linked
 * with, since removal walks those same cells.
 */
#include "platform/physics/broad_phase.h"

#include <algorithm>

#include "platform/physics/collider.h"

namespace platform {

namespace {
// Boxes spanning more cells than this go to the list every query returns.
constexpr int kLargeCells = 64;
// Cell coordinates are clamped here: boxes far out (or not numbers) share the edge cells.
constexpr float kCellLimit = 1 << 20;
}  // namespace

BroadPhase::BroadPhase(float cellSize) : inverseCell_(1.0f / cellSize) {
  // The table size stays a power of two so that masking wraps an index. 1024 is 2^10, so a shift
  // of 64 - 10 leaves Home the top 10 bits; Grow must change both together.
  table_.assign(1024, Slot{kEmpty, -1});
  shift_ = 64 - 10;
  nodes_.reserve(1024);
  spans_.reserve(512);
  stamps_.reserve(512);
  large_.reserve(16);
}

// The limits are applied before the cast because converting an out-of-range float to int is
// undefined. With 4-unit cells, -5 gives -1.25, truncates to -1 and steps down to cell -2.
int BroadPhase::CellOf(float v) const {
  float c = v * inverseCell_;
  if (!(c > -kCellLimit)) c = -kCellLimit;  // also catches NaN
  if (!(c < kCellLimit)) c = kCellLimit;
  // Rounded down without a library call: truncate, then step down for negative fractions.
  const int i = static_cast<int>(c);
  return i - (static_cast<float>(i) > c ? 1 : 0);
}

BroadPhase::Span BroadPhase::SpanOf(const Bounds& b) const {
  Span s;
  s.x0 = CellOf(b.min.x);
  s.x1 = CellOf(b.max.x);
  s.z0 = CellOf(b.min.z);
  s.z1 = CellOf(b.max.z);
  if (s.x1 < s.x0) std::swap(s.x0, s.x1);
  if (s.z1 < s.z0) std::swap(s.z0, s.z1);
  // Counted in 64 bits: each side can reach about 2^21 cells, and their product would overflow an
  // int. A span of 8 by 8 cells (64) still goes into the grid.
  const long long cells = (static_cast<long long>(s.x1) - s.x0 + 1) * (static_cast<long long>(s.z1) - s.z0 + 1);
  s.large = cells > kLargeCells;
  return s;
}

std::uint32_t BroadPhase::NextStamp() {
  // When the counter wraps, old stamps are cleared so none can match a new query. 0 is never
  // handed out, so a body with a fresh stamp never looks already visited.
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    stamp_ = 1;
  }
  return stamp_;
}

// Probing stops at the first empty slot. FindOrAdd keeps the table at most half full, so there is
// always one.
std::int32_t BroadPhase::Find(std::uint64_t key) const {
  const std::size_t mask = table_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    if (table_[i].key == key) return static_cast<std::int32_t>(i);
    if (table_[i].key == kEmpty) return -1;
  }
}

std::int32_t BroadPhase::FindOrAdd(std::uint64_t key) {
  // At 1024 slots, the call made with 512 cells in use grows the table (513 * 2 > 1024). Growing
  // moves slots, so indexes from earlier calls no longer hold.
  if ((cells_ + 1) * 2 > table_.size()) Grow();
  const std::size_t mask = table_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    if (table_[i].key == key) return static_cast<std::int32_t>(i);
    if (table_[i].key == kEmpty) {
      table_[i] = Slot{key, -1};
      ++cells_;
      return static_cast<std::int32_t>(i);
    }
  }
}

void BroadPhase::Grow() {
  std::vector<Slot> old;
  old.swap(table_);
  table_.assign(old.size() * 2, Slot{kEmpty, -1});
  --shift_;
  const std::size_t mask = table_.size() - 1;
  for (const Slot& s : old) {
    if (s.key == kEmpty) continue;
    std::size_t i = Home(s.key);
    while (table_[i].key != kEmpty) i = (i + 1) & mask;
    // The list head moves with its key; the nodes stay where they are.
    table_[i] = s;
  }
}

void BroadPhase::EraseSlot(std::size_t i) {
  // Backward-shift deletion keeps every key reachable from its home slot without tombstones.
  const std::size_t mask = table_.size() - 1;
  std::size_t j = i;
  for (;;) {
    j = (j + 1) & mask;
    if (table_[j].key == kEmpty) break;
    const std::size_t home = Home(table_[j].key);
    // Move the entry at j into the hole at i unless its home lies cyclically in (i, j].
    const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    // With the hole at 5, an entry at 6 whose home is 5 moves back, as a probe from 5 would now
    // stop at the hole. One whose home is 6 stays.
    if (!between) {
      table_[i] = table_[j];
      i = j;
    }
  }
  table_[i] = Slot{kEmpty, -1};
  --cells_;
}

void BroadPhase::AddToCells(std::uint32_t id, const Span& s) {
  if (s.large) {
    large_.push_back(id);
    return;
  }
  for (int x = s.x0; x <= s.x1; ++x)
    for (int z = s.z0; z <= s.z1; ++z) {
      const std::size_t cell = static_cast<std::size_t>(FindOrAdd(Key(x, z)));
      std::int32_t n;
      // Reuses a freed node before the pool grows.
      if (freeNode_ >= 0) {
        n = freeNode_;
        freeNode_ = nodes_[static_cast<std::size_t>(n)].next;
      } else {
        n = static_cast<std::int32_t>(nodes_.size());
        nodes_.push_back({});
      }
      nodes_[static_cast<std::size_t>(n)] = Node{id, table_[cell].head};
      table_[cell].head = n;
    }
}

void BroadPhase::RemoveFromCells(std::uint32_t id, const Span& s) {
  if (s.large) {
    // The id must be in the list, since erasing end() is undefined. Callers ensure this by passing
    // the stored span.
    large_.erase(std::find(large_.begin(), large_.end(), id));
    return;
  }
  for (int x = s.x0; x <= s.x1; ++x)
    for (int z = s.z0; z <= s.z1; ++z) {
      const std::int32_t cell = Find(Key(x, z));
      if (cell < 0) continue;
      Slot& slot = table_[static_cast<std::size_t>(cell)];
      // link points at whichever index leads to the node, so the head and later nodes are unlinked
      // the same way.
      for (std::int32_t* link = &slot.head; *link >= 0; link = &nodes_[static_cast<std::size_t>(*link)].next) {
        const std::int32_t n = *link;
        if (nodes_[static_cast<std::size_t>(n)].id != id) continue;
        *link = nodes_[static_cast<std::size_t>(n)].next;
        nodes_[static_cast<std::size_t>(n)].next = freeNode_;
        freeNode_ = n;
        break;
      }
      // Erasing may shift other slots, so slot and cell must not be used afterwards; the next
      // round looks its cell up again.
      if (slot.head < 0) EraseSlot(static_cast<std::size_t>(cell));
    }
}

void BroadPhase::Place(std::uint32_t id, const Bounds& b) {
  if (id >= spans_.size()) {
    spans_.resize(id + 1);
    stamps_.resize(id + 1, 0);
  }
  Span s = SpanOf(b);
  s.present = true;
  Span& current = spans_[id];
  if (current.present) {
    // A move within the same cells ends here: with 4-unit cells, going from x 1..2 to 2..3 stays
    // in cell 0.
    if (current == s) return;
    RemoveFromCells(id, current);
  }
  AddToCells(id, s);
  current = s;
}

void BroadPhase::Remove(std::uint32_t id) {
  if (!Contains(id)) return;
  RemoveFromCells(id, spans_[id]);
  spans_[id].present = false;
}

}  // namespace platform
