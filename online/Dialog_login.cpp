#include "online/Dialog_login.h"

#include <exception>

#include "online/nanoo.h"
#include "online/nanoo_account_guest.h"
#include "platform/core/log.h"
#include "shell/debug.h"
#include "shell/reset_registry.h"
#include "shell/states.h"
#include "shell/tool.h"
#include "shell/v.h"
#include "shell/Waiting.h"

namespace game {
namespace {

Dialog_login_calls g_calls = Dialog_login_calls::defaults();
eng::Task<void> g_signIn;

const bool registered = ResetRegistry::add("Dialog_login", &Dialog_login::Reset);

// Runs one of the closing actions; an error there is logged so the ones after it still run.
void guarded(const char* what, const std::function<void()>& fn) {
  try {
    if (fn) fn();
  } catch (const std::exception& e) {
    eng::Log::error(std::string("guest sign-in: ") + what + " raised: " + e.what());
  } catch (...) {
    eng::Log::error(std::string("guest sign-in: ") + what + " raised an unknown error");
  }
}

}  // namespace

Dialog_login_calls Dialog_login_calls::defaults() {
  return Dialog_login_calls{
      .Waiting_Show = [](const std::string& text) { Waiting::Show(text); },
      .Waiting_Hide = &Waiting::Hide,
      .states_Prepare = &states::Prepare,
  };
}

Dialog_login_calls& Dialog_login::calls() { return g_calls; }

void Dialog_login::Pre() {
  eng::GameObject* ui = v::trUI();
  eng::GameObject* node = ui ? ui->find(tr_path) : nullptr;
  if (!node) {
    eng::Log::warn(std::string("Dialog_login.Pre: no \"") + tr_path + "\" under the UI root");
    return;
  }
  tr = node->ref();
  tool::HideLayout(node);
}

void Dialog_login::Show(std::string_view tag) {
  from = std::string(tag);
  g_signIn = Set_SignIn_guest();
}

eng::Task<void> Dialog_login::Set_SignIn_guest() {
  Dialog_login_calls& c = g_calls;
  try {
    c.Waiting_Show(kWaitingText);
    isProcess = true;
    debug::show("# GUEST SIGN IN.");
    nanoo::userInfo = co_await nanoo_account_guest::SignIn();
    co_await nanoo::Init();
  } catch (const std::exception& e) {
    eng::Log::error(std::string("guest sign-in stopped: ") + e.what());
  } catch (...) {
    eng::Log::error("guest sign-in stopped by an unknown error");
  }
  isProcess = false;
  guarded("Waiting.Hide", c.Waiting_Hide);
  guarded("states.Prepare", c.states_Prepare);
}

bool Dialog_login::signing_in() { return g_signIn.valid() && !g_signIn.done(); }

void Dialog_login::Reset() {
  g_signIn.cancel();
  g_signIn = {};
  g_calls = Dialog_login_calls::defaults();
  tr = {};
  from.clear();
  isProcess = false;
}

}  // namespace game
