/*
 * Guards the revive dialog with isShown: showing sets it, and the first answer clears it before
 * acting, so a second press does nothing.
 */
#include "battle/Dialog_reserrect.h"

#include "kit/Dialog.h"
#include "kit/reset_registry.h"

namespace game {
namespace {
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
