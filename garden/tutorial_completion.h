// TutorialCompletion: the preferences key "Tutorial", which records that the first-run tutorial
// has been completed. The arrow writes it when the tutorial ends; the garden start-up reads it
// twice (before the player record is loaded, to decide whether the store is emptied, and in its
// init, to decide whether the tutorial runs); the headless summary reports it.
//
// One rule reads it everywhere: the tutorial counts as completed when the key holds a whole
// number other than 0. The game only ever writes 1, so another whole number (2, -1, ...) comes
// from a damaged store or another build. Read as "not completed" it would empty the store at the
// start (an unfinished tutorial starts over) and lose a farm that was played past the tutorial;
// read as completed it loses nothing, and at worst a new player misses the guide. A missing key,
// or one holding text, reads as 0 (the store reads a key of the other kind as missing). The
// start-up writes 1 back over any other whole number, so the store says what the game read.
#pragma once

class TutorialCompletion {
 public:
  static constexpr const char* kKey = "Tutorial";

  // The rule, for a value read with Preferences::GetInt.
  static bool IsCompleted(int stored) { return stored != 0; }
  // The rule applied to the current store.
  static bool Stored();
  // Stores 1; false (the store logs why) when the store refused it.
  static bool Store();
};
