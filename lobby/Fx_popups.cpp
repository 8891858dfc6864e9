/*
 * Shows two popups on the effects layer: the upgrade item a level unlocked, and the list of
 * researches a completion opened. Each request replaces any earlier popup component of its kind on
 * the system object, then Init finds the window, wires the close button, builds the rows and shows
 * it. The window node itself is reused, so the rows and the close listener belong to the component
 * and Release must remove them before a successor takes over. Closing also moves or restores the
 * tutorial layer that Init hid.
 */
#include <string>

#include "data/json.h"
#include "data/json_tech.h"
#include "data/json_upgrade_item.h"
#include "kit/FxQueueManager.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "lobby/Fx_levelup.h"
#include "lobby/Fx_rewardResearch.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "kit/FxQueueManager.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {

eng::GameObject* fx_node(const char* name) {
  eng::GameObject* window = v::trWindow();
  eng::GameObject* o = window ? window->find(std::string("layer_fx/") + name) : nullptr;
  if (!o) eng::Log::error(std::string("no popup \"layer_fx/") + name + "\" under the window layer");
  return o;
}

eng::Button* close_button(eng::GameObject* fx) {
  return fx ? ui::ref<eng::Button>(fx, "layout/btn_close").get() : nullptr;
}

// The popup's rows: destroyed with the component that made them.
void destroy_all(std::vector<eng::Ref<eng::GameObject>>& pool) {
  // Rows are hidden before they are destroyed, so they leave the screen whenever the scene carries
  // out the destruction. Emptying the pool makes a second call do nothing.
  for (auto& ref : pool)
    if (eng::GameObject* o = ref.get()) {
      o->set_active(false);
      eng::Scene::main().destroy(o);
    }
  pool.clear();
}

void hide_template(eng::GameObject* fx) {
  if (eng::GameObject* t = fx ? fx->find("layout/items/item") : nullptr) t->set_active(false);
}

// The old component is released here rather than left to its OnDestroy, so its listener and rows
// are gone before the new one wires the same button and fills the same container. T has to offer a
// Release method.
template <class T>
T* replace_on_system() {
  eng::GameObject& sys = states::system_object();
  if (T* old = sys.get_component<T>()) {
    old->Release();
    eng::Scene::main().destroy(old);
  }
  return sys.add_component<T>();
}

}  // namespace

void Fx::Show_levelup(int itemId) { replace_on_system<Fx_levelup>()->Init(itemId); }

void Fx::Show_rewardResearch(const std::vector<int>& ids) { replace_on_system<Fx_rewardResearch>()->Init(ids); }

void Fx_levelup::Init(int upgradeItemId) {
  eng::GameObject* node = fx_node("fx_levelup");
  // Without the window the component stays on the system object with nothing wired or shown, until
  // the next request replaces it.
  if (!node) return;
  fx = node->ref();
  hide_template(node);
  // The handler holds a bare pointer to this component, so the id is kept to remove the handler
  // before the component dies.
  if (eng::Button* b = close_button(node)) click_id_ = b->on_click.add([this] { Press_close(); });
  Make_item(upgradeItemId);
  ui::set_label(node, "layout/t_title", json::strUI(182));
  ui::set_label(node, "layout/t_desc", json::strUI(183));
  ui::set_label(node, "layout/close/t", json::strUI(91));
  if (!Tutorial::isTutorialClear()) tool::HideLayout(Tutorial::tr.get());
  Show();
}

void Fx_levelup::Make_item(int upgradeItemId) {
  eng::GameObject* items = fx ? fx->find("layout/items") : nullptr;
  if (!items) return;
  eng::GameObject* tile = eng::Resources::instantiate(kTileTemplate, items);
  tile->transform().scale = v::one;
  tile->set_active(true);
  tile->set_name(tool::StrN(upgradeItemId));
  ui::set_sprite(tile, "icon", "icon/upgrade_item/" + tool::StrN(upgradeItemId));
  // Rich text is switched off so that characters in a name that look like markup are shown as they
  // are.
  if (eng::Label* name = v::label_at(tile, "t_name")) {
    name->set_rich_text(false);
    tool::SetLabel(name, json_upgrade_item::name(upgradeItemId));
  }
  poolItems.push_back(tile->ref());
}

