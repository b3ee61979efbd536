/*
 * Turns the text of a level file into checked values. Parse scans the raw text and then hands it
 * to nlohmann::json. A reader holds one JSON value with the file name and its path, and Child,
 * OptionalChild and Array make readers for nested objects under a longer path. The getters fetch
 * by key through At, check type, size and range, and only then convert. A refused value ends in a
 * LevelError that gives the file and the place; an absent optional key gives the caller's
 * fallback, which is not checked, or an empty list.
 */
#include "level/json_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace level {

namespace {
// Keeps error messages short: a dump over 40 bytes becomes its first 37 and three dots, so the
// result never exceeds 40.
std::string Describe(const nlohmann::json& v) {
  std::string s = v.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}
// Both ends are allowed. The type test comes first because get<double> throws the library's own
// exception on a text or an array, which would carry no path.
bool InRange(const nlohmann::json& e, double min, double max) {
  if (!e.is_number()) return false;
  const double d = e.get<double>();
  return std::isfinite(d) && d >= min && d <= max;
}

}  // namespace

nlohmann::json JsonReader::Parse(const std::string& text, const std::string& file) {
  // One pass over the text before the parser sees it: the nesting depth (the parser's own error
  // reporting recurses once per level) and numbers too large for a double (which the parser
  // reports without a place).
  int depth = 0, line = 1;
  // Brackets and digits inside a text are content, so neither the depth nor the number check may
  // see them.
  bool inString = false;
  auto fail = [&](const std::string& what) -> void {
    throw LevelError(file + ": line " + std::to_string(line) + ": " + what);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxLevelNesting)
        fail("expected values nested at most " + std::to_string(kMaxLevelNesting) + " deep");
    } else if (c == ']' || c == '}') {
      // A stray closing bracket may take the depth below zero; the parser then refuses the text.
      --depth;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      // Finds the end of the number's characters. strchr also matches the zero that ends its list,
      // so a zero byte in the text needs its own test to stop the scan.
      std::size_t end = i;
      while (end < text.size() && std::strchr("+-.0123456789eE", text[end]) && text[end] != '\0') ++end;
      const std::string number = text.substr(i, end - i);
      // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
      // would otherwise count against this number.
      errno = 0;
      // ERANGE can also mean a number too close to zero. 1e-400 comes back tiny or zero and
      // passes, while 1e999 comes back infinite and fails.
      const double d = std::strtod(number.c_str(), nullptr);
      if (std::isinf(d) || (errno == ERANGE && std::fabs(d) > 1))
        fail("expected a number from -1e308 to 1e308, found " + number.substr(0, 40));
      // The loop's own ++i then lands on the character after the number, which may be a line break
      // or a bracket that must be counted.
      i = end - 1;
    }
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // The parser quotes what it read of the bad token, which may be most of the file (a string
    // left open): the end of it is where the fault is, and the message stays one line.
    std::string what = e.what();
    // Cuts from the front, keeping the 40 characters before the message's last quote: with 100
    // between the quotes, the first 60 give way to three dots.
    constexpr std::string_view kLastRead = "; last read: '";
    constexpr std::size_t kKept = 40;
    if (const std::size_t at = what.find(kLastRead); at != std::string::npos) {
      const std::size_t from = at + kLastRead.size();
      const std::size_t end = what.rfind('\'');
      if (end != std::string::npos && end > from + kKept) what.replace(from, end - from - kKept, "...");
    }
    throw LevelError(file + ": not valid JSON: " + what);
  }
}

// Does not return: callers use the value right after their check and rely on the throw. A null key
// reports the reader's own place, without a found part.
void JsonReader::Fail(const char* key, const std::string& expected) const {
  std::string where = key ? PathOf(key) : (path_.empty() ? std::string("(top)") : path_);
  std::string found;
  if (key && j_.is_object() && j_.contains(key))
    found = ", found " + Describe(j_.at(key));
  else if (key)
    found = ", but it is missing";
  throw LevelError(file_ + ": " + where + ": expected " + expected + found);
}

