#include "battle/Units_upgrade_list.h"

#include <algorithm>

#include "battle/Units_upgrade.h"
#include "battle/battleui_calls.h"
#include "data/json.h"
#include "data/json_upgrade_item.h"
#include "data/userData.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Tutorial.h"
#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Tutorial.h"
#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {


int saved_level(int id) { return userData::buff("buff_" + json_upgrade_item::key(id)); }

std::string top_text() { return "<color=#777777>" + json::strUI(2014) + "</color>"; }

using ui::contains;
using ui::set_active;

}  // namespace

void Units_upgrade_list::Pre() {
  eng::GameObject* content = Units_upgrade::trContent.get();
  trContent = content ? content->ref() : eng::Ref<eng::GameObject>{};
  eng::GameObject* w = Units_upgrade::tr.get();
  tr = w ? w->ref() : eng::Ref<eng::GameObject>{};
  t_title = ui::label_ref(w, "layout/t_title");
  t_close = ui::label_ref(w, "layout/close/t");
  t_desc = ui::label_ref(w, "layout/t_desc");
  if (eng::GameObject* p = content ? content->find("item") : nullptr) {
    prefabItem = p->ref();
    p->set_active(false);
  }
  for (const auto& [id, row] : json_upgrade_item::data())
    if (!row.text("unit_splash").empty()) MakeItems(id);
}

void Units_upgrade_list::MakeItems(int id) {
  eng::GameObject* content = trContent.get();
  if (!content) return;
  eng::GameObject* row = eng::Resources::instantiate("prefab/ui/upgrade_item", content);
  if (!row) return;
  row->set_name(tool::StrN(id));
  row->set_active(false);
  auto* item = row->add_component<Units_upgrade_list_item>();
  item->upgradeItemId = id;
  if (auto* b = row->get_component<eng::Button>()) b->on_click.add([item] { item->Press_upgrade(); }, item);
  upgradeItem_objs[id] = row->ref();
  rowOrder.push_back(id);
}

bool Units_upgrade_list::SetUI_items() {
  for (auto& [id, row] : upgradeItem_objs)
    if (row) row->set_active(false);
  const std::vector<int> unlocked = userData::unlocked_upgrade_itemIds();
  bool affordable = false;
  for (int id : rowOrder) {
    if (!contains(unlocked, id)) continue;
    eng::GameObject* row = upgradeItem_objs[id].get();
    if (!row) continue;
    row->set_active(true);
    affordable = SetUI_label(id) || affordable;
  }
  return affordable;
}

bool Units_upgrade_list::SetUI_label(int id) {
  tool::SetLabel(t_title.get(), json::strUI(2016));
  tool::SetLabel(t_close.get(), json::strUI(91));
  tool::SetLabel(t_desc.get(), json::strUI(122));
  eng::GameObject* row = upgradeItem_objs[id].get();
  if (!row) return false;
  ui::set_label(row, "name/t_name", json_upgrade_item::name(id));
  const int L = saved_level(id) + Units_upgrade::getUpgradeCount(id);
  const int max = json_upgrade_item::max_level(id);
  const int price = Units_upgrade::ingameUpgradePrice(id);
  eng::Label* before = v::label_at(row, "stat/t_before");
  eng::Label* after = v::label_at(row, "stat/t_after");
  eng::Label* t_price = v::label_at(row, "price/t");
  eng::GameObject* iconNode = row->find("sprite/icon");
  auto* icon = iconNode ? iconNode->get_component<eng::Image>() : nullptr;
  set_active(row, "stat/t_before", true);
  const std::string iconPath = "icon/upgrade_item/" + tool::StrN(id);
  if (L < max - 1) {
    set_active(row, "stat/>", true);
    set_active(row, "stat/t_after", true);
    tool::SetLabel(before, tool::StrN(L + 1));
    tool::SetLabel(after, L < max - 2 ? tool::StrN(L + 2) : top_text());
    tool::SetLabel(t_price, tool::StrN(price));
    const bool enough = battle_calls().coin() >= price;
    if (icon) icon->set_sprite(enough ? iconPath : iconPath + "_dis");
    return enough;
  }
  set_active(row, "stat/>", false);
  set_active(row, "stat/t_after", false);
  tool::SetLabel(before, top_text());
  if (icon) icon->set_sprite(iconPath + "_dis");
  tool::SetLabel(t_price, "-");
  return false;
}

void Units_upgrade_list::Reset() {
  tr = trContent = prefabItem = {};
  upgradeItem_objs.clear();
  rowOrder.clear();
  t_title = t_close = t_desc = {};
}

int Units_upgrade_list_item::max_level() const { return json_upgrade_item::max_level(upgradeItemId); }

int Units_upgrade_list_item::level() const {
  return saved_level(upgradeItemId) + Units_upgrade::getUpgradeCount(upgradeItemId);
}

void Units_upgrade_list_item::Process() {
  if (level() >= max_level() - 1) {
    Toast::Show(json::strUI(135), "negative");
    return;
  }
  const int price = Units_upgrade::ingameUpgradePrice(upgradeItemId);
  battleui_calls& c = battle_calls();
  if (c.coin() < price) {
    Toast::Show(json::strUI(121), "negative");
    return;
  }
  c.set_coin(c.coin() - price);
  Units_upgrade::Add_upgradeCount(upgradeItemId);
  Units_upgrade_list::SetUI_items();
  Sound::Playsfx("upgrade");
}

void Units_upgrade_list_item::Press_upgrade() {
  Sound::Playsfx("click");
  if (Tutorial::isTutorialClear()) {
    Process();
    return;
  }
  if (upgradeItemId == 3) {
    if (!Tutorial::isUpgradeAtt) {
      Process();
      Tutorial::isUpgradeAtt = true;
    } else if (!Tutorial::isUpgradeHp) {
      Toast::Show(json::strUI(179), "negative");
    }
  } else if (upgradeItemId == 0) {
    if (!Tutorial::isUpgradeHp) {
      Process();
      Tutorial::isUpgradeHp = true;
    } else if (!Tutorial::isUpgradeAtt) {
      Toast::Show(json::strUI(178), "negative");
    }
  }
  Units_upgrade::Press_close();
}

}  // namespace game
