#include "online/Dialog_login.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#include "data/nanoo_data.h"
#include "kit/Dialog_notice.h"
#include "kit/Waiting.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/seam.h"
#include "kit/settings.h"
#include "kit/states.h"
#include "kit/strs_system.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "online/nanoo.h"
#include "online/nanoo_account_guest.h"
#include "platform/core/log.h"
#include "platform/io/files.h"

namespace game {
namespace {

Seam<Dialog_login_calls> g_seam{Dialog_login_calls::defaults()};
Dialog_login_calls& g_calls = g_seam.calls();
eng::Task<void> g_signIn;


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

// The pause before the n-th retry of a failed sign-in, in unscaled seconds.
double retry_pause(int failures) { return std::min(8.0, 1.0 * (1 << std::min(failures - 1, 3))); }

eng::Task<bool> ask_retry_notice() {
  auto retry = std::make_shared<bool>(false);
  const auto& texts = strs_system::network_error();
  // Going on needs a local save to go on from; without one the only way forward is a sign-in.
  if (eng::fs::exists(nanoo_data::path_saveFile()))
    Dialog_notice::Show_back(texts[0], texts[1], [retry] { *retry = true; });
  else
    Dialog_notice::Show_back_submit(texts[0], texts[1], [retry] { *retry = true; });
  if (!Dialog_notice::isShow()) {
    eng::Log::error("guest sign-in: no notice to ask the player on; going on");
    co_return false;
  }
  eng::WaitUntil answered = eng::wait_until([] { return !Dialog_notice::isShow(); });
  co_await answered;
  co_return *retry;
}

}  // namespace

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
  bool holding = false;
  try {
    c.Waiting_Show(kWaitingText);
    holding = true;
    isProcess = true;
    debug::show("# GUEST SIGN IN.");
    for (;;) {
      nanoo::userInfo = co_await nanoo_account_guest::SignIn();
      double waited = 0;
      for (int failures = 1; nanoo::userInfo.contains("error") && waited < settings::signin_retry_s; ++failures) {
        const double pause = std::min(retry_pause(failures), settings::signin_retry_s - waited);
        char secs[32];
        std::snprintf(secs, sizeof secs, "%.1f", pause);
        eng::Log::warn("guest sign-in failed (" + nanoo::userInfo["error"] + "); trying again in " + secs + " s");
        co_await eng::wait_seconds_unscaled(pause);
        waited += pause;
        nanoo::userInfo = co_await nanoo_account_guest::SignIn();
      }
      if (!nanoo::userInfo.contains("error") || !c.Ask_retry) break;
      eng::Log::error("guest sign-in still fails (" + nanoo::userInfo["error"] + "); asking the player");
      guarded("Waiting.Hide", c.Waiting_Hide);
      holding = false;
      const bool again = co_await c.Ask_retry();
      if (!again) break;
      c.Waiting_Show(kWaitingText);
      holding = true;
    }
    co_await nanoo::Init();
  } catch (const std::exception& e) {
    eng::Log::error(std::string("guest sign-in stopped: ") + e.what());
  } catch (...) {
    eng::Log::error("guest sign-in stopped by an unknown error");
  }
  isProcess = false;
  if (holding) guarded("Waiting.Hide", c.Waiting_Hide);
  guarded("states.Prepare", c.states_Prepare);
}

bool Dialog_login::signing_in() { return g_signIn.valid() && !g_signIn.done(); }

void Dialog_login::Reset() {
  g_signIn.cancel();
  g_signIn = {};
  g_seam.reset();
  tr = {};
  from.clear();
  isProcess = false;
}

}  // namespace game
