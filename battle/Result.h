// The end of a battle: experience, best wave, clear rewards and the save, then the result window
// with the battle's numbers and the more-gems button; closing it tears the battle down and returns
// to the lobby.
#pragma once
#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Label;
}

namespace game {

// What the result window calls of services built elsewhere; tests swap in recorders.
struct result_calls {
  std::function<void()> Units_produce_End;
  std::function<void()> UniqueIds_Reset;
  // Takes the speed selector off the HUD, which puts the time scale back to 1.
  std::function<void()> remove_speed_selector;
  std::function<void()> StageManager_End;
  std::function<void()> Lobby_Show;
  std::function<void()> Rank_Post;
  std::function<void()> Post_call;
  std::function<void(int)> Quest_Progress;
  std::function<void(int)> Tracking_clearMap;
  // The battle's gems earned: currency, amount, item type and item id.
  std::function<void(const std::string&, int, const std::string&, const std::string&)> Tracking_source;
  std::function<void()> ChainAds_Check_btnFly;
  std::function<void(const std::string&, int)> Show_rewardResource;
  // The battle play timer's seconds; nullopt when the timer is missing.
  std::function<float()> playtime;
  std::function<void()> remove_play_timer;
  // Pays gems to the wallet; false when the payment did not go through.
  std::function<eng::Task<bool>(int)> pay_gems;

  static result_calls defaults();
};

class Result {
 public:
  static inline int gatherCoins = 0;
  static inline int _killCount = 0;
  static inline int gatherGems = 0;
  static inline int maxWave = 0;
  static inline int exp_leader = 0;
  static inline int finalExp = 0;
  static inline int moreGem = 0;
  static inline std::string resultType;
  static inline bool isPress_moreGem = false;
  // The more-gems payment went through (it is paid once per battle).
  static inline bool isMoreGemPaid = false;
  // The battle's experience was credited to the leader and saved with the result.
  static inline bool isExpCredited = false;
  static inline bool isNewRecord = false;

  static inline eng::Ref<eng::GameObject> tr, trTitle_fail, trTitle_clear, trTitle_newRecord, trMoreGem, trClearBonus;

  static int clearBonusGem() { return gatherGems / 2; }
  static int killCount() { return _killCount; }
  static void set_killCount(int v) { _killCount = v; }
  static float playtime();

  static void Pre();
  // Ends the battle as "clear" or "fail". Asynchronous; the caller does not wait. A failing step
  // is logged and the window still opens, so the player always has the way back to the lobby.
  static void Show(const std::string& r);
  // The same steps as a task, for a caller that wants to know when the window is up.
  static eng::Task<void> Show_task(std::string r);
  static eng::Task<void> Press_moreGem();
  // Pays the more-gems amount; false when the payment did not go through.
  static eng::Task<bool> GetMoreGem();
  static void Press_close();
  static void Init_stage();
  static void Hide();
  static void SetExp();
  static void SetWave(const std::function<void(bool)>& callback);
  static void SetUI();
  static void Show_btnMoreGem();
  // The share of the battle's experience a map earns, given the maps cleared before this battle.
  static float ExpFactor(int selectedMapId, int clearedCount);
  static int moreGemAmount();

  static bool isOpen();
  static result_calls& calls();
  // The composition root adds the calls into other layers; Reset returns to them.
  static void install_calls(result_calls c);
  static void Reset();
};

}  // namespace game
