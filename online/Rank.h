// The ranking: the score and its posting rules, the five board ids, the cached lists, and the
// ranking window with its six-hour refresh.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/seam.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

class Rank_ui;

// What the ranking reads of the lobby, which it cannot include.
struct rank_calls {
  // The focused leader's technology age (Lobby_leader.averageAge), negative for years BC.
  std::function<int()> averageAge = [] { return -5500; };
};

class Rank {
 public:
  using Record = std::map<std::string, std::string>;
  using Top = std::map<int, Record>;

  static constexpr const char* key_leaderboard = "pelvox-leaderboard-188B2CB4-17D71130";
  static constexpr const char* key_leaderboard_dia_usage = "pelvox-leaderboard-2FE0274B-7CB04843";
  static constexpr const char* key_leaderboard_dia_acquisition = "pelvox-leaderboard-066BA1D4-1978568C";
  static constexpr const char* key_leaderboard_playtime = "pelvox-leaderboard-A2910A4E-B41E3095";
  static constexpr const char* key_calls = "pelvox-leaderboard-7E3BB8E8-88DD5FFE";

  static constexpr const char* KEY_DATA_TOTAL = "rank_data_total";
  static constexpr const char* KEY_DATA_PERSONAL = "rank_data_personal";
  static constexpr const char* KEY_HIGH_SCORE = "rank_highScore";
  // When the lists were last refilled; a save-model timestamp.
  static constexpr const char* STAMP = "RANK_LAST_RETRIEVE";
  static constexpr const char* key = "rank";
  static constexpr int cooltime = 21600;
  static constexpr std::int64_t kMaxDiamonds = 50000;

  static inline const std::vector<std::string> keyNames = {"myUnitIds", "myBaseIds", "myTechIds", "unlockedTechIds"};
  static inline const std::vector<int> keyWeight = {100, 200, 100, 10};
  static inline const std::vector<std::string> buffNames = {
      "buff_hp",          "buff_hp_regeneration", "buff_ap",           "buff_hit_rate",       "buff_ap_range",
      "buff_ap_speed",    "buff_dp_rate",         "buff_dp",           "buff_critical_rate",  "buff_critical_damage",
      "buff_move_speed",  "buff_splash_range",    "buff_sight",        "buff_resource",       "buff_research_speed",
      "buff_extra_resource", "buff_extra_resource_rate", "buff_dodge_rate"};

  // The main board's top rows by rank, and the player's own record ("Rank" and the four fields).
  static inline Top data_total;
  static inline Record data_personal;

  static inline eng::Ref<eng::GameObject> tr, trContent;
  static inline eng::Ref<Rank_ui> ui;
  static inline std::map<int, eng::Ref<eng::GameObject>> itemsPool;
  static inline int countRank = 20;

  // The ranking score from the save model, summed in 64 bits: per owned leader 1000, its scored
  // lists by weight and its scored stats at 10 a level; 500 per cleared map.
  static std::int64_t score();
  // The best score the main board took; 0 before the first. Setting never lowers it.
  static std::int64_t highScore();
  static void set_highScore(std::int64_t value);

  // Sends the score when it beats the best; once it is on the board the lists are refilled, so the
  // window shows the new standing. True when it was posted.
  static eng::Task<bool> Post();
  // Posts `value` to the main board unless a rule keeps it off (the cheat build, the country "CN",
  // 50000 diamonds or more, no network). The best rises only when the post succeeded, so a score
  // that did not reach the board is sent again. True when it was posted.
  static eng::Task<bool> SendScore(std::int64_t value);

  // Refill a list from the service. A failed fetch keeps the list and its stored copy. True on an answer.
  static eng::Task<bool> Get_totalRank();
  static eng::Task<bool> Get_personalRank();
  static void Save_total();
  static void Save_personal();
  static void Save();
  // The stored JSON forms; text that is not the expected JSON gives an empty list.
  static std::string TotalJson(const Top& top);
  static std::string PersonalJson(const Record& own);
  static Top ParseTotal(std::string_view text);
  static Record ParsePersonal(std::string_view text);

  // Binds the window, its labels and row template; hides it.
  static void Pre();
  // Opens the window from the cached lists (never fetches); the alert 166 when the focused leader
  // is not owned. The first open starts the refresh timer.
  static void Show();
  static void OnHide();
  static bool isShow();
  static void SetUI_leftTime(const std::string& str);
  // The refresh: a new best is posted, both lists are refilled, the stamp is set.
  static eng::Task<void> SyncData();

  // "1st", "2nd", "3rd", "4th", ..., "11th" to "13th", "21st", ...
  static std::string Ordinal(std::int64_t n);
  // The whole-number reading of one piece of a scored list: blanks around it, a sign, thousands
  // separators and an exponent are taken; nullopt unless it is a 32-bit integer.
  static std::optional<std::int32_t> ParseCount(std::string_view text);

  static rank_calls& calls();
  static void install_calls(rank_calls c);
  static void Reset();
};

}  // namespace game
