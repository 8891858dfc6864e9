/*
 * Runs the collection book: two tabs of entries, soldiers and camps, where an owned entry pays a
 * gem reward once. `Bind` finds the window, wires its buttons and gathers the entry nodes, and the
 * methods that draw call it first. An entry's node name is its id, which links the node to the
 * player's owned and rewarded lists. A click goes from the entry's component through the static
 * `Press_get` to the coroutine `Get_reward`, which records, saves, redraws and then pays. The
 * state is static, so there is one book at a time, and `Reset` empties it.
 */
#include "lobby/Dialog_collection.h"

#include <algorithm>

#include "data/Resource.h"
#include "data/json.h"
#include "data/json_tech.h"
#include "data/json_unit.h"
#include "data/userData.h"
#include "kit/FxQueueManager.h"
#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_rect.h"
#include "kit/FxQueueManager.h"
#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {

// Keeps the missing-window error to one log line, however often `Bind` is retried, until `Reset`.
bool g_missing_reported = false;

using ui::contains;
using ui::set_active;
using ui::set_label;
using ui::wire;

// For the log line: ids 3 and 7 give "3,7", an empty list gives "".
std::string join(const std::vector<int>& ids) {
  std::string out;
  for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + tool::StrN(ids[i]);
  return out;
}

// Entries in hierarchy order: every node under `content` marked as a book entry and active itself.
void collect(eng::GameObject* content, std::vector<eng::Ref<eng::GameObject>>& out) {
  // An inactive or unmarked node is left out, but its children are still searched. The node's own
  // active flag is tested, so entries count even while their tab's content is hidden.
  if (!content) return;
  for (const auto& ch : content->children()) {
    if (ch->active_self() && ch->get_component<identifier_collectionItem>()) out.push_back(ch->ref());
    collect(ch.get(), out);
  }
}

eng::GameObject* badge() {
  eng::GameObject* uiRoot = v::trUI();
  return uiRoot ? uiRoot->find("window/hud/menu/btn_collection/badgeNew") : nullptr;
}

}  // namespace

// The flag keeps a second call from adding the click twice. The closure holds a handle instead of
// `this`, so a click after the component is gone does nothing.
void Dialog_collection_item::Start() {
  if (wired_) return;
  wired_ = true;
  wire(&game_object(), "btn_get", [self = ref_as<Dialog_collection_item>()] {
    if (Dialog_collection_item* me = self.get()) me->Press_get();
  });
}

// A name that is not a number reads as id 0, which `Get_reward` turns down unless 0 is an owned
// id.
void Dialog_collection_item::Press_get() { Dialog_collection::Press_get(tool::ToInt(game_object().name())); }

bool Dialog_collection::Bind() {
  if (tr) return true;
  eng::GameObject* uiRoot = v::trUI();
  eng::GameObject* node = uiRoot ? uiRoot->find("window/dialog_collection") : nullptr;
  if (!node) {
    if (!g_missing_reported) eng::Log::error("Dialog_collection: no node \"window/dialog_collection\" under the UI root");
    g_missing_reported = true;
    return false;
  }
  // Emptied before `collect` appends, so a new bind does not list entries twice. Entries added or
  // activated after the bind are not in the lists.
  items_soldier.clear();
  items_camp.clear();
  tr = node->ref();
  trContent_soldier = ui::node_ref(node, "layout/scrollview/viewport/content_soldier");
  trContent_camp = ui::node_ref(node, "layout/scrollview/viewport/content_camp");
  focused_tapName = "soldier";
  wire(node, "layout/tap/btn_soldier", &Press_tap_soldier);
  wire(node, "layout/tap/btn_camp", &Press_tap_camp);
  wire(node, "btn_close", &Press_close);
  wire(node, "layout/btns/btn_close", &Press_close);
  collect(trContent_soldier.get(), items_soldier);
  collect(trContent_camp.get(), items_camp);
  return true;
}

// Fills the window before putting it on screen, so old contents are not shown first.
void Dialog_collection::Show() {
  if (!Bind()) return;
  SetUI();
  tool::ShowLayout(tr.get());
}

void Dialog_collection::Press_close() { Hide(); }

