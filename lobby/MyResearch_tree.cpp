/*
 * Shows one research in the middle of a window, with the researches it needs on one side and those
 * it leads to on the other. Show lays out selectedTechId; pressing a side node runs SetUI for that
 * node's id, which clears both sides and builds them anew, so the player walks the tree step by
 * step. The window's own objects are bound once by Pre, while the side nodes live only until the
 * next layout. Closing it returns to the research overview once the tutorial is cleared.
 */
#include "lobby/MyResearch_tree.h"

#include <algorithm>

#include "data/json.h"
#include "data/json_tech.h"
#include "data/userData.h"
#include "kit/Tutorial.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "lobby/Lobby_tech.h"
#include "lobby/MyResearch.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "kit/Tutorial.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {

constexpr const char* kNodeTemplate = "prefab/ui/research_tree_node";

using ui::contains;
using ui::label_ref;
using ui::node_ref;

}  // namespace

void MyResearch_tree_item::Init(int id) {
  // The id is handed over here and not read from the object's name, so naming the node after Init
  // is fine.
  researchId = id;
  if (auto* b = game_object().get_component<eng::Button>()) {
    // The handler keeps a ref because the node is destroyed by the next layout; a click that comes
    // later finds null.
    b->on_click.add([self = ref_as<MyResearch_tree_item>()] {
      if (MyResearch_tree_item* me = self.get()) me->Press();
    });
  }
}

void MyResearch_tree_item::Press() {
  // The re-layout destroys this button with the others: nothing of it is touched afterwards.
  const int id = researchId;
  // Goes straight to SetUI and leaves selectedTechId alone, so a later Show starts from the
  // research last chosen in the overview, not from where the walk ended.
  MyResearch_tree::SetUI(id);
}

void MyResearch_tree::Pre() {
  eng::GameObject* uiRoot = v::trUI();
  eng::GameObject* root = uiRoot ? uiRoot->find("window/researchTree") : nullptr;
  if (!root) {
    eng::Log::error("MyResearch_tree: no window \"window/researchTree\" under the UI root");
    return;
  }
  tr = root->ref();
  trItem = node_ref(root, "layout/item");
  trItems_up = node_ref(root, "layout/items_up/viewport/content");
  trItems_down = node_ref(root, "layout/items_down/viewport/content");
  // The arrows and the refs for the middle item are looked up under trItem, so it has to be bound
  // before them.
  trArrow_up = node_ref(trItem.get(), "arrow_up");
  trArrow_down = node_ref(trItem.get(), "arrow_down");
  t_title = label_ref(root, "layout/t_title");
  t_desc = label_ref(root, "layout/t_desc");
  t_name = label_ref(trItem.get(), "layout/name/t");
  t_age = label_ref(trItem.get(), "layout/sprite/t_age");
  t_effect = label_ref(trItem.get(), "layout/effect/t");
  imgIcon = ui::ref<eng::Image>(trItem.get(), "layout/sprite/icon");
  trLockIcon = node_ref(trItem.get(), "layout/sprite/icon/lock");
  trCompleted = node_ref(trItem.get(), "layout/completed");
  trIncompleted = node_ref(trItem.get(), "layout/incompleted");
  trLock = node_ref(trItem.get(), "layout/lock");
  // These templates sit beside the viewports and not inside the content nodes, so Clear_sideItems
  // does not remove them.
  for (const char* t : {"layout/items_up/item", "layout/items_down/item"}) ui::set_active(root, t, false);
  for (const char* path : {"layout/btn_close", "layout/btn_x"}) ui::wire(root, path, &Press_close);
  selectedTechId = 0;
  tool::HideLayout(root);
}

void MyResearch_tree::Show() {
  // Closes the overview through its OnHide before this window is shown, so the two are not open
  // together.
  states::OnHideWindowsAll.raise();
  tool::ShowWindow(key, tr.get());
  SetUI(selectedTechId);
}

void MyResearch_tree::SetUI(int id) {
  tool::SetLabel(t_title.get(), json::strUI(193));
  tool::SetLabel(t_desc.get(), json::strUI(194));
  ui::set_label(tr.get(), "layout/close/t", json::strUI(91));
  // The old nodes go first: Set_sideItems just appends to the content nodes, and without this step
  // the previous research's neighbours would stay in the list.
  Clear_sideItems();
  Set_selectedItem(id);
  Set_sideItems(json_tech::up(id), trArrow_up.get(), trItems_up.get());
  Set_sideItems(json_tech::down(id), trArrow_down.get(), trItems_down.get());
}

