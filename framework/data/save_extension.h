// SaveExtension: turns a record into a text value of the preferences store and back: the record's
// fields by name as CBOR, encoded as standard Base64.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/serialization/base64.h"
#include "platform/serialization/cbor_writer.h"
#include "platform/serialization/record_io.h"
#include "platform/storage/preferences.h"

namespace Velbrook {

class SaveExtension {
 public:
  enum class LoadStatus { Missing, Loaded, Damaged };

  // Serializes `value` and stores it under `key`, replacing what was there; false when the store
  // refused it. Buffers are kept between calls, so saving the same record again costs no
  // allocations; the bytes of the last save are kept too, and when the new bytes are as many, only
  // the stretches that changed are encoded again (the text is the same as a fresh encoding).
  template <class T>
  static bool Save(const T& value, const std::string& key) {
    Buffers& b = buffers();
    platform::WriteRecord(value, b.bytes);
    const bool textOfBefore = b.textValid;
    b.textValid = false;  // until the text is the encoding of b.bytes again
    if (textOfBefore && b.before.size() == b.bytes.size())
      platform::Base64Reencode(b.bytes.data(), b.before.data(), b.bytes.size(), b.text);
    else
      platform::Base64Encode(b.bytes.data(), b.bytes.size(), b.text);
    b.bytes.swap(b.before);
    b.textValid = true;
    return platform::Preferences::Current().SetString(key, b.text);
  }

  // The stored record, or `defaultValue` when the key is absent. A damaged text yields the
  // default too; TryLoad tells the cases apart.
  template <class T>
  static T Load(const std::string& key, T defaultValue) {
    T out{};
    return TryLoad(key, out, nullptr) == LoadStatus::Loaded ? out : defaultValue;
  }

  template <class T>
  static LoadStatus TryLoad(const std::string& key, T& out, std::string* error) {
    auto& prefs = platform::Preferences::Current();
    if (!prefs.HasKey(key)) return LoadStatus::Missing;
    std::string text = prefs.GetString(key);
    std::vector<std::uint8_t> bytes;
    if (!platform::Base64Decode(text, bytes)) {
      if (error) *error = "the stored text is not valid Base64";
      return LoadStatus::Damaged;
    }
    std::string why;
    if (!platform::ReadRecord(bytes, out, &why)) {
      if (error) *error = "the stored bytes are not a readable record: " + why;
      return LoadStatus::Damaged;
    }
    return LoadStatus::Loaded;
  }

  // Copies the text under `key` to a free backup key ("<key>.damaged", "<key>.damaged.2", ...)
  // and returns that key. Throws std::runtime_error when the store cannot write the copy, so the
  // damaged text is never replaced by a fresh game's save without a copy kept.
  static std::string KeepDamaged(const std::string& key);

 private:
  struct Buffers {
    std::vector<std::uint8_t> bytes;   // being written
    std::vector<std::uint8_t> before;  // the last save's bytes
    std::string text;                  // the encoding of `before` while textValid
    bool textValid = false;
  };
  static Buffers& buffers();
};

}  // namespace Velbrook
