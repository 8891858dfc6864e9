/*
 * Lists the leader upgrade items and buys their next level with gems. The pool `trsPool` maps an
 * item id to its row: Make_item redraws a live row or builds a new one, and Refresh_items discards
 * rows to rebuild them. A tap runs Press and then Upgrade, which puts cost, level and reward into
 * one Spend and redraws the rows after it succeeds. Levels are stored from 0 under "buff_" plus
 * the item's key but shown from 1, which explains the offsets in the row code.
 */
#include "lobby/Lobby_upgrade_list.h"

#include <algorithm>

#include "data/Resource.h"
#include "data/json.h"
#include "data/json_config.h"
#include "data/json_upgrade_item.h"
#include "data/userData.h"
#include "data/userData_spend.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Tutorial.h"
#include "kit/kit_calls.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "lobby/UpgradeStats.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Tutorial.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {


// An item belongs to the leader when its "leader" column is not empty; an unknown id counts as no.
bool is_leader_item(int id) {
  const Record* row = json_upgrade_item::data().find(id);
  return row && !row->text("leader").empty();
}

// Gives null for a row that is gone or about to be destroyed, so callers treat both as having no
// row.
Lobby_upgrade_list_item* row_of(const eng::Ref<eng::GameObject>& ref) {
  eng::GameObject* o = ref.get();
  return o && !o->pending_destroy() ? o->get_component<Lobby_upgrade_list_item>() : nullptr;
}

}  // namespace

bool Lobby_upgrade_list::bind() {
  // A set `tr` means already bound. It stays empty when the window is not found, so Show and
  // Make_item can try again.
  if (tr) return true;
  eng::GameObject* uiRoot = v::trUI();
  eng::GameObject* root = uiRoot ? uiRoot->find("window/lobby_upgrade") : nullptr;
  if (!root) {
    eng::Log::error("Lobby_upgrade_list: no window \"window/lobby_upgrade\"");
    return false;
  }
  tr = root->ref();
  trContent = ui::node_ref(root, "layout/scrollView/viewport/content");
  for (const char* hidden : {"item", "t_empty"}) ui::set_active(trContent.get(), hidden, false);
  t_title = ui::label_ref(root, "layout/t_title");
  t_desc = ui::label_ref(root, "layout/t_desc");
  t_close = ui::label_ref(root, "layout/close/t");
  for (const char* path : {"layout/btn_close", "layout/btns/btn_close"})
    ui::wire(root, path, &Lobby_upgrade_list::Press_close);
  ui::set_active(root, "layout/btn_close", false);
  tool::HideLayout(root);
  return true;
}

void Lobby_upgrade_list::Pre() {
  states::OnHideWindowsAll.add(&Lobby_upgrade_list::OnHide, &tr);
  bind();
}

bool Lobby_upgrade_list::isOpen() { return states::isOpened(key); }

eng::Task<void> Lobby_upgrade_list::Show() {
  if (!bind()) co_return;
  tool::ShowWindow(key, tr.get());
  co_await SetUI();
}

eng::Task<void> Lobby_upgrade_list::SetUI() {
  tool::SetLabel(t_title.get(), json::strUI(209));
  tool::SetLabel(t_desc.get(), json::strUI(111));
  tool::SetLabel(t_close.get(), json::strUI(91));
  co_await SetUI_objItems();
}

eng::Task<void> Lobby_upgrade_list::SetUI_objItems() {
  // The ids are collected first because Make_item waits; that way no iterator into the table is
  // held across a wait.
  std::vector<int> ids;
  for (const auto& [id, row] : json_upgrade_item::data())
    if (!row.text("leader").empty()) ids.push_back(id);
  for (int id : ids) co_await Make_item(id);
}

eng::Task<void> Lobby_upgrade_list::Make_item(int upgradeItemId) {
  if (!bind()) co_return;
  // The index operator adds an empty reference for a new id, which row_of reads as no row. A dead
  // reference ends the same way and is replaced below.
  if (Lobby_upgrade_list_item* row = row_of(trsPool[upgradeItemId])) {
    co_await row->SetUI();
    co_return;
  }
  eng::GameObject* content = trContent.get();
  if (!content) co_return;
  eng::GameObject* o = eng::Resources::instantiate(kRowTemplate, content);
  o->set_active(true);
  // Unlocked items move to the front as they are built, so the later one stands first: with items
  // 1 and 3 unlocked and built in that order, 3 comes before 1.
  if (is_leader_item(upgradeItemId) && isUnlocked(upgradeItemId)) o->set_as_first_sibling();
  // Stored before Init waits for the gem balance, so another Make_item call in the meantime finds
  // this row and does not build a second one.
  trsPool[upgradeItemId] = o->ref();
  co_await o->add_component<Lobby_upgrade_list_item>()->Init(upgradeItemId);
}

