/*
 * Keeps one overlay up for as many actions as need it, counted in g_holders. Each Show or
 * Show_trans must be matched by one Hide: the first creates the overlay when there is none and
 * adds a holder, the second takes one away and destroys the overlay at zero.
 */
#include "kit/Waiting.h"

#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/label.h"

namespace game {
namespace {

int g_holders = 0;

// The overlay, created on the top layer when there is none; null when the template would not load.
eng::GameObject* ensure() {
  if (eng::GameObject* o = Waiting::ob.get()) return o;
  // A new overlay starts a new count, so holders left over from one that vanished without Hide
  // cannot keep it up.
  g_holders = 0;
  eng::GameObject* layer = v::trUI_layer_first();
  if (!layer) eng::Log::error("Waiting: no top layer \"ui/layer_first\"; the overlay goes to the top level");
  eng::GameObject* o = eng::Resources::instantiate(Waiting::kTemplate, layer);
  o->transform().scale = {1, 1};
  o->transform().position = {0, 0};
  Waiting::ob = o->ref();
  return o;
}

void set_form(eng::GameObject* o, bool visible) {
  tool::ShowLayout(o);
  if (eng::Label* t = v::label_at(o, "t_desc")) t->set_text(visible ? Waiting::kText : "");
  for (const char* part : {"icon", "bg", "bg2", "t_desc"})
    if (eng::GameObject* p = o->find(part)) p->set_active(visible);
}


}  // namespace

void Waiting::Show(std::string_view) {
  // ensure has to run before the increment, because it zeroes the count when it creates the
  // overlay.
  eng::GameObject* o = ensure();
  ++g_holders;
  set_form(o, true);
}

void Waiting::Show_trans() {
  eng::GameObject* o = ensure();
  ++g_holders;
  set_form(o, false);
}

void Waiting::Hide() {
  eng::GameObject* o = ob.get();
  if (!o) {
    g_holders = 0;
    return;
  }
  if (--g_holders > 0) return;
  g_holders = 0;
  ob = {};
  tool::HideLayout(o);
  eng::Scene::main().destroy(o);
}

int Waiting::holders() { return ob ? g_holders : 0; }

void Waiting::Reset() {
  ob = {};
  g_holders = 0;
}

}  // namespace game
