/*
 * Reads and writes the settings and counters of the save's system section, which holds plain text
 * under text keys. The getters go through a few helpers that turn that text into a switch, a
 * number or a string and supply a default when the key is missing; the setters turn the value back
 * into text and store it in the same shared section. The repair functions fill in keys an older
 * section lacks and leave present ones alone, apart from the language repair, which replaces an
 * unsupported code.
 */
#include "data/userData_sys.h"

#include <algorithm>
#include <array>

#include "data/userData.h"
#include "kit/time.h"
#include "kit/tool.h"
#include "platform/app/app.h"

namespace game {
namespace {

Section& sys() { return userData::data_sys; }

// The section's text under `key`, or the default when the key is missing.
std::string text_or(std::string_view key, std::string_view fallback) {
  // A lookup that does not insert, so reading a missing setting leaves the section as it was.
  auto it = sys().find(key);
  return it == sys().end() ? std::string(fallback) : it->second;
}

// Just the exact text "t" counts as on; "f", an empty value or anything else reads as off. The
// fallback is text too, so it must be "t" or "f".
bool flag(std::string_view key, std::string_view fallback) { return text_or(key, fallback) == "t"; }
void set_flag(std::string_view key, bool on) { userData::SetValue(sys(), key, on ? "t" : "f"); }

// The fallback is parsed like a stored value: with "DIAMOND" missing, diamond() parses "10" and
// returns 10.
int number(std::string_view key, std::string_view fallback) { return tool::ToInt(text_or(key, fallback)); }
void set_number(std::string_view key, int v) { userData::SetValue(sys(), key, tool::StrN(v)); }

// Writes a default without overwriting a player's value, which lets the repairs run again on a
// section that is already complete.
void add_missing(std::string_view key, std::string_view value) {
  if (!sys().contains(key)) userData::SetValue(sys(), key, value);
}

std::string now_text() { return tool::DateTimeToStrTime(time::now()); }

// Builds the key of a running total: "source" and "gem" give "source_forLevel_gem". FixData spells
// out the same six keys, so a change to this pattern has to be made there too.
std::string counter_key(std::string_view kind, std::string_view currency) {
  return std::string(kind) + "_forLevel_" + std::string(currency);
}

}  // namespace

Section userData_sys::getSysDefaultData() {
  return Section{
      {"PLAY_TIME", "0"},
      {"PLAY_COUNT", "0"},
      {"TOTAL_KILL_COUNT", "0"},
      {"LANGUAGE", system_language()},
      {"IS_SFX", "t"},
      {"IS_BGM", "t"},
      {"IS_VSYNC", "f"},
      {"isTips", "f"},
      {"isFullScreen", "t"},
      {"isBackToBase", "t"},
      {"isSelectionMulti", "f"},
      {"isMoveShortTouch", "t"},
      {"DIAMOND", "10"},
      {"source_totalGem_forLevel", "0"},
      {"source_totalIdea_forLevel", "0"},
      {"source_totalDiamond_forLevel", "0"},
      {"sink_totalGem_forLevel", "0"},
      {"sink_totalIdea_forLevel", "0"},
      {"sink_totalDiamond_forLevel", "0"},
      {"attendance", now_text()},
      {"account_type", ""},
  };
}

std::string userData_sys::system_language() { return tool::DeviceLanguage(); }

void userData_sys::FixData() {
  for (const char* key : {"source_forLevel_gem", "source_forLevel_idea", "source_forLevel_diamond", "sink_forLevel_gem",
                          "sink_forLevel_idea", "sink_forLevel_diamond"})
    add_missing(key, "0");
  add_missing("isBackToBase", "t");
  // Older sections got multi-selection on; a new section starts with it off.
  add_missing("isSelectionMulti", "t");
}

void userData_sys::FixData1() {
  add_missing("isMoveShortTouch", "t");
  add_missing("attendance", now_text());
}

void userData_sys::Fix20250210() {
  auto it = sys().find("LANGUAGE");
  if (it == sys().end()) return;
  static constexpr std::array<std::string_view, 9> kKept{"kr", "jp", "hk", "es", "pl", "de", "fr", "ru", "en"};
  // Writes through the iterator, so the entry is changed in place. "kr" stays as it is, while a
  // code such as "it" becomes "en"; a missing key was left missing above.
  if (std::find(kKept.begin(), kKept.end(), it->second) == kKept.end()) it->second = "en";
}

bool userData_sys::isBackToBase() { return flag("isBackToBase", "t"); }
void userData_sys::set_isBackToBase(bool on) { set_flag("isBackToBase", on); }
bool userData_sys::isSelectionMulti() { return flag("isSelectionMulti", "f"); }
void userData_sys::set_isSelectionMulti(bool on) { set_flag("isSelectionMulti", on); }
bool userData_sys::isMoveShortTouch() { return flag("isMoveShortTouch", "t"); }
void userData_sys::set_isMoveShortTouch(bool on) { set_flag("isMoveShortTouch", on); }
bool userData_sys::isSfx() { return flag("IS_SFX", "t"); }
void userData_sys::set_isSfx(bool on) { set_flag("IS_SFX", on); }
bool userData_sys::isBgm() { return flag("IS_BGM", "t"); }
void userData_sys::set_isBgm(bool on) { set_flag("IS_BGM", on); }
bool userData_sys::isFullScreen() { return flag("isFullScreen", "t"); }
void userData_sys::set_isFullScreen(bool on) { set_flag("isFullScreen", on); }
bool userData_sys::isVsync() { return flag("IS_VSYNC", "f"); }
void userData_sys::set_isVsync(bool on) {
  set_flag("IS_VSYNC", on);
  // Passes the switch to the running app at once, besides storing it in the section.
  eng::App::set_vsync(on);
}
bool userData_sys::isTips() { return flag("isTips", "f"); }
void userData_sys::set_isTips(bool on) { set_flag("isTips", on); }

int userData_sys::totalKillCount() { return number("TOTAL_KILL_COUNT", "0"); }
void userData_sys::set_totalKillCount(int v) { set_number("TOTAL_KILL_COUNT", v); }
int userData_sys::playcount() { return number("PLAY_COUNT", "0"); }
void userData_sys::set_playcount(int v) { set_number("PLAY_COUNT", v); }
int userData_sys::diamond() { return number("DIAMOND", "10"); }
void userData_sys::set_diamond(int v) { set_number("DIAMOND", v); }
int userData_sys::playtime() { return number("PLAY_TIME", "0"); }
void userData_sys::set_playtime(int v) {
  set_number("PLAY_TIME", v);
  // Tests the new value, not a crossed boundary: 1799 to 1800 posts, 1799 to 1801 does not, and
  // setting 0 posts as well.
  if (v % 1800 == 0) userData::calls().nanoo_rank_Post_playtime();
}

std::string userData_sys::language() {
  auto it = sys().find("LANGUAGE");
  // The device is asked only when the key is missing, and its answer is not stored, so a later
  // call asks again.
  return it == sys().end() ? system_language() : it->second;
}
void userData_sys::set_language(std::string_view code) { userData::SetValue(sys(), "LANGUAGE", code); }

std::string userData_sys::attendance() {
  auto it = sys().find("attendance");
  return it == sys().end() ? now_text() : it->second;
}
void userData_sys::set_attendance(std::string_view text) { userData::SetValue(sys(), "attendance", text); }

int userData_sys::GetTotalResource_forLevel(std::string_view kind, std::string_view currency) {
  const std::string key = counter_key(kind, currency);
  // This getter changes the section: a missing total is stored as "0" before it is read.
  add_missing(key, "0");
  return number(key, "0");
}

void userData_sys::SetTotalResource_forLevel(std::string_view kind, std::string_view currency, int value) {
  set_number(counter_key(kind, currency), value);
}

}  // namespace game
