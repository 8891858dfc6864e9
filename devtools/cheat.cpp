/*
 * Runs a typed command console for developers. Update takes the frame's keys, opens or closes the
 * console and collects the typed pieces in inputStr; return hands the joined line to CheckKey,
 * which compares it with the known commands and then clears it. Commands act on the save through
 * userData, or on the running battle through the replaceable calls held in g_seam, and battle
 * commands are refused with a warning in other scenes. Init has to find the console's nodes before
 * toggle can open it, and Reset drops those nodes and the installed calls again.
 */
#include "devtools/cheat.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <string_view>
#include <utility>

#include "data/json_enemy.h"
#include "data/json_tech.h"
#include "data/json_unit.h"
#include "data/json_upgrade_item.h"
#include "data/prefs.h"
#include "data/userData.h"
#include "data/userData_ingame.h"
#include "kit/config_sys.h"
#include "kit/debug.h"
#include "kit/seam.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/res/resources.h"
#include "platform/ui/label.h"

namespace game {
namespace {

// The battle-side functions the commands use. It starts with a default-made cheat_calls;
// install_calls replaces it and Reset puts it back, so fetch the calls through g_seam when needed
// instead of keeping a reference across those.
Seam<cheat_calls> g_seam{cheat_calls{}};

// Paths below the "window/hud" node. Hiding and showing walk this same list, so whatever one
// switches off the other can switch on again.
constexpr std::string_view kBattleUi[] = {
    "battle/btn_holdAll",   "battle/btn_selectAll",   "battle/btn_backHome",
    "battle/btn_sell",      "battle/btn_produce_unit", "battle/btn_produce_camp",
    "battle/time",          "battle/btn_upgrade",     "battle/btn_option",
    "battle/progress_wave/layout/btn_nextWave", "battle/option"};

// Matches anywhere in the line, so text around a command is tolerated and one line can set off
// several commands. A command whose text lies inside another's needs an extra check in CheckKey.
bool has(std::string_view line, std::string_view what) { return line.find(what) != std::string_view::npos; }

// Removes every occurrence, searching from the start again after each cut, so text that closes up
// into a new match goes too. `what` must not be empty: an empty text is found at 0 each time and
// the loop would not end.
std::string without(std::string s, std::string_view what) {
  for (size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
  return s;
}

std::string join(const std::vector<int>& ids, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < ids.size(); ++i) out += (i ? std::string(sep) : "") + tool::StrN(ids[i]);
  return out;
}

// The text as a whole integer, or nothing: a typo never becomes 0.
std::optional<int> strict_int(std::string_view s) {
  int v = 0;
  if (s.empty()) return std::nullopt;
  // Parsing stops at the first character that does not fit: "12a" yields 12 but ends before the
  // "a", so the end check below rejects it. A number too large for int sets ec and is rejected as
  // well.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// These three tables are keyed by the id as text, hence the conversion; the upgrade-item table
// further down is asked with the int itself.
bool is_unit(int id) { return json_unit::data().contains(tool::StrN(id)); }
bool is_enemy(int id) { return json_enemy::data().contains(tool::StrN(id)); }
bool is_tech(int id) { return json_tech::data().contains(tool::StrN(id)); }

// Only ids the unit or research table has; a preset may name rows a table lacks.
std::vector<int> units_only(std::initializer_list<int> ids) {
  // Keeps the order of the listed ids and silently drops the unknown ones.
  std::vector<int> out;
  for (int id : ids)
    if (is_unit(id)) out.push_back(id);
  return out;
}
std::vector<int> techs_only(std::initializer_list<int> ids) {
  std::vector<int> out;
  for (int id : ids)
    if (is_tech(id)) out.push_back(id);
  return out;
}

eng::GameObject* hud() {
  eng::GameObject* ui = v::trUI();
  return ui ? ui->find("window/hud") : nullptr;
}

// Warns as a side effect, so callers test for their command first and call this after the &&; the
// other way round, any line typed outside a battle would log a warning for each battle command.
bool in_battle(std::string_view command) {
  if (states::stateScene == "battle") return true;
  eng::Log::warn("cheat: \"" + std::string(command) + "\" runs only in a battle");
  return false;
}

void spawn(int team, int id, int times = 1) {
  // Team 0 is looked up among the units, any other team among the enemies. The check comes before
  // the loop, so an unknown id creates nothing and warns once, whatever `times` is.
  const bool known = team == 0 ? is_unit(id) : is_enemy(id);
  if (!known) {
    eng::Log::warn("cheat: no " + std::string(team == 0 ? "unit " : "enemy ") + tool::StrN(id) + " in the tables");
    return;
  }
  for (int i = 0; i < times; ++i) g_seam.calls().Make_newUnit(team, id);
}

// One id and how often to create it: {499, 3} is three of unit 499, and {499} alone is one.
struct Spawn {
  int id;
  int times = 1;
};
using Group = std::vector<Spawn>;

// Turns a plain id list into single spawns in the same order; an id listed twice appears twice.
Group ones(std::initializer_list<int> ids) {
  Group g;
  for (int id : ids) g.push_back({id});
  return g;
}
// Takes `a` by value and appends to that copy, so the shared waves passed in stay unchanged.
Group cat(Group a, const Group& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Group& E1() {
  static const Group g = ones({1, 3, 1, 0, 0, 0, 2, 2, 0, 0, 1, 1, 4, 0, 0});
  return g;
}
const Group& E2() {
  // The 15 spawns of E1 followed by 10 more, 25 in all. Calling E1() builds that list first if
  // nothing has used it yet, so the order of first use does not matter.
  static const Group g = cat(E1(), ones({0, 2, 2, 0, 0, 0, 2, 2, 0, 0}));
  return g;
}
const Group& E3() {
  static const Group g = ones({1, 3, 5, 5, 5, 6, 2, 2, 6, 6, 1, 1, 4, 4, 4, 3, 2, 2, 3, 3, 4, 2, 2, 7, 8});
  return g;
}

struct Preset {
  Group allies, enemies;
};

// The armies for "set 1" to "set 13", where "set n" uses entry n - 1: "set 2" gives three of unit
// 499 against eight of enemy 14. The list must keep at least as many entries as the loop in
// CheckKey counts to, since the index is not checked; new entries belong at the end, or the
// numbers shift.
const std::vector<Preset>& presets() {
  static const std::vector<Preset> p = {
      {{}, ones({0, 0})},
      {{{499, 3}}, {{14, 8}}},
      {ones({499, 512, 515, 515}), ones({2, 2, 3, 3, 4, 4, 5, 5, 4})},
      {{{511, 4}}, {{3, 8}}},
      {{{511, 4}}, ones({23, 23, 23, 14, 14, 23, 13, 13, 2011, 2011, 13, 2009, 2009, 15, 15})},
      {{{524, 4}}, ones({5, 5, 6, 6, 6, 7, 7, 10, 13, 14, 13, 14, 13, 15, 15})},
      {{{500, 4}}, ones({1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0})},
      {{{512, 4}}, E1()},
      {{{521, 4}}, E1()},
      {cat(ones({499, 499, 500, 500, 509, 509}), {{514, 4}}), E2()},
      {{{507, 4}, {511, 2}, {512, 3}}, E2()},
      {{{521, 3}, {520, 2}, {530, 1}, {524, 3}, {530, 1}}, E3()},
      {{{499, 2}, {514, 2}, {511, 2}, {512, 2}, {521, 2}, {524, 2}}, cat(E3(), ones({1, 1, 4, 4, 4, 3, 2, 2, 3, 3}))},
  };
  return p;
}

// Filled by position from bare number lists, so the order of the fields is part of the data. In
// the hk list the first value, 24, is hp, the fourth, 31, is ap and the last, 29, is
// extra_resource_rate; moving a field would silently reassign them.
struct Stats {
  int hp, hp_regen, move_speed, ap, ap_speed, ap_range, hit_rate, splash_range, sight, critical_rate,
      critical_damage, dp, dp_rate, research_speed, extra_resource, dodge_rate, extra_resource_rate;
};

void apply_stats(const Stats& s) {
  userData::set_buff_hp(s.hp);
  userData::set_buff_hp_regen(s.hp_regen);
  userData::set_buff_move_speed(s.move_speed);
  userData::set_buff_ap(s.ap);
  userData::set_buff_ap_speed(s.ap_speed);
  userData::set_buff_ap_range(s.ap_range);
  userData::set_buff_hit_rate(s.hit_rate);
  userData::set_buff_splash_range(s.splash_range);
  userData::set_buff_sight(s.sight);
  userData::set_buff_critical_rate(s.critical_rate);
  userData::set_buff_critical_damage(s.critical_damage);
  userData::set_buff_dp(s.dp);
  userData::set_buff_dp_rate(s.dp_rate);
  userData::set_buff_research_speed(s.research_speed);
  userData::set_buff_extra_resource(s.extra_resource);
  userData::set_buff_dodge_rate(s.dodge_rate);
  userData::set_buff_extra_resource_rate(s.extra_resource_rate);
}

// Replaces the owned units, bases and techs instead of adding to them, and overwrites the 17 stats
// in Stats. Other stats, such as buff_resource, keep their level.
void set_hk_states() {
  userData::set_myUnitIds(units_only({499, 500, 501, 502, 508, 503, 505, 504, 509, 515, 512}));
  userData::set_myBaseIds(units_only({1000, 1001, 1010, 1002}));
  userData::set_myTechIds(techs_only(
      {0,   100, 65,  106, 49,  1,   130, 51,  42,   64,  63,  500, 103, 125, 114, 128, 2,   6,
       102, 99,  131, 75,  132, 7,   129, 3,   67,   57,  501, 110, 504, 502, 101, 117, 123, 104,
       155, 4,   1001, 98, 94,  503, 136, 5,   8,    73,  508, 147, 16,  12,  96,  80,  1010, 81,
       95,  92,  142, 91,  9,   143, 83,  512, 135,  97,  116, 509, 76,  505, 515, 90,  1002, 127}));
  apply_stats({24, 19, 3, 31, 0, 1, 22, 0, 12, 6, 1, 21, 19, 10, 9, 0, 29});
}

void set_us_states() {
  userData::set_myUnitIds(units_only({499, 500, 504, 501, 502, 503, 508}));
  userData::set_myBaseIds(units_only({1000, 1001, 1010}));
  userData::set_myTechIds(techs_only({0,   65,  42,  100, 49,  6,   125, 64,  1,    106, 63,  500, 155,
                                      130, 51,  99,  131, 103, 132, 75,  128, 7,    57,  3,   504, 102,
                                      2,   501, 129, 502, 114, 110, 503, 117, 4,    12,  104, 1001, 67,
                                      101, 1010, 123, 9,  5,   147, 16,  508, 94,   136, 80,  8}));
  apply_stats({20, 10, 2, 12, 0, 1, 0, 0, 2, 2, 0, 11, 4, 1, 7, 0, 9});
}

// The stat levels of "level max", in the order they are written: an item's "max_level" minus 2
// (item -1: the fixed level). A stat whose item the upgrade table lacks keeps its level.
struct LevelStat {
  void (*set)(int);
  int item;
  int fixed;
};
// One table serves both "level max" and "level low", so a stat added here is covered by both.
const LevelStat kLevelStats[] = {
    {&userData::set_buff_hp, 0, 0},
    {&userData::set_buff_hp_regen, 1, 0},
    {&userData::set_buff_ap, 3, 0},
    {&userData::set_buff_hit_rate, 6, 0},
    {&userData::set_buff_ap_range, 5, 0},
    {&userData::set_buff_ap_speed, 4, 0},
    {&userData::set_buff_dp_rate, 12, 0},
    {&userData::set_buff_dp, 11, 0},
    {&userData::set_buff_critical_rate, 9, 0},
    {&userData::set_buff_critical_damage, 10, 0},
    {&userData::set_buff_move_speed, 2, 0},
    {&userData::set_buff_splash_range, 7, 0},
    {&userData::set_buff_sight, 8, 0},
    {&userData::set_buff_resource, -1, 199},
    {&userData::set_buff_research_speed, 13, 0},
    {&userData::set_buff_research_physics, -1, 199},
    {&userData::set_buff_research_electricity, -1, 199},
    {&userData::set_buff_research_biology, -1, 199},
    {&userData::set_buff_research_economy, -1, 199},
    {&userData::set_buff_extra_resource, 15, 0},
    {&userData::set_buff_extra_resource_rate, 17, 0},
    {&userData::set_buff_dodge_rate, 16, 0},
};

void level_max() {
  for (const LevelStat& s : kLevelStats) {
    // Item 0 is a real item (hp), so a negative number marks the stats that take their fixed
    // level.
    if (s.item < 0) {
      s.set(s.fixed);
    } else if (json_upgrade_item::data().contains(s.item)) {
      // With a max_level of 50 the stat is set to 48.
      s.set(json_upgrade_item::max_level(s.item) - 2);
    } else {
      eng::Log::warn("cheat: no stat-upgrade item " + tool::StrN(s.item) + "; its level is kept");
    }
  }
}

// Asks no table, so it also zeroes a stat whose item is missing and which level_max would have
// kept.
void level_low() {
  for (const LevelStat& s : kLevelStats) s.set(0);
}

// A running research is "<tech id>.<yyyyMMddHHmmss>"; "", "lock" and "reward.<id>" are not.
bool is_running(const std::string& slot) {
  const size_t dot = slot.find('.');
  if (dot == std::string::npos) return false;
  // Splits at the first dot: "12.20250101000000" has a whole number before it and a readable time
  // after it, so it is running. "reward.12" already fails on the "reward" part.
  return strict_int(std::string_view(slot).substr(0, dot)).has_value() &&
         tool::StrTimeToDateTime(std::string_view(slot).substr(dot + 1)).has_value();
}

void develop_now() {
  // Indexed by slot, so the order must match the slot numbers that userData::tech takes.
  void (*const setters[])(std::string_view) = {&userData::set_tech_0, &userData::set_tech_1, &userData::set_tech_2};
  for (int slot = 0; slot < 3; ++slot) {
    const std::string value = userData::tech(slot);
    if (!is_running(value)) continue;
    // Keeps the tech id and swaps the time for one long past: "12.20250101000000" becomes
    // "12.20001004000000". The result still has the form of a running research, so a second run
    // writes the same text.
    setters[slot](value.substr(0, value.find('.')) + ".20001004000000");
  }
}

// A tree at the battle map's origin, then the map's navigation mesh built again round it.
void block() {
  eng::GameObject* ingame = v::trIngame();
  eng::GameObject* map = ingame ? ingame->find("layout/map") : nullptr;
  if (!map) {
    eng::Log::warn("cheat: \"block\" finds no battle map at \"ingame/layout/map\"");
    return;
  }
  eng::GameObject* tree = eng::Resources::instantiate(cheat::kTreeTemplate, map);
  if (!tree) return;
  tree->transform().position = {0, 0};
  tree->transform().scale = {1, 1};
  tree->set_name("tree");
  // Comes last, once the tree has its place and scale, so the rebuilt mesh can take it into
  // account. When the tree could not be made, the mesh is left alone.
  g_seam.calls().Rebuild_nav();
}

// Does nothing without a HUD and skips paths the HUD lacks, so one missing button does not stop
// the others from being switched.
void set_battle_ui(bool on) {
  eng::GameObject* h = hud();
  if (!h) return;
  for (std::string_view path : kBattleUi)
    if (eng::GameObject* o = h->find(path)) o->set_active(on);
}

}  // namespace

cheat_calls& cheat::calls() { return g_seam.calls(); }
void cheat::install_calls(cheat_calls c) { g_seam.install(std::move(c)); }

void cheat::Init() {
  eng::GameObject* canvas = v::trCanvas();
  // The two labels are looked up under this node, so it has to be found first.
  tr = ui::node_ref(canvas, "cheatHelp");
  t_inputStr = ui::label_ref(tr.get(), "t_input");
  t_key = ui::label_ref(tr.get(), "t_key");
  cheatPass.clear();
  isGdpr = isShield = isCheat = false;
  if (tr) tr->set_active(false);
  card_first.clear();
  card_second.clear();
  // Both lists were cleared just above, so with the configuration switch off they stay empty, even
  // when Init runs a second time.
  if (config_sys::isCheat) {
    card_first = {2000, 7013, 8005, 6040};
    card_second = {6035, 2, 2, 56, 6037, 3, 3, 57};
  }
  reset_line();
  // Text for the help label only. CheckKey compares against its own strings, so a new command
  // needs an entry here and a branch there.
  commands = {"unlock map all", "unlock upgrade all", "unlock unit upgrade all", "unlock unit all",
              "level max",      "level low",          "make units",              "make enemy + id",
              "make ally + id", "heal",               "gem",                     "coin",
              "diamond",        "develop now",        "finish shop cool",        "set hk states"};
  std::string help = "<size=20>";
  for (size_t i = 0; i < commands.size(); ++i) help += (i ? "\n" : "") + commands[i];
  help += "</size>";
  if (eng::Label* l = t_key.get()) {
    // The help text is wrapped in a size tag, which needs rich text to be interpreted.
    l->set_rich_text(true);
    l->set_text(help);
  }
  if (eng::Label* l = t_inputStr.get()) l->set_rich_text(false);
  show_line();
}

bool cheat::isAbleInput() {
  if (!config_sys::isCheat) return false;
  const auto& w = states::openedWindows;
  // The first test keeps the console usable while it is open, because its own entry then makes the
  // window list neither empty nor just "lobby"; without it the console could not be closed again.
  // Any other open window blocks opening it.
  return states::isOpened(kKey) || w.empty() || (w.size() == 1 && w[0] == "lobby");
}

void cheat::Update() {
  if (!isAbleInput()) return;
  // Remembers the state before the toggle. Keys are read only if the console was open before this
  // frame and still is, so neither the frame that opens it nor the one that closes it types
  // anything.
  const bool was = isInput;
  if (eng::Input::key_down("backquote")) toggle();
  if (!was || !isInput) return;
  // Handles the frame's keys in order: after a return, the remaining keys go into the fresh line.
  for (const std::string& key : eng::Input::keys()) {
    if (key == "return") {
      CheckKey();
    } else if (key == "backspace") {
      // Removes one piece, which is one typed character. The prompt is a piece as well and can be
      // removed this way; line() gives the same text with or without it. The check is needed
      // because pop_back on an empty container is undefined.
      if (!inputStr.empty()) inputStr.pop_back();
    } else {
      AddInputCharacter(key);
    }
    show_line();
  }
}

// Keeps three things in step: the layout, the entry in openedWindows, which isAbleInput consults,
// and isInput. The typed line starts afresh both on opening and on closing.
void cheat::toggle() {
  if (!tr) return;
  if (tr->active_self()) {
    tool::HideLayout(tr.get());
    std::erase(states::openedWindows, std::string(kKey));
    isInput = false;
  } else {
    tool::ShowLayout(tr.get());
    states::openedWindows.emplace_back(kKey);
    isInput = true;
  }
  reset_line();
  show_line();
}

void cheat::AddInputCharacter(const std::string& key) {
  static const std::pair<const char*, const char*> kSigns[] = {
      {"space", " "}, {"comma", ","}, {"minus", "-"}, {"period", "."}, {"equals", "+"}};
  for (const auto& [name, piece] : kSigns)
    if (key == name) {
      inputStr.emplace_back(piece);
      return;
    }
  // Accepts single digits and lower-case letters. Other keys with longer names, "backquote" among
  // them, match neither list and are ignored, so the key that toggles the console does not end up
  // in the line.
  if (key.size() == 1 && ((key[0] >= '0' && key[0] <= '9') || (key[0] >= 'a' && key[0] <= 'z')))
    inputStr.push_back(key);
}

// Joins the pieces and cuts the prompt out, so commands are compared with the typed text alone.
std::string cheat::line() {
  std::string s;
  for (const auto& p : inputStr) s += p;
  return without(s, kPrompt);
}

// The branches are mostly independent and run from top to bottom, so a line holding several
// commands runs them in code order, not typing order: with both "level max" and "level low" in it,
// the levels end at 0. Commands compared with == must be the whole line.
void cheat::CheckKey() {
  const std::string l = line();
  cheat_calls& c = g_seam.calls();
  if (has(l, "new population")) {
    // Without a focused section nothing happens. The first use stores "10"; once the key exists,
    // whatever its value, "20" is stored.
    if (Section* s = userData_ingame::focused())
      userData::SetValue(*s, "buff_population", s->contains("buff_population") ? "20" : "10");
  }
  if (has(l, "unlock unit all")) {
    userData::set_myUnitIds(json_unit::soldier_ids());
    userData::set_myBaseIds(json_unit::camp_ids());
    debug::show("my units all : " + join(userData::myUnitIds(), ", "));
    debug::show("my bases all : " + join(userData::myBaseIds(), ", "));
  }
  if (has(l, "unlock upgrade all")) {
    std::vector<int> items;
    // Ids 0 to 17 are tried and those missing from the table are left out. The result replaces the
    // earlier list of unlocked items.
    for (int id = 0; id <= 17; ++id)
      if (json_upgrade_item::data().contains(id)) items.push_back(id);
    userData::set_unlocked_upgrade_itemIds(items);
    debug::show("my units all : " + join(userData::myUnitIds(), ", "));
  }
  if (has(l, "cheat on")) isCheat = true;
  if (has(l, "cheat off")) isCheat = false;
  // "make units" contains "make unit", so the match is kept to hold back the single-unit branch
  // below.
  const bool units = has(l, "make units");
  if (units && in_battle("make units")) {
    spawn(0, 521, 6);
    for (int id : {522, 523, 524, 525, 526}) spawn(0, id);
  }
  if (!units && has(l, "make unit") && in_battle("make unit")) {
    const std::string rest = without(without(l, "make unit"), " ");
    // The rest is compared as text with the table keys, so "make unit 499" looks up "499" and a
    // typo matches nothing. An id found in both tables creates the unit, as that table is asked
    // first.
    if (json_unit::data().contains(rest))
      spawn(0, tool::ToInt(rest));
    else if (json_enemy::data().contains(rest))
      spawn(1, tool::ToInt(rest));
  }
  if (has(l, "xx") && in_battle("xx")) {
    const std::string rest = without(without(l, "xx"), " ");
    // "xx 3" leaves "3" and sets a time scale of 3, and "xx 0" is accepted too. Negative, empty or
    // mixed text changes nothing and logs a warning.
    if (std::optional<int> scale = strict_int(rest); scale && *scale >= 0)
      eng::Time::set_time_scale(static_cast<float>(*scale));
    else
      eng::Log::warn("cheat: \"xx\" needs a whole number, not \"" + rest + "\"");
  }
  if (has(l, "tech 64") && is_tech(64)) {
    std::vector<int> ids = userData::myTechIds();
    // Adds the id once, so repeating the command does not make a duplicate.
    if (!ui::contains(ids, 64)) ids.push_back(64);
    userData::set_myTechIds(ids);
    debug::show("# ------------ my tehc ids : " + join(userData::myTechIds(), ", "));
  }
  if (has(l, "heal") && in_battle("heal")) c.Heal_allies();
  if (l == "block" && in_battle("block")) block();
  if (has(l, "hp low") && in_battle("hp low")) c.Set_allies_hp(0.1f);
  if (l == "splash test" && in_battle("splash test")) {
    spawn(0, 512);
    spawn(1, 2000, 10);
  }
  if (has(l, "set hk states")) set_hk_states();
  if (has(l, "set us states")) set_us_states();
  if (has(l, "level max")) level_max();
  if (has(l, "level low")) level_low();
  if (has(l, "unlock map all")) {
    // Overwrites the whole "MAPS" value, so whatever it held before is gone. The list runs from 0
    // to 29 without 21.
    userData::SetValue(userData::data_outgame, "MAPS",
                       "0*c.1*c.2*c.3*c.4*c.5*c.6*c.7*c.8*c.9*c.10*c.11*c.12*c.13*c.14*c.15*c.16*c.17*c.18*c.19*c."
                       "20*c.22*c.23*c.24*c.25*c.26*c.27*c.28*c.29*c");
  }
  // Adds to the current amount: with 100 coins, "coin 500" gives 600.
  if (has(l, "coin") && in_battle("coin")) c.set_coin(c.coin() + tool::ToInt(without(without(l, "coin"), " ")));
  if (has(l, "finish cool")) {
    for (const char* key : {"STARTPOINT_AD_18", "STARTPOINT_AD_19"})
      if (prefs::Is(key)) prefs::Set_dateTime(key, prefs::Get_dateTime(key) - std::chrono::hours(24));
  }
  for (int n = 1; n <= 13; ++n) {
    const std::string name = "set " + tool::StrN(n);
    // Needs the whole line, or "set 13" would also run "set 1". Comparing before asking for a
    // battle keeps the twelve other numbers from logging warnings.
    if (l != name || !in_battle(name)) continue;
    const Preset& p = presets()[static_cast<size_t>(n - 1)];
    for (const Spawn& s : p.allies) spawn(0, s.id, s.times);
    for (const Spawn& s : p.enemies) spawn(1, s.id, s.times);
    Hide_battleUI();
  }
  const bool hide = l == "hide ui";
  if (hide && in_battle("hide ui")) Hide_battleUI();
  if (!hide && l == "show ui" && in_battle("show ui")) Show_battleUI();
  if (has(l, "playtime")) debug::show("@  play time : " + tool::StrN(userData::playtime()));
  if (has(l, "develop now")) develop_now();
  // Runs whether or not a command matched, so an unknown line simply disappears.
  reset_line();
  show_line();
}

void cheat::Hide_battleUI() { set_battle_ui(false); }
void cheat::Show_battleUI() { set_battle_ui(true); }

// Leaves the prompt as the first piece. The label is not touched, so callers follow with
// show_line.
void cheat::reset_line() {
  inputStr.clear();
  inputStr.emplace_back(kPrompt);
}

void cheat::show_line() {
  std::string s;
  for (const auto& p : inputStr) s += p;
  if (eng::Label* l = t_inputStr.get()) l->set_text(s);
}

// Drops the node references, so toggle does nothing until Init has found them again. The seam goes
// back to its default calls, so install_calls has to be repeated as well.
void cheat::Reset() {
  tr = {};
  t_inputStr = t_key = {};
  inputStr.clear();
  commands.clear();
  card_first.clear();
  card_second.clear();
  cheatPass.clear();
  isInput = isCheat = isGdpr = isShield = false;
  g_seam.reset();
}

}  // namespace game
