/*
 * Collects the helpers shared by the game: number and date text, device language, cooldowns,
 * labels, the connection check and showing or hiding layouts and windows. The parsers return a
 * neutral value on bad input instead of throwing. Time helpers rest on time::now(), while the
 * window helpers keep states::openedWindows in step with the nodes they animate.
 */
#include "kit/tool.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "kit/Dialog_submit.h"
#include "kit/SelfHider_window.h"
#include "kit/Sound.h"
#include "kit/debug.h"
#include "kit/fontFixer.h"
#include "kit/kit_calls.h"
#include "kit/states.h"
#include "kit/strs_system.h"
#include "kit/time.h"
#include "kit/v.h"
#include "platform/app/app.h"
#include "platform/app/screen.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/animator.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_layout.h"

namespace game {
namespace {

// The blanks .NET-style number parsing skips: tab, line feed, vertical tab, form feed, return, space.
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Strips one leading sign; true when it was a minus.
bool take_sign(std::string_view& s) {
  // Without a sign the text is left untouched. Only one is removed, so "--5" still holds a '-'
  // that the callers' digit checks reject.
  if (s.empty() || (s.front() != '+' && s.front() != '-')) return false;
  bool minus = s.front() == '-';
  s.remove_prefix(1);
  return minus;
}

// digits [. digits] [e [sign] digits], with at least one digit before the exponent.
bool is_plain_decimal(std::string_view s) {
  size_t i = 0, mantissa_digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++mantissa_digits;
  }
  // Digits on either side of the point suffice: "5." and ".5" pass, "." does not.
  if (mantissa_digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exp_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == s.size();
}

// Adds one to a string of decimal digits; returns false when it carried out of the top digit.
bool increment(std::string& digits) {
  // Carries from the right: "199" becomes "200". "99" becomes "00" and returns false, and the
  // caller puts a '1' in front. An empty string also returns false.
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return true;
    }
    digits[i] = '0';
  }
  return false;
}

// Plays the node's animator state from the start, when the node has an animator.
void PlayAnimation(eng::GameObject* tr, const char* state) {
  if (auto* animator = tr->get_component<eng::Animator>()) animator->play(state);
}

std::string two(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

}  // namespace

std::string tool::StrN(int i) {
  // The longest int, "-2147483648", takes 11 characters.
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, i);
  return std::string(buf, r.ptr);
}

// Rounds in decimal text: the float is first written with seven significant digits, then cut at
// the wanted place, with a half rounded away from zero. For 1.25 and one decimal, the digits are
// "1250000", two of them stay, the next is '5', so "12" becomes "13" and the result is "1.3".
// Infinities and NaN are written as zero, and a negative `decimals` counts as 0.
std::string tool::StrF(float f, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(f)) f = 0.0f;
  const bool negative = std::signbit(f);
  std::string kept;  // the value times 10^decimals, as decimal digits
  if (f != 0.0f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(f), std::chars_format::scientific, 6);
    std::string_view sci(buf, r.ptr - buf);  // d.dddddde[+-]XX
    size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
      if (c != '.') digits += c;
    int exp10 = 0;
    std::string_view ex = sci.substr(e + 1);
    // from_chars does not accept a leading '+', which the scientific form writes for exponents
    // from zero up.
    if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
    std::from_chars(ex.data(), ex.data() + ex.size(), exp10);

    // For 0.001 and one decimal this is -3 + 1 + 1 = -1: the value lies too far below the last
    // place to round up, so kept stays empty and is padded to zeros below.
    const long cut = static_cast<long>(exp10) + 1 + decimals;  // digits that stay
    if (cut >= 0) {
      const size_t n = static_cast<size_t>(cut);
      kept = digits.substr(0, std::min(n, digits.size()));
      // Places beyond the seven digits become zeros: 12345678 with no decimals gives "12345680".
      if (kept.size() < n) kept.append(n - kept.size(), '0');
      // Also covers cut == 0: for 0.05 and one decimal nothing is kept, the first digit '5' rounds
      // up, and the inserted '1' ends as "0.1".
      if (n < digits.size() && digits[n] >= '5' && !increment(kept)) kept.insert(kept.begin(), '1');
      if (kept.empty()) kept = "0";
    }
  }
  // Guarantees one digit before the point, so the two substr calls below cannot run past the
  // start.
  if (kept.size() < static_cast<size_t>(decimals) + 1) kept.insert(0, decimals + 1 - kept.size(), '0');
  // Drops the minus from a value that rounds to zero: -0.04 with one decimal gives "0.0".
  const bool zero = kept.find_first_not_of('0') == std::string::npos;
  std::string out = negative && !zero ? "-" : "";
  out += kept.substr(0, kept.size() - decimals);
  if (decimals > 0) out += '.' + kept.substr(kept.size() - decimals);
  return out;
}

