/*
 * Shows a title and text with a single OK button, and quits the app on OK if the dialog was opened
 * with the type "quit". Show binds the node when needed and stores the type; Press_ok reads it
 * back and then hides the dialog, whatever the type was.
 */
#include "kit/Dialog_submit.h"

#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game {
namespace {

bool g_missing_reported = false;

bool bind() {
  using D = Dialog_submit;
  if (D::tr) return true;
  D::t_title = D::t_desc = nullptr;
  eng::GameObject* ui = v::trUI();
  eng::GameObject* node = ui ? ui->find("dialog_submit") : nullptr;
  if (!node) {
    if (!g_missing_reported) eng::Log::error("Dialog_submit: no node \"dialog_submit\" under the UI root");
    g_missing_reported = true;
    return false;
  }
  D::tr = node->ref();
  D::t_title = v::label_at(node, "layout/t_title");
  D::t_desc = v::label_at(node, "layout/t_desc");
  eng::GameObject* ok = node->find("layout/btns/btn_ok");
  if (auto* b = ok ? ok->get_component<eng::Button>() : nullptr) {
    // Binding can happen again after Reset, and the same button must not collect a second handler.
    b->on_click.clear();
    b->on_click.add(&D::Press_ok);
  }
  return true;
}


}  // namespace

void Dialog_submit::Show(const std::string& title, const std::string& desc, const std::string& type) {
  if (!bind()) return;
  if (t_title) t_title->set_text(title);
  if (t_desc) t_desc->set_text(desc);
  dialog_type = type;
  // Above whatever came under the UI root after it (the splash): the dialog must be answerable.
  tr->set_as_last_sibling();
  tool::ShowLayout(tr.get());
}

void Dialog_submit::Press_ok() {
  if (dialog_type == "quit") eng::App::quit();
  Hide();
}

void Dialog_submit::Hide() {
  // Binds first so that a Hide before the first Show also reaches the node; tr stays empty if
  // there is none.
  bind();
  tool::HideLayout(tr.get());
}

bool Dialog_submit::isShow() { return tr && tr->active_self(); }

void Dialog_submit::Reset() {
  tr = {};
  t_title = t_desc = nullptr;
  dialog_type.clear();
  g_missing_reported = false;
}

}  // namespace game
