// The save model: the four sections held for the life of the process, their load at start-up, the
// local save, and forwarding accessors for the values every feature reads and writes.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/save_types.h"
#include "data/userData_ingame.h"
#include "data/userData_outgame.h"
#include "data/userData_sys.h"
#include "platform/core/task.h"

namespace game {

// What the save model calls of services that stand outside it: the busy overlay, the pending
// currency queue, the alert and the play-time leaderboard. Those not built yet complete at once;
// tests swap in recorders.
struct userData_calls {
  std::function<void(const std::string&)> Waiting_Show;
  std::function<void()> Waiting_Hide;
  std::function<eng::Task<void>()> que_resource_Load;
  std::function<eng::Task<void>()> que_resource_Upload;
  // The generic alert with a text (the damaged-save alert).
  std::function<void(const std::string&)> Dialog_Show_alert;
  // Posts the play time to its leaderboard; started, not awaited.
  std::function<void()> nanoo_rank_Post_playtime;

  static userData_calls defaults();
};

class userData {
 public:
  static inline Section data_sys;
  static inline Section data_outgame;
  static inline Sections data_ingame;
  static inline Stamps data_timestamp;

  static constexpr const char* KEY_DATA_SYS = "key_data_sys";
  static constexpr const char* KEY_DATA_OUTGAME = "key_data_outgame";
  static constexpr const char* KEY_DATA_INGAME = "key_data_ingame";
  static constexpr const char* KEY_DATA_TIMESTAMP = "key_data_timestamp";

  // Builds the system section at start-up: the legacy copy in the preference store or the
  // defaults, then the system repairs.
  static void Load_sys();
  // Loads the rest of the model behind the busy overlay: the pending currency queue first, then
  // one source for the whole account (forced slot, local file, player's slot, or a new save).
  static eng::Task<void> Load();
  // The source order of the load. A failed read of the player's slot is retried, never taken
  // for an empty slot: nothing is created or uploaded over a slot that could not be read.
  static eng::Task<void> Load_nanoo();
  // Migrates a save kept in the preference store by an older version, with its repairs. True
  // when it held leader data and the load ends with it; the legacy keys go once the migrated
  // model is written.
  static eng::Task<bool> Load_legacy();
  // Sets the wallet to balances a migration could not hand over before.
  static eng::Task<void> Retry_legacyWallet();
  // Copies the leader table's stat bonuses (columns holding "buff", values other than "" and
  // "0") into that leader's existing section.
  static void Set_leaderSpec(const std::string& leaderId);

  // Writes the whole model to the local save file. On failure the reason is logged, the model
  // stays as it is and the next call tries again. Refused until the model has been loaded, so an
  // empty model never replaces a save on disk.
  static bool Save();
  // Whether a source was adopted or a new save made; saves and uploads wait for it.
  static bool isLoaded() { return loaded_; }
  static void set_loaded(bool on) { loaded_ = on; }

  static int get_callNanoo();
  // Adds 1 to "COUNT_CALL_NANOO" when the key exists (once per backend call); never saves.
  static void Increase_callNanoo();
  // The stamp under `key`, or StampTime::min() when there is none. Completes at once.
  static eng::Task<StampTime> GetDateTimeStamp(std::string key);

  // Writes `value` under `key`. A key or value holding "#" or "@" would break the save text, so
  // it is refused with a log line and false.
  static bool SetValue(Section& section, std::string_view key, std::string_view value);
  static bool IsStorable(std::string_view text);

  // List helpers of the save's text encodings.
  static std::vector<std::string_view> Split(std::string_view text, char sep);
  // An invariant-culture integer: optional blanks around an optional sign and decimal digits
  // within 32 bits; nullopt otherwise.
  static std::optional<int> ParseInt(std::string_view text);
  // Every part parsed strictly; nullopt when any part ("" included) is not an integer.
  static std::optional<std::vector<int>> IntsStrict(std::string_view text, char sep);
  // Parts read with tool.ToInt ("" gives the empty list); empty parts skipped when asked.
  static std::vector<int> IntsLoose(std::string_view text, char sep, bool skipEmpty);
  static std::string JoinInts(const std::vector<int>& ids, char sep);

