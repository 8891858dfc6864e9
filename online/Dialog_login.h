// Stand-in for the login dialog until the sign-in is built: the guest sign-in succeeds at once.
#pragma once
#include <string_view>

namespace game {

class Dialog_login {
 public:
  static void Pre() {}
  // Signs in as a guest from `from` and then runs the next start-up step, also after an error.
  static void Show(std::string_view from);
};

}  // namespace game
