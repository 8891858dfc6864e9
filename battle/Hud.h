// Stand-in for the battle HUD until it is built: the operations the battle calls, doing nothing
// beyond keeping the next-wave button's state.
#pragma once

namespace game {

class Hud {
 public:
  static inline bool isBtnNextWave = false;

  static void Pre() {}
  static void Set_controller() {}
  static void Set_btnSell(bool) {}
  static void SetUI_btnHold_hold() {}
  static void SetUI_btnHold_play() {}
  static void Active_btnSell() {}
  static void Deactive_btnSell() {}
  static void Active_btnBackHome() {}
  static void Deactive_btnBackHome() {}
  static void Active_btnHoldAll() {}
  static void Deactive_btnHoldAll() {}
  static void SetUI_btnsDefault() {}
  static void SetUI_hit() {}
  static void SetUI_progress_wave() {}
  static void Show_btnNextWave() { isBtnNextWave = true; }
  static void Hide_btnNextWave() { isBtnNextWave = false; }
  static void SetUI_battleLabel() {}
  static void Hide_btnRank() {}
};

}  // namespace game