eng::Task<void> Lobby_upgrade_list::Refresh_items() {
  // There is no wait inside this loop, so no other coroutine can change the pool under the
  // iterator; erase returns the next position.
  for (auto it = trsPool.begin(); it != trsPool.end();) {
    Lobby_upgrade_list_item* row = row_of(it->second);
    // A row whose purchase is in flight stays: the purchase ends on it, and it redraws itself.
    if (row && row->isPress) {
      ++it;
      continue;
    }
    if (eng::GameObject* o = it->second.get()) {
      o->set_active(false);
      eng::Scene::main().destroy(o);
    }
    it = trsPool.erase(it);
  }
  // Builds the discarded rows again; a row kept for its purchase is found in the pool and only
  // redrawn.
  co_await SetUI_objItems();
}

eng::Task<void> Lobby_upgrade_list::Refresh_itemUI_all() {
  // Works on a copy because SetUI waits and the pool may change meanwhile. Each reference is
  // resolved just before its use, so rows destroyed in between are skipped.
  std::vector<eng::Ref<eng::GameObject>> rows;
  for (auto& [id, ref] : trsPool) rows.push_back(ref);
  for (auto& ref : rows)
    if (Lobby_upgrade_list_item* row = row_of(ref)) co_await row->SetUI();
}

bool Lobby_upgrade_list::isUnlocked(int upgradeItemId) {
  const std::vector<int> ids = userData::unlocked_upgrade_itemIds();
  return std::find(ids.begin(), ids.end(), upgradeItemId) != ids.end();
}

void Lobby_upgrade_list::Press_close() {
  // Blocks the player's close button during the tutorial; Press closes the window through OnHide
  // instead.
  if (!Tutorial::isTutorialClear()) return;
  Sound::Playsfx("click");
  OnHide();
}

void Lobby_upgrade_list::OnHide() {
  if (isOpen()) tool::HideWindow(key, tr.get());
}

void Lobby_upgrade_list::Reset() {
  tr = trContent = {};
  t_title = t_desc = t_close = {};
  // Forgets the rows without destroying their objects.
  trsPool.clear();
}

eng::Task<void> Lobby_upgrade_list_item::Init(int id) {
  game_object().transform().scale = v::one;
  upgradeItemId = id;
  game_object().set_name(tool::StrN(id));
  eng::GameObject& me = game_object();
  t_name = ui::label_ref(&me, "name/t_name").get();
  if (t_name) t_name->set_rich_text(false);
  t_price = ui::label_ref(&me, "price/t").get();
  t_stat_before = ui::label_ref(&me, "name/stat/t_before").get();
  t_stat_after = ui::label_ref(&me, "name/stat/t_after").get();
  obj_seperator = ui::get(&me, "name/stat/>");
  obj_price = ui::get(&me, "price");
  img_icon = ui::ref<eng::Image>(&me, "sprite/icon").get();
  // Item 5, for example, uses "icon/upgrade_item/5" and, greyed, "icon/upgrade_item/5_dis".
  sIconItem = "icon/upgrade_item/" + tool::StrN(id);
  sIconItem_dis = sIconItem + "_dis";
  anim = me.get_component<eng::Animator>();
  button_ = me.get_component<eng::Button>();
  if (button_) button_->on_click.add([this] { start(Press()); });
  co_await SetUI();
}

void Lobby_upgrade_list_item::OnDestroy() {
  // The handler added in Init captures `this` and must not outlive the row.
  if (button_) button_->on_click.clear();
  button_ = nullptr;
}

int Lobby_upgrade_list_item::max_level() const { return json_upgrade_item::max_level(upgradeItemId); }