// The badge is brought up to date even when the window was never bound.
void Dialog_collection::Hide() {
  if (tr) tool::HideLayout(tr.get());
  Check_new();
}

void Dialog_collection::Press_tap_soldier() {
  focused_tapName = "soldier";
  if (!Bind()) return;
  // The scroll view must be given the tab's own content, or it would go on scrolling the list that
  // `SetUI_tap` hides.
  if (auto* scroll = tr->find("layout/scrollview")) {
    if (auto* s = scroll->get_component<eng::ScrollRect>()) s->set_content(trContent_soldier.get());
  }
  SetUI();
}

void Dialog_collection::Press_tap_camp() {
  focused_tapName = "camp";
  if (!Bind()) return;
  if (auto* scroll = tr->find("layout/scrollview")) {
    if (auto* s = scroll->get_component<eng::ScrollRect>()) s->set_content(trContent_camp.get());
  }
  SetUI();
}

void Dialog_collection::SetUI() {
  if (!Bind()) return;
  eng::GameObject* w = tr.get();
  set_label(w, "layout/label/t_title", json::strUI(316));
  set_label(w, "layout/t_desc", json::strUI(315));
  set_label(w, "layout/btns/btn_close/t", json::strUI(91));
  set_label(w, "layout/tap/btn_soldier/t", json::strUI(2015));
  set_label(w, "layout/tap/btn_camp/t", json::strUI(2019));
  SetUI_tap();
  SetUI_content();
}

void Dialog_collection::SetUI_tap() {
  if (!Bind()) return;
  const bool soldier = focused_tapName == "soldier";
  const bool camp = focused_tapName == "camp";
  set_active(tr.get(), "layout/tap/btn_soldier/selector", soldier);
  set_active(tr.get(), "layout/tap/btn_camp/selector", camp);
  if (trContent_soldier) trContent_soldier->set_active(soldier);
  if (trContent_camp) trContent_camp->set_active(camp);
}

void Dialog_collection::SetUI_content() {
  if (!Bind()) return;
  const bool soldier = focused_tapName == "soldier";
  const std::vector<int> owned = soldier ? userData::myUnitIds() : userData::myBaseIds();
  const std::vector<int> rewarded =
      soldier ? userData::GetSoldierIds_rewarded_collection() : userData::GetCampIds_rewarded_collection();
  // The bar shows owned against existing entries, whether rewarded or not: 12 of 48 fills 0.25. A
  // total of zero gives 0 and avoids the division.
  const size_t total = soldier ? json_unit::soldier_ids().size() : json_unit::camp_ids().size();
  if (eng::GameObject* bar = tr->find("layout/progress/bar")) {
    if (auto* img = bar->get_component<eng::Image>())
      img->fill_amount = total ? static_cast<float>(owned.size()) / static_cast<float>(total) : 0.0f;
  }
  // Redraws the focused tab only; the other is drawn when its tab is pressed or by
  // `RefreshUI_items`.
  for (const auto& item : soldier ? items_soldier : items_camp) SetUI_item(item.get(), rewarded, owned);
}

void Dialog_collection::SetUI_item(eng::GameObject* item, const std::vector<int>& rewarded_ids,
                                   const std::vector<int>& owned_ids) {
  if (!item) return;
  // The first draw gives the entry its click handler; later draws find the component and add no
  // second one.
  if (!item->get_component<Dialog_collection_item>()) item->add_component<Dialog_collection_item>();
  const int id = tool::ToInt(item->name());
  const bool owned = contains(owned_ids, id);
  // Id 105 uses "icon/unit/105" when owned and "icon/unit/105_dis" when not.
  ui::set_sprite(item, "icon/sprite", "icon/unit/" + tool::StrN(id) + (owned ? "" : "_dis"));
  set_active(item, "lock", !owned);
  const bool collected = contains(rewarded_ids, id);
  eng::Log::info("-------------------------- " + tool::StrN(id) + "    ids : " + join(rewarded_ids) +
                 " | isRewarded : " + (collected ? "True" : "False"));
  // Depends on the reward alone, so an entry not yet owned shows the gem amount too; `Get_reward`
  // checks ownership at the press.
  set_active(item, "btn_get/reward", !collected);
  set_active(item, "btn_get/complete", collected);
  set_label(item, "btn_get/reward/t", tool::StrN(kRewardGem));
  set_active(item, "btn_get/t", false);
  SetUI_require(item, id);
}

