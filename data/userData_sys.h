// The system section of the save: language, sound and screen switches, battle options and counters.
#pragma once
#include <string>
#include <string_view>

#include "data/save_types.h"

namespace game {

// Accessors over userData.data_sys. A key missing from the section reads as its default; setters
// only change the section in memory (the next userData.Save stores it).
class userData_sys {
 public:
  // A new section with every key and its default.
  static Section getSysDefaultData();
  // The language code for the device's system language ("en" for any language the game lacks).
  static std::string system_language();

  // Start-up repairs of a section that lacks keys; Load_sys runs them after Fix.Set_20241011.
  static void FixData();
  static void FixData1();
  // A "LANGUAGE" that is not one of the nine repaired codes becomes "en".
  static void Fix20250210();

  static bool isBackToBase();
  static void set_isBackToBase(bool on);
  static bool isSelectionMulti();
  static void set_isSelectionMulti(bool on);
  static bool isMoveShortTouch();
  static void set_isMoveShortTouch(bool on);
  static bool isSfx();
  static void set_isSfx(bool on);
  static bool isBgm();
  static void set_isBgm(bool on);
  static bool isFullScreen();
  static void set_isFullScreen(bool on);
  static bool isVsync();
  static void set_isVsync(bool on);
  static bool isTips();
  static void set_isTips(bool on);

  static int totalKillCount();
  static void set_totalKillCount(int v);
  static int playcount();
  static void set_playcount(int v);
  static int diamond();
  static void set_diamond(int v);
  // 0 when the section or key is missing. The setter posts the play time to its leaderboard
  // (not awaited) whenever the new value is a multiple of 1800.
  static int playtime();
  static void set_playtime(int v);

  static std::string language();
  static void set_language(std::string_view code);
  // "yyyyMMddHHmmss" of the last counted daily login.
  static std::string attendance();
  static void set_attendance(std::string_view text);

  // kind "source" or "sink", currency "gem", "idea" or "diamond"; the getter adds the key with
  // "0" when missing.
  static int GetTotalResource_forLevel(std::string_view kind, std::string_view currency);
  static void SetTotalResource_forLevel(std::string_view kind, std::string_view currency, int value);
};

}  // namespace game
