// WallClock: the calendar time the game reads, in UNIX seconds: when the record was last saved,
// and so how long the player was away. It is the machine's clock unless a program sets where it
// starts (--clock, for tests and bots that "launch three hours later"); a headless run moves it by
// game time instead (Advance), so that its saves carry the same times whatever the machine's clock
// says and however fast the run goes.
#pragma once

#include <cstdint>

namespace platform {

class WallClock {
 public:
  // UNIX seconds now.
  static double Now();
  // The machine's clock, shifted so that it reads `unixSeconds` at this moment.
  static void StartAt(double unixSeconds);
  // Reads `unixSeconds` and moves only by Advance (headless runs).
  static void StartManual(double unixSeconds);
  // Moves a manual clock on; a clock that follows the machine's ignores it.
  static void Advance(double seconds);
  // Back to the machine's own clock.
  static void UseSystem();

  // The machine's clock, UNIX seconds.
  static double SystemNow();
  static bool Manual();
};

}  // namespace platform
