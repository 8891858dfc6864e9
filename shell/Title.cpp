/*
 * Drives the title screen from sign-in to the lobby. Show builds the screen once and keeps it in
 * ob, with t_ver and t_noty pointing at labels inside it, and Login_complete then wires its
 * button. Press_start counts presses and leads to Go_on, either directly or through the privacy
 * dialog, whose agreement install_seams ties to Go_on. OnHide drops ob and both labels together.
 */
#include "shell/Title.h"

#include <algorithm>

#include "data/json.h"
#include "data/prefs.h"
#include "data/userData.h"
#include "economy/Dialog_attendance.h"
#include "kit/Sound.h"
#include "kit/Tutorial.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "online/Dialog_login.h"
#include "online/Dialog_privacy.h"
#include "online/nanoo_rank.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {
namespace {

title_calls g_calls = title_calls::defaults();
std::shared_ptr<eng::Scheduler::Entry> g_splash_timer;

eng::Button* start_button() {
  eng::GameObject* o = Title::ob ? Title::ob->find("layout/btns/btn_start") : nullptr;
  return o ? o->get_component<eng::Button>() : nullptr;
}

void destroy_splash() {
  eng::GameObject* ui = v::trUI();
  if (eng::GameObject* splash = ui ? ui->find("splash") : nullptr) eng::Scene::main().destroy(splash);
}

void reset() {
  // Cancelled before the handle is dropped, since a timer still pending could otherwise destroy a
  // later splash.
  if (g_splash_timer) g_splash_timer->cancelled = true;
  g_splash_timer.reset();
  g_calls = title_calls::defaults();
  Title::ob = {};
  Title::t_ver = Title::t_noty = nullptr;
  Title::clicktimes = 0;
}


}  // namespace

title_calls title_calls::defaults() {
  return title_calls{
      .Lobby_Show = [] { eng::spawn(Lobby::Show()); },
      .Dialog_attendance_Show = [] { eng::spawn(Dialog_attendance::Show()); },
      .nanoo_rank_Init = [] { eng::spawn(nanoo_rank::Init()); },
      .Dialog_privacy_Show = &Dialog_privacy::Show,
  };
}

title_calls& Title::calls() { return g_calls; }

void Title::Pre() { Dialog_login::Show("title"); }

void Title::Show() {
  // Listed at most once, so the single erase in OnHide is enough.
  if (!states::isOpened("title")) states::openedWindows.push_back("title");
  if (!ob) {
    eng::GameObject* layer = v::trWindow();
    if (!layer) eng::Log::error("Title: no window layer \"ui/window\"");
    eng::GameObject* o = eng::Resources::instantiate(kTemplate, layer);
    // Below the reward popups' layer, which stays on top of every window.
    if (eng::GameObject* fx = layer ? layer->find("layer_fx") : nullptr; fx && fx->parent() == layer)
      o->set_sibling_index(fx->sibling_index());
    o->transform().scale = {1, 1};
    o->transform().position = {0, 0};
    ob = o->ref();
    t_ver = v::label_at(o, "layout/t_ver");
    t_noty = v::label_at(o, "layout/t_noty");
    if (eng::GameObject* logo = o->find("layout/title"))
      if (auto* img = logo->get_component<eng::Image>()) img->set_sprite(kLogo);
  }
  // A second Show within 0.1 s cancels the first timer, so just one call to destroy_splash stays
  // pending.
  if (g_splash_timer) g_splash_timer->cancelled = true;
  g_splash_timer = eng::call_after(0.1, &destroy_splash);
  SetUI();
  tool::ShowLayout(ob.get());
}

void Title::SetUI() {
  if (!ob) return;
  tool::SetLabel(t_ver, "IDLE KORVELAND. " + v::strAppVersion() + ". by Brannowfell");
  tool::SetLabel(t_noty, json::strUI(110));
}

// Needs Show to have run: start_button looks under ob, and with ob empty this only logs the error.
void Title::Login_complete() {
  if (eng::Button* b = start_button())
    b->on_click.add(&Title::Press_start);
  else
    eng::Log::error("Title: no start button \"layout/btns/btn_start\" to wire");
}

void Title::Press_start() {
  // Acts once: the first press is ignored; the second leaves the title, or on a start without the
  // agreement puts the privacy dialog over it.
  if (++clicktimes != 2) return;
  Sound::Playsfx("click");
  // Further presses raise the count to 3 and beyond and return early, so the dialog is asked for
  // once and its agreement has to carry on to Go_on.
  if (!prefs::Is(Dialog_privacy::kPref)) {
    // A first start: the lobby waits for the agreement.
    g_calls.Dialog_privacy_Show();
    return;
  }
  Go_on();
}

void Title::Go_on() {
  g_calls.Lobby_Show();
  OnHide();
  // With 6 attendance days recorded the calendar still opens; with 7 it does not, nor before the
  // tutorial is finished.
  if (userData::Get_attendanceDays().size() <= 6 && Tutorial::isTutorialClear()) g_calls.Dialog_attendance_Show();
  g_calls.nanoo_rank_Init();
  states::isPlay = true;
}

// May run again after Go_on has closed the title: ob is then empty, so it returns before hiding or
// destroying. ob and the labels are cleared first, so nothing reaches the screen through them
// while it is torn down.
void Title::OnHide() {
  auto& list = states::openedWindows;
  if (auto it = std::find(list.begin(), list.end(), "title"); it != list.end()) list.erase(it);
  eng::GameObject* o = ob.get();
  ob = {};
  t_ver = t_noty = nullptr;
  if (!o) return;
  tool::HideLayout(o);
  eng::Scene::main().destroy(o);
}

void Title::Reset() { reset(); }

}  // namespace game
