// The game's texts against the glyph list (assets/fonts/glyphs.txt): every string literal of the
// game's code and every string of the shipped data files (the levels above all) uses only listed
// characters, since the fonts the game draws with (on the web page, cut down to the list) hold no
// others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/glyph_list.h"

namespace {

namespace fs = std::filesystem;
const std::string kSource = CLOUDACRE_SOURCE_DIR;

// The line, counted from 1, is the one the literal starts on, also when a raw string runs over
// several lines.
struct Literal {
  int line;
  std::string text;  // UTF-8, escapes resolved
};

// The string and character literals of C++ source, comments skipped: plain, prefixed (u8, L, u,
// U) and raw strings; escapes are resolved (\xHH and octal as bytes, \u and \U as characters).
// A quote inside a number (1'000) is a digit separator.
std::vector<Literal> Literals(std::string_view src) {
  std::vector<Literal> out;
  int line = 1;
  std::size_t i = 0;
  // Reads at most n hex digits from the given position and stops early at any other character or
  // at the end of the source, so a cut-off escape never reads out of bounds.
  auto hex = [&](std::size_t from, std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t k = from; k < from + n && k < src.size() && std::isxdigit(static_cast<unsigned char>(src[k]));
         ++k) {
      char d = static_cast<char>(std::tolower(static_cast<unsigned char>(src[k])));
      v = v * 16 + static_cast<std::uint32_t>(d <= '9' ? d - '0' : d - 'a' + 10);
    }
    return v;
  };
  // At the top of each round i stands outside every comment and literal, and each branch consumes
  // its whole token. That is why // inside a string starts no comment and a quote inside a comment
  // starts no string. The raw string branch must come before the plain quote one, or the R would
  // be passed over and the text read with escapes.
  while (i < src.size()) {
    char c = src[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (src.compare(i, 2, "//") == 0) {
      while (i < src.size() && src[i] != '\n') ++i;
    } else if (src.compare(i, 2, "/*") == 0) {
      std::size_t end = src.find("*/", i + 2);
      // A comment without its end runs to the end of the source. Its line breaks are still
      // counted, so later literals keep their right lines.
      end = end == std::string_view::npos ? src.size() : end + 2;
      for (; i < end; ++i) line += src[i] == '\n';
    } else if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"' &&
               (i == 0 || !(std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_') ||
                src[i - 1] == '8' || src[i - 1] == 'L' || src[i - 1] == 'u' || src[i - 1] == 'U')) {
      std::size_t open = src.find('(', i + 2);
      if (open == std::string_view::npos) break;
      // The closing mark repeats the delimiter: for R"x(...)x" it is )x", so a plain )" inside the
      // text does not end the literal.
      std::string close = ")" + std::string(src.substr(i + 2, open - i - 2)) + "\"";
      std::size_t end = src.find(close, open);
      if (end == std::string_view::npos) end = src.size();
      out.push_back({line, std::string(src.substr(open + 1, end - open - 1))});
      // Counted only after the literal is stored, so the stored line is that of its start.
      for (std::size_t k = i; k < end && k < src.size(); ++k) line += src[k] == '\n';
      i = std::min(src.size(), end + close.size());
    } else if (c == '"' || c == '\'') {
      if (c == '\'') {
        // A digit separator: the token before the quote starts with a digit.
        std::size_t b = i;
        // Walks back to the start of the token before the quote. In 1'000'000 the first quote
        // finds 1 and the second finds 000, both starting with a digit, while the prefix in u8'a'
        // starts with a letter and the quote opens a literal.
        while (b > 0 &&
               (std::isalnum(static_cast<unsigned char>(src[b - 1])) || src[b - 1] == '_' || src[b - 1] == '.'))
          --b;
        if (b < i && std::isdigit(static_cast<unsigned char>(src[b]))) {
          ++i;
          continue;
        }
      }
      Literal lit{line, {}};
      for (++i; i < src.size() && src[i] != c && src[i] != '\n'; ++i) {
        // A backslash that is the last character of the source is kept as it is, since there is
        // nothing after it to read.
        if (src[i] != '\\' || i + 1 >= src.size()) {
          lit.text += src[i];
          continue;
        }
        // From here i stands on the character after the backslash. Every case must leave i on the
        // last character it used, because the loop's own ++i then steps past it.
        char e = src[++i];
        switch (e) {
          case 'n':
            lit.text += '\n';
            break;
          case 't':
            lit.text += '\t';
            break;
          case 'r':
            lit.text += '\r';
            break;
          case '0':
          case '1':
          case '2':
          case '3':
          case '4':
          case '5':
          case '6':
          case '7': {
            std::uint32_t v = 0;
            int n = 0;
            // Starts at the digit already in e and takes up to three: \342 gives 3*64 + 4*8 + 2 =
            // 226, the byte 0xE2. The loop ends one past the last digit, hence the step back after
            // it.
            for (; n < 3 && i < src.size() && src[i] >= '0' && src[i] <= '7'; ++n, ++i) v = v * 8 + (src[i] - '0');
            --i;
            lit.text += static_cast<char>(v);
            break;
          }
          case 'x': {
            std::size_t n = 0;
            while (i + 1 + n < src.size() && std::isxdigit(static_cast<unsigned char>(src[i + 1 + n]))) ++n;
            lit.text += static_cast<char>(hex(i + 1, n));
            i += n;
            break;
          }
          case 'u':
            test_support::AppendUtf8(lit.text, hex(i + 1, 4));
            i += 4;
            break;
          case 'U':
            test_support::AppendUtf8(lit.text, hex(i + 1, 8));
            i += 8;
            break;
          default:
            lit.text += e;
            break;  // \\ \" \' \? and the like
        }
      }
      ++i;  // the closing quote
      out.push_back(std::move(lit));
    } else {
      // Prefixes such as u8 and L pass through here like any other code, so the quote after them
      // is read as a plain literal.
      ++i;
    }
  }
  return out;
}

// The failure is an EXPECT because gtest's ASSERT macros need a function returning void; callers
// still get whatever list was read.
std::vector<std::uint32_t> GlyphList() {
  std::string error;
  auto list = test_support::ReadGlyphList(kSource + "/assets/fonts/glyphs.txt", &error);
  EXPECT_TRUE(error.empty()) << error;
  return list;
}

// "file:line: U+XXXX in "text"" for every unlisted character of the literals of `src`. Control
// characters ('\0', '\t', '\r' of parsers and file formats) need no glyph and are passed over.
void CheckSource(const std::string& name, std::string_view src, const std::vector<std::uint32_t>& listed,
                 std::vector<std::string>& faults) {
  // Faults are appended and never cleared, so one vector can gather those of many files.
  for (const Literal& lit : Literals(src))
    for (std::uint32_t cp : test_support::Unlisted(lit.text, listed))
      if (cp >= 0x20 && cp != 0x7F)
        faults.push_back(name + ":" + std::to_string(lit.line) + ": " + test_support::CodepointName(cp) + " in \"" +
                         lit.text + "\"");
}

// Descends through arrays and objects. Iterating an object yields its values, so keys are not
// checked; numbers, booleans and null are passed over.
void CheckJson(const std::string& name, const nlohmann::json& j, const std::vector<std::uint32_t>& listed,
               std::vector<std::string>& faults) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    for (std::uint32_t cp : test_support::Unlisted(s, listed))
      faults.push_back(name + ": " + test_support::CodepointName(cp) + " in \"" + s + "\"");
  } else if (j.is_structured()) {
    for (const auto& item : j) CheckJson(name, item, listed, faults);
  }
}

