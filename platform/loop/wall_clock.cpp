/*
 * Now answers from one state shared by the whole process: the machine's clock plus an offset, or a
 * stored reading that Advance moves.
 */
#include "platform/loop/wall_clock.h"

#include <chrono>

namespace platform {

namespace {

struct State {
  bool manual = false;
  double offset = 0;   // added to the machine's clock
  double reading = 0;  // the manual clock
};

State& state() {
  static State s;
  return s;
}

}  // namespace

double WallClock::SystemNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

double WallClock::Now() {
  const State& s = state();
  return s.manual ? s.reading : SystemNow() + s.offset;
}

// If the machine reads 1000, StartAt(4000) keeps offset 3000, so at 1010 Now gives 4010.
void WallClock::StartAt(double unixSeconds) { state() = {false, unixSeconds - SystemNow(), 0}; }
void WallClock::StartManual(double unixSeconds) { state() = {true, 0, unixSeconds}; }
void WallClock::Advance(double seconds) {
  if (state().manual) state().reading += seconds;
}
// A default State has offset zero, so an earlier StartAt shift goes too.
void WallClock::UseSystem() { state() = {}; }
bool WallClock::Manual() { return state().manual; }

}  // namespace platform