  // System section.
  static std::string attendance() { return userData_sys::attendance(); }
  static void set_attendance(std::string_view t) { userData_sys::set_attendance(t); }
  static int playtime() { return userData_sys::playtime(); }
  static void set_playtime(int v) { userData_sys::set_playtime(v); }
  static int playcount() { return userData_sys::playcount(); }
  static void set_playcount(int v) { userData_sys::set_playcount(v); }
  static std::string language() { return userData_sys::language(); }
  static void set_language(const std::string& code) { userData_sys::set_language(code); }
  static bool isSfx() { return userData_sys::isSfx(); }
  static void set_isSfx(bool on) { userData_sys::set_isSfx(on); }
  static bool isBgm() { return userData_sys::isBgm(); }
  static void set_isBgm(bool on) { userData_sys::set_isBgm(on); }
  static bool isVsync() { return userData_sys::isVsync(); }
  static void set_isVsync(bool on) { userData_sys::set_isVsync(on); }
  static bool isTips() { return userData_sys::isTips(); }
  static void set_isTips(bool on) { userData_sys::set_isTips(on); }
  static bool isFullScreen() { return userData_sys::isFullScreen(); }
  static void set_isFullScreen(bool on) { userData_sys::set_isFullScreen(on); }
  static bool isBackToBase() { return userData_sys::isBackToBase(); }
  static void set_isBackToBase(bool on) { userData_sys::set_isBackToBase(on); }
  static bool isSelectionMulti() { return userData_sys::isSelectionMulti(); }
  static void set_isSelectionMulti(bool on) { userData_sys::set_isSelectionMulti(on); }
  static bool isMoveShortTouch() { return userData_sys::isMoveShortTouch(); }
  static void set_isMoveShortTouch(bool on) { userData_sys::set_isMoveShortTouch(on); }
  static int diamond() { return userData_sys::diamond(); }
  static int totalKillCount() { return userData_sys::totalKillCount(); }
  static void set_totalKillCount(int v) { userData_sys::set_totalKillCount(v); }
  static int source_totalGem_forLevel() { return userData_sys::GetTotalResource_forLevel("source", "gem"); }
  static void set_source_totalGem_forLevel(int v) { userData_sys::SetTotalResource_forLevel("source", "gem", v); }
  static int source_totalIdea_forLevel() { return userData_sys::GetTotalResource_forLevel("source", "idea"); }
  static void set_source_totalIdea_forLevel(int v) { userData_sys::SetTotalResource_forLevel("source", "idea", v); }
  static int source_totalDiamond_forLevel() { return userData_sys::GetTotalResource_forLevel("source", "diamond"); }
  static void set_source_totalDiamond_forLevel(int v) {
    userData_sys::SetTotalResource_forLevel("source", "diamond", v);
  }
  static int sink_totalGem_forLevel() { return userData_sys::GetTotalResource_forLevel("sink", "gem"); }
  static void set_sink_totalGem_forLevel(int v) { userData_sys::SetTotalResource_forLevel("sink", "gem", v); }
  static int sink_totalIdea_forLevel() { return userData_sys::GetTotalResource_forLevel("sink", "idea"); }
  static void set_sink_totalIdea_forLevel(int v) { userData_sys::SetTotalResource_forLevel("sink", "idea", v); }
  static int sink_totalDiamond_forLevel() { return userData_sys::GetTotalResource_forLevel("sink", "diamond"); }
  static void set_sink_totalDiamond_forLevel(int v) { userData_sys::SetTotalResource_forLevel("sink", "diamond", v); }
  static std::string account_type();
  static void set_account_type(std::string_view type) { SetValue(data_sys, "account_type", type); }

