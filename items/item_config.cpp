/*
 * Turns JSON definition files into ItemConfig objects. LoadItemConfigs reads a file's text and
 * passes it to ReadItemConfig, which parses it, maps it onto plain file structs and checks the
 * values before the result is returned. ReadLayer checks and copies one icon layer. The first
 * problem found ends that definition and travels up as an error string, which LoadItemConfigs logs
 * before going on to the next file.
 */
#include "items/item_config.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/serialization/record_io.h"

namespace {

// The shape of a definition file; its values are checked after reading.
struct IconLayerFile {
  std::string sprite = "square";
  std::vector<float> color{1, 1, 1, 1};
  std::vector<float> offset{0, 0};
  std::vector<float> size{100, 100};
  template <class V>
  void Fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("offset", offset);
    v("size", size);
  }
};

struct ItemConfigFile {
  // Pointers let a null entry in the array be told apart from a layer made of defaults;
  // ReadItemConfig rejects the null and names its index.
  std::vector<std::shared_ptr<IconLayerFile>> icon;
  bool hasMaxValue = false;
  float maxValue = 0;
  template <class V>
  void Fields(V& v) {
    v("icon", icon);
    v("hasMaxValue", hasMaxValue);
    v("maxValue", maxValue);
  }
};

constexpr float kMostItems = 1e9f;
constexpr float kLargestIcon = 1000;

std::string Number(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
  return buf;
}

bool Finite(const std::vector<float>& v) {
  for (float f : v)
    if (!std::isfinite(f)) return false;
  return true;
}

// Checks one icon layer and copies it; on failure says what is wrong with it.
bool ReadLayer(const IconLayerFile& f, const std::string& path, ItemIconLayer& out, std::string& error) {
  if (f.sprite.empty()) {
    error = path + ".sprite: expected the name of a sprite, found \"\"";
    return false;
  }
  bool colorOk = (f.color.size() == 3 || f.color.size() == 4) && Finite(f.color);
  // Once false, colorOk stays false, so one value outside 0 to 1, such as 1.2, rejects the whole
  // colour.
  for (float c : f.color) colorOk = colorOk && c >= 0 && c <= 1;
  if (!colorOk) {
    error = path + ".color: expected [r, g, b] or [r, g, b, a], each from 0 to 1";
    return false;
  }
  // The element count is tested first because the later tests index elements 0 and 1, which a
  // shorter list does not have.
  if (f.offset.size() != 2 || !Finite(f.offset) || std::fabs(f.offset[0]) > kLargestIcon ||
      std::fabs(f.offset[1]) > kLargestIcon) {
    error = path + ".offset: expected [x, y], each from -" + Number(kLargestIcon) + " to " + Number(kLargestIcon);
    return false;
  }
  if (f.size.size() != 2 || !Finite(f.size) || f.size[0] <= 0 || f.size[1] <= 0 || f.size[0] > kLargestIcon ||
      f.size[1] > kLargestIcon) {
    error = path + ".size: expected [width, height], each above 0 and at most " + Number(kLargestIcon);
    return false;
  }
  out.sprite = f.sprite;
  // A colour of three parts gets alpha 1, so [0.6, 0.6, 0.65] comes out fully opaque.
  out.color = {f.color[0], f.color[1], f.color[2], f.color.size() == 4 ? f.color[3] : 1.0f};
  out.offset = {f.offset[0], f.offset[1]};
  out.size = {f.size[0], f.size[1]};
  return true;
}

}  // namespace

std::shared_ptr<ItemConfig> ReadItemConfig(std::string_view id, const std::string& text, std::string& error) {
  // With exceptions off, malformed text yields a discarded value instead of throwing, so the
  // failure can be returned through the error string.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    error = "not valid JSON";
    return nullptr;
  }
  if (!j.is_object()) {
    error = std::string("expected an object, found ") + j.type_name();
    return nullptr;
  }
  ItemConfigFile file;
  if (!platform::FromJson(j, file, &error)) return nullptr;
  // The range is checked even when hasMaxValue is false. The lower limit matters to Item::Add,
  // which clamps between 0 and this value: std::clamp needs its upper bound to be no less than its
  // lower one.
  if (!std::isfinite(file.maxValue) || file.maxValue < 0 || file.maxValue > kMostItems) {
    error = "maxValue: expected a number from 0 to " + Number(kMostItems) + ", found " + j["maxValue"].dump();
    return nullptr;
  }
  auto config = std::make_shared<ItemConfig>();
  config->name = std::string(id);
  config->hasMaxValue = file.hasMaxValue;
  config->maxValue = file.maxValue;
  for (std::size_t i = 0; i < file.icon.size(); ++i) {
    std::string path = "icon[" + std::to_string(i) + "]";
    if (!file.icon[i]) {
      error = path + ": expected an object, found null";
      return nullptr;
    }
    // The new layer is added first and filled in place; if it fails, the half-built definition is
    // dropped as a whole.
    if (!ReadLayer(*file.icon[i], path, config->icon.emplace_back(), error)) return nullptr;
  }
  return config;
}

std::vector<std::shared_ptr<ItemConfig>> LoadItemConfigs(std::string_view resourcePath) {
  std::vector<std::shared_ptr<ItemConfig>> configs;
  for (const auto& file : platform::Resources::Files(resourcePath, ".json")) {
    std::string where = (std::filesystem::path(resourcePath) / file.filename()).string();
    std::string text, error;
    std::shared_ptr<ItemConfig> config;
    // A failed read and a failed parse both leave config null, so the one check below handles
    // either.
    if (platform::Resources::ReadText(file, text, error, 64 * 1024))
      config = ReadItemConfig(file.stem().string(), text, error);
    if (!config) {
      platform::Log::Error("The item definition " + where + " is left out: " + error +
                           ". Saved amounts of this item are kept.");
      continue;
    }
    configs.push_back(std::move(config));
  }
  return configs;
}