// Like Fail, but names one entry of the array under the key; an index past its end just leaves out
// the found part.
void JsonReader::FailEntry(const char* key, std::size_t index, const std::string& expected) const {
  std::string found;
  const nlohmann::json& v = At(key);
  if (v.is_array() && index < v.size()) found = ", found " + Describe(v[index]);
  throw LevelError(file_ + ": " + PathOf(key) + "[" + std::to_string(index) + "]: expected " + expected + found);
}

// Returns a reference into the reader's JSON, not a copy. Fail's throw keeps the end iterator from
// being dereferenced.
const nlohmann::json& JsonReader::At(const char* key) const {
  if (!j_.is_object()) throw LevelError(file_ + ": " + (path_.empty() ? "(top)" : path_) + ": expected an object");
  auto it = j_.find(key);
  if (it == j_.end()) Fail(key, "a value");
  return *it;
}

JsonReader JsonReader::Child(const char* key) const {
  const auto& v = At(key);
  if (!v.is_object()) Fail(key, "an object");
  return JsonReader(v, file_, PathOf(key));
}

std::optional<JsonReader> JsonReader::OptionalChild(const char* key) const {
  if (!Has(key)) return std::nullopt;
  return Child(key);
}

// The key must be present, though its array may be empty. Each entry's reader carries its index in
// the path, such as [2] for the third.
std::vector<JsonReader> JsonReader::Array(const char* key) const {
  const auto& v = At(key);
  if (!v.is_array()) Fail(key, "an array");
  std::vector<JsonReader> out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::string p = PathOf(key) + "[" + std::to_string(i) + "]";
    if (!v[i].is_object()) throw LevelError(file_ + ": " + p + ": expected an object, found " + Describe(v[i]));
    out.emplace_back(v[i], file_, p);
  }
  return out;
}

float JsonReader::Number(const char* key, float min, float max) const {
  const auto& v = At(key);
  char range[96];
  std::snprintf(range, sizeof range, "a number from %g to %g", min, max);
  if (!v.is_number()) Fail(key, range);
  double d = v.get<double>();
  // Compared as a double, before narrowing: with a maximum of 1, 1.00000000001 is refused although
  // it would round to 1 as a float.
  if (!std::isfinite(d) || d < min || d > max) Fail(key, range);
  return static_cast<float>(d);
}

// Only an absent key gives the fallback; a present but wrong value still throws.
float JsonReader::Number(const char* key, float min, float max, float fallback) const {
  return Has(key) ? Number(key, min, max) : fallback;
}

int JsonReader::Int(const char* key, int min, int max) const {
  const auto& v = At(key);
  char range[96];
  std::snprintf(range, sizeof range, "a whole number from %d to %d", min, max);
  // Goes by how the number is written: 3 passes, 3.0 is refused.
  if (!v.is_number_integer()) Fail(key, range);
  // Must come before the signed read, where 18446744073709551615 would turn into -1 and could pass
  // a range that allows -1.
  if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(max)) Fail(key, range);
  long long n = v.get<long long>();
  if (n < min || n > max) Fail(key, range);
  return static_cast<int>(n);
}

int JsonReader::Int(const char* key, int min, int max, int fallback) const {
  return Has(key) ? Int(key, min, max) : fallback;
}

bool JsonReader::Bool(const char* key, bool fallback) const {
  if (!Has(key)) return fallback;
  const auto& v = At(key);
  if (!v.is_boolean()) Fail(key, "true or false");
  return v.get<bool>();
}

std::string JsonReader::String(const char* key) const {
  const auto& v = At(key);
  if (!v.is_string()) Fail(key, "a text");
  return v.get<std::string>();
}

std::string JsonReader::String(const char* key, const std::string& fallback) const {
  return Has(key) ? String(key) : fallback;
}

