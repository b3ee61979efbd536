// Preferences kept in memory only: for tests and throwaway runs.
#pragma once

#include <map>

#include "platform/storage/preferences.h"

namespace platform {

class MemoryPreferences final : public Preferences {
 public:
  using Preferences::GetString;

  int GetInt(const std::string& key, int def = 0) override;
  bool SetInt(const std::string& key, int value) override;
  bool GetString(const std::string& key, std::string& out) override;
  // Writing over an existing string reuses its storage.
  bool SetString(const std::string& key, std::string_view value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() override;

 private:
  struct Entry {
    bool isInt = false;
    int intValue = 0;
    std::string text;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace platform
