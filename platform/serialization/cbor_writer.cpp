/*
 * Grows the writer's buffer by resizing, so 256 full bytes become 384 usable ones.
 */
#include "platform/serialization/cbor_writer.h"

#include <algorithm>

namespace platform {

uint8_t* CborWriter::Grow(std::vector<uint8_t>& out, std::size_t needed) {
  out.resize(std::max({out.size() + out.size() / 2, needed, std::size_t{256}}));
  return out.data();
}

}  // namespace platform
