/*
 * Shows a notice with title, text, rewards and an optional cancel button, keeping at most one
 * pending callback for OK. The Show functions bind the node if needed, store the callback where
 * they take one, and hand over to open, which fills and shows the layout. Press_ok runs the
 * callback and then Hide; Press_cancel goes straight to Hide, which drops the callback without
 * running it.
 */
#include "kit/Dialog_notice.h"

#include "kit/Waiting.h"
#include "kit/kit_calls.h"
#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {
namespace {

bool g_missing_reported = false;

void on_click(eng::GameObject* root, std::string_view path, void (*fn)()) {
  eng::GameObject* o = root->find(path);
  if (auto* b = o ? o->get_component<eng::Button>() : nullptr) {
    // Replaces whatever the button carried, so binding again cannot make one press run the handler
    // twice.
    b->on_click.clear();
    b->on_click.add(fn);
  }
}

// Sets the class up on first use (and again if the UI was rebuilt); false when there is no node.
bool bind() {
  using N = Dialog_notice;
  if (N::tr) return true;
  // Once tr is empty these may belong to an old tree, so they are dropped before the lookup can
  // fail.
  N::t_title = N::t_desc = nullptr;
  N::obj_btnCancel = {};
  eng::GameObject* ui = v::trUI();
  eng::GameObject* node = ui ? ui->find("dialog_notice") : nullptr;
  if (!node) {
    if (!g_missing_reported) eng::Log::error("Dialog_notice: no node \"dialog_notice\" under the UI root");
    g_missing_reported = true;
    return false;
  }
  N::tr = node->ref();
  N::t_title = v::label_at(node, "layout/t_title");
  N::t_desc = v::label_at(node, "layout/t_desc");
  on_click(node, "layout/btns/btn_ok", &N::Press_ok);
  on_click(node, "layout/btns/btn_cancel", &N::Press_cancel);
  if (eng::GameObject* c = node->find("layout/btns/btn_cancel")) {
    N::obj_btnCancel = c->ref();
    // Hidden at binding; open decides for each notice whether it is shown.
    c->set_active(false);
  }
  return true;
}

// Plain text: the notice keeps the font its template gives it.
void set_text(eng::Label* l, const std::string& s) {
  if (l) l->set_text(s);
}

void open(const std::string& title, const std::string& desc, const Dialog_notice::Rewards& rewards, bool cancel) {
  set_text(Dialog_notice::t_title, title);
  set_text(Dialog_notice::t_desc, desc);
  // Above whatever came under the UI root after it (the splash): the notice must be answerable.
  Dialog_notice::tr->set_as_last_sibling();
  tool::ShowLayout(Dialog_notice::tr.get());
  // Called even for an empty list, which hides a row that an earlier notice filled.
  Dialog_notice::SetUI_rewards(rewards);
  if (Dialog_notice::obj_btnCancel) Dialog_notice::obj_btnCancel->set_active(cancel);
}


}  // namespace

void Dialog_notice::Show(const std::string& strTitle, const std::string& strDesc, const Rewards& rewards) {
  if (!bind()) return;
  open(strTitle, strDesc, rewards, false);
}

void Dialog_notice::Show_back(const std::string& strTitle, const std::string& strDesc, std::function<void()> action,
                              const Rewards& rewards) {
  if (!bind()) return;
  // Stored only once the node is bound; it replaces a callback still waiting from an earlier
  // notice.
  onPress_ok = std::move(action);
  open(strTitle, strDesc, rewards, true);
}

void Dialog_notice::Show_back_submit(const std::string& strTitle, const std::string& strDesc,
                                     std::function<void()> action) {
  if (!bind()) return;
  onPress_ok = std::move(action);
  open(strTitle, strDesc, {}, false);
}

void Dialog_notice::Show_wrongTime(std::function<void()> action) {
  if (!bind()) return;
  onPress_ok = std::move(action);
  open(kit_calls::get().strUI(4013), kit_calls::get().strUI(4014), {}, false);
}

void Dialog_notice::Press_ok() {
  // Taken out first: the callback may open the notice again with a callback of its own.
  std::function<void()> action = std::move(onPress_ok);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  onPress_ok = nullptr;
  if (action) action();
  Hide();
}

void Dialog_notice::Press_cancel() { Hide(); }

void Dialog_notice::Hide() {
  onPress_ok = nullptr;
  // Pre is just Hide, so this lets the node be bound and hidden at start-up. The result is
  // ignored, so Waiting::Hide still runs when there is no node.
  bind();
  tool::HideLayout(tr.get());
  Waiting::Hide();
}

std::string Dialog_notice::RewardIcon(const std::string& type) {
  if (type == "TIME_TICKET") return "ui/icon_timeTicket_large";
  if (type == "GEM") return "ui/icon_gem_large";
  if (type == "IDEA") return "ui/icon_idea_large";
  if (type == "DIAMOND") return "ui/icon_diamond_large";
  // The empty string makes SetUI_rewards hide the item.
  return {};
}

void Dialog_notice::SetUI_rewards(const Rewards& rewards) {
  if (!tr) return;
  eng::GameObject* row = tr->find("layout/reward");
  if (!row) return;
  if (rewards.empty()) {
    tool::HideLayout(row);
    return;
  }
  tool::ShowLayout(row);
  // All three slots are walked whatever the list's length, so unused ones are switched off and a
  // fourth reward is not drawn. With {"GEM", 5} and {"COIN", 3}, item_0 is shown, item_1 is hidden
  // with a warning and item_2 is hidden for lack of a reward.
  for (size_t i = 0; i < 3; ++i) {
    eng::GameObject* item = row->find("item_" + std::to_string(i));
    if (!item) continue;
    const Reward* r = i < rewards.size() ? &rewards[i] : nullptr;
    const std::string icon = r ? RewardIcon(r->reward_type) : std::string();
    if (r && icon.empty()) eng::Log::warn("Dialog_notice: reward type \"" + r->reward_type + "\" has no icon; not shown");
    // A reward that cannot be shown leaves its own slot empty; later ones do not move up.
    if (!r || r->reward_amount <= 0 || icon.empty()) {
      item->set_active(false);
      continue;
    }
    item->set_active(true);
    if (eng::GameObject* ic = item->find("icon"))
      if (auto* img = ic->get_component<eng::Image>()) img->set_sprite(icon);
    set_text(v::label_at(item, "t"), tool::StrN(r->reward_amount));
  }
}

bool Dialog_notice::isShow() { return tr && tr->active_self(); }

void Dialog_notice::Reset() {
  tr = {};
  t_title = t_desc = nullptr;
  obj_btnCancel = {};
  onPress_ok = nullptr;
  g_missing_reported = false;
}

}  // namespace game
