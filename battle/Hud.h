// The HUD shared by the lobby and the battle: binds the nodes once, holds every button handler and
// draws the battle bar's state (selection, hold, sell, wave progress, next-wave button, hit flash).
#pragma once
#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Animator;
class Image;
class Label;
}  // namespace eng

namespace game {

// The wave controller's numbers the HUD draws, and what the HUD calls of features built elsewhere.
struct hud_calls {
  std::function<bool()> hasWave;
  std::function<eng::Task<void>()> Wave_Skip;
  std::function<int()> Wave_killCount;
  std::function<int()> Wave_targetKillCount;
  std::function<int()> Wave_levelId;
  std::function<int()> Wave_cost_skipWave;
  // The selection's state, for the hold icon and the sell button.
  std::function<int()> selectedCount;
  std::function<bool()> anySelectedHeld;
  // Whether the only selected unit is a living soldier.
  std::function<bool()> singleLivingSoldierSelected;
  std::function<void()> Units_Hold;
  std::function<void()> Units_Toggle_select_all;
  std::function<void()> Units_BackHome;
  std::function<void()> Units_PauseMoving;
  std::function<void()> Dialog_Show_sellUnit;
  std::function<void()> Setting_Show;
  std::function<void()> Rank_Show;
  std::function<void()> Shop_Show;
  std::function<void()> Quest_Show;
  std::function<void()> Fund_Show;
  std::function<void()> Pass_Show;
  std::function<void()> Bank_Show;
  std::function<void()> Dialog_collection_Show;
  std::function<void()> Dialog_attendance_Show;
  std::function<void()> Lobby_leader_Hide_tip_ideaPiece;

  static hud_calls defaults();
};

class Hud {
 public:
  static inline eng::Ref<eng::GameObject> tr, trCommon, tr_battle, tr_menu, tr_resource, trFxDmg;
  static inline eng::Ref<eng::GameObject> trProgress_wave, trBtn_nextWave;
  static inline eng::Ref<eng::GameObject> trBtn_holdAll, trBtn_selectAll, trBtn_backHome, trBtn_produce_camp,
      trBtn_produce_unit, trBtn_upgrade, trBtn_sell, trBtn_collection, trBtn_attendance;
  static inline eng::Ref<eng::Image> progressBar_wave;
  static inline eng::Ref<eng::Label> t_level;
  static inline bool isPress_nextWave = false;

  // Start-up: binds, wires the buttons, dims the command buttons, hides the HUD.
  static void Pre();

  // The selection changed: command buttons and the hold icon follow it.
  static void Set_controller();
  // Sell is lit only for `b` with exactly one living soldier selected.
  static void Set_btnSell(bool b);
  static void SetUI_btnHold_hold();
  static void SetUI_btnHold_play();
  static void Active_btnBackHome();
  static void Deactive_btnBackHome();
  static void Active_btnHoldAll();
  static void Deactive_btnHoldAll();
  static void Active_btnSell();
  static void Deactive_btnSell();
  // After a sale: the three dimmed, select-all shown.
  static void SetUI_btnsDefault();
  static void SetUI_hit();
  static void SetUI_progress_wave();
  static void Show_btnNextWave();
  static void Hide_btnNextWave();
  static void SetUI_battleLabel();
  static void Hide_btnRank();
  static eng::Task<void> SetUI_attendance();

  static void Press_hold();
  static void Press_selectAll();
  static void Press_backHome();
  static void Press_sell();
  static void Press_produce_unit();
  static void Press_produce_camp();
  static void Press_upgrade();
  static void Press_option();
  static eng::Task<void> Press_nextWave();
  static void Press_info();
  static void Press_setting();
  static void Press_rank();
  static void Press_shop();
  static void Press_quest();
  static void Press_fund();
  static void Press_pass();
  static void Press_bank();
  static void Press_collection();
  static void Press_attendance();
  static void Press_nextDay() {}
  static void Press_5m() {}

  // Whether a command button is drawn lit (its icon full white).
  static bool isActive(const eng::GameObject* btn);

  static hud_calls& calls();
  // The composition root adds the calls into other layers; Reset returns to them.
  static void install_calls(hud_calls c);
  static void Reset();
};

}  // namespace game
