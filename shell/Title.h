// The title screen between start-up and the lobby; its start button acts on the second press.
#pragma once
#include <functional>
#include <memory>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Label;
}

namespace game {

// What leaving the title starts elsewhere; tests swap in recorders.
struct title_calls {
  std::function<void()> Lobby_Show;
  std::function<void()> Dialog_attendance_Show;
  std::function<void()> nanoo_rank_Init;
  std::function<void()> Dialog_privacy_Show;

  static title_calls defaults();
};

class Title {
 public:
  static constexpr const char* kTemplate = "prefab/ui/title";
  static constexpr const char* kLogo = "ui/logo_aos";

  static inline eng::Ref<eng::GameObject> ob;
  static inline eng::Label* t_ver = nullptr;
  static inline eng::Label* t_noty = nullptr;
  // Presses of the start button so far; never reset.
  static inline int clicktimes = 0;

  // Called when the tables are parsed: the guest sign-in, which goes on to states.Prepare.
  static void Pre();
  // Puts the title on screen over the splash, which goes 0.1 s later.
  static void Show();
  // Wires the start button (end of start-up).
  static void Login_complete();
  // The first press does nothing; the second goes on to the lobby (Go_on) once the privacy
  // policy is agreed, and otherwise shows the privacy dialog, whose OK goes on.
  static void Press_start();
  // Opens the lobby, closes the title, may open the attendance calendar, starts the leaderboards
  // and the play state.
  static void Go_on();
  static void OnHide();
  static void SetUI();

  // The screen's transform, or null.
  static eng::GameObject* tr() { return ob.get(); }
  static title_calls& calls();
  static void Reset();
};

}  // namespace game