// Takes blanks around the number and one sign; other text, such as "12a" or "1.5", gives 0, as
// does a value outside the int range.
int tool::ToInt(std::string_view s) {
  s = trim(s);
  const bool minus = take_sign(s);
  if (s.empty()) return 0;
  int64_t v = 0;
  for (char c : s) {
    if (!is_digit(c)) return 0;
    v = v * 10 + (c - '0');
    // Checked per digit so that v cannot overflow on long input. 2147483648 itself must pass,
    // since with a minus it is the smallest int; without one, the test after the loop rejects it.
    if (v > int64_t{1} << 31) return 0;
  }
  if (minus) v = -v;
  if (v > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(v);
}

// The sign is taken off first and put back at the end, because from_chars refuses a leading '+'.
// Malformed text and values too large for a float, such as "1e99", give 0.
float tool::ToFloat(std::string_view s) {
  s = trim(s);
  const bool minus = take_sign(s);
  // from_chars alone would take "inf", "nan" and a second sign.
  if (!is_plain_decimal(s)) return 0.0f;
  float v = 0.0f;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return 0.0f;
  return minus ? -v : v;
}

std::string tool::DeviceLanguage() {
  std::string lang = eng::App::system_language();
  for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only the first two letters decide, apart from Chinese: "ko-KR" gives "ko" and then "kr". An
  // unlisted or empty language gives "en".
  const std::string two = lang.substr(0, 2);
  // The search for a script or region starts behind the "zh": "zh-Hant-TW" contains "hant" and
  // gives "hk", while "zh-CN" gives "en".
  if (two == "zh") {
    // Only traditional Chinese has texts of its own; simplified falls back to English.
    for (const char* mark : {"hant", "tw", "hk", "mo"})
      if (lang.find(mark, 2) != std::string::npos) return "hk";
    return "en";
  }
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kCodes{{
      {"ko", "kr"}, {"ja", "jp"}, {"pt", "pt"}, {"es", "es"}, {"pl", "pl"}, {"de", "de"}, {"fr", "fr"}, {"ru", "ru"}}};
  for (const auto& [iso, code] : kCodes)
    if (two == iso) return std::string(code);
  return "en";
}

// Writes year, month, day, hour, minute and second without separators, 14 digits for years up to
// 9999: 6 November 1994, 08:49:37 becomes "19941106084937". Fractions of a second are dropped.
// StrTimeToDateTime reads the form back.
std::string tool::DateTimeToStrTime(DateTime t) {
  using namespace std::chrono;
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<microseconds> hms{t - day};
  char year[16];
  std::snprintf(year, sizeof year, "%04d", static_cast<int>(ymd.year()));
  return year + two(static_cast<int>(static_cast<unsigned>(ymd.month()))) +
         two(static_cast<int>(static_cast<unsigned>(ymd.day()))) + two(static_cast<int>(hms.hours().count())) +
         two(static_cast<int>(hms.minutes().count())) + two(static_cast<int>(hms.seconds().count()));
}

std::optional<DateTime> tool::StrTimeToDateTime(std::string_view s) {
  using namespace std::chrono;
  if (s.size() != 14) return std::nullopt;
  // num below subtracts '0' from each character unchecked, so non-digits must be refused first.
  for (char c : s)
    if (!is_digit(c)) return std::nullopt;
  auto num = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) v = v * 10 + (s[i] - '0');
    return v;
  };
  const year_month_day ymd{year{num(0, 4)}, month{static_cast<unsigned>(num(4, 2))},
                           day{static_cast<unsigned>(num(6, 2))}};
  const int h = num(8, 2), m = num(10, 2), sec = num(12, 2);
  // Stricter than the HTTP date parser: second 60 is refused, and so is year 0000.
  if (num(0, 4) < 1 || !ymd.ok() || h > 23 || m > 59 || sec > 59) return std::nullopt;
  return DateTime{sys_days{ymd}} + hours{h} + minutes{m} + seconds{sec};
}

// An unreadable text is logged and counts as the current time. Callers that must tell the two
// apart need StrTimeToDateTime.
DateTime tool::StrToDateTime(std::string_view s) {
  if (auto t = StrTimeToDateTime(s)) return *t;
  debug::show("# -------------------- error str time : " + std::string(s));
  return time::now();
}

