// Preferences in the browser's localStorage (web build only). Keys are stored with the prefix
// "cloudacre:" so that other pages of the same origin are left alone; values are "i:<n>" for an
// int and "s:<text>" for a string. localStorage writes each item at once, so there is nothing
// to flush. A storage that refuses (full, blocked, or missing altogether) reads as empty and
// refuses the writes, which report it (Preferences::WriteRefused); nothing throws.
#pragma once

#ifdef __EMSCRIPTEN__

#include "platform/storage/preferences.h"

namespace platform {

class WebPreferences final : public Preferences {
 public:
  using Preferences::GetString;

  int GetInt(const std::string& key, int def = 0) override;
  bool SetInt(const std::string& key, int value) override;
  bool GetString(const std::string& key, std::string& out) override;
  bool SetString(const std::string& key, std::string_view value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() override;

 private:
  // Reads the raw stored item ("i:..." or "s:...") into raw_; false when missing.
  bool ReadRaw(const std::string& key);
  // Stores the raw item; false (reported) when the browser refused it.
  bool Set(const std::string& key, const char* value);
  std::string raw_;
  std::string scratch_;
};

}  // namespace platform

#endif  // __EMSCRIPTEN__
