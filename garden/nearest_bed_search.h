// NearestBedSearch: the bed a worker goes to, for harvest workers (grown beds nobody claimed) and
// watering workers (dry beds) alike. The rule: the best candidate starts as the fixed world point
// (100, 100, 100); a bed replaces it only when strictly nearer to the worker; on a tie the earlier
// bed of the list stays.
//
// Scan() applies the rule bed by bed in list order. The search gives exactly the same answer
// from a tree of the beds' positions (beds never move) in which each part counts its candidate
// beds: a worker looks at the few candidates near it and skips parts with none, so the cost of a
// choice no longer grows with the farm. Its owner marks a bed whenever the bed may have become a
// candidate (this must not be missed) or stopped being one (this may be left to the search: a
// marked bed is checked again when it is looked at, and unmarked if it no longer qualifies).
//
// Storage is made when the tree is built; marking and searching allocate nothing.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"

class NearestBedSearch {
 public:
  static constexpr int kNone = -1;
  static constexpr platform::Vector3 kFarPoint{100, 100, 100};

  // The rule over beds 0..count-1 in list order: isCandidate(i), then positionOf(i) of a candidate.
  template <class IsCandidate, class PositionOf>
  static int Scan(int count, platform::Vector3 from, IsCandidate&& isCandidate, PositionOf&& positionOf) {
    platform::Vector3 best = kFarPoint;
    int found = kNone;
    for (int i = 0; i < count; ++i) {
      if (!isCandidate(i)) continue;
      const platform::Vector3 p = positionOf(i);
      if (platform::Vector3::Distance(p, from) < platform::Vector3::Distance(best, from)) {
        best = p;
        found = i;
      }
    }
    return found;
  }

  // Builds the tree over beds 0..count-1: exists(i) false leaves bed i out (a missing bed),
  // positionOf(i) is where bed i stands, isCandidate(i) whether it is a candidate now.
  template <class Exists, class PositionOf, class IsCandidate>
  void Build(int count, Exists&& exists, PositionOf&& positionOf, IsCandidate&& isCandidate) {
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
      if (exists(i)) items.push_back({positionOf(i), i, isCandidate(i)});
    BuildFrom(count, items);
  }
  bool built() const { return built_; }
  // Forgets the tree; the owner builds it again before the next search.
  void Clear();
  // The number of beds the tree was built for (missing ones included).
  int size() const { return size_; }
  // Candidates marked now.
  int marked() const { return nodes_.empty() ? 0 : nodes_[0].count; }

  // Bed i has become a candidate (true) or stopped being one (false).
  void Mark(int i, bool candidate);

  // The candidate the rule chooses for a worker at `from`, or kNone. isCandidate(i) is asked of
  // every marked bed looked at.
  template <class IsCandidate>
  int Nearest(platform::Vector3 from, IsCandidate&& isCandidate) {
    using F = std::remove_reference_t<IsCandidate>;
    return NearestImpl(from, const_cast<void*>(static_cast<const void*>(&isCandidate)),
                       [](void* f, int i) -> bool { return (*static_cast<F*>(f))(i); });
  }

 private:
  struct Item {
    platform::Vector3 position;
    int bed;
    bool candidate;
  };
  struct Node {
    platform::Vector3 min, max;  // box of the node's beds
    int count = 0;               // marked beds below
    int parent = -1;
    int left = -1, right = -1;  // children; -1 for a leaf
    int begin = 0, end = 0;     // a leaf's slots
  };
  void BuildFrom(int count, std::vector<Item>& items);
  int BuildNode(std::vector<Item>& items, int begin, int end, int parent);
  int NearestImpl(platform::Vector3 from, void* isCandidate, bool (*call)(void*, int));

  std::vector<Node> nodes_;
  // By slot (the tree's order): where the bed stands, which bed, whether it is marked.
  std::vector<platform::Vector3> positions_;
  std::vector<int> beds_;
  std::vector<std::uint8_t> marks_;
  // By bed: its slot (-1 when left out) and its leaf.
  std::vector<int> slotOf_;
  std::vector<int> leafOf_;
  int size_ = 0;
  bool built_ = false;
};