  // Account section.
  static int selected_bank_day() { return userData_outgame::selected_bank_day(); }
  static void set_selected_bank_day(int d) { userData_outgame::set_selected_bank_day(d); }
  static int amount_deposited_gem_inBank() { return userData_outgame::amount_deposited_gem_inBank(); }
  static void set_amount_deposited_gem_inBank(int g) { userData_outgame::set_amount_deposited_gem_inBank(g); }
  static int selectedMapId() { return userData_outgame::selectedMapId(); }
  static void set_selectedMapId(int id) { userData_outgame::set_selectedMapId(id); }
  static int selectedLeaderId() { return userData_outgame::selectedLeaderId(); }
  static void set_selectedLeaderId(int id) { userData_outgame::set_selectedLeaderId(id); }
  static std::vector<int> myLeaderIds() { return userData_outgame::myLeaderIds(); }
  static void set_myLeaderIds(const std::vector<int>& ids) { userData_outgame::set_myLeaderIds(ids); }
  static int maxReachedWave() { return userData_outgame::maxReachedWave(); }
  static void set_maxReachedWave(int w) { userData_outgame::set_maxReachedWave(w); }
  static TextPairs quest() { return userData_outgame::quest(); }
  static void set_quest(const TextPairs& q) { userData_outgame::set_quest(q); }
  static TextPairs news() { return userData_outgame::news(); }
  static std::vector<int> clearedMapIds() { return userData_outgame::clearedMapIds(); }
  static std::vector<int> unlockedMapIds() { return userData_outgame::unlockedMapIds(); }
  static void AddUnlockedMap(int mapId) { userData_outgame::AddUnlockedMap(mapId); }
  static void SetClearMap(int mapId) { userData_outgame::SetClearMap(mapId); }
  static std::vector<int> Get_attendanceDays() { return userData_outgame::Get_attendanceDays(); }
  static void Add_attendanceDay(int day) { userData_outgame::Add_attendanceDay(day); }

