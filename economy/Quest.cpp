/*
 * Keeps quest progress as text entries such as "progress_3", advances them and pays the claims. A
 * step enters through Progress, which picks the repeatable path or the daily gate, raises the
 * count, writes the map into the save model and redraws the row and badge. A tap on a row runs
 * Press, which replaces the entry and saves before paying. Pre must come first: it loads the map,
 * migrates it and only then builds the rows, which read the shared map as they bind.
 */
#include "economy/Quest.h"

#include <algorithm>
#include <chrono>

#include "data/Resource.h"
#include "data/json.h"
#include "data/json_config.h"
#include "data/json_quest.h"
#include "data/prefs.h"
#include "data/userData.h"
#include "kit/FxQueueManager.h"
#include "kit/Sound.h"
#include "kit/fontFixer.h"
#include "kit/screenFitter.h"
#include "kit/states.h"
#include "kit/time.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {
namespace {

// State and count of an entry "state_count".
std::pair<std::string, std::string> split_entry(std::string_view e) {
  // Splits at the first underscore: "progress_3" gives "progress" and "3". Text without one
  // becomes the state with an empty count.
  const size_t at = e.find('_');
  if (at == std::string_view::npos) return {std::string(e), std::string()};
  return {std::string(e.substr(0, at)), std::string(e.substr(at + 1))};
}

// The daily quests show their counts less one: the first showing of the lobby counts itself.
bool counts_from_one(int id) { return id >= 19 && id <= 22; }

// Compares calendar dates, not elapsed time: 23:59 and 00:01 two minutes later are different days.
bool same_utc_day(DateTime a, DateTime b) {
  return std::chrono::floor<std::chrono::days>(a) == std::chrono::floor<std::chrono::days>(b);
}

eng::Image* image_at(eng::GameObject* from, std::string_view path) {
  eng::GameObject* o = from ? from->find(path) : nullptr;
  return o ? o->get_component<eng::Image>() : nullptr;
}

// Clears a busy flag however the claim ends, cancellation included.
struct Busy {
  explicit Busy(bool& f) : flag(f) { flag = true; }
  ~Busy() { flag = false; }
  bool& flag;
};

}  // namespace

std::string Quest::entry(std::string_view sId) {
  for (const auto& [id, text] : data)
    if (id == sId) return text;
  return {};
}

void Quest::set_entry(std::string_view sId, std::string text) {
  for (auto& [id, e] : data)
    if (id == sId) {
      e = std::move(text);
      return;
    }
  data.emplace_back(std::string(sId), std::move(text));
}

void Quest::Save_map() { userData::set_quest(data); }

int Quest::Times(int count, int max) { return max > 0 ? count / max : 0; }

bool Quest::Claimable(std::string_view state, int count, int max) {
  // A quest without a positive maximum would pay its idea pieces on every tap.
  return state == "progress" && max > 0 && count >= max;
}

std::string Quest::EntryAfterClaim(bool repeat, int count, int max) {
  if (!repeat) return "complete_0";
  // Count 7 with max 3 leaves "progress_1", the part Times did not cover; with no positive maximum
  // the count is kept, which also avoids a division by zero.
  return "progress_" + tool::StrN(max > 0 ? count % max : count);
}

// tr doubles as the bound mark: once set, later calls return early, so the window component and
// the close handler are added once. Reset empties it and allows a new binding.
bool Quest::bind() {
  if (tr) return true;
  eng::GameObject* root = v::trUI();
  eng::GameObject* window = root ? ui::get(root, "window/quest") : nullptr;
  if (!window) return false;
  tr = window->ref();
  trContent = ui::node_ref(window, "layout/scrollView/viewport/content");
  ui = window->add_component<Quest_ui>()->ref_as<Quest_ui>();
  obj_badgeNew = ui::node_ref(root, "window/hud/menu/btn_quest/badgeNew");
  ui::wire(window, "layout/btn_close", &Quest::Press_close);
  return true;
}

