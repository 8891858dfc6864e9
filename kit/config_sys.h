// The build configuration, read once at start-up from the text resource "configs_sys":
// market, version type, developer, tutorial and online-sheet flags, plus fixed build values.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class config_sys {
 public:
  static constexpr const char* kDefaultText = "steam|full|false|false|true";

  static inline std::string market;
  static inline std::string versionType;
  static inline bool isDev = false;
  static inline bool isTutorial = false;
  static inline bool isOnlineSheet = false;
  static inline bool isCheat = false;
  static inline bool isDebug = false;
  static inline int32_t version_id = 0;
  static inline float version_prefs = 0;
  static inline int32_t version_strs = 0;

  static bool isDemoVersion() { return versionType == "demo"; }
  static constexpr int32_t finalMapId = 29;

  // Reads the resource (or the built-in text when it is missing), logs the summary and shows or
  // hides the debug panel.
  static void Pre();
  // Takes the fields of a configuration text. A field that is missing, or a flag that is neither
  // "true" nor "false", keeps the built-in default and is logged; start-up always goes on.
  static void Apply(std::string_view text);

  static void Reset();
};

}  // namespace game
