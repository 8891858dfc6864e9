// The battle HUD's option panel: back home when idle, multi-selection, and short-touch moves.
#pragma once
#include "platform/core/object.h"

namespace eng {
class Label;
}

namespace game {

class Hud_battle {
 public:
  static inline eng::Ref<eng::GameObject> trOptions;
  static inline eng::Ref<eng::Label> t_backhome, t_selection, t_touchToMove, t_nextWave;

  static void Pre();
  static void Toggle_option();
  static void Show_option();
  static void Hide_option();
  static void Press_optionBackHome();
  static void Press_optionSelectionMulti();
  static void Press_touchToMove();
  static bool isShown();
};

}  // namespace game