void Quest::Pre() {
  states::OnHideWindowsAll.add(&Quest::OnHide, &tr);
  data = userData::quest();
  // The order matters: the first migration creates missing entries from 23 to 37, and the second
  // only raises entries that already read "progress_0". Both finish before the rows are built,
  // since binding a row draws its count.
  FixData20240504();
  FixData4();
  if (!bind()) return;
  Make_items();
  if (eng::GameObject* content = trContent.get()) screenFitter::Set_pivotLeft(content);
  tool::HideLayout(tr.get());
  if (Quest_ui* u = ui.get()) u->Pre();
}

void Quest::FixData20240504() {
  if (prefs::Is(kFixedData20240504)) return;
  for (int id = 23; id <= 37; ++id)
    if (!std::any_of(data.begin(), data.end(), [&](const auto& e) { return e.first == tool::StrN(id); }))
      data.emplace_back(tool::StrN(id), "progress_0");
  Save_map();
  prefs::Set_bool(kFixedData20240504, true);
}

void Quest::FixData4() {
  if (prefs::Is(kFixedData4)) return;
  static const std::pair<int, int> kResearchQuest[] = {{125, 26}, {117, 27}, {104, 28}, {101, 29},
                                                       {68, 30},  {66, 31},  {56, 32},  {69, 33},
                                                       {45, 34},  {46, 35},  {137, 36}};
  const std::vector<int> researched = userData::myTechIds();
  // A quest is raised only from exactly "progress_0", so one already counted or claimed keeps its
  // entry. Research 125, for instance, takes quest 26 to "progress_1".
  for (auto [research, quest] : kResearchQuest)
    if (ui::contains(researched, research) && entry(tool::StrN(quest)) == "progress_0")
      set_entry(tool::StrN(quest), "progress_1");
  prefs::Set_bool(kFixedData4, true);
}

void Quest::Progress(int id) {
  // Only ids that have an entry are counted; nothing is created here, and a map not loaded yet
  // ignores the step.
  if (data.empty()) return;
  const std::string sId = tool::StrN(id);
  const bool has = std::any_of(data.begin(), data.end(), [&](const auto& e) { return e.first == sId; });
  if (!has) return;
  const auto [state, sCount] = split_entry(entry(sId));
  if (state == "complete") return;

  if (json_quest::isRepeat(sId)) {
    CountUp(state, sId, sCount);
    // A battle's kills would save on every step; the battle's end saves them.
    if (!states::isIngamePlay) userData::Save();
    Check_new();
    return;
  }
  // One gate for every daily quest: a server date already counted stops all but fresh quests.
  if (tool::ToInt(sCount) > 0 && same_utc_day(tool::StrToDateTime(userData::attendance()), time::now())) {
    Check_new();
    return;
  }
  // The count and the date go out in one save, so the next step on the same day meets a date that
  // matches the new count.
  CountUp(state, sId, sCount);
  userData::set_attendance(tool::DateTimeToStrTime(time::now()));
  userData::Save();
  Check_new();
}

void Quest::CountUp(std::string_view state, std::string_view sId, std::string_view sCount) {
  set_entry(sId, std::string(state) + "_" + tool::StrN(tool::ToInt(sCount) + 1));
  Save_map();
  // The row reads the map, so it is redrawn after the entry changes; with no row built the count
  // still stands.
  if (Quest_item* row = item(sId)) row->Refresh();
}

void Quest::Check_new() {
  isNew = false;
  for (const auto& [sId, text] : data) {
    // Quest 6 gets no row in Make_items, so it must not light a badge that no row could clear.
    if (sId == "6") continue;
    const auto [state, sCount] = split_entry(text);
    if (Claimable(state, tool::ToInt(sCount), json_quest::progress_max(sId))) isNew = true;
  }
  if (eng::GameObject* badge = obj_badgeNew.get()) badge->set_active(isNew);
}

void Quest::Show() {
  // Raised before this window opens, because Quest::OnHide is itself a listener and would close it
  // again.
  if (!states::OnHideWindowsAll.empty()) states::OnHideWindowsAll.raise();
  if (!bind()) return;
  tool::ShowWindow(kKey, tr.get());
  // Opening the window is itself offered as a step to these quests, and the full refresh comes
  // last so that the rows show the new counts.
  Progress(37);
  for (int q : {19, 20, 21, 22}) Progress(q);
  if (Quest_ui* u = ui.get()) u->Refresh();
}