// Draws the row for the leader focused at the start. A row at its top level is finished without a
// wait; the others need the gem balance first.
eng::Task<void> Lobby_upgrade_list_item::SetUI() {
  const int leader = Lobby::focused_leaderId;
  leaderId = leader;
  auto set_icon = [&](const std::string& s) {
    if (img_icon && img_icon->sprite() != s) img_icon->set_sprite(s);
  };
  ui::set_active(&game_object(), "lock",
                 !is_leader_item(upgradeItemId) || !Lobby_upgrade_list::isUnlocked(upgradeItemId));
  const int price = UpgradeStats::leaderPrice(upgradeItemId);
  const int level = userData::buff("buff_" + UpgradeStats::uKey(upgradeItemId));
  tool::SetLabel(t_name, json_upgrade_item::name(upgradeItemId));
  eng::GameObject* gem = obj_price ? obj_price->find("icon") : nullptr;
  // Stored levels end one below the maximum: with a maximum of 10, a stored 9 is the top. There is
  // nothing left to buy, so price, gem icon and next level are taken away.
  if (level >= max_level() - 1) {
    set_icon(sIconItem_dis);
    tool::SetLabel(t_stat_before, "<color=#ff0000>" + json::strUI(2014) + "</color>");
    if (t_stat_after) t_stat_after->game_object().set_active(false);
    if (obj_seperator) obj_seperator->set_active(false);
    tool::SetLabel(t_price, "-");
    if (gem) gem->set_active(false);
    co_return;
  }
  const int gems = co_await Resource::getValue("GEM");
  if (Lobby::focused_leaderId != leader) co_return;  // paged meanwhile; the new page redraws
  // The greyed icon only signals that gems are short; the tap itself is not disabled, and Upgrade
  // handles the refusal.
  set_icon(gems < price ? sIconItem_dis : sIconItem);
  tool::SetLabel(t_stat_before, tool::StrN(level + 1));
  // With a maximum of 10, a stored 7 shows 8 and then 9, while a stored 8 shows 9 and then the
  // same text as a row at its top level.
  tool::SetLabel(t_stat_after, level + 2 < max_level() ? tool::StrN(level + 2) : json::strUI(2014));
  // Brings back what the top-level look hides, since the same row may be redrawn for a leader with
  // a lower level.
  if (t_stat_after) t_stat_after->game_object().set_active(true);
  if (obj_seperator) obj_seperator->set_active(true);
  tool::SetLabel(t_price, tool::StrN(UpgradeStats::leaderPrice(upgradeItemId)));
  if (gem) gem->set_active(true);
}

eng::Task<void> Lobby_upgrade_list_item::Press() {
  if (isPress || !is_leader_item(upgradeItemId) || !Lobby_upgrade_list::isUnlocked(upgradeItemId)) co_return;
  // Besides blocking a second tap, this flag keeps Refresh_items from destroying the row while the
  // purchase waits.
  BusyFlag busy(isPress);
  const bool clear = Tutorial::isTutorialClear();
  const int step = Tutorial::processId;
  // During the tutorial a purchase is possible only at step 7, after which the window closes and
  // the tutorial moves on.
  if (clear || step == 7) {
    co_await Upgrade();
    if (!clear) {
      Lobby_upgrade_list::OnHide();
      Tutorial::Show_next();
    }
  }
  userData::Save();
}

eng::Task<void> Lobby_upgrade_list_item::Upgrade() {
  const int leader = Lobby::focused_leaderId;
  const std::string key = "buff_" + UpgradeStats::uKey(upgradeItemId);
  int price = 0;
  int level = 0;
  {
    // Level and price are read together for the leader of the tap, and nothing waits between here
    // and the building of the Spend, so they belong to the same state. A row at its top level ends
    // here without spending.
    LeaderScope scope(leader);
    level = userData::buff(key);
    if (level >= max_level() - 1) co_return;
    price = UpgradeStats::leaderPrice(upgradeItemId);
  }
  if (anim) anim->play("show");
  // The gems, the new level and its idea pieces go together or not at all, even across a kill; a
  // refused spend raises nothing.
  const std::string id = tool::StrN(leader);
  const Section& section = userData::data_ingame[id];
  // `before` takes the stored text itself, not the parsed level, and is empty when the key was not
  // stored yet. A stored "3" gives a before of "3" and an after of "4".
  const auto stored = section.find(key);
  Spend spend{.leader = id,
              .key = "GEM",
              .amount = price,
              .rewards = {{"IDEA_PIECE", tool::ToInt(json_config::value("increase_ideapiece_upgrade"))}},
              .effect = {{.key = key,
                          .before = stored == section.end() ? std::string() : stored->second,
                          .after = tool::StrN(level + 1)}}};
  if (!co_await Resource::Spend(std::move(spend))) {
    Toast::Show(json::strUI(117), "negative");
    co_return;
  }
  // Reached only after a successful spend, so refused purchases do not count for the quests.
  Quest_Progress(10);
  Quest_Progress(24);
  // The spend lowers the balance for the other rows as well, so items that are no longer
  // affordable must turn grey.
  co_await Lobby_upgrade_list::Refresh_itemUI_all();
  Sound::Playsfx("upgrade");
  co_await SetUI();
}

}  // namespace game
