// One-shot repairs of the per-leader sections of a save migrated from an older version.
#pragma once
#include <string_view>

namespace game {

// Each repair but FixDataAlways runs once: it tests its flag in the preference store and sets it
// afterwards. None of them saves: the load saves once a source is adopted.
class userData_patch {
 public:
  // Versions before 0.8074 get the four old repairs; later ones drop the flags of retired repairs.
  // Then FixDataAlways and Fix240408.
  static void Patch_ingame();

  static void FixData5();
  static void FixData240221();
  static void FixData240223();
  static void FixDate240321();
  static void FixDataAlways();
  static void Fix240408();

  // Whether `version` is older than `than`. The first part is a whole number; the second is
  // compared as the decimal fraction it is written as (so "0.80" < "0.8074" < "0.85"); further
  // parts as whole numbers. Text that is not a version reads as 0.
  static bool VersionBelow(std::string_view version, std::string_view than);
};

}  // namespace game
