/*
 * Keeps preferences in one sorted map whose entries have room for both an int and a string, with
 * isInt telling which one counts. Setters overwrite the entry and report success; getters test the
 * flag, so a key of the other kind reads as missing.
 */
#include "platform/storage/memory_preferences.h"

namespace platform {

int MemoryPreferences::GetInt(const std::string& key, int def) {
  auto it = entries_.find(key);
  return it != entries_.end() && it->second.isInt ? it->second.intValue : def;
}

bool MemoryPreferences::SetInt(const std::string& key, int value) {
  Entry& e = entries_[key];
  e.isInt = true;
  e.intValue = value;
  e.text.clear();
  return true;
}

bool MemoryPreferences::GetString(const std::string& key, std::string& out) {
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.isInt) return false;
  out.assign(it->second.text);
  return true;
}

bool MemoryPreferences::SetString(const std::string& key, std::string_view value) {
  auto it = entries_.find(key);
  // Looking up before adding avoids building a new Entry for a known key, so its text buffer
  // survives for the assign below.
  if (it == entries_.end()) it = entries_.emplace(key, Entry{}).first;
  it->second.isInt = false;
  it->second.intValue = 0;
  it->second.text.assign(value);
  return true;
}

bool MemoryPreferences::HasKey(const std::string& key) { return entries_.count(key) != 0; }
void MemoryPreferences::DeleteKey(const std::string& key) { entries_.erase(key); }
void MemoryPreferences::DeleteAll() { entries_.clear(); }

std::vector<std::string> MemoryPreferences::Keys() {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  // Walking the map already yields the ascending order that Keys promises.
  for (const auto& [key, entry] : entries_) keys.push_back(key);
  return keys;
}

}  // namespace platform
