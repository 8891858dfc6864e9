// Stand-in for the title screen until it is built: Pre signs in at once, the rest does nothing.
#pragma once
#include "online/Dialog_login.h"

namespace game {

class Title {
 public:
  // Asks the login dialog to sign in; the sign-in goes on with the start-up chain.
  static void Pre() { Dialog_login::Show("title"); }
  static void Show() {}
  static void Login_complete() {}
};

}  // namespace game
