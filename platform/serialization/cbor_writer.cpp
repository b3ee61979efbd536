#include "platform/serialization/cbor_writer.h"

#include <cstring>

namespace platform {

namespace {

constexpr uint8_t kUnsigned = 0, kNegative = 1, kText = 3, kArray = 4, kMap = 5, kSimple = 7;

}  // namespace

void CborWriter::Head(uint8_t major, uint64_t value) {
  const uint8_t m = static_cast<uint8_t>(major << 5);
  if (value < 24) {
    out_.push_back(static_cast<uint8_t>(m | value));
  } else if (value <= 0xFF) {
    out_.push_back(m | 24);
    out_.push_back(static_cast<uint8_t>(value));
  } else if (value <= 0xFFFF) {
    out_.push_back(m | 25);
    out_.push_back(static_cast<uint8_t>(value >> 8));
    out_.push_back(static_cast<uint8_t>(value));
  } else if (value <= 0xFFFFFFFFull) {
    out_.push_back(m | 26);
    for (int shift = 24; shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(value >> shift));
  } else {
    out_.push_back(m | 27);
    for (int shift = 56; shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(value >> shift));
  }
}

void CborWriter::WriteInt(int64_t value) {
  if (value >= 0) {
    Head(kUnsigned, static_cast<uint64_t>(value));
  } else {
    // -1 - n, computed without overflow for the most negative value.
    Head(kNegative, ~static_cast<uint64_t>(value));
  }
}

void CborWriter::WriteUnsigned(uint64_t value) { Head(kUnsigned, value); }

void CborWriter::WriteFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);  // std::bit_cast is missing from the web libc++
  out_.push_back((kSimple << 5) | 26);
  for (int shift = 24; shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(bits >> shift));
}

void CborWriter::WriteDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  out_.push_back((kSimple << 5) | 27);
  for (int shift = 56; shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(bits >> shift));
}

void CborWriter::WriteBool(bool value) { out_.push_back(value ? 0xF5 : 0xF4); }
void CborWriter::WriteNull() { out_.push_back(0xF6); }

void CborWriter::WriteText(std::string_view text) {
  Head(kText, text.size());
  out_.insert(out_.end(), text.begin(), text.end());
}

void CborWriter::BeginArray(std::size_t count) { Head(kArray, count); }
void CborWriter::BeginMap(std::size_t count) { Head(kMap, count); }

}  // namespace platform
