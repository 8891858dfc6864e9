// Helpers every part uses: numbers to text and back, stored date-times, time left against the server
// clock, label texts, the online test, and the layout and window protocol.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/types.h"

namespace eng {
class GameObject;
class Label;
}  // namespace eng

namespace game {

// A moment in UTC, to the microsecond. The zero value (DateTime{}) stands for "no time yet".
using DateTime = std::chrono::sys_time<std::chrono::microseconds>;

class tool {
 public:
  // Number to text, always with a point and no separators, whatever the locale.
  static std::string StrN(int i);
  // `f` with `decimals` decimals: taken to seven significant digits first (float noise stays out
  // of the rounding), then rounded half away from zero. Never "-0.0": a value that rounds to zero
  // has no sign. A non-finite float gives the text of 0.
  static std::string StrF(float f, int decimals);
  static std::string StrF0(float f) { return StrF(f, 0); }
  static std::string StrF1(float f) { return StrF(f, 1); }
  static std::string StrF2(float f) { return StrF(f, 2); }
  static std::string StrF3(float f) { return StrF(f, 3); }
  static std::string StrF4(float f) { return StrF(f, 4); }
  static std::string StrF5(float f) { return StrF(f, 5); }

  // Text to number; never fails. ToInt takes optional blanks around an optional sign and decimal
  // digits within 32 bits. ToFloat also takes a decimal point and an exponent. Anything else
  // (empty, null, letters, hex, "inf", "nan", thousands separators, out of range) reads 0.
  static int ToInt(std::string_view s);
  static int ToInt(const char* s) { return s ? ToInt(std::string_view(s)) : 0; }
  static float ToFloat(std::string_view s);
  static float ToFloat(const char* s) { return s ? ToFloat(std::string_view(s)) : 0.0f; }

  // A moment as the stored text "yyyyMMddHHmmss".
  static std::string DateTimeToStrTime(DateTime t);
  static std::string DateTimeToStr(DateTime t) { return DateTimeToStrTime(t); }
  // Exact read of "yyyyMMddHHmmss"; nullopt for anything else (including impossible dates).
  static std::optional<DateTime> StrTimeToDateTime(std::string_view s);
  // The tolerant read: on failure logs the text and gives the server clock's now.
  static DateTime StrToDateTime(std::string_view s);

  // Whole seconds from the server clock's now until `start` + `coolSec` (truncated to whole
  // seconds first); negative once that moment has passed.
  static int LeftSec(DateTime start, float coolSec);
  // A duration for display: "1d 1h 1m 1s", each part after the first preceded by a blank, zero
  // parts left out; `type` "MIN" reads `n` as minutes, anything else as seconds. n <= 0 gives "".
  static std::string TimeString(int n, std::string_view type);

  // Sets the label's text, switching it to the language font unless it keeps a fixed font.
  static void SetLabel(eng::Label* t, std::string_view str);

  static std::string Set_yellow(std::string_view s) { return "<color=#FF9600>" + std::string(s) + "</color>"; }

  // The device language as one of the game's ten codes: "en", "kr", "jp", "pt", "es", "de", "ru",
  // "fr", "pl" or "hk". Traditional Chinese (a "hant", "tw", "hk" or "mo" mark) gives "hk"; other
  // Chinese and every other language give "en". A table without texts for the code falls back to
  // its "en" texts.
  static std::string DeviceLanguage();

  // True when the device reports any internet reachability. Offline it saves the progress, stops
  // play, slows the game to a tenth and opens the network-error dialog (every read, every time).
  static bool is_online();

  // The point moved diagonally by `strength`, up-right or down-left on a coin toss; z is dropped.
  static eng::Vec2 JitterPos(eng::Vec2 pos, float strength);

  // Puts the node on screen: rect offsets (0, 0) over its parent, active.
  static void ShowLayout(eng::GameObject* tr);
  // Takes it off: parked 200 screen widths to the left, inactive.
  static void HideLayout(eng::GameObject* tr);
  // Opens the window `name` on `tr`: its key goes to the top of the open-window list (once),
  // a pending hide is cancelled, the "show" animation and the open sound play.
  static void ShowWindow(const std::string& name, eng::GameObject* tr);
  // Closes it: the key leaves the list at once, the "hide" animation plays and the node is hidden
  // 0.2 s of game time later. A second call while that hide is pending cancels it instead, and
  // the node stays on screen.
  static void HideWindow(const std::string& name, eng::GameObject* tr);
  static constexpr float kWindowHideSeconds = 0.2f;
};

}  // namespace game