// Removes every child of both content nodes, so nothing permanent may be kept under them.
void MyResearch_tree::Clear_sideItems() {
  for (eng::GameObject* parent : {trItems_up.get(), trItems_down.get()}) {
    if (!parent) continue;
    for (const auto& ch : parent->children()) {
      eng::GameObject* o = ch.get();
      // Destruction is delayed, so a second layout in the same frame still meets the nodes the
      // first one gave up; they are passed over here.
      if (o->pending_destroy()) continue;
      // The object outlives this call, so its handlers are cleared to keep a late click from
      // starting another layout.
      if (auto* b = o->get_component<eng::Button>()) b->on_click.clear();
      // Off the layout at once; the object itself goes at the end of the frame.
      o->set_active(false);
      o->scene().destroy(o);
    }
  }
}

void MyResearch_tree::Set_selectedItem(int id) {
  eng::GameObject* item = trItem.get();
  if (!item) return;
  ui::set_sprite(item, "layout/sprite/bg", Lobby_tech::Background(json_tech::effect(id)));
  if (eng::Image* img = imgIcon.get()) img->set_sprite("icon/tech/" + tool::StrN(id));
  tool::SetLabel(t_name.get(), json_tech::name(id));
  tool::SetLabel(t_effect.get(), MyResearch::EffectText(id));
  tool::SetLabel(t_age.get(), json_tech::age(id));
  const bool researched = contains(userData::myTechIds(), id);
  // Researched takes precedence over open, so exactly one of the three states holds and one set of
  // marks is shown.
  const bool open = !researched && contains(userData::unlockedTechIds(), id);
  const bool locked = !researched && !open;
  ui::set_active(trCompleted, researched);
  ui::set_active(trIncompleted, open);
  ui::set_active(trLockIcon, locked);
  ui::set_active(trLock, locked);
  if (open) {
    ui::set_label(trIncompleted.get(), "t", json::strUI(2001));
  }
  if (locked) {
    ui::set_label(trLock.get(), "t", json::strUI(2002));
  }
}

void MyResearch_tree::Set_sideItems(const std::vector<int>& ids, eng::GameObject* arrow, eng::GameObject* parent) {
  // The arrow is set before the early return, so it also disappears when a research has no
  // neighbours on that side.
  if (arrow) arrow->set_active(!ids.empty());
  if (ids.empty() || !parent) return;
  const std::vector<int> mine = userData::myTechIds();
  for (int u : ids) {
    eng::GameObject* o = eng::Resources::instantiate(kNodeTemplate, parent);
    if (!o) continue;
    o->set_active(true);
    o->transform().position = {0, 0};
    o->transform().scale = {1, 1};
    if (eng::Label* l = v::label_at(o, "t")) {
      tool::SetLabel(l, json_tech::name(u));
      // Researched neighbours are written in white and all others in red, on both sides alike.
      l->color = contains(mine, u) ? eng::Color{1, 1, 1, 1} : eng::Color{1, 0, 0, 1};
    }
    o->add_component<MyResearch_tree_item>()->Init(u);
    o->set_name(tool::StrN(u));
  }
}

void MyResearch_tree::Press_close() {
  // During the tutorial the window closes only at step 5 and step 6 follows; at other steps the
  // press does nothing.
  if (Tutorial::isTutorialClear()) {
    OnHide();
  } else if (Tutorial::processId == 5) {
    OnHide();
    Tutorial::Show(6);
  }
}

void MyResearch_tree::OnHide() {
  if (!states::isOpened(key)) return;
  tool::HideWindow(key, tr.get());
  // The overview comes back only after the tutorial is cleared. At step 5 it stays closed, and
  // Press_close shows the next tutorial step instead.
  if (Tutorial::isTutorialClear()) MyResearch::Show();
}

// Forgets the bound objects without destroying them, so Pre has to run again before the next Show.
void MyResearch_tree::Reset() {
  selectedTechId = 0;
  tr = trItem = trItems_up = trItems_down = trArrow_up = trArrow_down = {};
  t_title = t_desc = t_name = t_age = t_effect = {};
  imgIcon = {};
  trLockIcon = trCompleted = trIncompleted = trLock = {};
}

}  // namespace game