void Fx_levelup::Show() {
  // Raised before this popup is shown, so the listeners run while it is not yet open.
  if (!states::OnHideWindowsAll.empty()) states::OnHideWindowsAll.raise();
  tool::ShowWindow(key, fx.get());
}

void Fx_levelup::Hide() {
  // A tap on a popup that is not open (already closing, or replaced) advances nothing.
  if (!states::isOpened(key)) return;
  if (!Tutorial::isTutorialClear()) Tutorial::Show_next();
  Release();
  tool::HideWindow(key, fx.get());
  // Destruction comes last, since the lines above still use the members. OnDestroy calls Release
  // again, which finds no listener id and an empty pool.
  eng::Scene::main().destroy(this);
}

// Can be called repeatedly: an id of 0 means no listener is wired, and the button is looked up
// afresh in case the window has gone.
void Fx_levelup::Release() {
  if (eng::Button* b = close_button(fx.get()); b && click_id_) b->on_click.remove(click_id_);
  click_id_ = 0;
  destroy_all(poolItems);
}

void Fx_levelup::OnDestroy() { Release(); }

void Fx_rewardResearch::Init(const std::vector<int>& ids) {
  eng::GameObject* node = fx_node("fx_rewardResearch");
  if (!node) return;
  fx = node->ref();
  hide_template(node);
  if (eng::Button* b = close_button(node)) click_id_ = b->on_click.add([this] { Press_close(); });
  // Needs fx, which is set above, to find the container. An empty id list still opens the popup,
  // just without rows.
  Make_items(ids);
  ui::set_label(node, "layout/t_title", json::strUI(180));
  ui::set_label(node, "layout/t_desc", json::strUI(181));
  if (!Tutorial::isTutorialClear()) tool::HideLayout(Tutorial::tr.get());
  Show();
}

void Fx_rewardResearch::Make_items(const std::vector<int>& ids) {
  eng::GameObject* items = fx ? fx->find("layout/items") : nullptr;
  if (!items) return;
  // Rows follow the order of the ids, and an id given twice gets two rows.
  for (int id : ids) {
    eng::GameObject* row = eng::Resources::instantiate(kRowTemplate, items);
    row->transform().scale = v::one;
    row->set_active(true);
    row->set_name(tool::StrN(id));
    ui::set_sprite(row, "icon", "icon/tech/" + tool::StrN(id));
    if (eng::Label* name = v::label_at(row, "t_name")) {
      name->set_rich_text(false);
      tool::SetLabel(name, json_tech::name(id));
    }
    poolItems.push_back(row->ref());
  }
}

void Fx_rewardResearch::Show() {
  if (!states::OnHideWindowsAll.empty()) states::OnHideWindowsAll.raise();
  tool::ShowWindow(key, fx.get());
}

void Fx_rewardResearch::Hide() {
  if (!states::isOpened(key)) return;
  // Closing the popup stands in for step 3's next button; once that was pressed it advances
  // nothing, or the collect step would be skipped.
  if (!Tutorial::isTutorialClear()) {
    // At step 3 the tutorial moves on to the next step; at step 4, for instance, step 4 is simply
    // shown again.
    if (Tutorial::processId == 3)
      Tutorial::Show_next();
    else
      Tutorial::Show(Tutorial::processId);  // the layer the popup hid comes back as it was
  }
  Release();
  tool::HideWindow(key, fx.get());
  eng::Scene::main().destroy(this);
}

void Fx_rewardResearch::Release() {
  if (eng::Button* b = close_button(fx.get()); b && click_id_) b->on_click.remove(click_id_);
  click_id_ = 0;
  destroy_all(poolItems);
}

void Fx_rewardResearch::OnDestroy() { Release(); }

}  // namespace game
