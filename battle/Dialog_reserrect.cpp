#include "battle/Dialog_reserrect.h"

#include <algorithm>

#include "battle/StageManager.h"
#include "battle/Units.h"
#include "shell/reset_registry.h"
#include "shell/states.h"

namespace game {
namespace {
const bool registered = ResetRegistry::add("Dialog_reserrect", &Dialog_reserrect::Reset);

void close() {
  Dialog_reserrect::isShown = false;
  auto& list = states::openedWindows;
  if (auto it = std::find(list.begin(), list.end(), "dialog"); it != list.end()) list.erase(it);
}
}  // namespace

void Dialog_reserrect::Show_reserrect() {
  Units::PauseMoving();
  isShown = true;
  if (!states::isOpened("dialog")) states::openedWindows.push_back("dialog");
}

void Dialog_reserrect::Press_reserrect() {
  if (!isShown) return;
  StageManager::isReserrected = true;
  Units::ResumeMoving();
  Units::Make_base(StageManager::lastBaseId);
  close();
}

void Dialog_reserrect::Press_cancel_reserrect() {
  if (!isShown) return;
  Units::ResumeMoving();
  StageManager::isReserrected = true;
  close();
  StageManager::Fail();
}

}  // namespace game
