/*
 * Drives one shared message box whose parts are found once and kept in static members. An alert
 * calls Begin to clear old handlers and set the buttons, then writes its text, adds a handler and
 * calls Open. Show_message wires the OK button itself and lets btnType choose what OK does. OnHide
 * undoes this by clearing the handlers, hiding the node and taking "dialog" off
 * states::openedWindows. The button and label pointers are usable only while tr is set.
 */
#include "kit/Dialog.h"

#include <algorithm>
#include <exception>

#include "kit/Dialog_system.h"
#include "kit/Sound.h"
#include "kit/kit_calls.h"
#include "kit/reset_registry.h"
#include "kit/seam.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game {
namespace {

Seam<dialog_calls> g_seam;
// Bound once during static initialisation, so it must stay below g_seam.
dialog_calls& g_calls = g_seam.calls();
bool g_missing_reported = false;

eng::Button* button_at(eng::GameObject* root, std::string_view path) {
  eng::GameObject* o = root->find(path);
  return o ? o->get_component<eng::Button>() : nullptr;
}

// Finds the node and its parts unless they are already bound; false (logged once) when the UI has
// no modal.
bool bind() {
  if (Dialog::tr) return true;
  // Cleared before the lookup, so a failed bind leaves null instead of pointers into an earlier UI
  // tree.
  Dialog::btn_ok = Dialog::btn_cancel = Dialog::btn_buy = nullptr;
  Dialog::t_ok = Dialog::t_desc = nullptr;
  eng::GameObject* ui = v::trUI();
  eng::GameObject* node = ui ? ui->find("dialog") : nullptr;
  if (!node) {
    if (!g_missing_reported) eng::Log::error("Dialog: no node \"dialog\" under the UI root; dialogs are not shown");
    g_missing_reported = true;
    return false;
  }
  // From here the bind counts as done even if a button below is missing; button_at gives null for
  // it, and the helpers that use buttons test for that.
  Dialog::tr = node->ref();
  Dialog::t_desc = v::label_at(node, "layout/t_desc");
  Dialog::btn_ok = button_at(node, "layout/btns/btn_ok");
  Dialog::btn_cancel = button_at(node, "layout/btns/btn_cancel");
  Dialog::btn_buy = button_at(node, "layout/btns/btn_buy");
  Dialog::t_ok = v::label_at(node, "layout/btns/btn_ok/t");
  return true;
}

void set_button(eng::Button* b, bool on) {
  if (b) b->game_object().set_active(on);
}

void add_click(eng::Button* b, void (*fn)()) {
  if (b) b->on_click.add(fn);
}

// Clears the flag when the guarded work leaves, whichever way it leaves.
struct FlagScope {
  bool& flag;
  explicit FlagScope(bool& f) : flag(f) { flag = true; }
  // Also runs when a suspended coroutine holding the scope is destroyed, so a cancelled press
  // frees its flag.
  ~FlagScope() { flag = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;
};


}  // namespace

dialog_calls& Dialog::calls() { return g_calls; }
void Dialog::install_calls(dialog_calls c) { g_seam.install(std::move(c)); }

void Dialog::Pre() {
  states::OnHideWindowsAll.add(&Dialog::OnHide, &tr);
  bind();
  btnType = "null";
  g_calls.Dialog_privacy_Pre();
  g_calls.Dialog_login_Pre();
  g_calls.Dialog_finishResearch_Pre();
  g_calls.Dialog_unitInfo_Pre();
  tool::HideLayout(tr.get());
}

bool Dialog::Begin(bool ok, bool cancel, bool buy) {
  if (!bind()) return false;
  RemoveAllListeners();
  // A confirmation that shows a name as plain text turns markup off; the next dialog has it back.
  if (t_desc) t_desc->set_rich_text(true);
  set_button(btn_ok, ok);
  set_button(btn_cancel, cancel);
  set_button(btn_buy, buy);
  return true;
}

void Dialog::Open() {
  // OnHide erases a single entry, so a duplicate would keep isOpen true after the box is closed.
  if (!states::isOpened("dialog")) states::openedWindows.push_back("dialog");
  tool::ShowLayout(tr.get());
  Sound::Playsfx("dialog");
}

void Dialog::Show_alert(std::string_view s) {
  if (!Begin(true, false, false)) return;
  tool::SetLabel(t_ok, kit_calls::get().strUI(41));
  tool::SetLabel(t_desc, s);
  add_click(btn_ok, &Dialog::Press_submit);
  Open();
}

void Dialog::Show_offline(std::string_view s) {
  if (!Begin(true, false, false)) return;
  tool::SetLabel(t_desc, s);
  add_click(btn_ok, &Dialog::Press_submit);
  Open();
}

void Dialog::Show_restart(std::string_view s) {
  if (!Begin(true, false, false)) return;
  tool::SetLabel(t_ok, kit_calls::get().strUI(30));
  tool::SetLabel(t_desc, s);
  add_click(btn_ok, &Dialog::Press_restart);
  Open();
}

void Dialog::Show_message(std::string_view msg, std::string_view btnName, std::string_view bt) {
  if (!bind()) return;
  RemoveAllListeners();
  tool::SetLabel(t_desc, msg);
  tool::SetLabel(t_ok, btnName);
  // Copied, because Press_ok reads it at the later press, when the text behind the view may be
  // gone.
  btnType = std::string(bt);
  set_button(btn_cancel, false);
  states::OnClearToast.raise();
  // The OK acts by btnType; without a handler the message could never be closed.
  if (btn_ok) btn_ok->on_click.add([] { eng::spawn(Press_ok()); });
  tool::ShowLayout(tr.get());
  if (!states::isOpened("dialog_noty")) states::openedWindows.push_back("dialog_noty");
}

void Dialog::Show(std::string_view type) {
  if (type != "disagreeGdpr") {
    eng::Log::warn("Dialog.Show: unknown type \"" + std::string(type) + "\"; ignored");
    return;
  }
  eng::Log::info("GDPR disagree");
  if (!states::isOpened("dialog_noty")) states::openedWindows.push_back("dialog_noty");
}

void Dialog::OnHide() {
  RemoveAllListeners();
  tool::HideLayout(tr.get());
  auto& list = states::openedWindows;
  if (auto it = std::find(list.begin(), list.end(), "dialog"); it != list.end()) list.erase(it);
  if (states::stateScene == "battle") g_calls.Units_ResumeMoving();
}

void Dialog::RemoveAllListeners() {
  // The buttons are raw pointers, so they are followed only while tr still refers to the node.
  for (eng::Button* b : {btn_ok, btn_cancel, btn_buy})
    if (b && tr) b->on_click.clear();
}

void Dialog::Press_submit() {
  Sound::Playsfx("click");
  OnHide();
}

void Dialog::Press_cancel() {
  Sound::Playsfx("click");
  OnHide();
}

void Dialog::Press_quit() {
  Sound::Playsfx("click");
  eng::App::quit();
}

void Dialog::Press_update() {
  eng::App::open_url(v::URL_GOOGLE);
  eng::App::quit();
}

void Dialog::Press_restart() { eng::App::quit(); }

void Dialog::Press_cancelUpdate() {
  if (tr) tool::SetLabel(t_ok, kit_calls::get().strUI(41));
  Sound::Playsfx("click");
  OnHide();
}

eng::Task<void> Dialog::Press_ok() {
  co_await Guarded(isPress_ok, []() -> eng::Task<void> {
    Sound::Playsfx("click");
    // Only "quit" and "clear" act specially; other values, "hide" and "null" among them, just
    // close the box.
    if (btnType == "quit") {
      eng::App::quit();
    } else if (btnType == "clear") {
      // Saved before quit is requested, while the app is still running.
      kit_calls::get().userData_Save();
      eng::App::quit();
      OnHide();
    } else {
      OnHide();
    }
    co_return;
  });
}

// `work` is taken by value so that it lives in the coroutine frame across suspensions; `flag` is a
// reference and must outlive the task, as the static isPress flags do. An exception still yields
// true, since the result only tells whether the press was accepted.
eng::Task<bool> Dialog::Guarded(bool& flag, std::function<eng::Task<void>()> work) {
  // Tested before the scope is built: a second tap during the work returns false here and leaves
  // the flag set, whereas a scope made first would clear it on the way out.
  if (flag) co_return false;
  FlagScope scope(flag);
  try {
    co_await work();
  } catch (const std::exception& e) {
    eng::Log::error(std::string("Dialog: a guarded press failed: ") + e.what());
  } catch (...) {
    eng::Log::error("Dialog: a guarded press failed");
  }
  co_return true;
}

void Dialog::Show_internetConnected() { Dialog_system::Show_internetConnected(); }
void Dialog::Show_noInternet() { Dialog_system::Show_noInternet(); }
void Dialog::Show_error() { Dialog_system::Show_error(); }
void Dialog::Show_versionUpdate() { Dialog_system::Show_versionUpdate(); }

// A box from Show_message is listed as "dialog_noty", so it does not count here.
bool Dialog::isOpen() { return states::isOpened("dialog"); }

void Dialog::Reset() {
  g_seam.reset();
  g_missing_reported = false;
  tr = {};
  btn_ok = btn_cancel = btn_buy = nullptr;
  t_ok = t_desc = nullptr;
  btnType = "null";
  isPress_ok = isPress_unlockTechSlot = isPress_researchTech = isPress_unlockLeader = isPress_buyShopItem = false;
}

}  // namespace game
