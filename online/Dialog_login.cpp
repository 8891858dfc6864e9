/*
 * Runs the automatic guest sign-in at start-up and holds the login form's handlers. Show starts
 * Set_SignIn_guest, which retries behind the busy overlay, asks the player when the retries run
 * out, and then hands start-up on through the installed calls. The form reaches the same coroutine
 * through Press_guest_checked, and g_prepared keeps that second route from handing on again. Bind
 * must have found the nodes before the form's handlers have anything to work on, and Reset puts
 * all this static state back.
 */
#include "online/Dialog_login.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#include "data/json.h"
#include "data/nanoo_data.h"
#include "data/prefs.h"
#include "data/userData.h"
#include "kit/Dialog_notice.h"
#include "kit/Waiting.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/seam.h"
#include "kit/settings.h"
#include "kit/states.h"
#include "kit/strs_system.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "online/Dialog_login_inputs.h"
#include "online/nanoo.h"
#include "online/nanoo_account_guest.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/io/files.h"

namespace game {
namespace {

Seam<Dialog_login_calls> g_seam{Dialog_login_calls::defaults()};
Dialog_login_calls& g_calls = g_seam.calls();
// The sign-in started by Show and the task started from a form notice are held apart, so
// signing_in reports on the first alone while Reset can cancel both.
eng::Task<void> g_signIn, g_form;
// Whether a sign-in has handed start-up on; the form's guest sign-in never does it again.
bool g_prepared = false;
bool g_bound = false;

eng::GameObject* login() { return Dialog_login::trLogin.get(); }
void show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* n = o.get()) n->set_active(on);
}
void notice(int title, int text) { Dialog_notice::Show(json::strUI(title), json::strUI(text)); }

// The input component of its kind on `node`, added when missing.
template <class T>
eng::Ref<T> ensure_input(eng::GameObject* node) {
  // A missing node gives an empty reference, which Reset_input and Press_commit test for before
  // use.
  if (!node) return {};
  T* c = node->get_component<T>();
  if (!c) {
    c = node->add_component<T>();
    // Pre adds listeners to the field each time it runs, so it is called just for a component
    // created here; one already on the node is taken as it is.
    c->Pre();
  }
  return c->template ref_as<T>();
}


// Runs one of the closing actions; an error there is logged so the ones after it still run.
void guarded(const char* what, const std::function<void()>& fn) {
  // An empty function is skipped without a log line.
  try {
    if (fn) fn();
  } catch (const std::exception& e) {
    eng::Log::error(std::string("guest sign-in: ") + what + " raised: " + e.what());
  } catch (...) {
    eng::Log::error(std::string("guest sign-in: ") + what + " raised an unknown error");
  }
}

// The pause before the n-th retry of a failed sign-in, in unscaled seconds.
double retry_pause(int failures) { return std::min(8.0, 1.0 * (1 << std::min(failures - 1, 3))); }

eng::Task<bool> ask_retry_notice() {
  // Shared between this coroutine and the button's callback, so the flag stays alive for the
  // callback even if the coroutine is cancelled while the notice is up.
  auto retry = std::make_shared<bool>(false);
  const auto& texts = strs_system::network_error();
  // Going on needs a local save to go on from; without one the only way forward is a sign-in.
  if (eng::fs::exists(nanoo_data::path_saveFile()))
    Dialog_notice::Show_back(texts[0], texts[1], [retry] { *retry = true; });
  else
    Dialog_notice::Show_back_submit(texts[0], texts[1], [retry] { *retry = true; });
  // With no notice up no answer can come, so this counts as going on; returning true would send
  // the caller round its sign-in loop again unasked.
  if (!Dialog_notice::isShow()) {
    eng::Log::error("guest sign-in: no notice to ask the player on; going on");
    co_return false;
  }
  eng::WaitUntil answered = eng::wait_until([] { return !Dialog_notice::isShow(); });
  co_await answered;
  // Still false unless the confirming callback ran, so a notice closed in some other way means
  // going on.
  co_return *retry;
}

}  // namespace

// The hand-on does nothing by default: the next start-up step runs only once install_calls has
// supplied it.
Dialog_login_calls Dialog_login_calls::defaults() {
  return Dialog_login_calls{
      .Waiting_Show = [](const std::string& text) { Waiting::Show(text); },
      .Waiting_Hide = &Waiting::Hide,
      .states_Prepare = [] {},
      .Ask_retry = &ask_retry_notice,
  };
}

