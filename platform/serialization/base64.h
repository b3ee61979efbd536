// Standard Base64 (RFC 4648 alphabet, '=' padding), used for the saved record's text form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Replaces out's contents with the encoding; reuses out's capacity, so a warmed string is not
// reallocated.
void Base64Encode(const uint8_t* data, std::size_t n, std::string& out);
std::string Base64Encode(const std::vector<uint8_t>& bytes);

// Strict decoding: the length must be a multiple of four, only the alphabet is allowed (no
// whitespace, no URL-safe letters), '=' may only pad the last group, and the unused bits before
// the padding must be zero, so every byte string has exactly one accepted text. Replaces out's
// contents (capacity reused); on failure returns false and out holds nothing useful.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace platform