platform::Vector3 JsonReader::Vec3(const char* key, float limit) const {
  const auto& v = At(key);
  char what[96];
  std::snprintf(what, sizeof what, "an array of three numbers [x, y, z] from %g to %g", -limit, limit);
  // The size is settled before any entry is read by index.
  if (!v.is_array() || v.size() != 3) Fail(key, what);
  for (auto& e : v)
    if (!InRange(e, -limit, limit)) Fail(key, what);
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

platform::Vector3 JsonReader::Vec3(const char* key, platform::Vector3 fallback, float limit) const {
  return Has(key) ? Vec3(key, limit) : fallback;
}

platform::Vector3 JsonReader::Size3(const char* key, float min, float max, platform::Vector3 fallback) const {
  if (!Has(key)) return fallback;
  const auto& v = At(key);
  char what[96];
  std::snprintf(what, sizeof what, "a size [x, y, z] with each part from %g to %g", min, max);
  if (!v.is_array() || v.size() != 3) Fail(key, what);
  for (auto& e : v)
    if (!InRange(e, min, max)) Fail(key, what);
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// The second number is a z on the ground but is returned in the y member; the farm builder places
// a bed at {b.x, 0, b.y}.
platform::Vector2 JsonReader::Vec2(const char* key) const {
  const auto& v = At(key);
  char what[96];
  std::snprintf(what, sizeof what, "an array of two numbers [x, z] from %g to %g", -kMaxCoordinate, kMaxCoordinate);
  if (!v.is_array() || v.size() != 2) Fail(key, what);
  for (auto& e : v)
    if (!InRange(e, -kMaxCoordinate, kMaxCoordinate)) Fail(key, what);
  return {v[0].get<float>(), v[1].get<float>()};
}

platform::Color JsonReader::Colour(const char* key, platform::Color fallback) const {
  if (!Has(key)) return fallback;
  const auto& v = At(key);
  const char* what = "a colour [r, g, b] or [r, g, b, a] with parts from 0 to 1";
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Fail(key, what);
  // Alpha starts at 1 and stays so when only three parts are given: [1, 0.5, 0] gives (1, 0.5, 0,
  // 1).
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!InRange(v[i], 0, 1)) Fail(key, what);
    c[i] = v[i].get<float>();
  }
  return {c[0], c[1], c[2], c[3]};
}

// An absent key and an empty array both give an empty list; one bad entry refuses the whole array.
std::vector<float> JsonReader::Numbers(const char* key, float min, float max) const {
  std::vector<float> out;
  if (!Has(key)) return out;
  const auto& v = At(key);
  char what[96];
  std::snprintf(what, sizeof what, "an array of numbers from %g to %g", min, max);
  if (!v.is_array()) Fail(key, what);
  for (auto& e : v) {
    if (!InRange(e, min, max)) Fail(key, what);
    out.push_back(e.get<float>());
  }
  return out;
}

std::vector<int> JsonReader::Ints(const char* key, int min, int max) const {
  std::vector<int> out;
  if (!Has(key)) return out;
  const auto& v = At(key);
  char what[96];
  std::snprintf(what, sizeof what, "an array of whole numbers from %d to %d", min, max);
  if (!v.is_array()) Fail(key, what);
  for (auto& e : v) {
    // InRange alone would let 2.5 through. It compares as a double, so a huge whole number is
    // refused before the conversions below could wrap it.
    if (!e.is_number_integer() || !InRange(e, min, max)) Fail(key, what);
    out.push_back(static_cast<int>(e.get<long long>()));
  }
  return out;
}

std::vector<std::string> JsonReader::Strings(const char* key, std::size_t maxCount) const {
  const auto& v = At(key);
  const std::string what = "an array of at most " + std::to_string(maxCount) + " texts";
  if (!v.is_array() || v.size() > maxCount) Fail(key, what);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Reports the entry by index, since the shortened dump of a long array might not reach the bad
    // one.
    if (!v[i].is_string()) FailEntry(key, i, "a text");
    out.push_back(v[i].get<std::string>());
  }
  return out;
}

// The key is required and the count is capped before any point is read; a bad point is reported by
// its index.
std::vector<platform::Vector3> JsonReader::Points(const char* key, std::size_t maxCount) const {
  const auto& v = At(key);
  if (!v.is_array() || v.size() > maxCount)
    Fail(key, "an array of at most " + std::to_string(maxCount) + " points [x, y, z]");
  char what[96];
  std::snprintf(what, sizeof what, "a point [x, y, z] with each part from %g to %g", -kMaxCoordinate, kMaxCoordinate);
  std::vector<platform::Vector3> out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto& p = v[i];
    if (!p.is_array() || p.size() != 3) FailEntry(key, i, what);
    for (auto& e : p)
      if (!InRange(e, -kMaxCoordinate, kMaxCoordinate)) FailEntry(key, i, what);
    out.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
  }
  return out;
}

}  // namespace level
