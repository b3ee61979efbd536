/*
 * Stores material properties as id and value pairs in a fixed array, searched linearly. Names
 * become ids through one process-wide table, so an id means the same in every material. All
 * setters go through Slot, which finds or adds the entry and bumps the revision; getters go
 * through Find and return a default when the id is missing.
 */
#include "platform/render/material.h"

#include <cassert>
#include <vector>

namespace platform {

namespace {
std::vector<std::string>& PropertyNames() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

// An id is the name's index in the table. Names are only ever appended, so ids stay valid; asking
// about an unknown name also adds it.
int Material::PropertyToID(std::string_view propertyName) {
  auto& names = PropertyNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == propertyName) return static_cast<int>(i);
  names.emplace_back(propertyName);
  return static_cast<int>(names.size() - 1);
}

// The view points into the table, so use it before another name is interned, which may move the
// strings.
std::string_view Material::PropertyName(int id) {
  auto& names = PropertyNames();
  return id >= 0 && id < static_cast<int>(names.size()) ? std::string_view(names[id]) : std::string_view();
}

Material::Property* Material::Find(int id) {
  for (int i = 0; i < count_; ++i)
    if (props_[i].id == id) return &props_[i];
  return nullptr;
}
const Material::Property* Material::Find(int id) const {
  for (int i = 0; i < count_; ++i)
    if (props_[i].id == id) return &props_[i];
  return nullptr;
}

Material::Property& Material::Slot(int id, Kind kind) {
  ++revision_;
  if (Property* p = Find(id)) {
    // A reused slot takes the new kind but keeps its old numbers; each setter overwrites just the
    // components it uses.
    p->kind = kind;
    return *p;
  }
  assert(count_ < kMaxProperties && "too many material properties");
  if (count_ >= kMaxProperties) return props_[kMaxProperties - 1];
  Property& p = props_[count_++];
  p = Property{id, kind, {0, 0, 0, 0}};
  return p;
}

void Material::SetFloat(int id, float v) { Slot(id, Kind::Float).v[0] = v; }
float Material::GetFloat(int id) const {
  const Property* p = Find(id);
  return p ? p->v[0] : 0.0f;
}

void Material::SetColor(int id, Color c) {
  Property& p = Slot(id, Kind::Color);
  p.v[0] = c.r;
  p.v[1] = c.g;
  p.v[2] = c.b;
  p.v[3] = c.a;
}
Color Material::GetColor(int id) const {
  const Property* p = Find(id);
  return p ? Color{p->v[0], p->v[1], p->v[2], p->v[3]} : Color::White();
}

void Material::SetTextureOffset(int id, Vector2 o) {
  Property& p = Slot(id, Kind::Offset);
  p.v[0] = o.x;
  p.v[1] = o.y;
}
Vector2 Material::GetTextureOffset(int id) const {
  const Property* p = Find(id);
  return p ? Vector2{p->v[0], p->v[1]} : Vector2{};
}

bool Material::HasProperty(int id) const { return Find(id) != nullptr; }

void Material::CopyPropertiesFromMaterial(const Material& other) {
  if (&other == this) return;
  color = other.color;
  props_ = other.props_;
  count_ = other.count_;
  // Counts on from this material's own revision instead of copying the other's, so a cache keyed
  // on it sees the change.
  ++revision_;
}

}  // namespace platform
