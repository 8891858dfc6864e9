/*
 * Fills and shows the unit info window through static handles. Pre binds them and must run before
 * Show, which works out the stats with Increasement, writes the rows and decides whether the
 * description row is needed. From Show to OnHide the key "dialog" stands in states::openedWindows,
 * where other windows can see it. Reset drops the handles, so Pre has to bind them again
 * afterwards.
 */
#include "battle/Dialog_unitInfo.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/Units.h"
#include "battle/Units_produceItem.h"
#include "battle/Units_upgrade.h"
#include "data/json.h"
#include "data/json_config.h"
#include "data/json_unit.h"
#include "data/json_upgrade_item.h"
#include "data/userData.h"
#include "kit/Dialog_system.h"
#include "kit/Sound.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "kit/Dialog_system.h"
#include "kit/Sound.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {


using ui::contains;

// The stat's key serves twice: it names the row under "layout" and looks up the row's title text.
// The value goes to the handle that Pre bound.
void row(std::string_view stat, const eng::Ref<eng::Label>& value, std::string_view text) {
  ui::set_label(Dialog_unitInfo::tr.get(), "layout/" + std::string(stat) + "/t_title", json::strUIs(stat));
  tool::SetLabel(value.get(), text);
}

}  // namespace

void Dialog_unitInfo::Pre() {
  eng::GameObject* uiRoot = v::trUI();
  eng::GameObject* node = uiRoot ? uiRoot->find("dialog_unitInfo") : nullptr;
  if (!node) {
    // Without the node tr stays empty, so isOpen keeps answering false.
    eng::Log::error("Dialog_unitInfo.Pre: no \"dialog_unitInfo\" under the UI root");
    return;
  }
  tr = node->ref();
  t_name = ui::label_ref(node, "layout/t_name");
  img_icon = ui::ref<eng::Image>(node, "layout/icon/sprite");
  // Each stat row is named by its stat and holds its value label.
  const std::pair<const char*, eng::Ref<eng::Label>*> values[] = {
      {"hp", &t_hp}, {"ap", &t_ap}, {"dp", &t_dp}, {"splash", &t_splash}, {"ap_speed", &t_ap_speed},
      {"move_speed", &t_move_speed}, {"sight", &t_sight}, {"knockback", &t_knockback}};
  for (const auto& [stat, value] : values) *value = ui::label_ref(node, "layout/" + std::string(stat) + "/t_value");
  t_desc = ui::label_ref(node, "layout/desc/t_title");
  ui::wire(node, "layout/btns/btn_close", &Press_close);
  tool::HideLayout(node);
}

// The buff and the upgrade count are added before the multiply, so each upgrade weighs as much as
// one point of buff. With a = 100, c = 0.1, d = 2 and n = 3, "rate" gives 100 + 10 * 5 = 150,
// while "fixed" gives 100 + 0.1 * 5 = 100.5.
float Dialog_unitInfo::Increasement(const std::string& property, const std::string& type, int unitId) {
  float a = 0;
  // These two start from a configured default, not from the unit's record, so unitId does not
  // affect them.
  if (property == "extra_resource_rate" || property == "dodge_rate") {
    a = json_config::GetFloat("default_" + property);
  } else if (const Record* r = json_unit::data().find(tool::StrN(unitId))) {
    a = tool::ToFloat(r->text(property));
  }
  const float c = json_config::GetFloat("increase_" + property);
  const float d = static_cast<float>(userData::buff("buff_" + property));
  const float n = static_cast<float>(Units_upgrade::getUpgradeCount(tool::ToInt(json_upgrade_item::id(property))));
  return a + (type == "fixed" ? c : a * c) * (d + n);
}

float Dialog_unitInfo::ap_speed(int unitId) {
  const float rate = Increasement("ap_speed", "rate", unitId);
  // The shown figure falls as the rate grows: a rate of 1.5 gives 3 and a rate of 3 gives 1.5. A
  // rate of 0 is shown as 0 to avoid the division.
  return rate != 0 ? 4.5f / rate : 0;
}

std::string Dialog_unitInfo::lockedItemNeeds(int id) {
  return produce_requirements(id, json_unit::category(id) != "unit");
}

bool Dialog_unitInfo::isOpen() { return tr && tr->active_self(); }

void Dialog_unitInfo::Show(int unitId) {
  Units::PauseMoving();
  eng::GameObject* node = tr.get();
  if (!node) return;
  shownUnitId = unitId;
  if (eng::Image* img = img_icon.get()) img->set_sprite("icon/unit/" + tool::StrN(unitId));
  tool::SetLabel(t_name.get(), json_unit::name(unitId));
  row("hp", t_hp, tool::StrF1(Increasement("hp", "rate", unitId)));
  row("ap", t_ap, tool::StrF1(Increasement("ap", "rate", unitId)));
  row("dp", t_dp, tool::StrF1(Increasement("dp", "rate", unitId)));
  row("move_speed", t_move_speed, tool::StrF1(Increasement("move_speed", "rate", unitId)));
  row("sight", t_sight, tool::StrF1(Increasement("sight", "rate", unitId)));
  row("ap_speed", t_ap_speed, tool::StrF1(ap_speed(unitId)));
  row("knockback", t_knockback, json_unit::isKnockback(unitId) ? "O" : "X");
  row("splash", t_splash, json_unit::isSplash_range(unitId) ? "O" : "X");
  ui::set_label(node, "layout/btns/btn_close/t", json::strUI(91));
  // Camps and soldiers are owned in separate lists, so the category picks the list to search.
  const bool camp = json_unit::category(unitId) == "base";
  const bool owned = camp ? contains(userData::myBaseIds(), unitId) : contains(userData::myUnitIds(), unitId);
  eng::Label* desc = t_desc.get();
  // The label's parent is the whole row; hiding it for an owned type removes the row and not just
  // its text.
  eng::GameObject* descRow = desc ? desc->game_object().parent() : nullptr;
  if (owned) {
    if (descRow) descRow->set_active(false);
  } else {
    if (descRow) descRow->set_active(true);
    std::string need = json::strUI(168);
    // The first "##" in the text is the slot for the requirements; a text without it is shown
    // unchanged.
    if (auto at = need.find("##"); at != std::string::npos) need.replace(at, 2, lockedItemNeeds(unitId));
    tool::SetLabel(desc, "- " + need);
  }
  // Added once even if Show runs again while the window is up, because OnHide erases a single
  // entry.
  if (!states::isOpened("dialog")) states::openedWindows.push_back("dialog");
  tool::ShowLayout(node);
  Sound::Playsfx("dialog");
}

void Dialog_unitInfo::Press_close() { OnHide(); }

void Dialog_unitInfo::OnHide() {
  if (Dialog_system::isShow()) Dialog_system::Hide();
  tool::HideLayout(tr.get());
  auto& list = states::openedWindows;
  // A missing key is tolerated, so hiding a window that is already closed does no harm to the
  // list.
  if (auto it = std::find(list.begin(), list.end(), "dialog"); it != list.end()) list.erase(it);
  // The window can also be closed outside the battle scene, where no units are resumed.
  if (states::stateScene == "battle") Units::ResumeMoving();
}

void Dialog_unitInfo::Reset() {
  tr = {};
  t_name = t_hp = t_ap = t_dp = t_splash = t_ap_speed = t_move_speed = t_sight = t_knockback = t_desc = {};
  img_icon = {};
  shownUnitId = 0;
}

}  // namespace game
