/*
 * Holds the one set of save buffers that all record types share, and sets unreadable saves aside.
 */
#include "framework/data/save_extension.h"

#include <stdexcept>

namespace Velbrook {

SaveExtension::Buffers& SaveExtension::buffers() {
  static Buffers b;
  return b;
}

std::string SaveExtension::KeepDamaged(const std::string& key) {
  auto& prefs = platform::Preferences::Current();
  std::string backup = key + ".damaged";
  // With "k.damaged" and "k.damaged.2" taken, the copy goes to "k.damaged.3", so earlier copies
  // stay.
  for (int n = 2; prefs.HasKey(backup); ++n) backup = key + ".damaged." + std::to_string(n);
  const std::string text = prefs.GetString(key);
  // Reading the copy back also catches a store that reports success but kept different text.
  if (!prefs.SetString(backup, text) || prefs.GetString(backup) != text)
    throw std::runtime_error("the saved game under \"" + key +
                             "\" cannot be read, and the store could not keep a copy of it under \"" + backup +
                             "\"; stopping rather than overwriting it");
  return backup;
}

}  // namespace Velbrook