void Quest::OnHide() {
  // The hide-all event reaches this listener with the window closed too; then nothing is done.
  if (!states::isOpened(kKey)) return;
  tool::HideWindow(kKey, tr.get());
  Check_new();
}

void Quest::Press_close() {
  Sound::Playsfx("click");
  OnHide();
}

void Quest::Make_items() {
  eng::GameObject* content = trContent.get();
  if (!content) return;
  if (eng::GameObject* item = content->find("item")) {
    objItem = item->ref();
    item->set_active(false);
  }
  for (const auto& [sId, row] : json_quest::data())
    if (sId != "6") Make_item(sId);
}

void Quest::Make_item(const std::string& sId) {
  if (pool_items.contains(sId)) return;
  eng::GameObject* content = trContent.get();
  if (!content) return;
  eng::GameObject* row = eng::Resources::instantiate(kRowTemplate, content);
  if (!row) return;
  // The name must be set before Bind, which takes the quest id from it.
  row->set_name(sId);
  row->set_active(true);
  Quest_item* q = row->add_component<Quest_item>();
  pool_items[sId] = q->ref_as<Quest_item>();
  q->Bind();
}

Quest_item* Quest::item(std::string_view sId) {
  auto it = pool_items.find(std::string(sId));
  return it == pool_items.end() ? nullptr : it->second.get();
}

// Clears the working copy only; the save model is not written, so Pre can load the quests again.
void Quest::Reset() {
  data.clear();
  tr = trContent = obj_badgeNew = objItem = {};
  ui = {};
  pool_items.clear();
  isNew = false;
}

void Quest_ui::Pre() {
  eng::GameObject& me = game_object();
  tr = me.ref();
  trContent = ui::node_ref(&me, "layout/scrollView/viewport/content");
  t_title = v::label_at(&me, "layout/t_title");
  t_close = v::label_at(&me, "layout/close/t");
}

void Quest_ui::Refresh() {
  const std::string font = v::font();
  for (eng::Label* l : game_object().get_components_in_children<eng::Label>(true))
    if (!l->get_component<fontFixer>() && l->font() != font) l->set_font(font);
  tool::SetLabel(t_title, json::strUI(18));
  tool::SetLabel(t_close, json::strUI(91));
  for (auto& [sId, row] : Quest::pool_items)
    if (Quest_item* q = row.get()) q->Refresh();
}

std::string Quest_item::state() {
  // Seeds the map in memory only; the entry reaches the save model at the next Save_map.
  if (Quest::entry(sId).empty()) Quest::set_entry(sId, "progress_0");
  return split_entry(Quest::entry(sId)).first;
}

std::string Quest_item::sCount() {
  if (Quest::entry(sId).empty()) Quest::set_entry(sId, "progress_0");
  return split_entry(Quest::entry(sId)).second;
}

int Quest_item::maxCount() const { return json_quest::progress_max(sId); }
std::string Quest_item::rewardType() const { return json_quest::reward_type(sId); }
int Quest_item::rewardValue() const { return json_quest::reward_value(sId); }
bool Quest_item::isReward() { return Quest::Claimable(state(), tool::ToInt(sCount()), maxCount()); }

void Quest_item::Bind() {
  eng::GameObject& me = game_object();
  sId = me.name();
  id = tool::ToInt(sId);
  me.transform().scale = v::one;
  img_icon = image_at(&me, "layout/sprite/icon");
  obj_btnReward = me.find("layout/btn_reward");
  obj_completed = me.find("layout/completed");
  obj_progress = me.find("layout/progress");
  t_name = v::label_at(&me, "layout/name/t");
  t_progress = v::label_at(&me, "layout/progress/t");
  t_get = v::label_at(&me, "layout/btn_reward/t");
  t_rewardValue = v::label_at(&me, "layout/reward/t");
  img_rewardIcon = image_at(&me, "layout/reward/icon");
  img_bar = image_at(&me, "layout/progress/bar/fill");
  // Names come from the downloaded tables and are shown as written.
  if (t_name) t_name->set_rich_text(false);
  // The handler's id is kept so that OnDestroy can remove the handler, which holds a pointer to
  // this row.
  if (auto* b = me.get_component<eng::Button>()) click_id_ = b->on_click.add([this] { start(Press()); });
  Refresh();
}

