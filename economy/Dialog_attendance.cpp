/*
 * Derives the whole attendance window from one saved list of recorded day ids, whose length is
 * both the number of days taken and the index of the next one. Show binds the nodes on first use
 * and fills them through SetUI. A tap runs Press_get, which checks the order and the daily stamp,
 * and then Get_reward, which records, stamps and credits. Closing the window refreshes the HUD
 * badge. The stamp checks are awaited, so node references are looked up or tested again after
 * them.
 */
#include "economy/Dialog_attendance.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/Resource.h"
#include "data/TimeManager_stamp.h"
#include "data/json.h"
#include "data/userData.h"
#include "kit/FxQueueManager.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/ui_markers.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game {
namespace {

// Indexed by day from 0. The entry at index 1 has amount 0: that day is still recorded and
// stamped, but Get_reward skips the credit and the effect.
constexpr std::array<std::pair<const char*, int>, Dialog_attendance::kDays> kRewards{{
    {"GEM", 100}, {"", 0}, {"GEM", 500}, {"IDEA", 5}, {"GEM", 1000}, {"IDEA", 10}, {"GEM", 2000}}};

bool g_missing_reported = false;

// Equals the next day's index only because Press_get accepts no id but this count, so the list
// grows as 0, 1, 2 without gaps.
int recorded_count() { return static_cast<int>(userData::Get_attendanceDays().size()); }

void set_active(const eng::Ref<eng::GameObject>& item, std::string_view path, bool on) {
  if (eng::GameObject* o = item.get()) ui::set_active(o, path, on);
}

// Writes the text as it stands: the window's labels keep their own font.
void set_text(eng::GameObject* from, std::string_view path, const std::string& text) {
  if (eng::Label* l = v::label_at(from, path)) l->set_text(text);
}

eng::GameObject* hud_button() {
  eng::GameObject* ui = v::trUI();
  return ui ? ui->find("window/hud/menu/btn_attendance") : nullptr;
}

}  // namespace

std::pair<const char*, int> Dialog_attendance::Reward(int id) {
  return id >= 0 && id < kDays ? kRewards[static_cast<size_t>(id)] : std::pair<const char*, int>{"", 0};
}

// The early return also keeps the button handlers from being added again each time the window is
// shown.
bool Dialog_attendance::Bind() {
  if (tr) return true;
  eng::GameObject* ui = v::trUI();
  eng::GameObject* node = ui ? ui->find("window/dialog_attendance") : nullptr;
  if (!node) {
    if (!g_missing_reported) eng::Log::error("Dialog_attendance: no node \"window/dialog_attendance\" under the UI root");
    g_missing_reported = true;
    return false;
  }
  tr = node->ref();
  items.clear();
  if (eng::GameObject* list = node->find("layout/items")) {
    for (const auto& ch : list->children()) {
      if (!ch->get_component<identifier_attendance>()) continue;
      // The node name is the day index: a child named "3" becomes items[3], and its button asks
      // for day 3. Names must therefore count from 0 to match the reward table.
      const int id = tool::ToInt(ch->name());
      items[id] = ch->ref();
      if (eng::GameObject* b = ch->find("btn_get"))
        if (auto* btn = b->get_component<eng::Button>()) btn->on_click.add([id] { eng::spawn(Press_get(id)); });
    }
  }
  ui::wire(node, "btn_close", &Press_close);
  ui::wire(node, "layout/btns/btn_close", &Press_close);
  return true;
}

eng::Task<void> Dialog_attendance::Show() {
  if (recorded_count() >= kDays || !Bind()) co_return;
  tool::ShowLayout(tr.get());
  co_await SetUI();
}

void Dialog_attendance::Press_close() { Hide(); }

// The badge check is started even when no window is bound; it works on the HUD button alone.
void Dialog_attendance::Hide() {
  if (tr) tool::HideLayout(tr.get());
  eng::spawn(Check_new());
}

eng::Task<void> Dialog_attendance::Check_new() {
  const bool all = recorded_count() >= kDays;
  const bool checked = co_await TimeManager_stamp::IsCheckedToday_attendance();
  // Looked up after the wait, so no raw node pointer is held while the coroutine is suspended.
  eng::GameObject* btn = hud_button();
  if (!btn) co_return;
  if (all) {
    btn->set_active(false);
    co_return;
  }
  if (eng::GameObject* badge = btn->find("badgeNew")) badge->set_active(!checked);
}

eng::Task<void> Dialog_attendance::SetUI() {
  if (!Bind()) co_return;
  const bool checked = co_await TimeManager_stamp::IsCheckedToday_attendance();
  // Reset can empty tr during the wait above, so the earlier Bind is not enough.
  if (!tr) co_return;
  set_text(tr.get(), "layout/label/t_title", json::strUI(318));
  set_text(tr.get(), "layout/t_desc", json::strUI(317));
  ui::set_label(tr.get(), "layout/btns/btn_close/t", json::strUI(91));
  const std::vector<int> days = userData::Get_attendanceDays();
  const int count = static_cast<int>(days.size());
  for (const auto& [id, item] : items) {
    set_active(item, "selector", false);
    const bool recorded = ui::contains(days, id);
    set_active(item, "complete", recorded);
    // A taken day's button goes with it, so nothing under the mark can be pressed again.
    set_active(item, "btn_get", !recorded);
    set_active(item, "btn_get/outline_in", !recorded && id == count && !checked);
  }
  // With 3 days recorded, the selector sits on item 2 if today is already taken, otherwise on item
  // 3. An index without an item selects nothing.
  const int today = checked ? count - 1 : count;
  if (auto it = items.find(today); it != items.end()) set_active(it->second, "selector", true);
}

eng::Task<void> Dialog_attendance::Press_get(int id) {
  eng::Log::info("Press_get : " + tool::StrN(id));
  if (isGetting) co_return;
  // Set before the first wait, so a second tap during the stamp check is already turned away.
  isGetting = true;
  const bool checked = co_await TimeManager_stamp::IsCheckedToday_attendance();
  // Only the next day, once a server day: a recorded day never pays again.
  if (!checked && id == recorded_count() && id < kDays) co_await Get_reward(id);
  isGetting = false;
}

eng::Task<void> Dialog_attendance::Get_reward(int id) {
  userData::Add_attendanceDay(id);
  TimeManager_stamp::CheckToday_attendance();
  // The item is marked before the credit is awaited, so the window shows the day as taken straight
  // away.
  if (auto it = items.find(id); it != items.end()) {
    set_active(it->second, "complete", true);
    set_active(it->second, "btn_get", false);
  }
  const auto [currency, amount] = Reward(id);
  if (amount > 0) {
    co_await Resource::Increase(currency, amount);
    Fx::Show_rewardResource(currency, amount);
  }
}

// The items belong to the window in tr, so both are dropped together and the next Bind collects
// them again.
void Dialog_attendance::Reset() {
  tr = {};
  items.clear();
  isGetting = false;
  g_missing_reported = false;
}

}  // namespace game
