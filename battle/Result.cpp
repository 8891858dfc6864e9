#include "battle/Result.h"

#include <algorithm>

#include "battle/Hud_ui.h"
#include "battle/IngamePlayTimer.h"
#include "battle/StageManager.h"
#include "battle/TimeManager.h"
#include "battle/UniqueIds.h"
#include "battle/Units_produce_camp.h"
#include "battle/Units_produce_unit.h"
#include "data/userData.h"
#include "lobby/Lobby.h"
#include "platform/core/scene.h"
#include "shell/Sound.h"
#include "shell/reset_registry.h"
#include "shell/states.h"
#include "shell/v.h"

namespace game {
namespace {
const bool registered = ResetRegistry::add("Result", &Result::Reset);
}

void Result::Show(const std::string& r) {
  Units_produce_unit::End();
  Units_produce_camp::End();
  UniqueIds::Reset();
  TimeManager::RemoveFromHud();
  Sound::Stop();
  resultType = r;
  userData::Save();
  states::stateScene = "result";
  if (!states::isOpened("result")) states::openedWindows.push_back("result");
}

void Result::Press_close() {
  if (!states::isOpened("result")) return;
  Sound::Playsfx("click");
  Hud_ui::Set_hide();
  Init_stage();
}

void Result::Init_stage() {
  StageManager::End();
  if (resultType == "clear" && userData::selectedMapId() < 29) userData::set_selectedMapId(userData::selectedMapId() + 1);
  eng::spawn(Lobby::Show());
  gatherCoins = 0;
  _killCount = 0;
  gatherGems = 0;
  if (eng::GameObject* sys = v::trSystem())
    if (auto* t = sys->get_component<IngamePlayTimer>()) eng::Scene::main().destroy(t);
  Hide();
  maxWave = 0;
}

void Result::Hide() {
  auto& list = states::openedWindows;
  if (auto it = std::find(list.begin(), list.end(), "result"); it != list.end()) list.erase(it);
}

void Result::Reset() {
  gatherCoins = _killCount = gatherGems = maxWave = 0;
  resultType.clear();
}

}  // namespace game
