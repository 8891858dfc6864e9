#include "battle/Units_upgrade.h"

#include <algorithm>

#include "battle/Unit_var.h"
#include "battle/Units.h"
#include "battle/Units_upgrade_list.h"
#include "data/json.h"
#include "data/json_upgrade_item.h"
#include "data/userData.h"
#include "kit/SelfHider_window.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Tutorial.h"
#include "kit/reset_registry.h"
#include "kit/screenFitter.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"

namespace game {
namespace {


void show_close(bool on) {
  if (eng::GameObject* w = Units_upgrade::tr.get())
    if (eng::GameObject* c = w->find("layout/btn_close")) c->set_active(on);
}

}  // namespace

void Units_upgrade::Pre() {
  states::OnHideWindowsAll.add(&Units_upgrade::OnHide, &tr);
  eng::GameObject* ui = v::trUI();
  eng::GameObject* node = ui ? ui->find("window/upgrade") : nullptr;
  if (!node) {
    eng::Log::error("Units_upgrade.Pre: no \"window/upgrade\" under the UI root; the window is not bound");
    return;
  }
  tr = node->ref();
  if (eng::GameObject* c = node->find("layout/scrollView/viewport/content")) trContent = c->ref();
  if (auto* a = node->get_component<eng::Animator>()) anim = a->ref_as<eng::Animator>();
  Units_upgrade_list::Pre();
  if (eng::GameObject* c = node->find("layout/btn_close"))
    if (auto* b = c->get_component<eng::Button>()) b->on_click.add(&Press_close);
  tool::HideLayout(node);
}

void Units_upgrade::Show() {
  states::OnHideWindowsAll.raise();
  if (!states::isOpened("upgrade")) states::openedWindows.push_back("upgrade");
  eng::GameObject* node = tr.get();
  if (!node) return;
  if (auto* pending = node->get_component<SelfHider_window>()) eng::Scene::main().destroy(pending);
  SetPivot();
  tool::ShowLayout(node);
  if (auto* a = anim.get()) a->play("show");
  RefreshUI();
  show_close(true);
}

void Units_upgrade::OnHide() {
  if (!states::isOpened("upgrade")) return;
  RefreshUI();
  if (!Tutorial::isTutorialClear()) Units::ResumeMoving();
  show_close(false);
  auto& list = states::openedWindows;
  list.erase(std::remove(list.begin(), list.end(), std::string("upgrade")), list.end());
  if (eng::GameObject* node = tr.get()) {
    if (auto* pending = node->get_component<SelfHider_window>()) {
      eng::Scene::main().destroy(pending);
    } else {
      if (auto* a = anim.get()) a->play("hide");
      node->add_component<SelfHider_window>()->Init(tool::kWindowHideSeconds);
    }
  }
  Set_isNew();
}

void Units_upgrade::Press_close() {
  Sound::Playsfx("click");
  if (Tutorial::isTutorialClear()) {
    Hide();
    return;
  }
  if (Tutorial::processId != 12) return;
  if (Tutorial::isUpgradeHp && Tutorial::isUpgradeAtt) {
    // The prompt for the other upgrade belongs to this step and goes with it.
    Toast::Hide_if(json::strUI(178));
    Toast::Hide_if(json::strUI(179));
    Hide();
    Tutorial::Show_next();
    return;
  }
  Toast::Show(json::strUI(!Tutorial::isUpgradeHp ? 179 : 178), "negative");
}

int Units_upgrade::getUpgradeCount(int upgradeItemId) {
  if (!json_upgrade_item::data().contains(upgradeItemId)) return 0;
  return upgradeCount[upgradeItemId];
}

int Units_upgrade::ingameUpgradePrice(int upgradeItemId) {
  return ingameUpgradePrice(static_cast<float>(json_upgrade_item::default_price(upgradeItemId)),
                            getUpgradeCount(upgradeItemId));
}

int Units_upgrade::ingameUpgradePrice(float p, int n) {
  const float a = p * static_cast<float>(n) * 0.1f;
  return static_cast<int>(a * a + p);
}

void Units_upgrade::RefreshUI() { isNew = Units_upgrade_list::SetUI_items(); }

void Units_upgrade::Set_isNew() {
  RefreshUI();
  eng::GameObject* bar = v::trUI() ? v::trUI()->find("window/hud/battle") : nullptr;
  if (eng::GameObject* badge = bar ? bar->find("btn_upgrade/badgeNew") : nullptr) badge->set_active(isNew);
}

void Units_upgrade::SetPivot() {
  if (userData::unlocked_upgrade_itemIds().size() < 4)
    screenFitter::Set_pivotCenter(trContent.get());
  else
    screenFitter::Set_pivotLeft(trContent.get());
}

void Units_upgrade::Add_upgradeCount(int upgradeItemId) {
  ++upgradeCount[upgradeItemId];
  Unit_var::ClearStatsCache();
}

void Units_upgrade::End() {
  upgradeCount.clear();
  Unit_var::ClearStatsCache();
}

int Units_upgrade::keyId(const std::string& key) { return tool::ToInt(json_upgrade_item::id(key)); }

void Units_upgrade::Reset() {
  tr = trContent = {};
  anim = {};
  End();
  isNew = false;
}

}  // namespace game
