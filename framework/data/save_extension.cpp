#include "framework/data/save_extension.h"

namespace Velbrook {

SaveExtension::Buffers& SaveExtension::buffers() {
  static Buffers b;
  return b;
}

std::string SaveExtension::KeepDamaged(const std::string& key) {
  auto& prefs = platform::Preferences::Current();
  std::string backup = key + ".damaged";
  for (int n = 2; prefs.HasKey(backup); ++n) backup = key + ".damaged." + std::to_string(n);
  prefs.SetString(backup, prefs.GetString(key));
  return backup;
}

}  // namespace Velbrook
