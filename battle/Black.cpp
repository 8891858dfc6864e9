/*
 * Runs the fade over the battle's start on an overlay that Pre has to find first. Set_startIngame
 * shows it and blocks taps, then a timed callback on the system node lets them through and begins
 * the stage.
 */
#include "battle/Black.h"

#include "battle/StageManager.h"
#include "kit/SelfHider_window.h"
#include "kit/TimeCallback.h"
#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas_group.h"

namespace game {
void Black::Reset() {
  tr = {};
  anim = {};
}

void Black::Pre() {
  eng::GameObject* ui = v::trUI();
  eng::GameObject* node = ui ? ui->find("black") : nullptr;
  if (!node) return;
  tr = node->ref();
  if (auto* a = node->get_component<eng::Animator>()) anim = a->ref_as<eng::Component>();
  tool::HideLayout(node);
}

void Black::Set_startIngame() {
  if (eng::GameObject* node = tr.get()) {
    auto* hider = node->get_component<SelfHider_window>();
    if (!hider) hider = node->add_component<SelfHider_window>();
    hider->Init(kHideSeconds);
    tool::ShowLayout(node);
    set_blocking(true);
    if (auto* a = static_cast<eng::Animator*>(anim.get())) a->play("fade");
  }
  // Kept outside the overlay check, so the stage still begins when Pre found no overlay.
  if (eng::GameObject* sys = v::trSystem())
    sys->add_component<TimeCallback>()->Measure(kBeginSeconds, [](bool) {
      set_blocking(false);
      StageManager::Begin();
    });
}

void Black::set_blocking(bool on) {
  eng::GameObject* node = tr.get();
  if (auto* group = node ? node->get_component<eng::CanvasGroup>() : nullptr) group->blocks_raycasts = on;
}

}  // namespace game
