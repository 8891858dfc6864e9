#include "battle/Fx_dropResource.h"

#include "battle/Result.h"
#include "battle/StageManager.h"
#include "data/Resource.h"
#include "platform/core/scene.h"
#include "platform/core/task.h"
#include "platform/core/time.h"
#include "shell/Sound.h"
#include "shell/states.h"
#include "shell/v.h"

namespace game {

void Fx_dropResource::Init(const std::string& t, int r) {
  type = t;
  rewardValue = r;
  timer = 0;
  isLife = true;
}

void Fx_dropResource::Update() {
  if (!isLife || !states::isIngamePlay) return;
  timer += eng::Time::delta_time();
  if (timer >= time_live) Credit();
}

void Fx_dropResource::Credit() {
  if (!isLife) return;
  isLife = false;
  if (type == "coin") {
    StageManager::set_coin(StageManager::coin() + rewardValue);
    Sound::Playsfx("coin");
  } else if (type == "gem") {
    Result::gatherGems += rewardValue;
    eng::spawn(Resource::Increase("GEM", rewardValue));
    Sound::Playsfx("gem");
  }
  eng::Scene::main().destroy(&game_object());
}

void Fx_dropResource::Credit_inFlight() {
  eng::GameObject* uis = v::trUIs();
  if (!uis) return;
  for (auto* d : uis->get_components_in_children<Fx_dropResource>(true)) d->Credit();
}

}  // namespace game
