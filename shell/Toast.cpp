/*
 * Shows one shared toast node with a text, a sound and an animation. Show and Hide go through
 * bind, which looks the node up again when tr is empty, and isShow tells OnClearToast whether
 * there is something to hide.
 */
#include "shell/Toast.h"

#include "platform/core/log.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shell/Sound.h"
#include "shell/reset_registry.h"
#include "shell/states.h"
#include "shell/tool.h"
#include "shell/v.h"

namespace game {
namespace {

bool bind() {
  if (Toast::tr) return true;
  // Cleared first so that a failed or partial lookup leaves no pointers from an earlier node.
  Toast::trLayout = {};
  Toast::anim = nullptr;
  Toast::t = nullptr;
  eng::GameObject* ui = v::trUI();
  eng::GameObject* node = ui ? ui->find("toast") : nullptr;
  if (!node) return false;
  Toast::tr = node->ref();
  Toast::anim = node->get_component<eng::Animator>();
  if (eng::GameObject* layout = node->find("layout")) {
    Toast::trLayout = layout->ref();
    Toast::t = v::label_at(layout, "btn/t");
    eng::GameObject* btn = layout->find("btn");
    if (auto* b = btn ? btn->get_component<eng::Button>() : nullptr) {
      // Binding again would otherwise leave Hide wired more than once.
      b->on_click.clear();
      b->on_click.add(&Toast::Hide);
    }
  }
  return true;
}

void play(const char* state) {
  if (Toast::anim && Toast::anim->has_state(state)) Toast::anim->play(state);
}

// Set during static initialisation; the variable exists only to make the add call run.
const bool registered = ResetRegistry::add("Toast", &Toast::Reset);

}  // namespace

void Toast::Pre() {
  states::OnClearToast.add(&Toast::OnClearToast, &tr);
  if (!bind()) eng::Log::error("Toast: no node \"toast\" under the UI root; toasts are not shown");
  isShow = false;
  tool::HideLayout(tr.get());
}

void Toast::Show(std::string_view _str, std::string_view) {
  if (!bind()) return;
  if (t) t->set_font(v::font());
  tool::SetLabel(t, _str);
  tool::ShowLayout(tr.get());
  play("show");
  Sound::Playsfx("toast");
  isShow = true;
}

void Toast::Hide() {
  // Lowered before bind, so the flag is false even when the node is gone.
  isShow = false;
  if (!bind()) return;
  tool::SetLabel(t, "");
  play("hide");
  tool::HideLayout(tr.get());
}

void Toast::OnClearToast() {
  if (isShow) Hide();
}

void Toast::Reset() {
  tr = {};
  trLayout = {};
  anim = nullptr;
  t = nullptr;
  isShow = false;
}

}  // namespace game
