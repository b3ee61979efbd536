/*
 * Constructing a hub makes it current; destroying the current one restores its predecessor.
 */
#include "platform/signals/signal_hub.h"

#include <cassert>

namespace platform {

namespace {
SignalHub* g_hub = nullptr;
}

SignalHub::SignalHub() : previous_(g_hub) { g_hub = this; }
SignalHub::~SignalHub() {
  if (g_hub == this) g_hub = previous_;
}
SignalHub& SignalHub::Current() {
  // Callers need a live hub first.
  assert(g_hub && "no signal hub");
  return *g_hub;
}

}  // namespace platform
