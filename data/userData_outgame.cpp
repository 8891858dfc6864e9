/*
 * Gives typed access to the account section, parsing the stored text on each call, so there is no
 * second copy to keep in step. Lists join their entries with "." (fund ids with ","), and maps,
 * quests and news add a "*" between id and state, as in "0*c.1*7". Missing keys read as defaults,
 * and a few getters also store what they filled in. Setting the selected leader, the owned leaders
 * or the reached wave saves at once; after other changes the caller has to save.
 */
#include "data/userData_outgame.h"

#include <algorithm>

#include "data/json_news.h"
#include "data/json_quest.h"
#include "data/userData.h"
#include "kit/time.h"

namespace game {
namespace {

Section& out() { return userData::data_outgame; }

// Null means the key is missing, which differs from a key holding "". First-use steps such as
// pass_day and Add_attendanceDay rely on that difference.
const std::string* find(std::string_view key) {
  auto it = out().find(key);
  return it == out().end() ? nullptr : &it->second;
}

std::string text_or(std::string_view key, std::string_view fallback) {
  const std::string* t = find(key);
  return t ? *t : std::string(fallback);
}

void put(std::string_view key, std::string_view value) { userData::SetValue(out(), key, value); }

// One entry of "MAPS". The state is either the highest wave as a number or "c" for a cleared map,
// so a map cannot hold both.
struct MapEntry {
  std::string id;     // the id part, before "*"
  std::string state;  // after "*"
  bool has_state;     // false for the old form holding only the id
};

std::vector<MapEntry> map_entries() {
  std::vector<MapEntry> entries;
  // The parts from Split are views, so this local copy has to outlive the loop. "0*c.1*7.2" gives
  // map 0 with "c", map 1 with "7" and map 2 without a state.
  const std::string maps = text_or("MAPS", "0*0");
  if (maps.empty()) return entries;
  for (std::string_view e : userData::Split(maps, '.')) {
    const size_t star = e.find('*');
    if (star == std::string_view::npos)
      entries.push_back({std::string(e), "", false});
    else
      entries.push_back({std::string(e.substr(0, star)), std::string(e.substr(star + 1)), true});
  }
  return entries;
}

// The inverse of map_entries: order is kept, and an entry without a state is written without "*",
// so untouched entries come back as they were.
void store_map_entries(const std::vector<MapEntry>& entries) {
  std::string s;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i) s += '.';
    s += entries[i].id;
    if (entries[i].has_state) s += "*" + entries[i].state;
  }
  put("MAPS", s);
}

// Cuts at the first "*" only, so "a*b*c" gives "a" and "b*c". An entry without "*" gets an empty
// state, and store_pairs then writes it with one: "5" becomes "5*".
TextPairs pairs(std::string_view key, std::string_view fallback) {
  TextPairs result;
  const std::string text = text_or(key, fallback);
  if (text.empty()) return result;
  for (std::string_view e : userData::Split(text, '.')) {
    const size_t star = e.find('*');
    result.emplace_back(std::string(e.substr(0, star)),
                        star == std::string_view::npos ? std::string() : std::string(e.substr(star + 1)));
  }
  return result;
}

// Nothing is escaped: a "." in an id or state, or a "*" in an id, would split differently on the
// next read.
void store_pairs(std::string_view key, const TextPairs& entries) {
  std::string s;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i) s += '.';
    s += entries[i].first + "*" + entries[i].second;
  }
  put(key, s);
}

// Split at ",", skipping empty or blank parts.
std::vector<int> fund_ids(std::string_view key) {
  std::vector<int> ids;
  const std::string* t = find(key);
  if (!t) return ids;
  for (std::string_view p : userData::Split(*t, ',')) {
    // Skips the gaps before the conversion, so "1, ,4" gives [1, 4] without a number for the blank
    // part.
    if (p.find_first_not_of(" \t") == std::string_view::npos) continue;
    ids.push_back(tool::ToInt(p));
  }
  return ids;
}

// A missing day is stored before it is read, so later calls return that same day rather than one
// that moves with the clock. A first read on 31 March stores 1 March.
DateTime pass_day(std::string_view key) {
  if (!find(key)) put(key, tool::DateTimeToStrTime(time::today() - std::chrono::days{30}));
  return tool::StrToDateTime(text_or(key, ""));
}

bool contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

}  // namespace

