// JsonReader: reads a level file's values with clear errors. Every failure names the file, the
// path of the bad value (for example fields[2].cost) and what was expected.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace level {

class LevelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How deep a level file's values may nest (the shipped farm needs four levels), and the most
// any coordinate may be; both keep hostile files from exhausting the stack or the memory.
constexpr int kMaxLevelNesting = 32;
constexpr float kMaxCoordinate = 10000;

class JsonReader {
 public:
  // Parses a level file's text. Throws a LevelError naming the file and the line for text that is
  // not JSON, that nests deeper than kMaxLevelNesting, or that holds a number beyond a double.
  static nlohmann::json Parse(const std::string& text, const std::string& file);

  JsonReader(const nlohmann::json& j, std::string file, std::string path = "")
      : j_(j), file_(std::move(file)), path_(std::move(path)) {}

  bool Has(const char* key) const { return j_.is_object() && j_.contains(key); }
  JsonReader Child(const char* key) const;  // a required object
  std::optional<JsonReader> OptionalChild(const char* key) const;
  std::vector<JsonReader> Array(const char* key) const;  // a required array of objects

  float Number(const char* key, float min, float max) const;
  float Number(const char* key, float min, float max, float fallback) const;
  int Int(const char* key, int min, int max) const;
  int Int(const char* key, int min, int max, int fallback) const;
  bool Bool(const char* key, bool fallback) const;
  std::string String(const char* key) const;
  std::string String(const char* key, const std::string& fallback) const;
  // Points: each part a finite number within ±limit (kMaxCoordinate unless given).
  platform::Vector3 Vec3(const char* key, float limit = kMaxCoordinate) const;
  platform::Vector3 Vec3(const char* key, platform::Vector3 fallback, float limit = kMaxCoordinate) const;
  platform::Vector2 Vec2(const char* key) const;
  // A box size: each part from min to max.
  platform::Vector3 Size3(const char* key, float min, float max, platform::Vector3 fallback) const;
  platform::Color Colour(const char* key, platform::Color fallback) const;
  std::vector<float> Numbers(const char* key, float min, float max) const;
  std::vector<int> Ints(const char* key, int min, int max) const;
  // A required array of at most maxCount texts, or of points [x, y, z] (each part within
  // ±kMaxCoordinate). A bad entry is named by its index (tutorial.steps[2]).
  std::vector<std::string> Strings(const char* key, std::size_t maxCount) const;
  std::vector<platform::Vector3> Points(const char* key, std::size_t maxCount) const;

  // Throws a LevelError for `key` of this object.
  [[noreturn]] void Fail(const char* key, const std::string& expected) const;
  // Throws a LevelError for entry `index` of the array `key` of this object.
  [[noreturn]] void FailEntry(const char* key, std::size_t index, const std::string& expected) const;
  std::string PathOf(const char* key) const { return path_.empty() ? key : path_ + "." + key; }
  const std::string& path() const { return path_; }

 private:
  const nlohmann::json& At(const char* key) const;
  std::string Found(const nlohmann::json& v) const;
  const nlohmann::json& j_;
  std::string file_;
  std::string path_;
};

}  // namespace level
