// CborShape: checks the outline of CBOR bytes (nesting depth, item count) without building
// anything, so that hostile bytes are refused before a recursive parser sees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct CborLimits {
  int maxDepth = 64;               // arrays, maps and tags inside each other
  std::size_t maxItems = 2000000;  // data items in all
};

// True when `data` holds at most one top-level item within `limits`, or when its structure is
// malformed in a way the parser itself reports safely (cut short, bad header): this walk only
// looks for depth and size, never recursing. False with a message in `error` otherwise.
bool CheckCborShape(const std::uint8_t* data, std::size_t size, const CborLimits& limits, std::string* error);

}  // namespace platform
