/*
 * Holds the way from the title to the lobby behind a stored agreement. Pre binds the nodes into
 * static refs and has to run before Show, which drops the dialog if the agreement is already
 * stored. The tick lives in isPrivacy, which Press_check_privacy flips and Press_ok reads. OnHide
 * destroys the node and empties the refs, so they stay empty until Pre binds again.
 */
#include "online/Dialog_privacy.h"

#include <algorithm>

#include "data/json.h"
#include "data/json_config.h"
#include "data/prefs.h"
#include "data/userData.h"
#include "kit/Dialog_system.h"
#include "kit/seam.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/label.h"

namespace game {
namespace {

Seam<privacy_calls> g_seam{privacy_calls{}};

// The disabled look of OK is only drawn: the button stays wired, and Press_ok itself refuses while
// the box is unticked.
void show_ticked(bool on) {
  ui::set_active(Dialog_privacy::btn_check_privacy.get(), "checked", on);
  ui::set_active(Dialog_privacy::btn_check_privacy.get(), "unchecked", !on);
  ui::set_active(Dialog_privacy::btn_ok.get(), "bg_dis", !on);
}

}  // namespace

privacy_calls& Dialog_privacy::calls() { return g_seam.calls(); }
void Dialog_privacy::install_calls(privacy_calls c) { g_seam.install(std::move(c)); }

void Dialog_privacy::Pre() {
  eng::GameObject* node = ui::get(v::trUI(), kKey);
  tr = node ? node->ref() : eng::Ref<eng::GameObject>{};
  if (!node) return;
  t_title = ui::label_ref(node, "layout/t_title");
  t_desc = ui::label_ref(node, "layout/t_desc");
  t_privacy = ui::label_ref(node, "layout/privacy/t_title");
  btn_ok = ui::node_ref(node, "layout/btns/btn_ok");
  btn_check_privacy = ui::node_ref(node, "layout/privacy/btn_check_privacy");
  btn_show_privacy = ui::node_ref(node, "layout/privacy/btn_show");
  ui::wire(node, "layout/btns/btn_ok", &Press_ok);
  ui::wire(node, "layout/privacy/btn_check_privacy", &Press_check_privacy);
  ui::wire(node, "layout/privacy/btn_show", &Press_show_privacy);
  isPrivacy = false;
  show_ticked(false);
}

void Dialog_privacy::Show() {
  if (prefs::Is(kPref)) {
    OnHide();
    return;
  }
  if (!tr) {
    eng::Log::warn("Dialog_privacy.Show: the dialog is gone (or was never bound); nothing to show");
    return;
  }
  // Raised before the layout is shown, so the windows that listen have closed by the time this one
  // appears.
  if (btn_ok && !states::OnHideWindowsAll.empty()) states::OnHideWindowsAll.raise();
  tool::ShowLayout(tr.get());
  tool::SetLabel(t_title.get(), json::strUI(203));
  tool::SetLabel(t_privacy.get(), json::strUI(204));
  tool::SetLabel(t_desc.get(), json::strUI(207));
  ui::set_label(btn_ok.get(), "t", json::strUI(31));
}

void Dialog_privacy::Press_check_privacy() {
  isPrivacy = !isPrivacy;
  show_ticked(isPrivacy);
}

std::string Dialog_privacy::PolicyUrl() {
  // Every language other than "kr" gets the English link.
  return std::string(json_config::value(userData::language() == "kr" ? "url_privacy_kr" : "url_privacy_en"));
}

void Dialog_privacy::Press_show_privacy() { eng::App::open_url(PolicyUrl()); }

void Dialog_privacy::Press_ok() {
  // OnHide leaves isPrivacy set but empties tr, so the test of tr is what stops a second press
  // from moving to the lobby again.
  if (!isPrivacy || !tr) return;
  prefs::Set_bool(kPref, true);
  OnHide();
  g_seam.calls().Title_OnHide();
  g_seam.calls().Lobby_Show();
}

void Dialog_privacy::OnHide() {
  if (Dialog_system::isShow()) Dialog_system::Hide();
  std::erase(states::openedWindows, std::string(kKey));
  // Taken before the refs are cleared, because afterwards nothing here would lead to the node that
  // has to be destroyed.
  eng::GameObject* node = tr.get();
  tr = btn_ok = btn_check_privacy = btn_show_privacy = {};
  t_title = t_desc = t_privacy = {};
  if (node) eng::Scene::main().destroy(node);
}

// Unlike OnHide, this only forgets the node and does not destroy it; the stored agreement also
// stays.
void Dialog_privacy::Reset() {
  tr = btn_ok = btn_check_privacy = btn_show_privacy = {};
  t_title = t_desc = t_privacy = {};
  isPrivacy = false;
  g_seam.reset();
}

}  // namespace game