// Whole seconds until start + coolSec, negative once that has passed: a start 10 s ago with a cool
// time of 30.9 gives 20.
int tool::LeftSec(DateTime start, float coolSec) {
  using namespace std::chrono;
  // Truncation toward zero, as a float-to-int cast does; a cool time beyond the int range clamps.
  const double whole = std::trunc(std::isfinite(coolSec) ? static_cast<double>(coolSec) : 0.0);
  const auto cool = seconds{static_cast<int64_t>(std::clamp(whole, -2147483648.0, 2147483647.0))};
  // The cast truncates toward zero, so the result is already 0 during the last second before the
  // end.
  const int64_t left = duration_cast<seconds>(start + cool - time::now()).count();
  return static_cast<int>(std::clamp<int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// `n` counts minutes when `type` is "MIN" and seconds for any other type. Units that come to zero
// are left out: 90061 seconds give "1d 1h 1m 1s", and 1500 minutes give "1d 1h". Zero or less
// gives an empty text.
std::string tool::TimeString(int n, std::string_view type) {
  const bool korean = kit_calls::get().language() == "kr";
  const char* day_unit = korean ? "일" : "d";
  const char* hour_unit = korean ? "시간" : "h";
  const char* minute_unit = korean ? "분" : "m";
  const char* second_unit = korean ? "초" : "s";
  const bool minutes_form = type == "MIN";
  const int per_day = minutes_form ? 1440 : 86400;
  const int per_hour = minutes_form ? 60 : 3600;
  std::string out;
  if (n <= 0) return out;
  if (n >= per_day) {
    out += StrN(n / per_day) + day_unit;
    n %= per_day;
  }
  if (n >= per_hour) {
    // The blank belongs to the part after it, so a text without days begins with one.
    out += " " + StrN(n / per_hour) + hour_unit;
    n %= per_hour;
  }
  if (!minutes_form && n >= 60) {
    out += " " + StrN(n / 60) + minute_unit;
    n %= 60;
  }
  // What remains is minutes in the "MIN" form and seconds otherwise, which is why the step above
  // is skipped for "MIN".
  if (n > 0) out += " " + StrN(n) + (minutes_form ? minute_unit : second_unit);
  return out;
}

void tool::SetLabel(eng::Label* t, std::string_view str) {
  if (!t) return;
  t->set_text(std::string(str));
  // The text is set before this test, so a label with a fontFixer still changes its text and keeps
  // only its font.
  if (t->get_component<fontFixer>()) return;
  std::string font = v::font();
  // Sets the font only when it differs from the one in use.
  if (t->font() != font) t->set_font(std::move(font));
}

// More than a query: without a connection it saves, ends play, slows the game and opens a dialog,
// so call it only where play may stop.
bool tool::is_online() {
  if (eng::App::internet_reachable()) return true;
  // Play stops here, and with it the saves on leaving the app: write what protects progress first.
  kit_calls::get().Ingame_SaveProgress();
  // Also silences the calls that the clock makes only during play.
  states::isPlay = false;
  eng::Time::set_time_scale(0.1f);
  const auto& texts = strs_system::network_error();
  Dialog_submit::Show(texts[0], texts[1], "quit");
  return false;
}

eng::Vec2 tool::JitterPos(eng::Vec2 pos, float strength) {
  // One draw serves both axes, so the point moves along a diagonal, by the full strength each
  // time.
  const float s = eng::Random::shared().value() < 0.5f ? -strength : strength;
  return {pos.x + s, pos.y + s};
}

void tool::ShowLayout(eng::GameObject* tr) {
  if (!tr) return;
  // Undoes the parking done by HideLayout. Offsets the node had before are not kept, so a layout
  // passed here must be one that sits at zero offsets.
  eng::set_offsets(tr->ensure_rect(), {0, 0}, {0, 0});
  tr->set_active(true);
}

void tool::HideLayout(eng::GameObject* tr) {
  if (!tr) return;
  // Besides being deactivated, the node is moved 200 screen widths to the left. Both offsets get
  // the same value, so it shifts without changing size.
  const eng::Vec2 parked{-200.0f * static_cast<float>(eng::Screen::width()), 0};
  eng::set_offsets(tr->ensure_rect(), parked, parked);
  tr->set_active(false);
}

void tool::ShowWindow(const std::string& name, eng::GameObject* tr) {
  // A name goes in once; showing an open window again keeps its place in the order. The list is
  // updated even when `tr` is null.
  if (!states::isOpened(name)) states::openedWindows.push_back(name);
  if (!tr) return;
  // A window shown again while its hide is still pending would otherwise be hidden by the timer
  // left from HideWindow.
  if (auto* pending = tr->get_component<SelfHider_window>()) eng::Scene::main().destroy(pending);
  ShowLayout(tr);
  PlayAnimation(tr, "show");
  Sound::Playsfx("openWindow");
  if (eng::GameObject* close = tr->find("layout/btn_close")) close->set_active(true);
}

void tool::HideWindow(const std::string& name, eng::GameObject* tr) {
  auto& list = states::openedWindows;
  // The name leaves the list at once, so isOpened is already false while the hide animation plays.
  if (auto it = std::find(list.begin(), list.end(), name); it != list.end()) list.erase(it);
  if (!tr) return;
  if (auto* pending = tr->get_component<SelfHider_window>()) {
    eng::Scene::main().destroy(pending);
    return;
  }
  PlayAnimation(tr, "hide");
  // The node is not deactivated here, which leaves the animation time to be seen.
  tr->add_component<SelfHider_window>()->Init(kWindowHideSeconds);
}

}  // namespace game