// Slots are child nodes named "0", "1" and so on. With two required techs, slots 0 and 1 show and
// the rest are hidden; techs past `kMaxRequirements` are not listed. Green marks a tech the player
// has, red one still lacking.
void Dialog_collection::SetUI_require(eng::GameObject* item, int itemId) {
  set_label(item, "require/t", "-" + json::strUI(129) + "-");
  const std::vector<int> need = json_tech::up(itemId);
  const std::vector<int> mine = userData::myTechIds();
  for (int i = 0; i < kMaxRequirements; ++i) {
    const std::string path = "require/" + tool::StrN(i);
    const bool shown = i < static_cast<int>(need.size());
    set_active(item, path, shown);
    if (!shown) continue;
    const int r = need[static_cast<size_t>(i)];
    set_label(item, path,
              (contains(mine, r) ? "<color=#487B1B>" : "<color=#FF0000>") + json_tech::name(r) + "</color>");
  }
}

void Dialog_collection::Press_get(int itemId) { eng::spawn(Get_reward(itemId)); }

eng::Task<void> Dialog_collection::Get_reward(int itemId) {
  // The tab and the lists are read at the press: a tab switch or a page to another leader while
  // the payment runs must not move the reward to another entry.
  const bool soldier = focused_tapName == "soldier";
  const bool camp = focused_tapName == "camp";
  if (soldier || camp) {
    const std::vector<int> owned = soldier ? userData::myUnitIds() : userData::myBaseIds();
    const std::vector<int> taken =
        soldier ? userData::GetSoldierIds_rewarded_collection() : userData::GetCampIds_rewarded_collection();
    // Checked against the lists of the focused tab, so an id from the other tab, or one already
    // rewarded, pays nothing.
    if (contains(owned, itemId) && !contains(taken, itemId)) {
      if (soldier) {
        userData::AddSoldierId_rewarded_collection(itemId);
      } else {
        userData::AddCampId_rewarded_collection(itemId);
      }
      // The entry is marked and saved before the wait below, so a second press while the payment
      // runs finds it taken and does not pay again.
      userData::Save();
      // Shows the entry as collected at once, without waiting for the payment.
      SetUI();
      if (co_await Resource::Increase("GEM", kRewardGem)) {
        Fx::Show_rewardResource("GEM", kRewardGem);
      } else {
        eng::Log::error("Dialog_collection: the reward of " + tool::StrN(itemId) + " could not be paid");
      }
    }
  }
  // Runs for refused presses as well, and after a wait draws whichever tab is focused by then.
  SetUI();
}

// Compares counts, not ids: 5 owned and 4 rewarded turn the badge on, 5 and 5 turn it off. This
// relies on rewarded ids being owned ones, which `Get_reward` checks before adding.
void Dialog_collection::Check_new() {
  eng::GameObject* b = badge();
  if (!b) return;
  const bool soldiers = userData::GetSoldierIds_rewarded_collection().size() < userData::myUnitIds().size();
  const bool camps = userData::GetCampIds_rewarded_collection().size() < userData::myBaseIds().size();
  b->set_active(soldiers || camps);
}

// Redraws the entries of both tabs, hidden one included, but not the progress bar or the texts.
// The lists are read once and shared by all entries.
void Dialog_collection::RefreshUI_items() {
  if (Bind()) {
    const std::vector<int> units = userData::myUnitIds(), bases = userData::myBaseIds();
    const std::vector<int> rs = userData::GetSoldierIds_rewarded_collection();
    const std::vector<int> rc = userData::GetCampIds_rewarded_collection();
    for (const auto& item : items_soldier) SetUI_item(item.get(), rs, units);
    for (const auto& item : items_camp) SetUI_item(item.get(), rc, bases);
  }
  Check_new();
}

// Clearing `tr` is what makes the next `Bind` search again, as it returns early while that handle
// holds.
void Dialog_collection::Reset() {
  tr = {};
  trContent_soldier = {};
  trContent_camp = {};
  focused_tapName = "soldier";
  items_soldier.clear();
  items_camp.clear();
  g_missing_reported = false;
}

}  // namespace game
