// Test helpers for the glyph list (assets/fonts/glyphs.txt): reading it, UTF-8 both ways, and the
// characters of a text that the list lacks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The listed characters, ascending; empty with a message in `error` when the file is unreadable or
// an entry is not U+XXXX or U+XXXX-YYYY.
inline std::vector<std::uint32_t> ReadGlyphList(const std::string& path, std::string* error) {
  std::ifstream in(path);
  std::vector<std::uint32_t> cps;
  if (!in) {
    *error = "cannot read " + path;
    return {};
  }
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    for (std::string w; words >> w;) {
      unsigned long first = 0, last = 0;
      std::size_t dash = w.find('-');
      try {
        if (w.rfind("U+", 0) != 0) throw 0;
        first = std::stoul(w.substr(2, dash == std::string::npos ? std::string::npos : dash - 2), nullptr, 16);
        last = dash == std::string::npos ? first : std::stoul(w.substr(dash + 1), nullptr, 16);
      } catch (...) {
        *error = path + ":" + std::to_string(n) + ": bad entry " + w;
        return {};
      }
      for (unsigned long c = first; c <= last; ++c) cps.push_back(static_cast<std::uint32_t>(c));
    }
  }
  std::sort(cps.begin(), cps.end());
  cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
  return cps;
}

// Code points of UTF-8 text; a byte that starts no valid sequence reads as U+FFFD.
inline std::vector<std::uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i++]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out.push_back(0xFFFD);
      continue;
    }
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++i) {
      if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
  }
  return out;
}

// The characters of `text` (UTF-8) that are not in `listed` (ascending), line breaks aside.
inline std::vector<std::uint32_t> Unlisted(std::string_view text, const std::vector<std::uint32_t>& listed) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t cp : DecodeUtf8(text))
    if (cp != '\n' && !std::binary_search(listed.begin(), listed.end(), cp)) out.push_back(cp);
  return out;
}

inline void AppendUtf8(std::string& s, std::uint32_t cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

inline std::string CodepointName(std::uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace test_support
