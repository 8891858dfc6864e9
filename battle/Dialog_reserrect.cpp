#include "battle/Dialog_reserrect.h"

#include "shell/Dialog.h"
#include "shell/reset_registry.h"

namespace game {
namespace {
const bool registered = ResetRegistry::add("Dialog_reserrect", &Dialog_reserrect::Reset);
}  // namespace

void Dialog_reserrect::Show_reserrect() {
  isShown = true;
  Dialog::Show_reserrect();
}

void Dialog_reserrect::Press_reserrect() {
  if (!isShown) return;
  isShown = false;
  Dialog::Press_reserrect();
}

void Dialog_reserrect::Press_cancel_reserrect() {
  if (!isShown) return;
  isShown = false;
  Dialog::Press_cancel_reserrect();
}

}  // namespace game
