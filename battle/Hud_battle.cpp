/*
 * Runs a panel of three player options as a thin view over userData: opening the panel copies the
 * stored flags into the check marks, and each press flips one stored flag, then redraws its mark
 * from what was stored. Pre has to run first, and after Hud has bound trCommon and trBtn_nextWave,
 * since the panel, its labels and its buttons are looked up from those nodes.
 */
#include "battle/Hud_battle.h"

#include "battle/Hud.h"
#include "data/json.h"
#include "data/userData.h"
#include "kit/Sound.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "kit/Sound.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {

using ui::label_ref;
using ui::wire;

void set_check(std::string_view path, bool on) { ui::set_active(Hud_battle::trOptions.get(), path, on); }

}  // namespace

void Hud_battle::Pre() {
  eng::GameObject* common = Hud::trCommon.get();
  trOptions = ui::node_ref(common, "battle/option");
  eng::GameObject* panel = trOptions.get();
  t_backhome = label_ref(panel, "backhome/t");
  t_selection = label_ref(panel, "selection/t");
  t_touchToMove = label_ref(panel, "touchToMove/t");
  t_nextWave = label_ref(Hud::trBtn_nextWave.get(), "t");
  wire(panel, "backhome", &Press_optionBackHome);
  wire(panel, "selection", &Press_optionSelectionMulti);
  wire(panel, "touchToMove", &Press_touchToMove);
  // Starts closed, so the first Toggle_option opens it.
  if (panel) panel->set_active(false);
}

// Reads the panel's own active flag, so it can be true while a parent node is hidden; an unbound
// panel counts as closed.
bool Hud_battle::isShown() { return trOptions && trOptions->active_self(); }

void Hud_battle::Toggle_option() {
  if (isShown())
    Hide_option();
  else
    Show_option();
}

void Hud_battle::Show_option() {
  eng::GameObject* panel = trOptions.get();
  if (!panel) return;
  panel->set_active(true);
  // Marks are refreshed on each opening, so a flag changed elsewhere while the panel was closed
  // still shows correctly.
  set_check("backhome/iconCheck/selector", userData::isBackToBase());
  set_check("selection/iconCheck/selector", userData::isSelectionMulti());
  set_check("touchToMove/iconCheck/selector", userData::isMoveShortTouch());
  ui::set_sprite(Hud::tr_battle.get(), "btn_option/icon", "ui/icon_menu_hide");
  tool::SetLabel(t_backhome.get(), json::strUI(132));
  tool::SetLabel(t_selection.get(), json::strUI(133));
}

void Hud_battle::Hide_option() {
  // The icon goes back even when no panel is bound, whereas Show_option returns before touching
  // it.
  if (eng::GameObject* panel = trOptions.get()) panel->set_active(false);
  ui::set_sprite(Hud::tr_battle.get(), "btn_option/icon", "ui/icon_menu");
}

void Hud_battle::Press_optionBackHome() {
  Sound::Playsfx("click");
  userData::set_isBackToBase(!userData::isBackToBase());
  set_check("backhome/iconCheck/selector", userData::isBackToBase());
}

void Hud_battle::Press_optionSelectionMulti() {
  Sound::Playsfx("click");
  userData::set_isSelectionMulti(!userData::isSelectionMulti());
  set_check("selection/iconCheck/selector", userData::isSelectionMulti());
}

void Hud_battle::Press_touchToMove() {
  Sound::Playsfx("click");
  userData::set_isMoveShortTouch(!userData::isMoveShortTouch());
  set_check("touchToMove/iconCheck/selector", userData::isMoveShortTouch());
}

}  // namespace game
