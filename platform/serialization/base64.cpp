#include "platform/serialization/base64.h"

#include <array>
#include <cassert>
#include <cstring>

namespace platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}

constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

// The two letters of every 12-bit value: half a three-byte group in one look-up.
struct LetterPairs {
  char pair[4096][2];
};
constexpr LetterPairs MakePairs() {
  LetterPairs t{};
  for (int v = 0; v < 4096; ++v) {
    t.pair[v][0] = kAlphabet[v >> 6];
    t.pair[v][1] = kAlphabet[v & 63];
  }
  return t;
}
constexpr LetterPairs kPairs = MakePairs();

inline void PutPair(char* out, uint32_t v12) { std::memcpy(out, kPairs.pair[v12], 2); }

// Six bytes (two groups) from an eight-byte load, read big-endian into the top 48 bits.
inline uint64_t Load48(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  v = __builtin_bswap64(v);
#endif
  return v >> 16;
}

inline void PutSix(char* out, uint64_t v) {
  PutPair(out, static_cast<uint32_t>(v >> 36) & 0xFFF);
  PutPair(out + 2, static_cast<uint32_t>(v >> 24) & 0xFFF);
  PutPair(out + 4, static_cast<uint32_t>(v >> 12) & 0xFFF);
  PutPair(out + 6, static_cast<uint32_t>(v) & 0xFFF);
}

// Encodes n bytes, n a multiple of three, to n / 3 * 4 letters.
void EncodeGroups(const uint8_t* in, std::size_t n, char* out) {
  std::size_t i = 0;
  // Eight-byte loads read two bytes past the twelve they use: they stop eight bytes short of the end.
  for (; i + 14 <= n; i += 12, out += 16) {
    const uint64_t a = Load48(in + i), b = Load48(in + i + 6);
    PutSix(out, a);
    PutSix(out + 8, b);
  }
  for (; i + 3 <= n; i += 3, out += 4) {
    const uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
    PutPair(out, v >> 12);
    PutPair(out + 2, v & 0xFFF);
  }
}

// Encodes the last one or two bytes with their padding.
void EncodeTail(const uint8_t* in, std::size_t rest, char* out) {
  if (rest == 1) {
    const uint32_t v = uint32_t{in[0]} << 16;
    PutPair(out, v >> 12);
    out[2] = out[3] = '=';
  } else if (rest == 2) {
    const uint32_t v = (uint32_t{in[0]} << 16) | (uint32_t{in[1]} << 8);
    PutPair(out, v >> 12);
    out[2] = kAlphabet[(v >> 6) & 63];
    out[3] = '=';
  }
}

}  // namespace

void Base64Encode(const uint8_t* data, std::size_t n, std::string& out) {
  out.resize(Base64Length(n));
  if (n == 0) return;
  const std::size_t whole = n / 3 * 3;
  EncodeGroups(data, whole, out.data());
  EncodeTail(data + whole, n - whole, out.data() + whole / 3 * 4);
}

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
  std::string out;
  Base64Encode(bytes.data(), bytes.size(), out);
  return out;
}

void Base64Reencode(const uint8_t* data, const uint8_t* before, std::size_t n, std::string& text) {
  assert(text.size() == Base64Length(n));
  // Stretches of 128 groups are compared whole; one that differs is encoded again whole.
  constexpr std::size_t kStretch = 384;
  char* out = text.data();
  const std::size_t whole = n / 3 * 3;
  for (std::size_t i = 0; i < whole; i += kStretch) {
    const std::size_t len = whole - i < kStretch ? whole - i : kStretch;
    if (std::memcmp(data + i, before + i, len) != 0) EncodeGroups(data + i, len, out + i / 3 * 4);
  }
  if (n > whole && std::memcmp(data + whole, before + whole, n - whole) != 0)
    EncodeTail(data + whole, n - whole, out + whole / 3 * 4);
}

bool Base64Decode(std::string_view text, std::vector<uint8_t>& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    if (last) {
      if (text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    }
    int8_t d[4];
    for (int k = 0; k < 4 - pad; ++k) {
      d[k] = kDecode[static_cast<uint8_t>(text[i + k])];
      if (d[k] < 0) return false;  // outside the alphabet, or '=' where data belongs
    }
    uint32_t v = (uint32_t(d[0]) << 18) | (uint32_t(d[1]) << 12);
    if (pad == 2) {
      if (v & 0xFFFF) return false;  // bits past the last byte must be zero
      out.push_back(static_cast<uint8_t>(v >> 16));
    } else if (pad == 1) {
      v |= uint32_t(d[2]) << 6;
      if (v & 0xFF) return false;
      out.push_back(static_cast<uint8_t>(v >> 16));
      out.push_back(static_cast<uint8_t>(v >> 8));
    } else {
      v |= (uint32_t(d[2]) << 6) | uint32_t(d[3]);
      out.push_back(static_cast<uint8_t>(v >> 16));
      out.push_back(static_cast<uint8_t>(v >> 8));
      out.push_back(static_cast<uint8_t>(v));
    }
  }
  return true;
}

}  // namespace platform
