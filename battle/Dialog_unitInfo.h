// The unit info window: one soldier's or camp's stats as the focused leader and this battle's
// upgrades make them, and the researches that stand before a type not owned yet.
#pragma once
#include <string>

#include "platform/core/object.h"

namespace eng {
class Image;
class Label;
}  // namespace eng

namespace game {

class Dialog_unitInfo {
 public:
  static inline eng::Ref<eng::GameObject> tr;
  static inline eng::Ref<eng::Label> t_name, t_hp, t_ap, t_dp, t_splash, t_ap_speed, t_move_speed, t_sight,
      t_knockback, t_desc;
  static inline eng::Ref<eng::Image> img_icon;
  static inline int shownUnitId = 0;

  static void Pre();
  static void Show(int unitId);
  static void Press_close();
  static void OnHide();
  // The allied stat formula for a unit type: a + (fixed ? c : a * c) * (d + n).
  static float Increasement(const std::string& property, const std::string& type, int unitId);
  static float ap_speed(int unitId);
  static std::string lockedItemNeeds(int id);
  static bool isOpen();
  static void Reset();
};

}  // namespace game
