// The battle speed selector on "window/hud/battle/time": five buttons that set the global time scale.
#pragma once
#include <array>
#include <string>

#include "platform/core/object.h"

namespace eng {
class Label;
}

namespace game {

class TimeManager : public eng::Component {
 public:
  static constexpr std::array<float, 5> times{0.75f, 1, 1.25f, 1.5f, 2};
  static constexpr std::array<const char*, 5> labels{"0.75x", "1x", "1.25x", "1.5x", "2x"};
  static constexpr const char* kNodePath = "window/hud/battle/time";

  eng::Ref<eng::GameObject> tr;
  int selectedTimeId = 0;
  eng::Ref<eng::Label> t_time;
  eng::Ref<eng::GameObject> trBtnAd;
  std::string btnMode;

  // Binds, sets the scale to 1, wires the buttons and shows them with 1x selected.
  void Start() override;
  // Speed `i` (0..4): its scale, and the one lit selector.
  void SetTimes(int i);
  void Show_btnTimes();
  // The scale goes back to 1.
  void OnDestroy() override;

  // The HUD node the selector lives on; null when the scene has none.
  static eng::GameObject* Node();
  // Removes the selector when present (the result window's opening): the scale returns to 1.
  static void RemoveFromHud();

  const char* type_name() const override { return "TimeManager"; }

 private:
  bool started_ = false;
};

}  // namespace game