// Binary mode keeps the bytes as they are on disk, with no line end translation.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TextsTest, TheLiteralReaderFindsTheCharactersOfEveryKindOfLiteral) {
  // U+2605 (a star) is not in the list; U+00D7 (times) is.
  const std::vector<std::uint32_t> listed = GlyphList();
  // The binary searches rely on the list being in ascending order.
  ASSERT_FALSE(std::binary_search(listed.begin(), listed.end(), 0x2605u));
  ASSERT_TRUE(std::binary_search(listed.begin(), listed.end(), 0xD7u));
  struct Case {
    const char* source;
    std::vector<std::string> faults;
  };
  // A single backslash puts the star's real bytes into the source under test, a doubled one leaves
  // an escape for the reader to resolve. In the '"' case, a reader that took that quote for the
  // start of a string would pair the later quotes wrongly and miss the star.
  const Case cases[] = {
      {"label->SetText(\"3 \xC3\x97 4\");  // fine", {}},
      {"// a comment may say \xE2\x98\x85\nint x = 1;", {}},
      {"/* several\n lines \xE2\x98\x85 */ f(\"ok\");", {}},
      {"\n\nf(\"a \xE2\x98\x85 b\");", {"x.cpp:3: U+2605 in \"a \xE2\x98\x85 b\""}},
      {"f(\"\\u2605\");", {"x.cpp:1: U+2605 in \"\xE2\x98\x85\""}},
      {"f(\"\\xE2\\x98\\x85\");", {"x.cpp:1: U+2605 in \"\xE2\x98\x85\""}},
      {"f(u8\"say \\\"\xE2\x98\x85\\\"\");", {"x.cpp:1: U+2605 in \"say \"\xE2\x98\x85\"\""}},
      {"f(R\"x(line\n\xE2\x98\x85)x\");", {"x.cpp:1: U+2605 in \"line\n\xE2\x98\x85\""}},
      {"int n = 1'000'000; f(\"\xE2\x98\x85\");", {"x.cpp:1: U+2605 in \"\xE2\x98\x85\""}},
      {"char q = '\"'; f(\"ok\"); g(\"\xE2\x98\x85\");", {"x.cpp:1: U+2605 in \"\xE2\x98\x85\""}},
      {"f(\"tab\\there\\n\", '\\0', \"\\x7f\");", {}},
      {"f(\"\\342\\230\\205\");", {"x.cpp:1: U+2605 in \"\xE2\x98\x85\""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults;
    CheckSource("x.cpp", c.source, listed, faults);
    EXPECT_EQ(faults, c.faults) << c.source;
  }
}

TEST(TextsTest, EveryStringOfTheGamesCodeUsesListedCharacters) {
  const std::vector<std::uint32_t> listed = GlyphList();
  ASSERT_FALSE(listed.empty());
  std::vector<std::string> faults;
  int files = 0;
  // Only these directories are searched, so a new one with game code must be added here. The tests
  // are not among them, and the stars in this file's own literals are not reported.
  for (const char* dir : {"app", "level", "framework", "player", "garden", "workers", "waterworkers", "money",
                          "upgrades", "tutorial", "feedback", "items", "platform"}) {
    // The directory iterator throws on a path that does not exist.
    if (!fs::exists(kSource + "/" + dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(kSource + "/" + dir)) {
      const auto ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      ++files;
      CheckSource(fs::relative(e.path(), kSource).string(), Read(e.path()), listed, faults);
    }
  }
  // Without this count a wrong source path would let the test pass with nothing checked.
  EXPECT_GT(files, 50) << "the game's code was not found under " << kSource;
  // ADD_FAILURE does not end the test, so one run lists every fault.
  for (const auto& f : faults) ADD_FAILURE() << f << ": add the character to assets/fonts/glyphs.txt or drop it";
}

TEST(TextsTest, EveryStringOfTheShippedDataFilesUsesListedCharacters) {
  // The level files (field, crop and zone names) and every other JSON file under assets/.
  const std::vector<std::uint32_t> listed = GlyphList();
  std::vector<std::string> faults;
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(kSource + "/assets")) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    ++files;
    // The parser throws on malformed or empty text, which fails the test too.
    CheckJson(fs::relative(e.path(), kSource).string(), nlohmann::json::parse(Read(e.path())), listed, faults);
  }
  EXPECT_TRUE(fs::exists(kSource + "/assets/levels/farm.json"));
  EXPECT_GE(files, 1);
  for (const auto& f : faults) ADD_FAILURE() << f << ": add the character to assets/fonts/glyphs.txt or drop it";
}

}  // namespace
