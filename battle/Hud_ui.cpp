/*
 * Each mode switch sets the battle and menu bars directly, then spawns Set_show to bring up the
 * common layer that both modes share, without waiting for it to finish.
 */
#include "battle/Hud_ui.h"

#include "battle/Hud.h"
#include "data/Resource.h"
#include "kit/tool.h"

namespace game {

void Hud_ui::Set_forIngame() {
  tool::ShowLayout(Hud::tr.get());
  Hud::SetUI_battleLabel();
  if (eng::GameObject* b = Hud::tr_battle.get()) b->set_active(true);
  if (eng::GameObject* m = Hud::tr_menu.get()) m->set_active(false);
  eng::spawn(Set_show());
}

void Hud_ui::Set_forLobby() {
  tool::HideLayout(Hud::tr.get());
  if (eng::GameObject* b = Hud::tr_battle.get()) b->set_active(false);
  if (eng::GameObject* m = Hud::tr_menu.get()) {
    m->set_active(true);
    Hud::Hide_btnRank();
  }
  eng::spawn(Set_show());
}

eng::Task<void> Hud_ui::Set_show() {
  if (eng::GameObject* r = Hud::tr_resource.get()) r->set_active(true);
  // Awaited before the layer is shown, so the resource labels are redrawn by the time they appear.
  co_await Resource::SetUI();
  tool::ShowLayout(Hud::trCommon.get());
}

void Hud_ui::Set_hide() { tool::HideLayout(Hud::trCommon.get()); }

}  // namespace game
