#include "platform/storage/web_preferences.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>
#include <charconv>

// Every call reaches localStorage inside try: a page whose storage is missing or closed to it
// (a private window, storage switched off, a sandboxed frame) finds the getter throwing, or
// localStorage null, and reads as an empty store whose writes are refused.

// Copies the item into buf (NUL-terminated UTF-8) when it fits in cap bytes; returns the item's
// length in bytes, or -1 when it is missing (or the storage cannot be read). The caller grows buf
// and asks again when needed.
// clang-format off
// (EM_JS bodies are JavaScript, kept as written: formatted as C++ they would not parse.)
EM_JS(int, cloudacre_prefs_get, (const char* key, char* buf, int cap), {
  var v = null;
  try { v = localStorage.getItem("cloudacre:" + UTF8ToString(key)); } catch (e) { return -1; }
  if (v === null) return -1;
  var n = lengthBytesUTF8(v);
  if (n + 1 <= cap) stringToUTF8(v, buf, cap);
  return n;
});

// 1 when the item was stored; 0 when the browser refused it (storage full, blocked or missing),
// with the browser's reason copied into why.
EM_JS(int, cloudacre_prefs_set, (const char* key, const char* value, char* why, int cap), {
  try {
    localStorage.setItem("cloudacre:" + UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    stringToUTF8(String(e), why, cap);
    return 0;
  }
});

// 1 when the item is gone, 0 when the storage refused.
EM_JS(int, cloudacre_prefs_remove, (const char* key), {
  try { localStorage.removeItem("cloudacre:" + UTF8ToString(key)); return 1; } catch (e) { return 0; }
});

// Our keys (prefix removed), or none when the storage cannot be read.
EM_JS(int, cloudacre_prefs_key, (int index, char* buf, int cap), {
  var ours = [];
  try {
    for (var i = 0; i < localStorage.length; ++i) {
      var k = localStorage.key(i);
      if (k.startsWith("cloudacre:")) ours.push(k.substring(10));
    }
  } catch (e) { return -1; }
  if (index >= ours.length) return -1;
  var n = lengthBytesUTF8(ours[index]);
  if (n + 1 <= cap) stringToUTF8(ours[index], buf, cap);
  return n;
});

// 1 when every key of ours is gone, 0 when the storage refused.
EM_JS(int, cloudacre_prefs_clear, (), {
  try {
    var doomed = [];
    for (var i = 0; i < localStorage.length; ++i) {
      var k = localStorage.key(i);
      if (k.startsWith("cloudacre:")) doomed.push(k);
    }
    doomed.forEach(function(k) { localStorage.removeItem(k); });
    return 1;
  } catch (e) { return 0; }
});
// clang-format on

namespace platform {

namespace {

// Runs a get-style call into out, growing out once if the first buffer was too small.
template <class Call>
bool Fetch(std::string& out, Call call) {
  if (out.capacity() < 64) out.reserve(64);
  out.resize(out.capacity());
  int n = call(out.data(), static_cast<int>(out.size()) + 1);
  if (n < 0) return false;
  if (static_cast<std::size_t>(n) > out.size()) {
    out.resize(static_cast<std::size_t>(n));
    n = call(out.data(), n + 1);
    if (n < 0) return false;
  }
  out.resize(static_cast<std::size_t>(n));
  return true;
}

}  // namespace

bool WebPreferences::ReadRaw(const std::string& key) {
  return Fetch(raw_, [&](char* buf, int cap) { return cloudacre_prefs_get(key.c_str(), buf, cap); });
}

bool WebPreferences::Set(const std::string& key, const char* value) {
  char why[160] = "";
  if (cloudacre_prefs_set(key.c_str(), value, why, sizeof why)) {
    WriteKept();
    return true;
  }
  WriteRefused(std::string("preferences: the browser's storage refused \"") + key + "\": " + why);
  return false;
}

int WebPreferences::GetInt(const std::string& key, int def) {
  if (!ReadRaw(key) || raw_.size() < 2 || raw_.compare(0, 2, "i:") != 0) return def;
  int value = def;
  auto res = std::from_chars(raw_.data() + 2, raw_.data() + raw_.size(), value);
  return res.ec == std::errc() ? value : def;
}

bool WebPreferences::SetInt(const std::string& key, int value) {
  char buf[16] = "i:";
  auto res = std::to_chars(buf + 2, buf + sizeof buf - 1, value);
  *res.ptr = '\0';
  return Set(key, buf);
}

bool WebPreferences::GetString(const std::string& key, std::string& out) {
  if (!ReadRaw(key) || raw_.size() < 2 || raw_.compare(0, 2, "s:") != 0) return false;
  out.assign(raw_, 2);
  return true;
}

bool WebPreferences::SetString(const std::string& key, std::string_view value) {
  scratch_.assign("s:");
  scratch_.append(value);
  return Set(key, scratch_.c_str());
}

bool WebPreferences::HasKey(const std::string& key) { return ReadRaw(key); }
void WebPreferences::DeleteKey(const std::string& key) {
  if (!cloudacre_prefs_remove(key.c_str())) WriteRefused("preferences: the browser's storage refused a removal");
}
void WebPreferences::DeleteAll() {
  if (!cloudacre_prefs_clear()) WriteRefused("preferences: the browser's storage refused to be emptied");
}

std::vector<std::string> WebPreferences::Keys() {
  std::vector<std::string> keys;
  for (int i = 0;; ++i) {
    std::string key;
    if (!Fetch(key, [&](char* buf, int cap) { return cloudacre_prefs_key(i, buf, cap); })) break;
    keys.push_back(std::move(key));
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace platform

#endif  // __EMSCRIPTEN__
