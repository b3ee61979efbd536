/*
 * Holds the process-wide store pointer: SetCurrent must run before Current, which throws
 * std::logic_error while it is null.
 */
#include <stdexcept>

#include "platform/storage/preferences.h"

namespace platform {

namespace {
Preferences* g_store = nullptr;
}

Preferences& Preferences::Current() {
  if (!g_store) throw std::logic_error("no preferences store is set");
  return *g_store;
}
void Preferences::SetCurrent(Preferences* store) { g_store = store; }

}  // namespace platform