  // Leader section of the focused leader.
  static int levelID_leader() { return userData_ingame::levelID_leader(); }
  static void set_levelID_leader(int v) { userData_ingame::set_levelID_leader(v); }
  static int exp_leader() { return userData_ingame::exp_leader(); }
  static void set_exp_leader(int v) { userData_ingame::set_exp_leader(v); }
  static int exp_max_leader() { return userData_ingame::exp_max_leader(); }
  static void set_exp_max_leader(int v) { userData_ingame::set_exp_max_leader(v); }
  static std::vector<int> unlocked_upgrade_itemIds() { return userData_ingame::unlocked_upgrade_itemIds(); }
  static void set_unlocked_upgrade_itemIds(const std::vector<int>& v) { userData_ingame::set_unlocked_upgrade_itemIds(v); }
  static std::string tech_0() { return userData_ingame::tech_0(); }
  static void set_tech_0(std::string_view s) { userData_ingame::set_tech_0(s); }
  static std::string tech_1() { return userData_ingame::tech_1(); }
  static void set_tech_1(std::string_view s) { userData_ingame::set_tech_1(s); }
  static std::string tech_2() { return userData_ingame::tech_2(); }
  static void set_tech_2(std::string_view s) { userData_ingame::set_tech_2(s); }
  static std::string tech(int slotId) { return userData_ingame::tech(slotId); }
  static std::vector<int> myUnitIds() { return userData_ingame::myUnitIds(); }
  static void set_myUnitIds(const std::vector<int>& v) { userData_ingame::set_myUnitIds(v); }
  static std::vector<int> myBaseIds() { return userData_ingame::myBaseIds(); }
  static void set_myBaseIds(const std::vector<int>& v) { userData_ingame::set_myBaseIds(v); }
  static std::vector<int> myTechIds() { return userData_ingame::myTechIds(); }
  static void set_myTechIds(const std::vector<int>& v) { userData_ingame::set_myTechIds(v); }
  static std::vector<int> myTechRewardedIds() { return userData_ingame::myTechRewardedIds(); }
  static void set_myTechRewardedIds(const std::vector<int>& v) { userData_ingame::set_myTechRewardedIds(v); }
  static std::vector<int> unlockedTechIds() { return userData_ingame::unlockedTechIds(); }
  static void set_unlockedTechIds(const std::vector<int>& v) { userData_ingame::set_unlockedTechIds(v); }
  // Stat levels, by name and by key ("buff_" + stat name).
  static int buff_hp() { return userData_ingame::buff_hp(); }
  static void set_buff_hp(int v) { userData_ingame::set_buff_hp(v); }
  static int buff_hp_regen() { return userData_ingame::buff_hp_regen(); }
  static void set_buff_hp_regen(int v) { userData_ingame::set_buff_hp_regen(v); }
  static int buff_ap() { return userData_ingame::buff_ap(); }
  static void set_buff_ap(int v) { userData_ingame::set_buff_ap(v); }
  static int buff_hit_rate() { return userData_ingame::buff_hit_rate(); }
  static void set_buff_hit_rate(int v) { userData_ingame::set_buff_hit_rate(v); }
  static int buff_ap_range() { return userData_ingame::buff_ap_range(); }
  static void set_buff_ap_range(int v) { userData_ingame::set_buff_ap_range(v); }
  static int buff_ap_speed() { return userData_ingame::buff_ap_speed(); }
  static void set_buff_ap_speed(int v) { userData_ingame::set_buff_ap_speed(v); }
  static int buff_dp_rate() { return userData_ingame::buff_dp_rate(); }
  static void set_buff_dp_rate(int v) { userData_ingame::set_buff_dp_rate(v); }
  static int buff_dp() { return userData_ingame::buff_dp(); }
  static void set_buff_dp(int v) { userData_ingame::set_buff_dp(v); }
  static int buff_critical_rate() { return userData_ingame::buff_critical_rate(); }
  static void set_buff_critical_rate(int v) { userData_ingame::set_buff_critical_rate(v); }
  static int buff_critical_damage() { return userData_ingame::buff_critical_damage(); }
  static void set_buff_critical_damage(int v) { userData_ingame::set_buff_critical_damage(v); }
  static int buff_move_speed() { return userData_ingame::buff_move_speed(); }
  static void set_buff_move_speed(int v) { userData_ingame::set_buff_move_speed(v); }
  static int buff_splash_range() { return userData_ingame::buff_splash_range(); }
  static void set_buff_splash_range(int v) { userData_ingame::set_buff_splash_range(v); }
  static int buff_sight() { return userData_ingame::buff_sight(); }
  static void set_buff_sight(int v) { userData_ingame::set_buff_sight(v); }
  static int buff_resource() { return userData_ingame::buff_resource(); }
  static void set_buff_resource(int v) { userData_ingame::set_buff_resource(v); }
  static int buff_research_speed() { return userData_ingame::buff_research_speed(); }
  static void set_buff_research_speed(int v) { userData_ingame::set_buff_research_speed(v); }
  static int buff_research_physics() { return userData_ingame::buff_research_physics(); }
  static void set_buff_research_physics(int v) { userData_ingame::set_buff_research_physics(v); }
  static int buff_research_electricity() { return userData_ingame::buff_research_electricity(); }
  static void set_buff_research_electricity(int v) { userData_ingame::set_buff_research_electricity(v); }
  static int buff_research_biology() { return userData_ingame::buff_research_biology(); }
  static void set_buff_research_biology(int v) { userData_ingame::set_buff_research_biology(v); }
  static int buff_research_economy() { return userData_ingame::buff_research_economy(); }
  static void set_buff_research_economy(int v) { userData_ingame::set_buff_research_economy(v); }
  static int buff_extra_resource() { return userData_ingame::buff_extra_resource(); }
  static void set_buff_extra_resource(int v) { userData_ingame::set_buff_extra_resource(v); }
  static int buff_extra_resource_rate() { return userData_ingame::buff_extra_resource_rate(); }
  static void set_buff_extra_resource_rate(int v) { userData_ingame::set_buff_extra_resource_rate(v); }
  static int buff_dodge_rate() { return userData_ingame::buff_dodge_rate(); }
  static void set_buff_dodge_rate(int v) { userData_ingame::set_buff_dodge_rate(v); }
  static int buff(std::string_view key) { return userData_ingame::buff(key); }
  static void set_buff(std::string_view key, int level) { userData_ingame::set_buff(key, level); }

  static std::vector<int> GetSoldierIds_rewarded_collection() {
    return userData_ingame::GetSoldierIds_rewarded_collection();
  }
  static void AddSoldierId_rewarded_collection(int id) { userData_ingame::AddSoldierId_rewarded_collection(id); }
  static std::vector<int> GetCampIds_rewarded_collection() { return userData_ingame::GetCampIds_rewarded_collection(); }
  static void AddCampId_rewarded_collection(int id) { userData_ingame::AddCampId_rewarded_collection(id); }

  static userData_calls& calls();
  // The composition root adds the calls into other layers; Reset returns to them.
  static void install_calls(userData_calls c);
  // Empty sections, not loaded, default calls.
  static void Reset();

 private:
  static inline bool loaded_ = false;
};

}  // namespace game
