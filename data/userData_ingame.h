// The leader section of the save: research slots, owned units, camps and research, upgrade items,
// level, experience and stat levels of the leader focused in the lobby.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/save_types.h"

namespace game {

// Every accessor addresses data_ingame[StrN(Lobby.focused_leaderId)] and never saves. When the
// focused leader has no section, reads give the leader defaults and writes change nothing.
class userData_ingame {
 public:
  // The leader whose section the per-leader accessors read (the lobby's focused leader).
  static inline int focused_leaderId = 0;

  // The focused leader's section; null when it has none.
  static Section* focused();

  static int levelID_leader();
  static void set_levelID_leader(int v);
  static int exp_leader();
  static void set_exp_leader(int v);
  static int exp_max_leader();
  static void set_exp_max_leader(int v);

  // Empty when the leader has no section.
  static std::vector<int> unlocked_upgrade_itemIds();
  static void set_unlocked_upgrade_itemIds(const std::vector<int>& ids);

  static std::string tech_0();
  static void set_tech_0(std::string_view slot);
  static std::string tech_1();
  static void set_tech_1(std::string_view slot);
  static std::string tech_2();
  static void set_tech_2(std::string_view slot);
  // The key of the research slots (1, 2) the player opened, "."-joined, written with the opening.
  // Slot 0 is always open; a slot 1 or 2 not listed is locked whatever it holds.
  static constexpr const char* KEY_UNLOCKED_TECH_SLOTS = "unlockedTechSlots";
  // The text of slot "tech_" + slotId.
  static std::string tech(int slotId);

  // Strict lists: [499] / [1000] when the focused leader is not owned, and when the stored list
  // holds "" or a part that is not a number.
  static std::vector<int> myUnitIds();
  static void set_myUnitIds(const std::vector<int>& ids);
  static std::vector<int> myBaseIds();
  static void set_myBaseIds(const std::vector<int>& ids);
  // Empty parts skipped; empty when the leader has no section.
  static std::vector<int> myTechIds();
  static void set_myTechIds(const std::vector<int>& ids);
  static std::vector<int> myTechRewardedIds();
  static void set_myTechRewardedIds(const std::vector<int>& ids);
  // Strict; "" (or no section) is the empty list; a part that is not a number reads as [0].
  static std::vector<int> unlockedTechIds();
  static void set_unlockedTechIds(const std::vector<int>& ids);

  // A stat level by its key ("buff_" + stat name); 0 when absent.
  static int buff(std::string_view key);
  static void set_buff(std::string_view key, int level);

  static int buff_hp() { return buff("buff_hp"); }
  static void set_buff_hp(int v) { set_buff("buff_hp", v); }
  static int buff_hp_regen() { return buff("buff_hp_regeneration"); }
  static void set_buff_hp_regen(int v) { set_buff("buff_hp_regeneration", v); }
  static int buff_ap() { return buff("buff_ap"); }
  static void set_buff_ap(int v) { set_buff("buff_ap", v); }
  static int buff_hit_rate() { return buff("buff_hit_rate"); }
  static void set_buff_hit_rate(int v) { set_buff("buff_hit_rate", v); }
  static int buff_ap_range() { return buff("buff_ap_range"); }
  static void set_buff_ap_range(int v) { set_buff("buff_ap_range", v); }
  static int buff_ap_speed() { return buff("buff_ap_speed"); }
  static void set_buff_ap_speed(int v) { set_buff("buff_ap_speed", v); }
  static int buff_dp_rate() { return buff("buff_dp_rate"); }
  static void set_buff_dp_rate(int v) { set_buff("buff_dp_rate", v); }
  static int buff_dp() { return buff("buff_dp"); }
  static void set_buff_dp(int v) { set_buff("buff_dp", v); }
  static int buff_critical_rate() { return buff("buff_critical_rate"); }
  static void set_buff_critical_rate(int v) { set_buff("buff_critical_rate", v); }
  static int buff_critical_damage() { return buff("buff_critical_damage"); }
  static void set_buff_critical_damage(int v) { set_buff("buff_critical_damage", v); }
  static int buff_move_speed() { return buff("buff_move_speed"); }
  static void set_buff_move_speed(int v) { set_buff("buff_move_speed", v); }
  static int buff_splash_range() { return buff("buff_splash_range"); }
  static void set_buff_splash_range(int v) { set_buff("buff_splash_range", v); }
  static int buff_sight() { return buff("buff_sight"); }
  static void set_buff_sight(int v) { set_buff("buff_sight", v); }
  static int buff_resource() { return buff("buff_resource"); }
  static void set_buff_resource(int v) { set_buff("buff_resource", v); }
  static int buff_research_speed() { return buff("buff_research_speed"); }
  static void set_buff_research_speed(int v) { set_buff("buff_research_speed", v); }
  static int buff_research_physics() { return buff("buff_research_physics"); }
  static void set_buff_research_physics(int v) { set_buff("buff_research_physics", v); }
  static int buff_research_electricity() { return buff("buff_research_electricity"); }
  static void set_buff_research_electricity(int v) { set_buff("buff_research_electricity", v); }
  static int buff_research_biology() { return buff("buff_research_biology"); }
  static void set_buff_research_biology(int v) { set_buff("buff_research_biology", v); }
  static int buff_research_economy() { return buff("buff_research_economy"); }
  static void set_buff_research_economy(int v) { set_buff("buff_research_economy", v); }
  static int buff_extra_resource() { return buff("buff_extra_resource"); }
  static void set_buff_extra_resource(int v) { set_buff("buff_extra_resource", v); }
  static int buff_extra_resource_rate() { return buff("buff_extra_resource_rate"); }
  static void set_buff_extra_resource_rate(int v) { set_buff("buff_extra_resource_rate", v); }
  static int buff_dodge_rate() { return buff("buff_dodge_rate"); }
  static void set_buff_dodge_rate(int v) { set_buff("buff_dodge_rate", v); }

  // Account-wide collection lists, always in section "0" whatever the focus. Reading creates an
  // empty section "0" and the key with "" when they are missing.
  static std::vector<int> GetSoldierIds_rewarded_collection();
  static void AddSoldierId_rewarded_collection(int itemId);
  static std::vector<int> GetCampIds_rewarded_collection();
  static void AddCampId_rewarded_collection(int itemId);
};

}  // namespace game
