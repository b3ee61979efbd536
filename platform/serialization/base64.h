// Standard Base64 (RFC 4648 alphabet, '=' padding), used for the saved record's text form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Length of the encoding of n bytes.
constexpr std::size_t Base64Length(std::size_t n) { return (n + 2) / 3 * 4; }

// Replaces out's contents with the encoding; reuses out's capacity, so a warmed string is not
// reallocated. The output is sized once and written twelve bytes (sixteen letters) a step.
void Base64Encode(const uint8_t* data, std::size_t n, std::string& out);
std::string Base64Encode(const std::vector<uint8_t>& bytes);

// Makes `text`, the encoding of the n bytes at `before`, the encoding of the n bytes at `data`:
// only the stretches where the bytes differ are encoded again (each letter depends on its own
// three-byte group alone), so saving a record with a few fields changed costs a comparison of the
// bytes rather than their encoding. text.size() must be Base64Length(n).
void Base64Reencode(const uint8_t* data, const uint8_t* before, std::size_t n, std::string& text);

// Strict decoding: the length must be a multiple of four, only the alphabet is allowed (no
// whitespace, no URL-safe letters), '=' may only pad the last group, and the unused bits before
// the padding must be zero, so every byte string has exactly one accepted text. Replaces out's
// contents (capacity reused); on failure returns false and out holds nothing useful.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace platform
