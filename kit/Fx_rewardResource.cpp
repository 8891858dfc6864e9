/*
 * Runs a reward popup on a node that already exists in the scene. Init() checks the type, hides
 * the sibling nodes, fills and shows the right one and starts the countdown; a tap or Update() at
 * zero leads to Press_close(). The failed paths in Init() end there too, since destroying the
 * component is what lets FxQueueManager::ShowOne() go on.
 */
#include "kit/Fx_rewardResource.h"

#include <algorithm>
#include <cctype>

#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game {
namespace {

// Entries are lower case because Init() lowers the type before comparing, and each is also a node
// name suffix: "GEM" becomes "gem" and leads to "fx_rewardResource_gem".
constexpr const char* kKinds[] = {"gem", "diamond", "idea"};

eng::Button* close_button(eng::GameObject* fx) {
  eng::GameObject* b = fx ? fx->find("layout/btn") : nullptr;
  return b ? b->get_component<eng::Button>() : nullptr;
}

}  // namespace

eng::GameObject* Fx_rewardResource::layer() {
  eng::GameObject* window = v::trWindow();
  return window ? window->find("layer_fx") : nullptr;
}

void Fx_rewardResource::Init(const std::string& type, int v) {
  eng::Log::info("FX INIT : " + type);
  if (type == "TIME_TICKET") {
    Press_close();
    return;
  }
  std::string kind = type;
  // The lambda takes unsigned char because tolower() is undefined for negative char values.
  std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
  if (std::none_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return kind == k; })) {
    eng::Log::warn("Fx_rewardResource: no popup for the type \"" + type + "\"; skipped");
    Press_close();
    return;
  }
  eng::GameObject* layer_fx = layer();
  eng::GameObject* node = layer_fx ? layer_fx->find("fx_rewardResource_" + kind) : nullptr;
  if (!node) {
    eng::Log::error("Fx_rewardResource: no node \"window/layer_fx/fx_rewardResource_" + kind + "\"; skipped");
    Press_close();
    return;
  }
  for (const char* k : kKinds)
    if (eng::GameObject* other = layer_fx->find(std::string("fx_rewardResource_") + k); other && other->active_self())
      other->set_active(false);

  fx = node->ref();
  // The button outlives this component, so the handler holds a reference and not a bare this; a
  // tap after the component is gone finds null and does nothing.
  if (eng::Button* b = close_button(node)) b->on_click.add([self = ref_as<Fx_rewardResource>()] {
      if (Fx_rewardResource* p = self.get()) p->Press_close();
    });
  node->set_active(false);
  node->set_active(true);
  if (auto* anim = node->get_component<eng::Animator>(); anim && anim->has_state("show")) anim->play("show");
  tool::ShowLayout(node);
  tool::SetLabel(v::label_at(node, "layout/t_value"), "+" + tool::StrN(v));
  timer = kSeconds;
  isTimer = true;
}

// Also works before Init() has chosen a node: fx is then empty and only the component is removed.
void Fx_rewardResource::Press_close() {
  isTimer = false;
  if (eng::GameObject* node = fx.get()) {
    tool::HideLayout(node);
    // The node is reused by later popups, so without this the handlers of earlier ones would pile
    // up on its button.
    if (eng::Button* b = close_button(node)) b->on_click.clear();
  }
  fx = {};
  eng::Scene::main().destroy(this);
}

void Fx_rewardResource::Update() {
  if (!isTimer) return;
  timer -= eng::Time::delta_time();
  if (timer <= 0) {
    isTimer = false;
    Press_close();
  }
}

}  // namespace game
