/*
 * Compares one saved spending total with each table step's threshold and pays two lanes per step,
 * each with its own list of claimed ids. Fund builds one Fund_item row per step the first time the
 * window is filled and afterwards only refreshes them, holding them in pool_items. A tap on a row
 * goes from Press_get to Get_reward, which records and saves the claims, credits them, then
 * redraws the row and the HUD badge. Bind must succeed before the window's nodes are used, and
 * Reset drops the cached references so that they are looked up again.
 */
#include "economy/Fund.h"

#include <algorithm>
#include <vector>

#include "data/Resource.h"
#include "data/json.h"
#include "data/json_fund.h"
#include "data/userData.h"
#include "data/userData_outgame.h"
#include "kit/FxQueueManager.h"
#include "kit/debug.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"

namespace game {
namespace {

bool g_missing_reported = false;
// Cached by the first Check_new that finds the node; Reset empties it.
eng::Ref<eng::GameObject> g_badge;

using ui::contains;
using ui::set_active;
using ui::set_label;

std::string join(const std::vector<int>& ids) {
  std::string out;
  for (size_t i = 0; i < ids.size(); ++i) out += (i ? ", " : "") + tool::StrN(ids[i]);
  return out;
}

// Asks the shared list of opened windows rather than isShow, so Hide calls HideWindow only for a
// window that is listed there.
bool is_open() {
  const auto& w = states::openedWindows;
  return std::find(w.begin(), w.end(), Fund::kWindowKey) != w.end();
}

// Step ids in table order.
std::vector<int> step_ids() {
  std::vector<int> ids;
  for (const auto& [id, row] : json_fund::data()) ids.push_back(id);
  return ids;
}

}  // namespace

// --- a row -----------------------------------------------------------------------------------

void Fund_item::Init(int _id) {
  id = _id;
  // Must be read before SetUI below, which compares the total with it.
  usage_limit = json_fund::Get_target_usage(id);
  // The handler holds a reference, not this pointer, so a tap that arrives after the row is gone
  // finds null and does nothing.
  eng::Ref<Fund_item> self = ref_as<Fund_item>();
  ui::wire(&game_object(), "usage/btn_get", [self] {
    if (Fund_item* me = self.get()) me->Press_get();
  });
  for (const char* off : {"free/complete", "pay/complete", "free/dis", "pay/dis"}) set_active(&game_object(), off, false);
  SetUI();
}

// Reaching the threshold exactly is enough: a total of 100 opens a step that needs 100.
bool Fund_item::isAble_reward_free() const {
  return userData_outgame::fund_amount() >= usage_limit && !contains(userData_outgame::fundIds_rewarded_free(), id);
}

// Same threshold as the free lane but a separate claimed list, so one lane can be open while the
// other is done.
bool Fund_item::isAble_reward_pay() const {
  return userData_outgame::fund_amount() >= usage_limit && !contains(userData_outgame::fundIds_rewarded_pay(), id);
}

void Fund_item::Press_get() {
  if (!isAble_reward_free() && !isAble_reward_pay()) return;
  eng::spawn(Get_reward());
}

eng::Task<void> Fund_item::Get_reward() {
  debug::show("||| fund ids rewarded FREE : " + join(userData_outgame::fundIds_rewarded_free()));
  debug::show("||| fund ids rewarded PAY : " + join(userData_outgame::fundIds_rewarded_pay()));
  // Both answers are taken before anything is recorded, because recording a lane makes its test
  // false. The checks in Press_get are repeated here since this coroutine decides on its own what
  // to pay.
  const bool free = isAble_reward_free();
  const bool pay = isAble_reward_pay();
  if (!free && !pay) co_return;
  // The step and its amounts are copied to locals before the first wait; the row may be destroyed
  // during a credit, and its members must not be read after that.
  const int step = id;
  const int gems = pay ? json_fund::Get_rewardGem(step) : 0;
  const int ideas = pay ? json_fund::Get_rewardIdea(step) : 0;
  if (free) userData_outgame::Add_rewardedId_toFundIds(step, "free");
  if (pay) userData_outgame::Add_rewardedId_toFundIds(step, "pay");
  userData::Save();
  eng::Ref<Fund_item> self = ref_as<Fund_item>();
  SetUI();
  if (free) {
    co_await Resource::Increase("GEM", Fund::free_amount);
    Fx::Show_rewardResource("GEM", Fund::free_amount);
  }
  if (gems > 0) co_await Resource::Increase("GEM", gems);
  if (ideas > 0) co_await Resource::Increase("IDEA", ideas);
  Fx::Show_rewardResource("GEM", gems);
  Fx::Show_rewardResource("IDEA", ideas);
  // The row is reached through the reference taken before the waits, and skipped if it no longer
  // exists. The badge is updated either way.
  if (Fund_item* me = self.get()) me->SetUI();
  Fund::Check_new();
  co_await Resource::SetUI();
}

// SetUI_btnGet has to come last: it sets the final state of "free/dis" and "pay/dis", which the
// two reward methods set provisionally. Run earlier, a fully claimed step would lose its dimmed
// lanes.
void Fund_item::SetUI() {
  SetUI_reward_pay();
  SetUI_reward_free();
  SetUI_round();
  SetUI_btnGet();
}

void Fund_item::SetUI_reward_pay() {
  eng::GameObject* o = &game_object();
  set_active(o, "pay/dis", false);
  const int gems = json_fund::Get_rewardGem(id);
  const int ideas = json_fund::Get_rewardIdea(id);
  set_active(o, "pay/reward_gem", gems > 0);
  if (gems > 0) set_label(o, "pay/reward_gem/t", tool::StrN(gems));
  set_active(o, "pay/reward_idea", ideas > 0);
  if (ideas > 0) set_label(o, "pay/reward_idea/t", tool::StrN(ideas));
}

void Fund_item::SetUI_reward_free() {
  eng::GameObject* o = &game_object();
  set_active(o, "free/dis", userData_outgame::fund_amount() < usage_limit);
  set_label(o, "free/reward_gem/t", tool::StrN(Fund::free_amount));
}

// Step ids count from 0, so step 0 is shown as "1st".
void Fund_item::SetUI_round() { set_label(&game_object(), "round/t", Fund::Ordinal(id + 1)); }

// Draws one of three states. Below the threshold both lanes are dimmed, the button is hidden and
// the progress is shown, for example a red 30 before "/ 100". Once reached, the button appears and
// a single claimed lane gets its complete mark. With both claimed, the lanes are dimmed instead
// and the mark moves to the button, whose taps Press_get then ignores.
void Fund_item::SetUI_btnGet() {
  eng::GameObject* o = &game_object();
  const int amount = userData_outgame::fund_amount();
  if (amount < usage_limit) {
    for (const char* on : {"free/dis", "pay/dis"}) set_active(o, on, true);
    for (const char* off : {"free/complete", "pay/complete", "usage/btn_get"}) set_active(o, off, false);
    set_label(o, "usage/t", "<color=red>" + tool::StrN(amount) + "</color> / " + tool::StrN(usage_limit));
    return;
  }
  const bool free_done = contains(userData_outgame::fundIds_rewarded_free(), id);
  const bool pay_done = contains(userData_outgame::fundIds_rewarded_pay(), id);
  const bool both = free_done && pay_done;
  set_active(o, "free/dis", both);
  set_active(o, "pay/dis", both);
  set_active(o, "free/complete", free_done && !both);
  set_active(o, "pay/complete", pay_done && !both);
  set_active(o, "usage/btn_get", true);
  set_active(o, "usage/btn_get/complete", both);
  set_label(o, "usage/btn_get/t", both ? "" : json::strUI(2004));
  set_label(o, "usage/t", "");
}

// --- the window ------------------------------------------------------------------------------

std::string Fund::Ordinal(int n) {
  // The last two digits are tested first: 112 gives 12 and stays "112th", while 22 falls through
  // to its last digit and becomes "22nd".
  const int last_two = n % 100;
  const char* suffix = "th";
  if (last_two < 11 || last_two > 13) {
    switch (n % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return tool::StrN(n) + suffix;
}

bool Fund::Bind() {
  if (tr) return true;
  eng::GameObject* root = v::trUI();
  eng::GameObject* w = root ? root->find("window/fund") : nullptr;
  eng::GameObject* content = w ? w->find("layout/scrollView/viewport/content") : nullptr;
  // Content is null when any link of the path is missing, so this one test covers the root, the
  // window and the list.
  if (!content) {
    if (!g_missing_reported) eng::Log::error("Fund: no list \"window/fund/layout/scrollView/viewport/content\"");
    g_missing_reported = true;
    return false;
  }
  tr = w->ref();
  trContent = content->ref();
  // The template's own row is only a pattern; rows are made from the row template file.
  if (eng::GameObject* item = content->find("item")) {
    // Moved out of the list where a parking node exists, so that Focus does not count it among the
    // children.
    if (eng::GameObject* parking = v::trPrefabs()) item->set_parent(parking);
    item->set_active(false);
  }
  ui::wire(w, "layout/btn_close", &Press_close);
  free_amount = kFreeAmount;
  isShow = false;
  return true;
}

void Fund::Pre() {
  if (!Bind()) return;
  Hide();
}

void Fund::Show() {
  if (!Bind()) return;
  isShow = true;
  tool::ShowWindow(kWindowKey, tr.get());
  SetUI();
}

void Fund::Hide() {
  isShow = false;
  if (tr && is_open()) tool::HideWindow(kWindowKey, tr.get());
}

void Fund::Press_close() { Hide(); }

void Fund::SetUI() {
  if (!Bind()) return;
  eng::GameObject* w = tr.get();
  set_label(w, "layout/t_title", json::strUI(310));
  set_label(w, "layout/t_desc", json::strUI(311));
  set_label(w, "layout/scrollView/label/fund/t", json::strUI(310));
  set_label(w, "layout/scrollView/label/free/t", json::strUI(303));
  set_label(w, "layout/scrollView/label/round/t", json::strUI(312));
  set_label(w, "layout/scrollView/label/require/t", json::strUI(313));
  const size_t steps = json_fund::data().size();
  // A pool smaller than the table is rebuilt whole: 5 rows for 8 steps are cleared and 8 are made.
  // An equal or larger pool is only refreshed.
  if (!pool_items.empty() && pool_items.size() < steps) ClearItems();
  if (pool_items.empty()) MakeItems();
  else RefreshUI_items();
  // The larger claimed count serves as the index to scroll to: 3 free and 2 pay claims give index
  // 3.
  Focus(static_cast<int>(std::max(userData_outgame::fundIds_rewarded_free().size(),
                                  userData_outgame::fundIds_rewarded_pay().size())));
}

// Removes every child of the list except those named "label", whether or not it is in the pool.
void Fund::ClearItems() {
  if (eng::GameObject* content = trContent.get()) {
    for (const auto& child : content->children())
      if (child->name() != "label") eng::Scene::main().destroy(child.get());
  }
  pool_items.clear();
}

void Fund::MakeItems() {
  for (int id : step_ids()) MakeItem(id);
}

// A row that cannot be created is left out of the pool, which then stays smaller than the table,
// so a later SetUI tries the full build again.
void Fund::MakeItem(int id) {
  eng::GameObject* content = trContent.get();
  if (!content) return;
  eng::GameObject* row = eng::Resources::instantiate(kRowTemplate, content);
  if (!row) return;
  row->set_name(tool::StrN(id));
  row->set_active(true);
  pool_items[id] = row->ref();
  row->add_component<Fund_item>()->Init(id);
}

void Fund::RefreshUI_items() {
  for (const auto& [id, row] : pool_items)
    if (Fund_item* item = row ? row->get_component<Fund_item>() : nullptr) item->SetUI();
}

void Fund::Focus(int index) {
  debug::show(":::::::::::: FOCUS : " + tool::StrN(index));
  eng::GameObject* content = trContent.get();
  if (!content) return;
  const int n = static_cast<int>(content->child_count());
  // An index equal to the child count, as can happen when every step is claimed, leaves the scroll
  // position as it is.
  if (index < 0 || index >= n) return;
  // Freshly made rows have not been laid out yet; the scroll position needs the content's current
  // size.
  eng::LayoutRebuilder::force_rebuild(content);
  auto* scroll = tr ? ui::ref<eng::ScrollRect>(tr.get(), "layout/scrollView").get() : nullptr;
  if (!scroll) return;
  // With 10 children the span is 9 * 210 + 8 * 12 = 1986. Index 3 lies at 3 * 210 + 2 * 12 = 654,
  // which gives about 0.33. Index 0 yields -12 and is clamped to 0, and a single child makes the
  // span negative, so the position is 0 without a division.
  const float span = static_cast<float>((n - 1) * 210 + (n - 2) * 12);
  const float at = static_cast<float>(index * 210 + (index - 1) * 12);
  scroll->set_horizontal_normalized_position(span > 0 ? std::clamp(at / span, 0.0f, 1.0f) : 0.0f);
}

void Fund::Check_new() {
  if (!g_badge) {
    eng::GameObject* root = v::trUI();
    eng::GameObject* badge = root ? root->find("window/hud/menu/btn_fund/badgeNew") : nullptr;
    if (!badge) return;
    g_badge = badge->ref();
  }
  bool on = false;
  // An empty pool turns the badge off, since only rows that exist are asked.
  for (const auto& [id, row] : pool_items) {
    const Fund_item* item = row ? row->get_component<Fund_item>() : nullptr;
    if (item && (item->isAble_reward_free() || item->isAble_reward_pay())) on = true;
  }
  g_badge->set_active(on);
}

// Only the references are dropped here; no row node is destroyed.
void Fund::Reset() {
  g_missing_reported = false;
  g_badge = {};
  tr = trContent = {};
  isShow = false;
  pool_items.clear();
  free_amount = kFreeAmount;
}

}  // namespace game
