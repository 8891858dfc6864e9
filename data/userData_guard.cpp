/*
 * Checks a save before it is accepted and pulls out-of-range values back after it is loaded.
 * Incomplete only reads the sections it is given and names the first thing missing. Clamp works on
 * the shared model in userData: it repairs the account section first, creates missing leader
 * sections from the repaired list, then walks the leader sections. The limits come from the game's
 * json tables, and a check that needs a table is skipped or loosened while that table is empty.
 * Clamp's replacements go through Fixer, which logs and counts them.
 */
#include "data/userData_guard.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "data/json_leader.h"
#include "data/json_map.h"
#include "data/json_tech.h"
#include "data/json_upgrade_item.h"
#include "data/userData.h"
#include "data/userData_defaultValues.h"
#include "data/userData_ingame.h"
#include "kit/time.h"
#include "kit/tool.h"
#include "platform/core/log.h"

namespace game {
namespace {

// Incomplete requires these keys in the section of an owned leader; one missing key is enough to
// report the save.
constexpr const char* kLeaderKeys[] = {"levelId", "exp", "exp_max", "tech_0", "buff_ap"};

// A missing list reads as "0". One bad part discards the whole list, so "1.x" gives just leader 0
// rather than leader 1.
std::vector<int> owned_ids(const Section& outgame) {
  auto it = outgame.find("MY_LEADER_IDS");
  return userData::IntsStrict(it == outgame.end() ? std::string_view("0") : std::string_view(it->second), '.')
      .value_or(std::vector<int>{0});
}

int clamped(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

void log_change(const std::string& where, std::string_view key, std::string_view from, std::string_view to) {
  eng::Log::warn("SAVE VALUE CLAMPED : " + where + " " + std::string(key) + " \"" + std::string(from) + "\" -> \"" +
                 std::string(to) + "\"");
}

// Counts the replacements made during one Clamp, which returns the total.
struct Fixer {
  int changes = 0;
  // Replaces `key` in `s` when its value differs from `to`, with a log line.
  void set(Section& s, const std::string& where, std::string_view key, const std::string& to) {
    auto it = s.find(key);
    const std::string from = it == s.end() ? std::string() : it->second;
    // The comparison is on text, so "007" against "7" counts as a change. A missing key is written
    // even when the new value is empty.
    if (it != s.end() && from == to) return;
    log_change(where, key, from, to);
    userData::SetValue(s, key, to);
    ++changes;
  }
};

// The highest stored level of each stat: its leader upgrade's top plus what every research adds.
std::map<std::string, int, std::less<>> stat_ceilings() {
  // Worked example: an upgrade with max_level 11 gives 10, the best leader row adds 2, and two
  // researches with effect "hp.5" add 5 each, so buff_hp may reach 22.
  std::map<std::string, int, std::less<>> top;
  for (const auto& [id, row] : json_upgrade_item::data()) {
    if (row.text("leader").empty()) continue;
    const std::string key = "buff_" + std::string(row.text("key"));
    top[key] = std::max(top[key], std::max(0, tool::ToInt(row.text("max_level")) - 1));
  }
  // A leader's own row starts it above level 0.
  std::map<std::string, int, std::less<>> spec;
  // Only the highest starting value among the leaders is kept, so one ceiling per stat serves
  // every leader section.
  for (const auto& [id, row] : json_leader::data())
    for (const auto& [column, value] : row)
      if (column.starts_with("buff_") && value) spec[column] = std::max(spec[column], tool::ToInt(*value));
  // Comparing against INT_MAX - v before adding makes the sum stop at INT_MAX instead of
  // overflowing.
  for (const auto& [key, v] : spec) top[key] = top[key] > INT_MAX - v ? INT_MAX : top[key] + v;
  for (const auto& [id, row] : json_tech::data()) {
    const std::string effect(row.text("effect"));
    const size_t dot = effect.find('.');
    // An effect without a dot carries no stat and amount pair, so it raises no ceiling.
    if (dot == std::string::npos) continue;
    const int amount = std::max(0, tool::ToInt(std::string_view(effect).substr(dot + 1)));
    int& v = top["buff_" + effect.substr(0, dot)];
    v = v > INT_MAX - amount ? INT_MAX : v + amount;
  }
  return top;
}

// The most experience one battle and one research can add before the lobby's level-up check.
int most_exp_gain() {
  int battle = 0;
  int maps = 0;
  for (const auto& [id, row] : json_map::data()) {
    ++maps;
    battle = std::max(battle, tool::ToInt(row.text("max_wave")));
  }
  int research = 0;
  for (const auto& [id, row] : json_tech::data()) research = std::max(research, tool::ToInt(row.text("exp")));
  // The longest map's wave count is multiplied by the number of maps: 30 waves, 5 maps and a best
  // research of 40 give 190. The product is taken in 64 bits and capped at half of INT_MAX.
  const long long gain = static_cast<long long>(battle) * maps + research;
  return static_cast<int>(std::min<long long>(gain, INT_MAX / 2));
}

// A running slot started before the game existed, or so far ahead of the clock that no skew of
// it explains the start, restarts now.
void clamp_slot(Fixer& f, Section& s, const std::string& where, const char* key, DateTime now) {
  auto it = s.find(key);
  if (it == s.end()) return;
  const std::string value = it->second;
  // Empty, locked and "reward" values are not running, so they have no start time to check.
  if (value.empty() || value == "lock" || value.find("reward") != std::string::npos) return;
  const size_t dot = value.find('.');
  const std::string start = dot == std::string::npos ? std::string() : value.substr(dot + 1);
  const std::optional<DateTime> t = tool::StrTimeToDateTime(start);
  using namespace std::chrono;
  constexpr sys_days kEarliest = year{2020} / January / 1;
  constexpr days kFarAhead{3653};
  if (t && *t >= kEarliest && *t <= now + kFarAhead) return;
  // The part before the first dot is kept and only the time is replaced; a value without a dot is
  // kept whole and gains one.
  f.set(s, where, key, value.substr(0, dot) + "." + tool::DateTimeToStr(now));
}

// Slots 1 and 2 open only through their purchase, which records them: one the record does not
// list is locked, and a research written into it is refused. A section without the record comes
// from a save written before openings were recorded, and gets one from its slots.
void lock_unopened_slots(Fixer& f, Section& s, const std::string& where) {
  // A record derived just now lists every open slot, so there is nothing left to lock.
  if (userData_guard::Record_openedSlots(s, where)) {
    ++f.changes;
    return;
  }
  // The record is certain to exist here, because the call above returns false only when the
  // section already holds it.
  auto it = s.find(userData_ingame::KEY_UNLOCKED_TECH_SLOTS);
  const std::vector<int> opened = userData::IntsLoose(it->second, '.', true);
  for (int slot : {1, 2}) {
    const std::string key = "tech_" + tool::StrN(slot);
    auto value = s.find(key);
    // With record "1", an open tech_1 stays and anything but "lock" in tech_2 is reset. A missing
    // slot key is not created.
    if (value == s.end() || value->second == "lock" || std::find(opened.begin(), opened.end(), slot) != opened.end())
      continue;
    // Logged before the write, which replaces the refused text.
    eng::Log::warn("SAVE VALUE REFUSED : " + where + " " + key + " \"" + value->second +
                   "\" is in a research slot that was never opened; the slot stays locked");
    f.set(s, where, key, "lock");
  }
}

}  // namespace

// Returns true only when it wrote a record. Deriving happens once per section, since even an empty
// record counts as present afterwards.
bool userData_guard::Record_openedSlots(Section& s, const std::string& where) {
  if (s.contains(userData_ingame::KEY_UNLOCKED_TECH_SLOTS)) return false;
  std::vector<int> opened;
  for (int slot : {1, 2}) {
    auto it = s.find("tech_" + tool::StrN(slot));
    // An empty slot is open but idle, so it counts: tech_1 "" with tech_2 "lock" records "1".
    if (it != s.end() && it->second != "lock") opened.push_back(slot);
  }
  const std::string record = userData::JoinInts(opened, '.');
  eng::Log::info("SAVE RECORD DERIVED : " + where + " " + userData_ingame::KEY_UNLOCKED_TECH_SLOTS + " \"" + record +
                 "\": the save was written before slot openings were recorded; its open slots count as opened");
  userData::SetValue(s, userData_ingame::KEY_UNLOCKED_TECH_SLOTS, record);
  return true;
}

// The base of 10 doubles per level, so level 3 needs 80. From level 28 the result is INT_MAX, and
// the loop stops there before the 64-bit value can overflow.
int userData_guard::ExpMaxOf(int level) {
  long long max = 10;
  for (int i = 0; i < level && max < INT_MAX; ++i) max *= 2;
  return static_cast<int>(std::min<long long>(max, INT_MAX));
}

// Returns the reason the save is incomplete, or an empty string when nothing is missing.
std::string userData_guard::Incomplete(const Section& outgame, const Sections& ingame) {
  if (!outgame.contains("MAPS")) return "the account section has no MAPS";
  std::vector<int> owned = owned_ids(outgame);
  // Leader 0 is required even when the list leaves it out.
  if (std::find(owned.begin(), owned.end(), 0) == owned.end()) owned.insert(owned.begin(), 0);
  const bool tables = !json_leader::data().empty();
  for (int id : owned) {
    const std::string key = tool::StrN(id);
    // An id the leader table does not know is repaired after the load, not refused.
    if (id != 0 && (id < 0 || (tables && !json_leader::data().contains(key)))) continue;
    auto it = ingame.find(key);
    if (it == ingame.end()) return "no section for the owned leader " + key;
    for (const char* k : kLeaderKeys)
      if (!it->second.contains(k)) return "leader " + key + " has no " + k;
  }
  return "";
}

int userData_guard::Clamp() {
  Fixer f;
  Section& out = userData::data_outgame;
  // With empty tables every map and leader id would look unknown, and the account's choices would
  // be wiped.
  const bool tables = !json_map::data().empty() && !json_leader::data().empty();
  if (tables) {
    if (auto it = out.find("SELECTED_MAP_ID"); it != out.end() && !json_map::data().contains(it->second))
      f.set(out, "account", "SELECTED_MAP_ID", "0");
    std::vector<int> owned;
    for (int id : owned_ids(out))
      if (json_leader::data().contains(tool::StrN(id)) && std::find(owned.begin(), owned.end(), id) == owned.end())
        owned.push_back(id);
    // Unknown and repeated ids are gone by now, so "3.3.99" with 99 unknown becomes "0.3".
    if (std::find(owned.begin(), owned.end(), 0) == owned.end()) owned.insert(owned.begin(), 0);
    if (auto it = out.find("MY_LEADER_IDS"); it != out.end() && userData::JoinInts(owned, '.') != it->second)
      f.set(out, "account", "MY_LEADER_IDS", userData::JoinInts(owned, '.'));
    for (int id : owned) {
      const std::string key = tool::StrN(id);
      if (userData::data_ingame.contains(key)) continue;
      eng::Log::warn("SAVE VALUE CLAMPED : the owned leader " + key + " had no section; it starts afresh");
      userData::data_ingame[key] = userData_defaultValues::getLeaderDefaultData();
      // Set_leaderSpec fills an existing section, so the defaults must be in place first.
      userData::Set_leaderSpec(key);
      ++f.changes;
    }
    if (auto it = out.find("SELECTED_LEADER_ID"); it != out.end()) {
      const std::optional<int> sel = userData::ParseInt(it->second);
      // Tested against the repaired list, so a leader dropped above cannot stay selected.
      if (!sel || std::find(owned.begin(), owned.end(), *sel) == owned.end())
        f.set(out, "account", "SELECTED_LEADER_ID", "0");
    }
  }

  const auto ceilings = stat_ceilings();
  const int gain = most_exp_gain();
  const DateTime now = time::now();
  // Start times are compared with the clock only once checkedTime has been set.
  const bool clock = time::checkedTime != DateTime{};
  for (auto& [id, s] : userData::data_ingame) {
    const std::string where = "leader " + id;
    lock_unopened_slots(f, s, where);
    auto number = [&](const char* key) -> std::optional<int> {
      auto it = s.find(key);
      return it == s.end() ? std::nullopt : userData::ParseInt(it->second);
    };
    // A section without a level gets only the slot check above.
    if (!s.contains("levelId")) continue;
    const int level = clamped(number("levelId").value_or(0), 0, kMaxLevel);
    f.set(s, where, "levelId", tool::StrN(level));
    const int max = ExpMaxOf(level);
    // The maximum is always recomputed from the clamped level; the stored one is not trusted.
    f.set(s, where, "exp_max", tool::StrN(max));
    if (s.contains("exp")) {
      // Experience may pass the maximum until the lobby levels the leader up: at level 2 the
      // maximum is 40, so a gain of 190 allows 229. Without the tables the limit is INT_MAX.
      const long long top = static_cast<long long>(max) - 1 + (tables ? gain : INT_MAX);
      f.set(s, where, "exp", tool::StrN(clamped(number("exp").value_or(0), 0, static_cast<int>(std::min<long long>(top, INT_MAX)))));
    }
    if (!json_upgrade_item::data().empty()) {
      // Corrections are gathered first so the section is not written while it is being walked.
      std::vector<std::pair<std::string, std::string>> fixes;
      for (const auto& [key, value] : s) {
        if (!key.starts_with("buff_")) continue;
        auto c = ceilings.find(key);
        // A stat that no table raises has ceiling 0. With ceiling 22, "50" becomes "22", while
        // "-3" and unreadable text become "0".
        const int top = c == ceilings.end() ? 0 : c->second;
        const std::string to = tool::StrN(clamped(userData::ParseInt(value).value_or(0), 0, top));
        if (to != value) fixes.emplace_back(key, to);
      }
      for (const auto& [key, to] : fixes) f.set(s, where, key, to);
    }
    if (clock)
      for (const char* slot : {"tech_0", "tech_1", "tech_2"}) clamp_slot(f, s, where, slot, now);
  }
  return f.changes;
}

}  // namespace game
