// Material: a shader name, a base colour and a few named properties (numbers, colours, texture
// offsets) kept in a small fixed array, so setting a property never touches the heap.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

class Material {
 public:
  static constexpr int kMaxProperties = 8;

  std::string name;
  std::string shader = "lit";  // "lit", "cloud", "face", "soil", "unlit"
  Color color{1, 1, 1, 1};

  Material() = default;
  Material(std::string name_, std::string shader_, Color color_ = {1, 1, 1, 1})
      : name(std::move(name_)), shader(std::move(shader_)), color(color_) {}

  // Stable id of a property name, the same for the whole run ("_Saturation", "_BaseMap", ...).
  static int PropertyToID(std::string_view propertyName);
  // The name behind an id (empty for unknown ids).
  static std::string_view PropertyName(int id);

  void SetFloat(int id, float v);
  float GetFloat(int id) const;  // 0 when missing
  void SetColor(int id, Color c);
  Color GetColor(int id) const;  // white when missing
  void SetTextureOffset(int id, Vector2 offset);
  Vector2 GetTextureOffset(int id) const;  // (0, 0) when missing
  bool HasProperty(int id) const;

  // Name-based shorthands (look the id up each call; prefer ids in per-frame code).
  void SetFloat(std::string_view n, float v) { SetFloat(PropertyToID(n), v); }
  float GetFloat(std::string_view n) const { return GetFloat(PropertyToID(n)); }
  void SetColor(std::string_view n, Color c) { SetColor(PropertyToID(n), c); }
  Color GetColor(std::string_view n) const { return GetColor(PropertyToID(n)); }
  void SetTextureOffset(std::string_view n, Vector2 o) { SetTextureOffset(PropertyToID(n), o); }
  Vector2 GetTextureOffset(std::string_view n) const { return GetTextureOffset(PropertyToID(n)); }

  // Copies the colour and every property of `other` (shader and name stay).
  void CopyPropertiesFromMaterial(const Material& other);

  // Bumped by every change; renderers may cache derived data against it.
  unsigned revision() const { return revision_; }
  int propertyCount() const { return count_; }

 private:
  enum class Kind : unsigned char { Float, Color, Offset };
  struct Property {
    int id = -1;
    Kind kind = Kind::Float;
    float v[4] = {0, 0, 0, 0};
  };
  Property* Find(int id);
  const Property* Find(int id) const;
  Property& Slot(int id, Kind kind);

  std::array<Property, kMaxProperties> props_{};
  int count_ = 0;
  unsigned revision_ = 0;
};

}  // namespace platform
