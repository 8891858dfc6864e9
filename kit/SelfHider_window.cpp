/*
 * Counts down to hiding a window node and keeps states::openedWindows in step when that node is
 * the "wave" banner. Init() arms it; Update() hides the layout at zero, while HideNow() cancels.
 * Both endings drop the key and remove only the component.
 */
#include "kit/SelfHider_window.h"

#include <algorithm>

#include "kit/states.h"
#include "kit/tool.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace game {

void SelfHider_window::Init(float t) {
  timer = t;
  isHide = true;
}

void SelfHider_window::DropWaveKey() {
  // The wave banner's key lives exactly as long as the banner does.
  if (game_object().name() != "wave") return;
  auto& list = states::openedWindows;
  // A key that is already gone is tolerated, since erase() must not be given end().
  if (auto it = std::find(list.begin(), list.end(), "wave"); it != list.end()) list.erase(it);
}

void SelfHider_window::HideNow() {
  isHide = false;
  DropWaveKey();
  eng::Scene::main().destroy(this);
}

void SelfHider_window::Update() {
  if (!isHide) return;
  timer -= eng::Time::delta_time();
  if (timer > 0) return;
  isHide = false;
  tool::HideLayout(&game_object());
  DropWaveKey();
  eng::Scene::main().destroy(this);
}

}  // namespace game
