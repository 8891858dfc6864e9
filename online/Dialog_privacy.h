// The privacy-policy agreement dialog: a tick box, the policy link and OK, which stores the
// agreement and moves from the title to the lobby. The title's start shows it while the
// agreement is not stored.
#pragma once
#include <functional>

#include "platform/core/object.h"

namespace eng {
class Label;
}

namespace game {

// What OK opens and closes outside the online services.
struct privacy_calls {
  std::function<void()> Title_OnHide = [] {};
  std::function<void()> Lobby_Show = [] {};
};

class Dialog_privacy {
 public:
  static constexpr const char* kKey = "dialog_privacy";
  static constexpr const char* kPref = "privacy";

  static inline eng::Ref<eng::GameObject> tr, btn_ok, btn_check_privacy, btn_show_privacy;
  static inline eng::Ref<eng::Label> t_title, t_desc, t_privacy;
  static inline bool isPrivacy = false;

  // Binds and wires the dialog, with the box unticked and OK drawn disabled.
  static void Pre();
  // Shows the dialog unless the agreement is stored (then it is dropped at once). Once the
  // dialog has been dropped a later Show only logs.
  static void Show();
  static void OnHide();
  static void Press_ok();
  static void Press_check_privacy();
  static void Press_show_privacy();
  // The policy link of the player's language.
  static std::string PolicyUrl();

  static privacy_calls& calls();
  static void install_calls(privacy_calls c);
  static void Reset();
};

}  // namespace game