Dialog_login_calls& Dialog_login::calls() { return g_calls; }
void Dialog_login::install_calls(Dialog_login_calls c) { g_seam.install(std::move(c)); }

void Dialog_login::Pre() {
  Bind();
  eng::GameObject* node = tr.get();
  if (!node) {
    eng::Log::warn(std::string("Dialog_login.Pre: no \"") + tr_path + "\" under the UI root");
    return;
  }
  tool::HideLayout(node);
}

void Dialog_login::Bind() {
  // Testing tr as well as the flag lets the form be bound again when its node has gone. A node not
  // found below leaves the flag unset, so a later call can try again.
  if (g_bound && tr) return;
  eng::GameObject* ui = v::trUI();
  eng::GameObject* node = ui ? ui->find(tr_path) : nullptr;
  if (!node) return;
  g_bound = true;
  tr = node->ref();
  trLayout = ui::node_ref(node, "layout");
  trLogin = ui::node_ref(trLayout.get(), "login");
  eng::GameObject* l = login();
  trSigned = ui::node_ref(l, "signed");
  trUnsigned = ui::node_ref(l, "unsigned");
  trInputbox = ui::node_ref(l, "inputbox");
  trCheckboxPrivacy = ui::node_ref(l, "agree_privacy");
  trCheckboxAutoLogin = ui::node_ref(l, "auto_login");
  tr_login_id = ui::node_ref(l, "login_id");
  eng::GameObject* box = trInputbox.get();
  inputEmail = ensure_input<InputText_email>(ui::get(box, "email"));
  inputPassword = ensure_input<InputText_password>(ui::get(box, "password"));
  inputPassword2 = ensure_input<InputText_password>(ui::get(box, "password2"));
  ui::wire(trCheckboxPrivacy.get(), "btn_agree", &Press_checkAgreePrivacy);
  ui::wire(trCheckboxAutoLogin.get(), "btn_check", &Press_checkAutoLogin);
  ui::wire(trLayout.get(), "btn_privacy", &Press_privacy);
  ui::wire(l, "unsigned/btn_guest", &Press_guest);
  ui::wire(l, "unsigned/btn_signIn", &Press_signIn);
  ui::wire(l, "unsigned/btn_signUp", &Press_signUp);
  ui::wire(l, "signed/btn_signOut", &Press_signOut);
  ui::wire(l, "inputbox/commit/btn_commit", &Press_commit);
  ui::wire(l, "inputbox/commit/btn_cancel", &Press_cancel);
  isProcess = false;
  isCheckedPrivacy = false;
  Init_userinfo();
}

void Dialog_login::Hide() {
  if (tr) tool::HideLayout(tr.get());
}

bool Dialog_login::is_auto_login() { return prefs::Is(kAutoLogin); }
// Off is stored by deleting the key, so a player who turned it off and one who never chose look
// the same in the prefs.
void Dialog_login::set_is_auto_login(bool on) {
  if (on)
    prefs::Set_int(kAutoLogin, 1);
  else
    prefs::Del(kAutoLogin);
}

void Dialog_login::Init_userinfo() {
  dia_legacy = 0;
  nickname_legacy.clear();
  history_openid_legacy.clear();
  openId_legacy.clear();
}

void Dialog_login::SetUI_new() {
  for (auto* o : {&trSigned, &trInputbox, &trCheckboxPrivacy, &trCheckboxAutoLogin, &tr_login_id}) show(*o, false);
  show(trUnsigned, true);
  // An account of type "email" is offered sign-in alone; the guest and sign-up buttons are hidden
  // for it.
  const bool email = userData::account_type() == "email";
  ui::set_active(login(), "unsigned/btn_guest", !email);
  ui::set_active(login(), "unsigned/btn_signUp", !email);
  ui::set_active(login(), "unsigned/btn_signIn", true);
  isProcess = false;
}

void Dialog_login::Press_guest() {
  Dialog_notice::Show_back(json::strUI(20), json::strUI(5038), [] { g_form = Press_guest_checked(); });
}

eng::Task<void> Dialog_login::Press_guest_checked() {
  // Set_SignIn_guest catches its own errors, so the dialog is hidden after a failed sign-in too.
  co_await Set_SignIn_guest();
  Hide();
}

void Dialog_login::Press_signIn() {
  if (isProcess) return;
  SetUI_inputbox_signIn();
}

void Dialog_login::Press_signUp() {
  if (isProcess) return;
  SetUI_inputbox_signUp();
}