// The quest text is built from the quest table at the time of the call, so that table has to be
// loaded first. "0*0" is map 0 with wave 0 reached.
Section userData_outgame::getDefault() {
  return Section{
      {"SELECTED_MAP_ID", "0"}, {"MAPS", "0*0"}, {"SELECTED_LEADER_ID", "0"}, {"quest", questDefaultData()},
      {"news", "0*new"},        {"GEM", "200"},  {"IDEA", "10"},              {"IDEA_PIECE", "0"},
      {"MY_LEADER_IDS", "0"},
  };
}

std::string userData_outgame::questDefaultData() {
  std::string s;
  for (const auto& [id, row] : json_quest::data()) {
    // The separator goes in only once there is text, so rows 1 and 2 give
    // "1*progress_0.2*progress_0" with no leading ".".
    if (!s.empty()) s += '.';
    s += std::string(row.text("id")) + "*progress_0";
  }
  return s;
}

int userData_outgame::selectedMapId() { return tool::ToInt(text_or("SELECTED_MAP_ID", "0")); }
void userData_outgame::set_selectedMapId(int id) { put("SELECTED_MAP_ID", tool::StrN(id)); }

int userData_outgame::selectedLeaderId() { return tool::ToInt(text_or("SELECTED_LEADER_ID", "0")); }
void userData_outgame::set_selectedLeaderId(int id) {
  put("SELECTED_LEADER_ID", tool::StrN(id));
  userData::Save();
}

std::vector<int> userData_outgame::myLeaderIds() {
  return userData::IntsStrict(text_or("MY_LEADER_IDS", "0"), '.').value_or(std::vector<int>{0});
}
void userData_outgame::set_myLeaderIds(const std::vector<int>& ids) {
  put("MY_LEADER_IDS", userData::JoinInts(ids, '.'));
  userData::Save();
}

std::vector<int> userData_outgame::unlockedMapIds() {
  std::vector<int> ids;
  for (const MapEntry& e : map_entries()) {
    auto id = userData::ParseInt(e.id);
    // Gives up the ids gathered so far: "3*0.x*0" reads as [0], not as [3].
    if (!id) return {0};
    ids.push_back(*id);
  }
  return ids;
}

std::vector<int> userData_outgame::clearedMapIds() {
  std::vector<int> ids;
  for (const MapEntry& e : map_entries())
    if (e.has_state && e.state == "c") ids.push_back(tool::ToInt(e.id));
  return ids;
}

// Ids are compared as text, and the first entry that matches decides.
int userData_outgame::maxReachedWave() {
  const std::string selected = tool::StrN(selectedMapId());
  for (const MapEntry& e : map_entries())
    if (e.id == selected) return tool::ToInt(e.state);
  return 0;
}

void userData_outgame::set_maxReachedWave(int wave) {
  const int map = selectedMapId();
  // Writing a wave over "c" would make a cleared map count as not cleared. The wave is otherwise
  // stored as given, without comparing it with the old one, so the caller decides whether it is a
  // new highest.
  if (contains(clearedMapIds(), map) || text_or("MAPS", "0*0").empty()) return;
  std::vector<MapEntry> entries = map_entries();
  const std::string selected = tool::StrN(map);
  for (MapEntry& e : entries)
    if (e.id == selected) {
      e.state = tool::StrN(wave);
      // Needed for an entry in the old form, which would otherwise be stored without its wave: "2"
      // with wave 7 becomes "2*7".
      e.has_state = true;
      break;
    }
  store_map_entries(entries);
  userData::Save();
}

TextPairs userData_outgame::quest() { return pairs("quest", questDefaultData()); }
void userData_outgame::set_quest(const TextPairs& states) { store_pairs("quest", states); }

// Stored entries keep their state and place, even when the table no longer has their id; new ids
// go at the end in table order. With "0*new" stored and ids 0 and 4 in the table, the result is
// "0*new.4*new".
TextPairs userData_outgame::news() {
  TextPairs entries = pairs("news", "0*new");
  for (const auto& [id, row] : json_news::data()) {
    const bool held = std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == id; });
    if (!held) entries.emplace_back(id, "new");
  }
  store_pairs("news", entries);
  return entries;
}

int userData_outgame::levelId_chainAds() { return tool::ToInt(text_or("LEVELID_CHAIN_ADS", "0")); }
void userData_outgame::set_levelId_chainAds(int level) { put("LEVELID_CHAIN_ADS", tool::StrN(level)); }
// Removes the key itself, so the next read falls back to 0.
void userData_outgame::Clear_levelId_chainAds() { out().erase(std::string("LEVELID_CHAIN_ADS")); }

