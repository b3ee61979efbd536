#include "garden/nearest_bed_search.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLeafBeds = 8;

bool Finite(platform::Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

float Axis(platform::Vector3 p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

// Distance from `from` to the nearest point of a box, in double: below the distance the rule
// works out (in float) for any bed in the box, but for rounding, which the search allows for.
double BoxDistance(platform::Vector3 min, platform::Vector3 max, platform::Vector3 from) {
  auto gap = [](float lo, float hi, float v) {
    const double d = v < lo ? static_cast<double>(lo) - v : (v > hi ? static_cast<double>(v) - hi : 0.0);
    return d * d;
  };
  return std::sqrt(gap(min.x, max.x, from.x) + gap(min.y, max.y, from.y) + gap(min.z, max.z, from.z));
}

}  // namespace

void NearestBedSearch::Clear() {
  nodes_.clear();
  positions_.clear();
  beds_.clear();
  marks_.clear();
  slotOf_.clear();
  leafOf_.clear();
  size_ = 0;
  built_ = false;
}

void NearestBedSearch::BuildFrom(int count, std::vector<Item>& items) {
  Clear();
  size_ = std::max(count, 0);
  slotOf_.assign(static_cast<std::size_t>(size_), -1);
  leafOf_.assign(static_cast<std::size_t>(size_), -1);
  // A bed that stands nowhere (not a finite point) is never strictly nearer than the fixed
  // point, so the rule never takes it: it is left out.
  items.erase(std::remove_if(items.begin(), items.end(), [](const Item& it) { return !Finite(it.position); }),
              items.end());
  nodes_.reserve(items.size() / (kLeafBeds / 2) + 2);
  positions_.resize(items.size());
  beds_.resize(items.size());
  marks_.assign(items.size(), 0);
  if (!items.empty()) BuildNode(items, 0, static_cast<int>(items.size()), -1);
  for (std::size_t s = 0; s < items.size(); ++s) {
    positions_[s] = items[s].position;
    beds_[s] = items[s].bed;
    slotOf_[static_cast<std::size_t>(items[s].bed)] = static_cast<int>(s);
  }
  for (int n = 0; n < static_cast<int>(nodes_.size()); ++n)
    if (nodes_[static_cast<std::size_t>(n)].left < 0)
      for (int s = nodes_[static_cast<std::size_t>(n)].begin; s < nodes_[static_cast<std::size_t>(n)].end; ++s)
        leafOf_[static_cast<std::size_t>(beds_[static_cast<std::size_t>(s)])] = n;
  built_ = true;
  for (const Item& it : items)
    if (it.candidate) Mark(it.bed, true);
}

int NearestBedSearch::BuildNode(std::vector<Item>& items, int begin, int end, int parent) {
  const int id = static_cast<int>(nodes_.size());
  nodes_.push_back({});
  Node node;
  node.parent = parent;
  node.min = node.max = items[static_cast<std::size_t>(begin)].position;
  for (int i = begin; i < end; ++i) {
    const platform::Vector3 p = items[static_cast<std::size_t>(i)].position;
    node.min = {std::min(node.min.x, p.x), std::min(node.min.y, p.y), std::min(node.min.z, p.z)};
    node.max = {std::max(node.max.x, p.x), std::max(node.max.y, p.y), std::max(node.max.z, p.z)};
  }
  node.begin = begin;
  node.end = end;
  if (end - begin > kLeafBeds) {
    // Split at the median of the widest side.
    const platform::Vector3 extent = node.max - node.min;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    const int mid = begin + (end - begin) / 2;
    std::nth_element(items.begin() + begin, items.begin() + mid, items.begin() + end,
                     [axis](const Item& a, const Item& b) {
                       const float pa = Axis(a.position, axis), pb = Axis(b.position, axis);
                       return pa < pb || (pa == pb && a.bed < b.bed);
                     });
    node.left = BuildNode(items, begin, mid, id);
    node.right = BuildNode(items, mid, end, id);
  }
  nodes_[static_cast<std::size_t>(id)] = node;
  return id;
}

void NearestBedSearch::Mark(int i, bool candidate) {
  if (i < 0 || i >= size_) return;
  const int slot = slotOf_[static_cast<std::size_t>(i)];
  if (slot < 0) return;
  std::uint8_t& mark = marks_[static_cast<std::size_t>(slot)];
  if ((mark != 0) == candidate) return;
  mark = candidate ? 1 : 0;
  const int step = candidate ? 1 : -1;
  for (int n = leafOf_[static_cast<std::size_t>(i)]; n >= 0; n = nodes_[static_cast<std::size_t>(n)].parent)
    nodes_[static_cast<std::size_t>(n)].count += step;
}

int NearestBedSearch::NearestImpl(platform::Vector3 from, void* isCandidate, bool (*call)(void*, int)) {
  using platform::Vector3;
  if (nodes_.empty() || nodes_[0].count == 0) return kNone;
  // The rule's own threshold: a bed must be strictly nearer than the fixed point.
  float bestDistance = Vector3::Distance(kFarPoint, from);
  int best = kNone;
  // A part is passed over only when even its nearest corner is farther than the best so far by
  // more than the rounding of a float distance could make up: it can hold no bed that is nearer,
  // nor one as near (a tie, which the earlier bed wins).
  auto farther = [&bestDistance](double boxDistance) {
    return boxDistance * (1 - 1e-5) > static_cast<double>(bestDistance) + 1e-9;
  };
  int stack[64];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const Node& node = nodes_[static_cast<std::size_t>(stack[--depth])];
    if (node.count == 0 || farther(BoxDistance(node.min, node.max, from))) continue;
    if (node.left < 0) {
      for (int s = node.begin; s < node.end; ++s) {
        if (!marks_[static_cast<std::size_t>(s)]) continue;
        const int bed = beds_[static_cast<std::size_t>(s)];
        if (!call(isCandidate, bed)) {
          Mark(bed, false);  // it stopped being a candidate unannounced
          continue;
        }
        const float d = Vector3::Distance(positions_[static_cast<std::size_t>(s)], from);
        if (d < bestDistance || (d == bestDistance && best != kNone && bed < best)) {
          bestDistance = d;
          best = bed;
        }
      }
      continue;
    }
    // The nearer side first: it is the likelier to hold the answer, which prunes the other.
    const Node& l = nodes_[static_cast<std::size_t>(node.left)];
    const Node& r = nodes_[static_cast<std::size_t>(node.right)];
    const bool leftFirst = BoxDistance(l.min, l.max, from) <= BoxDistance(r.min, r.max, from);
    stack[depth++] = leftFirst ? node.right : node.left;
    stack[depth++] = leftFirst ? node.left : node.right;
  }
  return best;
}
