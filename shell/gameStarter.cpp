#include "shell/gameStarter.h"

#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"

namespace game {

void gameStarter::Start() {
  eng::GameObject* ui = v::trUI();
  if (!ui) eng::Log::error("gameStarter: the scene has no UI root \"canvas/ui\"; the splash goes to the top level");
  // The splash's own component acts from its Start, after it is named and placed here.
  eng::GameObject* splash = eng::Resources::instantiate(kSplashTemplate, ui);
  splash->set_name("splash");
  splash->transform().scale = {1, 1};
  splash->transform().position = {0, 0};
  if (eng::RectTransform* rt = splash->rect()) rt->anchored_position = {0, 0};
  splash->set_active(true);
  eng::Scene::main().destroy(this);
}

}  // namespace game
