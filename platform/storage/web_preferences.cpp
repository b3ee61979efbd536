#include "platform/storage/web_preferences.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>
#include <charconv>

// Copies the item into buf (NUL-terminated UTF-8) when it fits in cap bytes; returns the item's
// length in bytes, or -1 when it is missing. The caller grows buf and asks again when needed.
EM_JS(int, cloudacre_prefs_get, (const char* key, char* buf, int cap), {
  var v = localStorage.getItem("cloudacre:" + UTF8ToString(key));
  if (v === null) return -1;
  var n = lengthBytesUTF8(v);
  if (n + 1 <= cap) stringToUTF8(v, buf, cap);
  return n;
});

// 1 when the item was stored, 0 when the browser refused it (storage full or blocked).
EM_JS(int, cloudacre_prefs_set, (const char* key, const char* value), {
  try {
    localStorage.setItem("cloudacre:" + UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    console.error("cloudacre: could not write preference " + UTF8ToString(key) + ": " + e);
    return 0;
  }
});

EM_JS(void, cloudacre_prefs_remove, (const char* key), {
  localStorage.removeItem("cloudacre:" + UTF8ToString(key));
});

// Same contract as cloudacre_prefs_get, for the index-th key of ours (prefix removed).
EM_JS(int, cloudacre_prefs_key, (int index, char* buf, int cap), {
  var ours = [];
  for (var i = 0; i < localStorage.length; ++i) {
    var k = localStorage.key(i);
    if (k.startsWith("cloudacre:")) ours.push(k.substring(10));
  }
  if (index >= ours.length) return -1;
  var n = lengthBytesUTF8(ours[index]);
  if (n + 1 <= cap) stringToUTF8(ours[index], buf, cap);
  return n;
});

EM_JS(void, cloudacre_prefs_clear, (), {
  var doomed = [];
  for (var i = 0; i < localStorage.length; ++i) {
    var k = localStorage.key(i);
    if (k.startsWith("cloudacre:")) doomed.push(k);
  }
  doomed.forEach(function(k) { localStorage.removeItem(k); });
});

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
  return cloudacre_prefs_set(key.c_str(), buf) != 0;
}

bool WebPreferences::GetString(const std::string& key, std::string& out) {
  if (!ReadRaw(key) || raw_.size() < 2 || raw_.compare(0, 2, "s:") != 0) return false;
  out.assign(raw_, 2);
  return true;
}

bool WebPreferences::SetString(const std::string& key, std::string_view value) {
  scratch_.assign("s:");
  scratch_.append(value);
  return cloudacre_prefs_set(key.c_str(), scratch_.c_str()) != 0;
}

bool WebPreferences::HasKey(const std::string& key) { return ReadRaw(key); }
void WebPreferences::DeleteKey(const std::string& key) { cloudacre_prefs_remove(key.c_str()); }
void WebPreferences::DeleteAll() { cloudacre_prefs_clear(); }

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
