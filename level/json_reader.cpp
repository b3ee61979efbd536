#include "level/json_reader.h"

#include <cmath>

namespace level {

namespace {
std::string Describe(const nlohmann::json& v) {
  std::string s = v.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}
}  // namespace

void JsonReader::Fail(const char* key, const std::string& expected) const {
  std::string where = key ? PathOf(key) : (path_.empty() ? std::string("(top)") : path_);
  std::string found;
  if (key && j_.is_object() && j_.contains(key))
    found = ", found " + Describe(j_.at(key));
  else if (key)
    found = ", but it is missing";
  throw LevelError(file_ + ": " + where + ": expected " + expected + found);
}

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
  if (!std::isfinite(d) || d < min || d > max) Fail(key, range);
  return static_cast<float>(d);
}

float JsonReader::Number(const char* key, float min, float max, float fallback) const {
  return Has(key) ? Number(key, min, max) : fallback;
}

int JsonReader::Int(const char* key, int min, int max) const {
  const auto& v = At(key);
  char range[96];
  std::snprintf(range, sizeof range, "a whole number from %d to %d", min, max);
  if (!v.is_number_integer()) Fail(key, range);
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

platform::Vector3 JsonReader::Vec3(const char* key) const {
  const auto& v = At(key);
  if (!v.is_array() || v.size() != 3) Fail(key, "an array of three numbers [x, y, z]");
  for (auto& e : v)
    if (!e.is_number() || !std::isfinite(e.get<double>())) Fail(key, "an array of three numbers [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

platform::Vector3 JsonReader::Vec3(const char* key, platform::Vector3 fallback) const {
  return Has(key) ? Vec3(key) : fallback;
}

platform::Vector2 JsonReader::Vec2(const char* key) const {
  const auto& v = At(key);
  if (!v.is_array() || v.size() != 2) Fail(key, "an array of two numbers [x, z]");
  for (auto& e : v)
    if (!e.is_number() || !std::isfinite(e.get<double>())) Fail(key, "an array of two numbers [x, z]");
  return {v[0].get<float>(), v[1].get<float>()};
}

platform::Color JsonReader::Colour(const char* key, platform::Color fallback) const {
  if (!Has(key)) return fallback;
  const auto& v = At(key);
  const char* what = "a colour [r, g, b] or [r, g, b, a] with parts from 0 to 1";
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Fail(key, what);
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) Fail(key, what);
    c[i] = v[i].get<float>();
    if (!(c[i] >= 0 && c[i] <= 1)) Fail(key, what);
  }
  return {c[0], c[1], c[2], c[3]};
}

std::vector<float> JsonReader::Numbers(const char* key) const {
  std::vector<float> out;
  if (!Has(key)) return out;
  const auto& v = At(key);
  if (!v.is_array()) Fail(key, "an array of numbers");
  for (auto& e : v) {
    if (!e.is_number()) Fail(key, "an array of numbers");
    out.push_back(e.get<float>());
  }
  return out;
}

std::vector<int> JsonReader::Ints(const char* key) const {
  std::vector<int> out;
  if (!Has(key)) return out;
  const auto& v = At(key);
  if (!v.is_array()) Fail(key, "an array of whole numbers");
  for (auto& e : v) {
    if (!e.is_number_integer()) Fail(key, "an array of whole numbers");
    out.push_back(e.get<int>());
  }
  return out;
}

}  // namespace level
