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

class InputText_email;
class InputText_password;

class Dialog_login {
 public:
  static constexpr const char* tr_path = "dialog_login";
  static constexpr const char* kWaitingText = "GUEST SIGN IN\nWait Please...";
  static constexpr const char* kAutoLogin = "is_auto_login";

  static inline eng::Ref<eng::GameObject> tr, trLayout, trLogin;
  static inline eng::Ref<eng::GameObject> trSigned, trUnsigned, trInputbox, trCheckboxPrivacy, trCheckboxAutoLogin,
      tr_login_id;
  static inline bool isCheckedPrivacy = false;
  static inline eng::Ref<InputText_email> inputEmail;
  static inline eng::Ref<InputText_password> inputPassword, inputPassword2;
  static inline int dia_legacy = 0;
  static inline std::string nickname_legacy, history_openid_legacy, openId_legacy;
  // The caller's tag given to Show ("title"); kept, not read.
  static inline std::string from;
  // True while a sign-in runs; the form's buttons do nothing meanwhile.
  static inline bool isProcess = false;

  // Binds the form on first use, then hides the dialog; it stays hidden for the run.
  static void Pre();
  // Finds the nodes, puts an input component on each of the three fields (keeping a reference to
  // each, whether it was there or not) and wires the form's buttons. Once per binding.
  static void Bind();
  static void Hide();
  static void Press_close() { Hide(); }

  static bool is_auto_login();
  static void set_is_auto_login(bool on);

  // The form. None of it is on a live path: the dialog is never shown.
  static void SetUI_new();
  static void Press_guest();
  // Signs in as a guest again; the start-up chain is never entered a second time.
  static eng::Task<void> Press_guest_checked();
  static void Press_signIn();
  static void Press_signUp();
  static void Press_signOut();
  static eng::Task<void> SignOut();
  // Checks the fields in order and stops at the first problem, shown as a notice.
  static void Press_commit();
  static void Press_cancel() {}
  static void Press_privacy();
  static void Press_checkAgreePrivacy();
  static void Press_checkAutoLogin();
  static void SetUI_inputbox_signIn();
  static void SetUI_inputbox_signUp();
  static void SetUI_checkboxPrivacy();
  static void SetUI_checkboxAutoLogin();
  static void Reset_input();
  // Logs the code and shows its notice ("70002", a banned player, only logs).
  static void CheckErrorCode(const std::string& errorCode);
  static void Press_exit();
  static void Quit();
  static void Init_userinfo();

  // Not defined for this game yet: they finish at once.
  static eng::Task<void> Set_signIn_email(std::string email, std::string password);
  static eng::Task<void> Set_signUp(std::string email, std::string password);
  static eng::Task<void> Set_signOut();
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
