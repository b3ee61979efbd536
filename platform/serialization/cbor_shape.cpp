#include "platform/serialization/cbor_shape.h"

#include <vector>

namespace platform {

namespace {

constexpr std::uint64_t kIndefinite = ~std::uint64_t{0};

// Reads the argument of a head whose additional information is `info`; false when cut short or
// reserved (28..30).
bool Argument(const std::uint8_t* data, std::size_t size, std::size_t& at, std::uint8_t info, std::uint64_t& out) {
  if (info < 24) {
    out = info;
    return true;
  }
  if (info == 31) {
    out = kIndefinite;
    return true;
  }
  if (info > 27) return false;
  const std::size_t n = std::size_t{1} << (info - 24);
  if (size - at < n) return false;
  out = 0;
  for (std::size_t i = 0; i < n; ++i) out = (out << 8) | data[at++];
  return true;
}

}  // namespace

bool CheckCborShape(const std::uint8_t* data, std::size_t size, const CborLimits& limits, std::string* error) {
  // Each open container keeps how many items it still expects (kIndefinite until a break).
  std::vector<std::uint64_t> open;
  open.reserve(static_cast<std::size_t>(limits.maxDepth) + 1);
  std::size_t at = 0, items = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  // An item has been read: close every container it completes.
  auto finished = [&] {
    while (!open.empty() && open.back() != kIndefinite && --open.back() == 0) open.pop_back();
  };
  do {
    if (at >= size) return true;  // cut short: the parser says so
    const std::uint8_t head = data[at++];
    const std::uint8_t major = head >> 5, info = head & 0x1F;
    if (head == 0xFF) {  // break: ends the innermost indefinite container
      if (open.empty() || open.back() != kIndefinite) return true;
      open.pop_back();
      finished();
      continue;
    }
    if (++items > limits.maxItems)
      return fail("more than " + std::to_string(limits.maxItems) + " values in one record");
    std::uint64_t arg = 0;
    if (!Argument(data, size, at, info, arg)) return true;
    switch (major) {
      case 0:
      case 1:
      case 7:  // numbers and simple values: the argument was the whole item
        finished();
        break;
      case 2:
      case 3:  // byte and text strings; indefinite ones are a run of definite chunks and a break
        if (arg == kIndefinite) {
          if (static_cast<int>(open.size()) >= limits.maxDepth)
            return fail("values nested deeper than " + std::to_string(limits.maxDepth) + " levels");
          open.push_back(kIndefinite);
        } else {
          if (arg > size - at) return true;
          at += static_cast<std::size_t>(arg);
          finished();
        }
        break;
      case 4:
      case 5:
      case 6: {  // arrays, maps (two items per entry) and tags (one item)
        if (static_cast<int>(open.size()) >= limits.maxDepth)
          return fail("values nested deeper than " + std::to_string(limits.maxDepth) + " levels");
        std::uint64_t count = major == 6 ? 1 : arg;
        if (major == 5 && count != kIndefinite) {
          if (count > (kIndefinite - 1) / 2) return true;
          count *= 2;
        }
        if (count == 0) {
          finished();
        } else {
          open.push_back(count);
        }
        break;
      }
    }
  } while (!open.empty());
  return true;
}

}  // namespace platform
