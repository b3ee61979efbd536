/*
 * Static accessors that forward to one process-wide clock pointer, which is borrowed: whoever
 * installs a clock keeps it alive until another takes its place.
 */
#include "platform/time/time.h"

#include <cassert>

namespace platform {

namespace {
TimeState* g_clock = nullptr;

// Current() may be called with no clock installed; the value accessors need one.
TimeState& Running() {
  assert(g_clock && "no engine");
  return *g_clock;
}
}  // namespace

TimeState* Time::Current() { return g_clock; }
TimeState* Time::SetCurrent(TimeState* clock) {
  TimeState* previous = g_clock;
  g_clock = clock;
  return previous;
}

float Time::deltaTime() { return Running().deltaTime; }
float Time::fixedDeltaTime() { return Running().fixedDeltaTime; }
double Time::time() { return Running().time; }
std::uint64_t Time::frameCount() { return Running().frameCount; }
int Time::targetFrameRate() { return Running().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Running().targetFrameRate = fps; }

}  // namespace platform
