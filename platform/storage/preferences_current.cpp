// The current preferences store, and the log of refused writes, shared by every backend.
#include <stdexcept>

#include "platform/log/log.h"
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

void Preferences::WriteRefused(std::string_view why) {
  if (refusing_) return;
  refusing_ = true;
  Log::Error(std::string(why) + " (further refused writes are not logged until one goes through)");
}

}  // namespace platform
