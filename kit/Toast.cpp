/*
 * Shows one line of text on the "toast" node and keeps its animation, sound and tap blocking in
 * step. Show and Hide go through bind first, so a node that was absent at Pre is still picked up
 * later. isShow says whether a toast counts as open, whatever its animation has reached.
 */
#include "kit/Toast.h"

#include "kit/Sound.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/label.h"

namespace game {
namespace {

void set_taps(bool on) {
  eng::GameObject* layout = Toast::trLayout.get();
  if (auto* g = layout ? layout->get_component<eng::CanvasGroup>() : nullptr) g->blocks_raycasts = on;
}

bool bind() {
  if (Toast::tr) return true;
  // The cached pointers are dropped before the search, so a failed bind leaves none from an
  // earlier node.
  Toast::trLayout = {};
  Toast::anim = nullptr;
  Toast::t = nullptr;
  eng::GameObject* ui = v::trUI();
  eng::GameObject* node = ui ? ui->find("toast") : nullptr;
  if (!node) return false;
  Toast::tr = node->ref();
  Toast::anim = node->get_component<eng::Animator>();
  // Once the toast has faded out it lets taps through to what lies below; it is still shown
  // until a tap on it or a clear, so a fade never counts as closing it.
  if (Toast::anim) {
    // Removing the key first keeps a second bind of the same node from adding the handler twice.
    Toast::anim->on_event.remove_key(&Toast::tr);
    Toast::anim->on_event.add([](const std::string& e) {
      if (e == "faded") set_taps(false);
    }, &Toast::tr);
  }
  if (eng::GameObject* layout = node->find("layout")) {
    Toast::trLayout = layout->ref();
    Toast::t = v::label_at(layout, "btn/t");
    eng::GameObject* btn = layout->find("btn");
    if (auto* b = btn ? btn->get_component<eng::Button>() : nullptr) {
      b->on_click.clear();
      b->on_click.add(&Toast::Hide);
    }
  }
  return true;
}

void play(const char* state) {
  if (Toast::anim && Toast::anim->has_state(state)) Toast::anim->play(state);
}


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
  // An earlier toast may have faded and let taps through, so blocking is turned on again for this
  // one.
  set_taps(true);
  play("show");
  Sound::Playsfx("toast");
  isShow = true;
}

void Toast::Hide() {
  // Cleared before bind, so the flag is right even when there is no node to hide.
  isShow = false;
  if (!bind()) return;
  tool::SetLabel(t, "");
  play("hide");
  tool::HideLayout(tr.get());
}

void Toast::Hide_if(std::string_view _str) {
  if (isShow && t && t->text() == _str) Hide();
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
