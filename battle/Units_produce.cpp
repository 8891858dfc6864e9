/*
 * Runs the soldier window and the camp window as two values of one type, told apart by isCamp. Pre
 * binds the scene nodes and buttons; Show then creates the items the first time and only redraws
 * them later. Items land in the open or the locked section, and Layout derives the heights from
 * how many each section holds. End discards the items but keeps the bound nodes, so the next Show
 * builds a new set. While the tutorial runs, the close button works only at the window's own step
 * and after something was produced.
 */
#include "battle/Units_produce.h"

#include <algorithm>

#include "battle/Units.h"
#include "battle/Units_produceItem.h"
#include "battle/Units_produce_camp.h"
#include "battle/Units_produce_unit.h"
#include "battle/battleui_calls.h"
#include "data/json.h"
#include "data/json_unit.h"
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
#include "platform/res/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game {
namespace {

ProduceWindow make_window(bool camp) {
  ProduceWindow w;
  w.isCamp = camp;
  w.key = camp ? "produce_camp" : "produce_unit";
  w.kindName = camp ? "base" : "unit";
  w.titleText = camp ? 2019 : 2015;
  w.tutorialStep = camp ? 11 : 10;
  w.orderIds = camp ? baseOrderIds() : unitOrderIds();
  return w;
}

// Both are built during static initialisation. The order lists are statics inside functions,
// constructed on first call, so orderIds is filled however early this runs.
ProduceWindow g_unit = make_window(false);
ProduceWindow g_camp = make_window(true);


eng::Ref<eng::GameObject> ref(eng::GameObject* o) { return o ? o->ref() : eng::Ref<eng::GameObject>{}; }

bool owns(int id, bool camp) {
  const std::vector<int> ids = camp ? userData::myBaseIds() : userData::myUnitIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

const std::vector<int>& unitOrderIds() {
  static const std::vector<int> ids{499, 500, 501, 502, 508, 503, 504, 505, 512, 509, 515, 514,
                                    506, 516, 513, 517, 507, 527, 510, 528, 518, 529, 511, 519,
                                    520, 530, 521, 522, 523, 524, 526, 534, 525, 535, 536};
  return ids;
}

// Position counts here, not the number: 1010 stands at index 2, ahead of 1002. The items rank
// camps by this order when they decide which ones the current base has already passed.
const std::vector<int>& baseOrderIds() {
  static const std::vector<int> ids{1000, 1001, 1010, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009};
  return ids;
}

ProduceWindow& Units_produce_unit::w() { return g_unit; }
ProduceWindow& Units_produce_camp::w() { return g_camp; }

void ProduceWindow::Reset() {
  // Unlike End(), this also drops the bound nodes, so Pre must run again before the window can be
  // used. isCamp is read before the assignment replaces it, so the window keeps its kind.
  for (auto& o : produceItems)
    if (o) eng::Scene::main().destroy(o.get());
  *this = make_window(isCamp);
}

void ProduceWindow::Pre() {
  states::OnHideWindowsAll.add([this] { OnHide(); }, this);
  eng::GameObject* ui = v::trUI();
  eng::GameObject* node = ui ? ui->find("window/" + key) : nullptr;
  // Without the node the references stay empty; InitItems then creates nothing, because it
  // requires itemPrefab.
  if (!node) {
    eng::Log::error("Units_produce: no \"window/" + key + "\" under the UI root; the window is not bound");
    return;
  }
  tr = node->ref();
  eng::GameObject* content = node->find("layout/scrollView/viewport/content");
  trContent = ref(content);
  if (auto* a = node->get_component<eng::Animator>()) anim = a->ref_as<eng::Animator>();
  if (eng::Label* l = v::label_at(node, "layout/t_title")) t_title = l->ref_as<eng::Label>();
  if (eng::Label* l = v::label_at(node, "layout/t_desc")) t_desc = l->ref_as<eng::Label>();
  if (eng::Label* l = v::label_at(node, "layout/close/t")) t_close = l->ref_as<eng::Label>();
  if (content) {
    itemPrefab = ref(content->find(kindName + "/item"));
    trContentOpen = ref(content->find(kindName + "/items"));
    trContentLocked = ref(content->find(kindName + "_locked"));
    trBtnFold = ref(content->find(kindName + "/btn_fold_" + (isCamp ? std::string("base") : std::string("unit"))));
  }
  // InitItems does not copy this node, it instantiates "prefab/ui/produce_item"; the reference
  // only tells it that the content was bound.
  if (itemPrefab) itemPrefab->set_active(false);
  if (eng::GameObject* close = node->find("layout/btn_close"))
    if (auto* b = close->get_component<eng::Button>()) b->on_click.add([this] { Press_close(); });
  if (trBtnFold)
    if (auto* b = trBtnFold->get_component<eng::Button>()) b->on_click.add([this] { Press_fold(); });
  if (trContentLocked) trContentLocked->set_active(false);
  isFold = true;
  isNew = true;
  specialId = 0;
  isInit = false;
  tool::HideLayout(node);
}

bool ProduceWindow::isActive() const { return tr && tr->active_self(); }

void ProduceWindow::Show() {
  // Raised before ShowWindow, because this window's own OnHide listens to the same event and would
  // close it again if the order were reversed.
  states::OnHideWindowsAll.raise();
  tool::ShowWindow(key, tr.get());
  tool::SetLabel(t_title.get(), json::strUI(titleText));
  tool::SetLabel(t_close.get(), json::strUI(91));
  tool::SetLabel(t_desc.get(), json::strUI(123));
  if (isInit)
    RefreshUI_all();
  else
    InitItems();
}

void ProduceWindow::OnHide() {
  // The event reaches both windows; the one that is not open must not resume the units or touch
  // its badge.
  if (!states::isOpened(key)) return;
  if (!Tutorial::isTutorialClear()) Units::ResumeMoving();
  tool::HideWindow(key, tr.get());
  Set_isNew();
}

void ProduceWindow::Press_close() {
  Sound::Playsfx("click");
  // A SelfHider_window on the node is taken to mean that hiding has already begun, so OnHide is
  // not run a second time.
  const bool hiding = tr && tr->get_component<SelfHider_window>();
  if (Tutorial::isTutorialClear()) {
    if (!hiding) OnHide();
    return;
  }
  // At another step the press does nothing beyond the click sound: the camp window expects step
  // 11, so it stays open at step 10.
  if (Tutorial::processId != tutorialStep) return;
  const bool done = isCamp ? Tutorial::isProduceBase : Tutorial::isProduceUnit;
  if (!done) {
    Toast::Show(json::strUI(isCamp ? 176 : 177), "negative");
    return;
  }
  // The prompt to produce first belongs to this step and goes with it.
  Toast::Hide_if(json::strUI(isCamp ? 176 : 177));
  if (!hiding) OnHide();
  Tutorial::Show_next();
}

std::vector<Units_produceItem*> ProduceWindow::items() const {
  std::vector<Units_produceItem*> out;
  for (const auto& o : produceItems)
    if (o)
      if (auto* it = o->get_component<Units_produceItem>()) out.push_back(it);
  return out;
}

Units_produceItem* ProduceWindow::item(int id) const {
  for (Units_produceItem* it : items())
    if (it->id == id) return it;
  return nullptr;
}

void ProduceWindow::RefreshUI_all() {
  // Items not owned are left as they are, so the special item has to be refreshed by whoever
  // changes it.
  for (Units_produceItem* it : items())
    if (owns(it->id, isCamp)) it->Refresh();
}

void ProduceWindow::Set_isNew() {
  const int coin = battle_calls().coin();
  // The badge lights when something is affordable: for camps the price of 1001, for soldiers a
  // fixed 50, so 49 coins leave it dark and 50 light it.
  isNew = isCamp ? coin >= json_unit::price(1001) : coin >= 50;
  eng::GameObject* bar = v::trUI() ? v::trUI()->find("window/hud/battle") : nullptr;
  if (eng::GameObject* badge = bar ? bar->find("btn_" + key + "/badgeNew") : nullptr) badge->set_active(isNew);
}

void ProduceWindow::End() {
  for (auto& o : produceItems)
    if (o) eng::Scene::main().destroy(o.get());
  produceItems.clear();
  // Makes the next Show call InitItems again, which also chooses a new special item.
  isInit = false;
  specialId = 0;
  isFold = true;
  if (trContentLocked) trContentLocked->set_active(false);
}

void ProduceWindow::InitItems() {
  if (!isInit && itemPrefab) {
    if (trBtnFold) trBtnFold->transform().scale = {-1, 1};
    if (trContentLocked) trContentLocked->set_active(false);
    const std::vector<int> owned = isCamp ? userData::myBaseIds() : userData::myUnitIds();
    const auto& order = orderIds;
    // Camps start at index 1, because index 0 is 1000, the camp every battle begins with.
    for (size_t i = isCamp ? 1 : 0; i < order.size(); ++i) {
      const int id = order[i];
      eng::GameObject* section = trContentLocked.get();
      if (owns(id, isCamp)) {
        section = trContentOpen.get();
      } else if (specialId == 0 && owned.size() < 2) {
        // The first id not owned, in display order, becomes the special item when the player owns
        // fewer than two. Owning only 499, the player gets 500 in the open section, while 501 and
        // the rest go to the locked one. Set before Init below, which compares the item's id with
        // the special ids.
        specialId = id;
        section = trContentOpen.get();
      }
      if (!section) continue;
      eng::GameObject* o = eng::Resources::instantiate("prefab/ui/produce_item", section);
      if (!o) continue;
      o->transform().scale = {1, 1};
      o->set_name(tool::StrN(id));
      o->set_active(true);
      auto* it = o->get_component<Units_produceItem>();
      if (!it) it = o->add_component<Units_produceItem>();
      produceItems.push_back(o->ref());
      it->Init(id);
    }
    isInit = true;
  }
  // Runs after the items exist, because it counts the sections' children.
  Layout();
  Set_isNew();
}

void ProduceWindow::Layout() {
  constexpr float kRow = 284, kFold = 80, kGap = 12;
  auto rows = [](const eng::Ref<eng::GameObject>& section) {
    int n = 0;
    if (section)
      for (const auto& c : section->children()) n += c->active_self() ? 1 : 0;
    // Three items per row, rounded up: 7 items give (7 + 2) / 3 = 3 rows, and none give 0. Only a
    // child's own active flag counts, so the locked section can be measured while it is folded
    // away.
    return static_cast<float>((n + 2) / 3);
  };
  const float open = rows(trContentOpen) * kRow;
  if (trContentOpen) trContentOpen->ensure_rect().size_delta.y = open;
  if (trBtnFold) trBtnFold->ensure_rect().anchored_position.y = -(open + 8);
  const float unitHeight = open + kFold;
  if (eng::GameObject* section = trContentOpen ? trContentOpen->parent() : nullptr)
    section->ensure_rect().size_delta.y = unitHeight;
  // With 4 open and 5 locked items, each section has 2 rows, 568 high. The fold button sits at
  // -576, unitHeight is 648 and the locked section starts at -660. The content is 648 high when
  // folded and 648 + 12 + 568 = 1228 when unfolded.
  float height = unitHeight;
  if (trContentLocked) {
    const float locked = rows(trContentLocked) * kRow;
    trContentLocked->ensure_rect().anchored_position.y = -(unitHeight + kGap);
    trContentLocked->ensure_rect().size_delta.y = locked;
    if (!isFold) height += kGap + locked;
  }
  if (trContent) trContent->ensure_rect().size_delta.y = height;
}

void ProduceWindow::Press_fold() {
  Sound::Playsfx("click");
  isFold = !isFold;
  if (!isFold) {
    if (trBtnFold) trBtnFold->transform().scale = {1, 1};
    if (trContentLocked) trContentLocked->set_active(true);
  } else {
    if (trBtnFold) trBtnFold->transform().scale = {-1, 1};
    if (trContentLocked) trContentLocked->set_active(false);
  }
  // After the flip, since Layout adds the locked section's height only when isFold is false.
  Layout();
}

void ProduceWindow::SetPivot() {
  const size_t soldiers = userData::myUnitIds().size();
  // More than three owned soldiers, or an unfolded list, pins the content to the left; otherwise
  // it is centred.
  if (soldiers > 3 || !isFold)
    screenFitter::Set_pivotLeft(trContent.get());
  else
    screenFitter::Set_pivotCenter(trContent.get());
}

}  // namespace game
