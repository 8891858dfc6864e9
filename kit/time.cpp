/*
 * Keeps a UTC clock as one reading plus the unscaled seconds counted since. Start launches the
 * first Check and the daily routine; Update then advances the offset each frame and launches
 * another Check after two minutes. Check takes its reading from getUtcNowFromWeb, which parses a
 * page's date header or falls back on the device clock. The state is static, so now() and today()
 * answer from anywhere without the component.
 */
#include "kit/time.h"

#include <array>
#include <cmath>
#include <functional>

#include "kit/debug.h"
#include "kit/kit_calls.h"
#include "kit/reset_registry.h"
#include "kit/settings.h"
#include "kit/states.h"
#include "platform/app/app.h"
#include "platform/core/time.h"
#include "platform/net/http.h"

namespace game {
namespace {

using namespace std::chrono;

// Order matters: Reader::month returns the index plus one. The match is exact, including upper and
// lower case.
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

DateTime device_now() { return time_point_cast<microseconds>(eng::App::now()); }

// A small cursor over the header text.
struct Reader {
  std::string_view s;
  size_t i = 0;
  bool done() const { return i >= s.size(); }
  // Moves on only when the character matches, so a failed test leaves the cursor in place.
  bool lit(char c) {
    if (i < s.size() && s[i] == c) return ++i, true;
    return false;
  }
  void blanks() {
    while (i < s.size() && s[i] == ' ') ++i;
  }
  // Stops after max_digits and leaves further digits for the next step. On failure the cursor
  // stays behind the digits it read, so a caller that wants another attempt must restore i itself.
  bool number(size_t min_digits, size_t max_digits, int& out) {
    size_t start = i;
    out = 0;
    while (i < s.size() && i - start < max_digits && s[i] >= '0' && s[i] <= '9') out = out * 10 + (s[i++] - '0');
    return i - start >= min_digits;
  }
  bool word(std::string& out) {
    size_t start = i;
    while (i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z'))) ++i;
    out = std::string(s.substr(start, i - start));
    return !out.empty();
  }
  bool month(int& out) {
    std::string w;
    if (!word(w)) return false;
    for (size_t m = 0; m < kMonths.size(); ++m)
      if (w == kMonths[m]) return out = static_cast<int>(m) + 1, true;
    return false;
  }
  bool clock(int& h, int& m, int& sec) {
    return number(2, 2, h) && lit(':') && number(2, 2, m) && lit(':') && number(2, 2, sec);
  }
};

}  // namespace

const std::string& time::url() {
  // Static so that a reference can be returned. Each call refreshes it, so a value needed across a
  // wait must be copied, as the request below does.
  static std::string configured;
  configured = eng::App::setting("clock-host");
  return configured.empty() ? settings::clock_url : configured;
}

DateTime time::now() {
  // The offset becomes whole microseconds: 1.5 s adds 1,500,000.
  return checkedTime + microseconds{static_cast<int64_t>(std::llround(static_cast<double>(offset) * 1e6))};
}

DateTime time::today() { return floor<days>(now()); }

bool time::isCorrectTime() {
  if (checkedTime == DateTime{}) return false;
  // The distance counts in both directions, so a device clock set behind the reading by a minute
  // or more fails as well.
  const double minutes = duration<double, std::ratio<60>>(device_now() - checkedTime).count();
  return std::fabs(minutes) < 1.0;
}

// Tells the forms apart by what follows the day name: a comma leads to IMF-fixdate or RFC 850, no
// comma to asctime. `error` may be null and is written only on failure.
std::optional<DateTime> time::ParseHttpDate(std::string_view text, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<DateTime> {
    if (error) *error = why;
    return std::nullopt;
  };
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return fail("empty date");

  Reader r{text};
  std::string weekday;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!r.word(weekday)) return fail("no day name");
  if (r.lit(',')) {
    r.blanks();
    // Remembered because the first attempt reads the day before it finds out the form: in
    // "06-Nov-94" it takes "06", then meets '-' instead of a blank, and the RFC 850 branch must
    // begin at the day again.
    size_t at = r.i;
    if (r.number(1, 2, d) && r.lit(' ')) {
      // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT"
      if (!r.month(mo) || !r.lit(' ') || !r.number(4, 4, y) || !r.lit(' ') || !r.clock(h, mi, s))
        return fail("not an HTTP date");
    } else {
      // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
      r.i = at;
      // The two-digit year is split at 70: 94 becomes 1994 and 24 becomes 2024.
      if (!r.number(2, 2, d) || !r.lit('-') || !r.month(mo) || !r.lit('-') || !r.number(2, 2, y) || !r.lit(' ') ||
          !r.clock(h, mi, s))
        return fail("not an HTTP date");
      // Two-digit years: the nearer century, as RFC 7231 asks for dates that look far ahead.
      y += y < 70 ? 2000 : 1900;
    }
    r.blanks();
    std::string zone;
    if (!r.word(zone) || (zone != "GMT" && zone != "UTC")) return fail("not a GMT date");
  } else {
    // asctime: "Sun Nov  6 08:49:37 1994"
    r.blanks();
    if (!r.month(mo)) return fail("not an HTTP date");
    // asctime pads a one-digit day with a second blank, as in "Nov  6", so a run of blanks is
    // skipped.
    r.blanks();
    if (!r.number(1, 2, d) || !r.lit(' ') || !r.clock(h, mi, s)) return fail("not an HTTP date");
    r.blanks();
    if (!r.number(4, 4, y)) return fail("not an HTTP date");
  }
  r.blanks();
  if (!r.done()) return fail("trailing text after the date");
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ymd.ok() rejects days such as 30 February. Second 60 passes here and is lowered to 59 below.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return fail("no such date");
  // A leap second reads as the last second of its minute.
  return DateTime{sys_days{ymd}} + hours{h} + minutes{mi} + seconds{std::min(s, 59)};
}

eng::Task<void> time::Check() {
  if (isCorrectTime()) co_return;
  DateTime t = co_await getUtcNowFromWeb();
  checkedTime = t;
  // The seconds counted so far belong to the old reading; keeping them would add them to the new
  // one.
  offset = 0;
}

eng::Task<DateTime> time::getUtcNowFromWeb() {
  if (url().empty()) {
    // No clock host configured: the device clock is the clock, with no request that must fail.
    const DateTime device = device_now();
    if (!saidDeviceClock) debug::show("TIME. DEVICE TIME (no clock host set) : " + tool::DateTimeToStrTime(device));
    saidDeviceClock = true;
    // Takes the later of the two clocks, so a device clock that was set back does not pull the
    // game's time back with it.
    co_return checkedTime != DateTime{} && now() > device ? now() : device;
  }
  // A named callable, not a temporary inside the co_await: GCC 12 mishandles non-trivial
  // temporaries in a co_await's operand.
  std::function<void(std::function<void(eng::HttpResponse)>)> send =
      [url = url()](std::function<void(eng::HttpResponse)> done) {
        eng::Http::send({.method = "GET",
                         .url = url,
                         .connect_timeout_s = settings::clock_connect_timeout_s,
                         .total_timeout_s = settings::clock_total_timeout_s},
                        std::move(done));
      };
  eng::HttpResponse response = co_await eng::wait_callback<eng::HttpResponse>(std::move(send));

  // Redirect statuses count as an answer too, since only the header is needed.
  const bool succeeded = response.ok && response.status >= 200 && response.status < 400;
  auto header = response.headers.find("date");
  if (succeeded && header != response.headers.end() && !header->second.empty()) {
    std::string why;
    if (auto parsed = ParseHttpDate(header->second, &why)) {
      checkedTime = *parsed;
      offset = 0;
      debug::show("TIME. SUCCESS. GMT TIME : " + header->second);
      co_return *parsed;
    }
    // An unreadable date does not end the call; it goes on to the device-clock fallback below.
    debug::show("Date parsing error: " + why + " (\"" + header->second + "\")");
  }

  const DateTime device = device_now();
  debug::show("TIME. FAIL. DEVICE TIME : " + tool::DateTimeToStrTime(device));
  // The last reading carried forward wins while it is ahead of the device clock. Before the first
  // reading there is nothing to carry forward.
  if (checkedTime != DateTime{} && now() > device) co_return now();
  co_return device;
}

// Polls once a second until a reading agrees with the device clock, then calls the daily check
// once a minute, skipping the minutes in which play is not running.
eng::Task<void> time::ChainAdsRoutine() {
  while (!isCorrectTime()) co_await eng::wait_seconds(1);
  while (true) {
    if (states::isPlay) kit_calls::get().ChainAds_CheckInitializeDaily();
    co_await eng::wait_seconds(60);
  }
}

void time::Start() {
  // Update does nothing until this is set.
  isChecking = true;
  start(Check());
  start(ChainAdsRoutine());
}

void time::Update() {
  if (!isChecking) return;
  // Unscaled, so the clock keeps its pace when the game slows its time scale, as tool::is_online
  // does.
  const float dt = eng::Time::unscaled_delta_time();
  offset += dt;
  timer += dt;
  // Runs every frame during play, not at the two-minute interval of the reading.
  if (states::isPlay) kit_calls::get().Bank_Check_new();
  if (timer > 120) {
    start(Check());
    timer = 0;
  }
}

void time::Reset() {
  // The zero value means "no reading yet", which isCorrectTime and the fallbacks test for.
  checkedTime = DateTime{};
  offset = 0;
  timer = 0;
  isChecking = false;
  saidDeviceClock = false;
}

namespace {
}

}  // namespace game