void Quest_item::OnDestroy() {
  if (auto* b = game_object().get_component<eng::Button>(); b && click_id_) b->on_click.remove(click_id_);
  click_id_ = 0;
}

void Quest_item::Refresh() {
  const std::string st = state();
  const int count = tool::ToInt(sCount());
  const int max = maxCount();
  if (img_icon) img_icon->set_sprite("icon/quest/" + std::string(id == 37 ? "6" : sId));
  tool::SetLabel(t_name, json_quest::name(sId));
  // For quest 19 with count 3 and max 8 the row reads "2 / 7".
  const int shift = counts_from_one(id) ? 1 : 0;
  tool::SetLabel(t_progress, tool::StrN(count - shift) + " / " + tool::StrN(max - shift));
  if (img_bar) {
    // A max of 1 leaves 0 after the shift, so the bar stays empty instead of dividing by zero; a
    // count beyond the maximum stops at a full bar.
    const int of = max - shift;
    img_bar->fill_amount = of > 0 ? std::clamp(static_cast<float>(count - shift) / static_cast<float>(of), 0.f, 1.f) : 0.f;
  }
  tool::SetLabel(t_rewardValue, tool::StrN(rewardValue()));
  if (img_rewardIcon) img_rewardIcon->set_sprite("ui/icon_" + rewardType());
  SetUI_btn(st);
}

void Quest_item::SetUI_btn(std::string_view type) {
  if (type == "progress") {
    if (Quest::Claimable(type, tool::ToInt(sCount()), maxCount())) {
      Show_reward();
      // Moves a claimable row to the top. A full refresh goes through the ids in text order, so
      // with "12" and "3" both claimable, 12 moves first and 3 ends above it.
      game_object().set_as_first_sibling();
    } else {
      Show_btnProgress();
    }
  } else if (type == "complete") {
    Show_btnComplete();
  }
}

void Quest_item::Show_btnProgress() {
  if (obj_progress) obj_progress->set_active(true);
  if (obj_btnReward) obj_btnReward->set_active(false);
  if (obj_completed) obj_completed->set_active(false);
}

void Quest_item::Show_reward() {
  if (obj_progress) obj_progress->set_active(false);
  if (obj_btnReward) obj_btnReward->set_active(true);
  tool::SetLabel(t_get, json::strUI(2004));
  if (obj_completed) obj_completed->set_active(false);
}

void Quest_item::Show_btnComplete() {
  if (obj_progress) obj_progress->set_active(false);
  if (obj_btnReward) obj_btnReward->set_active(false);
  if (obj_completed) obj_completed->set_active(true);
}

eng::Task<void> Quest_item::Press() {
  if (isPress) co_return;
  Busy busy(isPress);
  const std::string st = state();
  const int count = tool::ToInt(sCount());
  const int max = maxCount();
  if (!Quest::Claimable(st, count, max)) co_return;

  const std::string kind = rewardType();
  // Count 7, max 3 and a reward of 10 pay 20, and a repeatable quest keeps 1. The count is read
  // before the entry is replaced, as it is gone afterwards.
  const int amount = Quest::Times(count, max) * rewardValue();
  // Recorded and saved before anything is paid: whatever ends the claim early, it never pays again.
  Quest::set_entry(sId, Quest::EntryAfterClaim(json_quest::isRepeat(sId), count, max));
  Quest::Save_map();
  userData::Save();
  Refresh();

  if (kind == "gem" || kind == "idea") {
    // The effect is shown only when the credit reports success. Any other reward kind skips this
    // step and pays idea pieces alone.
    if (co_await Resource::Increase(kind == "gem" ? "GEM" : "IDEA", amount)) Fx::Show_rewardResource(kind, amount);
  }
  // Paid once per claim, not once per whole maximum covered.
  co_await Resource::Increase("IDEA_PIECE", json_config::GetInt("increase_ideapiece_quest"));
  Sound::Playsfx("reward");
  Refresh();
}

}  // namespace game
