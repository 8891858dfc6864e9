/*
 * Answers questions about the shared open-window list and returns the hub to its launch state.
 * tool::ShowWindow and tool::HideWindow change that list; the code here reads it and, in Reset,
 * empties it.
 */
#include "kit/states.h"

#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace game {

bool states::isOpened(std::string_view key) {
  for (const auto& k : openedWindows)
    if (k == key) return true;
  return false;
}

std::string states::openedWindow() { return openedWindows.empty() ? std::string() : openedWindows.back(); }

eng::GameObject& states::system_object() {
  if (eng::GameObject* sys = v::trSystem()) return *sys;
  eng::Log::warn("states: the scene has no \"_system\"; creating it");
  return *eng::Scene::main().create("_system");
}

void states::Reset() {
  stateScene.clear();
  isPlay = isIngamePlay = false;
  openedWindows.clear();
  time = {};
  debug = {};
  tovel = {};
  // The events are listed by hand, so one added to the class needs an entry here too.
  for (eng::Event<>* e : {&OnTickSec, &OnUpdate, &OnEnd, &OnReset_vars, &OnReset_ingame, &OnReset_system,
                          &OnLoad_system, &OnIngameInit, &OnChangedLanguage, &OnClearToast,
                          &OnHideMapItemSelectors, &OnHideWindowsAll})
    e->clear();
}

}  // namespace game
