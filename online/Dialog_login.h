// The login dialog: hidden at start-up, and the automatic guest sign-in that hands start-up on.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

// What the sign-in calls outside the online services. The defaults are the real operations;
// tests swap in recorders.
struct Dialog_login_calls {
  // The busy overlay with its description line, and its removal.
  std::function<void(const std::string&)> Waiting_Show;
  std::function<void()> Waiting_Hide;
  // The next start-up step; called once when the sign-in has ended, however it ended.
  std::function<void()> states_Prepare;
  // Tells the player the sign-in keeps failing; true when they ask to try again, false to go on
  // (from the local save). The default is the network notice: OK tries again, cancel (offered
  // only when there is a local save to go on from) goes on.
  std::function<eng::Task<bool>()> Ask_retry;

  static Dialog_login_calls defaults();
};

class Dialog_login {
 public:
  static constexpr const char* tr_path = "dialog_login";
  static constexpr const char* kWaitingText = "GUEST SIGN IN\nWait Please...";

  static inline eng::Ref<eng::GameObject> tr;
  // The caller's tag given to Show ("title"); kept, not read.
  static inline std::string from;
  // True while a sign-in runs; the form's buttons do nothing meanwhile.
  static inline bool isProcess = false;

  // Finds the dialog under the UI root and hides it; it stays hidden for the run.
  static void Pre();
  // Stores `from` and starts the guest sign-in without showing the dialog; returns at the
  // sign-in's first wait.
  static void Show(std::string_view from);
  // The guest sign-in behind the busy overlay: sign in, run the account step, then take the
  // overlay down and call states.Prepare, exactly once, whether the sign-in succeeded, failed,
  // timed out or raised an error. A failed sign-in is tried again with growing pauses for
  // settings::signin_retry_s; then the player is asked, and may try again or go on.
  static eng::Task<void> Set_SignIn_guest();

  static Dialog_login_calls& calls();
  // The composition root adds the calls into other layers; Reset returns to them.
  static void install_calls(Dialog_login_calls c);
  // Whether a sign-in started by Show is still running.
  static bool signing_in();
  static void Reset();
};

}  // namespace game