int userData_outgame::selected_bank_day() { return tool::ToInt(text_or("SELECTED_BANK_DAY", "-1")); }
void userData_outgame::set_selected_bank_day(int days) { put("SELECTED_BANK_DAY", tool::StrN(days)); }
int userData_outgame::amount_deposited_gem_inBank() { return tool::ToInt(text_or("AMOUNT_DEPOSITED_GEM_IN_BANK", "0")); }
void userData_outgame::set_amount_deposited_gem_inBank(int gems) {
  put("AMOUNT_DEPOSITED_GEM_IN_BANK", tool::StrN(gems));
}

std::vector<int> userData_outgame::fundIds_rewarded_free() { return fund_ids("FUND_IDS_REWARDED_FREE"); }
std::vector<int> userData_outgame::fundIds_rewarded_pay() { return fund_ids("FUND_IDS_REWARDED_PAY"); }

// An id already held is not added twice, but the list is written again either way, which also
// drops blank parts: adding 2 to "1,,2" stores "1,2".
void userData_outgame::Add_rewardedId_toFundIds(int id, std::string_view type) {
  const char* key = type == "free" ? "FUND_IDS_REWARDED_FREE" : type == "pay" ? "FUND_IDS_REWARDED_PAY" : nullptr;
  if (!key) return;
  std::vector<int> ids = fund_ids(key);
  if (!contains(ids, id)) ids.push_back(id);
  put(key, userData::JoinInts(ids, ','));
}

int userData_outgame::fund_amount() {
  if (!find("FUND_AMOUNT")) put("FUND_AMOUNT", "0");
  return tool::ToInt(text_or("FUND_AMOUNT", "0"));
}
void userData_outgame::set_fund_amount(int ideas) { put("FUND_AMOUNT", tool::StrN(ideas)); }

DateTime userData_outgame::pass_rewarded_day_free() { return pass_day("PASS_REWARDED_DAY_FREE"); }
void userData_outgame::set_pass_rewarded_day_free(DateTime t) {
  put("PASS_REWARDED_DAY_FREE", tool::DateTimeToStrTime(t));
}
DateTime userData_outgame::pass_rewarded_day_pay() { return pass_day("PASS_REWARDED_DAY_PAY"); }
void userData_outgame::set_pass_rewarded_day_pay(DateTime t) { put("PASS_REWARDED_DAY_PAY", tool::DateTimeToStrTime(t)); }

// Appends to the text instead of rebuilding it, so existing entries keep their exact form. Map 1
// added to "0*c" gives "0*c.1*0", and added to "" gives "1*0".
void userData_outgame::AddUnlockedMap(int mapId) {
  if (contains(unlockedMapIds(), mapId)) return;
  const std::string maps = text_or("MAPS", "0*0");
  put("MAPS", (maps.empty() ? "" : maps + ".") + tool::StrN(mapId) + "*0");
}

// Does nothing for a map that is not in the list, so AddUnlockedMap has to come first. The "c"
// replaces the wave: "1*12" becomes "1*c". Unlike set_maxReachedWave, this does not save.
void userData_outgame::SetClearMap(int mapId) {
  if (!contains(unlockedMapIds(), mapId) || contains(clearedMapIds(), mapId)) return;
  std::vector<MapEntry> entries = map_entries();
  const std::string id = tool::StrN(mapId);
  for (MapEntry& e : entries)
    if (e.id == id) {
      e.state = "c";
      e.has_state = true;
      break;
    }
  store_map_entries(entries);
}

std::vector<int> userData_outgame::Get_attendanceDays() {
  const std::string* t = find("ATTENDANCE_DAYS");
  if (!t) return {};
  return userData::IntsStrict(*t, '.').value_or(std::vector<int>{});
}

void userData_outgame::Add_attendanceDay(int day) {
  // Tests for the key, not for an empty list. With the key missing, claiming day 5 stores "0", and
  // claiming it again gives "0.5". A key holding "" is no first claim, so day 3 is then stored as
  // "3".
  if (!find("ATTENDANCE_DAYS")) {
    put("ATTENDANCE_DAYS", "0");
    return;
  }
  std::vector<int> days = Get_attendanceDays();
  if (contains(days, day)) return;
  days.push_back(day);
  put("ATTENDANCE_DAYS", userData::JoinInts(days, '.'));
}

}  // namespace game