void Dialog_login::SetUI_inputbox_signIn() {
  for (auto* o : {&trSigned, &trUnsigned, &trCheckboxPrivacy}) show(*o, false);
  // Hiding this field is what marks the form as a sign-in: Press_commit looks at whether
  // "password2" is active to choose between signing in and signing up.
  ui::set_active(trInputbox.get(), "password2", false);
  show(trInputbox, true);
  Reset_input();
}

void Dialog_login::SetUI_inputbox_signUp() {
  show(trSigned, false);
  show(trUnsigned, false);
  show(trInputbox, true);
  show(trCheckboxPrivacy, true);
  ui::set_active(trInputbox.get(), "password2", true);
  // The icons are set to the unticked look to match the flag cleared below, so consent has to be
  // given anew each time the sign-up form opens.
  ui::set_active(trCheckboxPrivacy.get(), "btn_agree/icon/off", true);
  ui::set_active(trCheckboxPrivacy.get(), "btn_agree/icon/on", false);
  isCheckedPrivacy = false;
  Reset_input();
}

void Dialog_login::Reset_input() {
  if (InputText_email* e = inputEmail.get()) e->Init();
  if (InputText_password* p = inputPassword.get()) p->Init();
  if (InputText_password* p = inputPassword2.get()) p->Init();
  isProcess = false;
}

void Dialog_login::Press_checkAgreePrivacy() {
  isCheckedPrivacy = !isCheckedPrivacy;
  SetUI_checkboxPrivacy();
}

void Dialog_login::SetUI_checkboxPrivacy() {
  ui::set_active(trCheckboxPrivacy.get(), "btn_agree/icon/on", isCheckedPrivacy);
  ui::set_active(trCheckboxPrivacy.get(), "btn_agree/icon/off", !isCheckedPrivacy);
}

void Dialog_login::Press_checkAutoLogin() {
  // The stored preference is itself the state of this box; there is no separate flag to keep in
  // step, unlike the privacy box.
  set_is_auto_login(!is_auto_login());
  SetUI_checkboxAutoLogin();
}

void Dialog_login::SetUI_checkboxAutoLogin() {
  const bool on = is_auto_login();
  ui::set_active(trCheckboxAutoLogin.get(), "btn_check/icon/on", on);
  ui::set_active(trCheckboxAutoLogin.get(), "btn_check/icon/off", !on);
}

void Dialog_login::Press_privacy() { eng::App::open_url(v::URL_PRIVACY); }

void Dialog_login::Press_signOut() {
  if (isProcess) return;
  Dialog_notice::Show_back(json::strUI(5036), json::strUI(5037), [] { g_form = SignOut(); });
}

eng::Task<void> Dialog_login::SignOut() { co_await Set_signOut(); }

void Dialog_login::Press_commit() {
  if (isProcess) return;
  isProcess = true;
  const std::string email = inputEmail ? inputEmail->strInput : "";
  const std::string password = inputPassword ? inputPassword->strInput : "";
  const std::string password2 = inputPassword2 ? inputPassword2->strInput : "";
  eng::GameObject* second = trInputbox ? trInputbox->find("password2") : nullptr;
  // An address that failed its check also arrives here empty, because InputText_email clears
  // itself when editing ends. The tests then run from missing fields to mismatch to consent: on
  // sign-up, passwords "x" and "y" bring notice 4306 even when the privacy box is unticked.
  if (email.empty() || password.empty())
    notice(4310, 4311);
  else if (!second || !second->active_self())
    eng::spawn(Set_signIn_email(email, password));
  else if (password2.empty())
    notice(4310, 4312);
  else if (password != password2)
    notice(4306, 4307);
  else if (isCheckedPrivacy)
    eng::spawn(Set_signUp(email, password));
  else
    notice(1, 4313);
  isProcess = false;
}

void Dialog_login::CheckErrorCode(const std::string& errorCode) {
  eng::Log::info("!*** NANOO LOGIN FAIL : " + errorCode);
  struct Code {
    const char* code;
    int title, text;
  };
  static constexpr Code kCodes[] = {
      {"30007", 5046, 5047}, {"30004", 4013, 5049}, {"10008", 4302, 4303}, {"30000", 4304, 4305}, {"30001", 4306, 4307}};
  if (errorCode == "70002") {
    eng::Log::info("Ban player");
    return;
  }
  // A listed code has its own title and text; the first match ends the search.
  for (const Code& c : kCodes)
    if (errorCode == c.code) {
      notice(c.title, c.text);
      return;
    }
  std::string text = json::strUI(5039);
  // The first "##" in the general text is replaced by the code. A text without that mark is shown
  // unchanged.
  if (size_t at = text.find("##"); at != std::string::npos) text.replace(at, 2, errorCode);
  Dialog_notice::Show(json::strUI(4013), text);
}

