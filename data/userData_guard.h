// Checks of a save's text before it is adopted and of its values once it is: an incomplete save is
// refused (as a damaged one is), and values no play can reach are brought back into range.
#pragma once
#include <string>

#include "data/save_types.h"

namespace game {

class userData_guard {
 public:
  // The highest leader level a save may hold: far above play, far below an overflow.
  static constexpr int kMaxLevel = 10000;

  // What the sections lack to be a save this game wrote: "" when complete. The account section
  // needs "MAPS"; leader 0 and every other owned leader need a section with "levelId", "exp",
  // "exp_max", "tech_0" and "buff_ap".
  static std::string Incomplete(const Section& outgame, const Sections& ingame);
  // The experience ceiling of a level: 10 at level 0, doubled each level, held at INT_MAX.
  static int ExpMaxOf(int level);
  // Brings every value of the loaded model that play cannot reach back into range, one log line a
  // value: unknown map and leader ids fall back to 0, levels, experience and stats are clamped to
  // what the tables allow, a research slot 1 or 2 that was never opened is locked again (a section
  // without the record of openings gets one from its slots), and a
  // running research dated before 2020 or over ten years ahead of the
  // clock restarts now. Returns how many values were changed.
  static int Clamp();
  // For a section of a save written before slot openings were recorded (it has no record): every
  // research slot 1 or 2 that is not locked counts as opened and is recorded, with a log line
  // naming `where`; the record is written even when empty. Returns whether one was derived; a
  // section with a record keeps it.
  static bool Record_openedSlots(Section& s, const std::string& where);
};

}  // namespace game
