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

namespace game {
namespace {

eng::Ref<eng::Label> label(eng::GameObject* from, std::string_view path) {
  eng::Label* l = v::label_at(from, path);
  return l ? l->ref_as<eng::Label>() : eng::Ref<eng::Label>{};
}

void wire(eng::GameObject* from, std::string_view path, void (*fn)()) {
  eng::GameObject* o = from ? from->find(path) : nullptr;
  if (auto* b = o ? o->get_component<eng::Button>() : nullptr) b->on_click.add(fn);
}

void set_check(std::string_view path, bool on) {
  eng::GameObject* panel = Hud_battle::trOptions.get();
  if (eng::GameObject* mark = panel ? panel->find(path) : nullptr) mark->set_active(on);
}

}  // namespace

void Hud_battle::Pre() {
  eng::GameObject* common = Hud::trCommon.get();
  eng::GameObject* panel = common ? common->find("battle/option") : nullptr;
  trOptions = panel ? panel->ref() : eng::Ref<eng::GameObject>{};
  t_backhome = label(panel, "backhome/t");
  t_selection = label(panel, "selection/t");
  t_touchToMove = label(panel, "touchToMove/t");
  t_nextWave = label(Hud::trBtn_nextWave.get(), "t");
  wire(panel, "backhome", &Press_optionBackHome);
  wire(panel, "selection", &Press_optionSelectionMulti);
  wire(panel, "touchToMove", &Press_touchToMove);
  if (panel) panel->set_active(false);
}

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
  set_check("backhome/iconCheck/selector", userData::isBackToBase());
  set_check("selection/iconCheck/selector", userData::isSelectionMulti());
  set_check("touchToMove/iconCheck/selector", userData::isMoveShortTouch());
  if (eng::GameObject* icon = Hud::tr_battle ? Hud::tr_battle->find("btn_option/icon") : nullptr)
    if (auto* img = icon->get_component<eng::Image>()) img->set_sprite("ui/icon_menu_hide");
  tool::SetLabel(t_backhome.get(), json::strUI(132));
  tool::SetLabel(t_selection.get(), json::strUI(133));
}

void Hud_battle::Hide_option() {
  if (eng::GameObject* panel = trOptions.get()) panel->set_active(false);
  if (eng::GameObject* icon = Hud::tr_battle ? Hud::tr_battle->find("btn_option/icon") : nullptr)
    if (auto* img = icon->get_component<eng::Image>()) img->set_sprite("ui/icon_menu");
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