void Dialog_login::Press_exit() { Dialog_notice::Show_back(json::strUI(4), json::strUI(5), &Quit); }
void Dialog_login::Quit() { eng::App::quit(); }

eng::Task<void> Dialog_login::Set_signIn_email(std::string, std::string) { co_return; }
eng::Task<void> Dialog_login::Set_signUp(std::string, std::string) { co_return; }
eng::Task<void> Dialog_login::Set_signOut() { co_return; }

void Dialog_login::Show(std::string_view tag) {
  from = std::string(tag);
  // Kept in g_signIn so that signing_in can watch the task and Reset can cancel it.
  g_signIn = Set_SignIn_guest();
}

eng::Task<void> Dialog_login::Set_SignIn_guest() {
  Dialog_login_calls& c = g_calls;
  // Whether this coroutine has the overlay up at the moment. It is down while the player is being
  // asked, and stays down if they choose to go on, so the end must not hide it a second time.
  bool holding = false;
  try {
    c.Waiting_Show(kWaitingText);
    holding = true;
    isProcess = true;
    debug::show("# GUEST SIGN IN.");
    for (;;) {
      nanoo::userInfo = co_await nanoo_account_guest::SignIn();
      // Counts the pauses alone, not the time the attempts take, and starts again from 0 each time
      // the player asks for another try.
      double waited = 0;
      for (int failures = 1; nanoo::userInfo.contains("error") && waited < settings::signin_retry_s; ++failures) {
        // The pauses run 1, 2, 4, 8, 8 and so on, the last one cut to what is left of the limit:
        // with a limit of 10 seconds they are 1, 2, 4 and 3.
        const double pause = std::min(retry_pause(failures), settings::signin_retry_s - waited);
        char secs[32];
        std::snprintf(secs, sizeof secs, "%.1f", pause);
        eng::Log::warn("guest sign-in failed (" + nanoo::userInfo["error"] + "); trying again in " + secs + " s");
        co_await eng::wait_seconds_unscaled(pause);
        waited += pause;
        nanoo::userInfo = co_await nanoo_account_guest::SignIn();
      }
      // Leaves the loop on success, and also on failure when there is no way to ask the player.
      if (!nanoo::userInfo.contains("error") || !c.Ask_retry) break;
      eng::Log::error("guest sign-in still fails (" + nanoo::userInfo["error"] + "); asking the player");
      // The overlay comes down before the question is put, and goes up again only for another
      // round.
      guarded("Waiting.Hide", c.Waiting_Hide);
      holding = false;
      const bool again = co_await c.Ask_retry();
      if (!again) break;
      c.Waiting_Show(kWaitingText);
      holding = true;
    }
    // Reached after a failed sign-in the player chose to go on from as well as after a success. An
    // error raised here or in the sign-in is caught below, so start-up is still handed on.
    co_await nanoo::Init();
  } catch (const std::exception& e) {
    eng::Log::error(std::string("guest sign-in stopped: ") + e.what());
  } catch (...) {
    eng::Log::error("guest sign-in stopped by an unknown error");
  }
  isProcess = false;
  if (holding) guarded("Waiting.Hide", c.Waiting_Hide);
  if (g_prepared) {
    eng::Log::info("guest sign-in: start-up has been handed on already");
    co_return;
  }
  // Set before the call, so an error inside the next step, or a sign-in begun from it, cannot lead
  // to a second hand-on.
  g_prepared = true;
  guarded("states.Prepare", c.states_Prepare);
}

// An empty task, before Show or after Reset, counts as not signing in.
bool Dialog_login::signing_in() { return g_signIn.valid() && !g_signIn.done(); }

void Dialog_login::Reset() {
  // Both tasks are cancelled before the state is cleared, so neither can resume later and hand
  // start-up on against the reset flags.
  g_signIn.cancel();
  g_signIn = {};
  g_form.cancel();
  g_form = {};
  g_prepared = g_bound = false;
  trLayout = trLogin = trSigned = trUnsigned = trInputbox = trCheckboxPrivacy = trCheckboxAutoLogin = tr_login_id = {};
  inputEmail = {};
  inputPassword = inputPassword2 = {};
  isCheckedPrivacy = false;
  Init_userinfo();
  g_seam.reset();
  tr = {};
  from.clear();
  isProcess = false;
}

}  // namespace game
