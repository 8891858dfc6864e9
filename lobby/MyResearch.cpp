/*
 * Builds and runs the research window: an entry for each listed research, sorted into researched,
 * open and locked groups, with tabs that switch between the groups. Pre binds the window and makes
 * the entries hidden; SetUI then moves each one into its group, fills it and shows it, reading the
 * id lists from userData on every call. A click on an entry opens the tree view at its research or
 * claims its reward, which is recorded and saved before it is paid. The static refs and trsPool
 * are shared by all these steps, so Pre has to run first.
 */
#include "lobby/MyResearch.h"

#include <algorithm>
#include <vector>

#include "data/Resource.h"
#include "data/json.h"
#include "data/json_leader.h"
#include "data/json_tech.h"
#include "data/userData.h"
#include "kit/FxQueueManager.h"
#include "kit/Sound.h"
#include "kit/Tutorial.h"
#include "kit/reset_registry.h"
#include "kit/screenFitter.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_tech.h"
#include "lobby/MyResearch_tree.h"
#include "platform/app/screen.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "kit/FxQueueManager.h"
#include "kit/Sound.h"
#include "kit/Tutorial.h"
#include "kit/reset_registry.h"
#include "kit/screenFitter.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {

constexpr const char* kItemTemplate = "prefab/ui/research_item";

using ui::contains;
using ui::label_ref;
using ui::node_ref;
using ui::set_active;
using ui::set_label;
using ui::set_sprite;
using ui::wire;

// The table rows that have an entry: every research except the starting soldier and camp.
bool has_entry(const std::string& id) { return id != "499" && id != "1000"; }

// Looks an entry up by the table's text id. The result is null for 499 and 1000, which get no
// entry, and for a row whose object could not be made, so callers test it before use.
eng::GameObject* entry(int id) {
  auto it = MyResearch::trsPool.find(tool::StrN(id));
  return it == MyResearch::trsPool.end() ? nullptr : it->second.get();
}

// Moves an entry under a group's items node; "first" puts it right below the group's header.
void place(eng::GameObject* e, eng::GameObject* items, bool first) {
  if (!e || !items) return;
  if (e->parent() != items) e->set_parent(items);
  if (!first) {
    e->set_as_last_sibling();
    return;
  }
  // The header is itself a child of the items node. With the header at index 0 the entry goes to
  // 1, ahead of entries placed earlier; without a header it goes to 0.
  eng::GameObject* header = items->find("tap");
  e->set_sibling_index(header ? header->sibling_index() + 1 : 0);
}

// Reads a dot-separated id list of the given leader instead of the focused one, so a caller can
// stay with the leader it started on. A leader or key that is not stored yet gives an empty list,
// which lets a first id simply be appended.
std::vector<int> leader_list(int leaderId, const char* key) {
  auto it = userData::data_ingame.find(tool::StrN(leaderId));
  if (it == userData::data_ingame.end()) return {};
  auto v = it->second.find(key);
  return v == it->second.end() ? std::vector<int>{} : userData::IntsLoose(v->second, '.', true);
}

}  // namespace

// These three checks read userData at the call and keep no copy in the entry, so an answer holds
// only until the lists change.
bool MyResearch_item::isCompleted() const { return contains(userData::myTechIds(), researchId); }
bool MyResearch_item::isRewarded() const { return contains(userData::myTechRewardedIds(), researchId); }
bool MyResearch_item::isUnlocked() const { return contains(userData::unlockedTechIds(), researchId); }

void MyResearch_item::Start() {
  // Wiring happens once per component, however often Start is called.
  if (wired_) return;
  wired_ = true;
  eng::GameObject& o = game_object();
  // The object's name carries the research id, so it has to be a number. Make_items names the
  // object before adding this component and sets researchId from the same text, so both routes
  // agree.
  researchId = tool::ToInt(o.name());
  // The handlers hold a ref instead of a bare pointer: Refresh_items destroys entries, and a click
  // that arrives after that finds null and does nothing.
  auto self = ref_as<MyResearch_item>();
  for (const char* path : {"layout/sprite", "layout/name", "layout/effect", "layout/need"}) {
    wire(&o, path, [self] {
      if (MyResearch_item* me = self.get()) me->Press_tree();
    });
  }
  // Whether the reward button reacts is settled here, from the rewarded list at wiring time.
  // Refresh_items makes new components, so the question is asked again for each rebuilt entry.
  if (!isRewarded()) {
    wire(&o, "layout/btn_reward", [self] {
      if (MyResearch_item* me = self.get()) eng::spawn(me->Press_reward());
    });
  }
}

void MyResearch_item::Press_tree() {
  // MyResearch_tree::Show lays the tree out around selectedTechId, so the id must be set before
  // the call.
  MyResearch_tree::selectedTechId = researchId;
  MyResearch_tree::Show();
}

eng::Task<void> MyResearch_item::Press_reward() {
  // The flag stays up while the payments are awaited, so further presses on this entry drop out
  // here. Both the early exit below and the end of the method clear it.
  if (isPress_reward) co_return;
  isPress_reward = true;
  const int leader = Lobby::focused_leaderId;
  const int id = researchId;
  // Taken before the first co_await, because the entry may be destroyed while a payment is
  // pending. After that point the method works from locals and reaches the entry through this ref
  // alone.
  auto self = ref_as<MyResearch_item>();
  if (!isCompleted() || isRewarded()) {
    isPress_reward = false;
    co_return;
  }
  // The entry is marked for the leader it was pressed for before anything is paid, and saved:
  // neither a page to another leader nor a rebuilt entry can take the reward again.
  std::vector<int> rewarded = leader_list(leader, "myTechRewardedIds");
  // With a stored list of "12.15" and id 20, the list becomes {12, 15, 20} and is written back as
  // "12.15.20".
  rewarded.push_back(id);
  userData::SetValue(userData::data_ingame[tool::StrN(leader)], "myTechRewardedIds", userData::JoinInts(rewarded, '.'));
  userData::Save();
  // The entry is switched to its completed look directly, since no SetUI runs here. It keeps its
  // place in the group until the next SetUI moves it below the unclaimed ones.
  if (eng::GameObject* o = &game_object()) {
    set_active(o, "layout/btn_reward", false);
    set_active(o, "layout/completed", true);
  }
  const int gem = tool::ToInt(json_tech::reward_gem(id));
  const int idea = tool::ToInt(json_tech::reward_idea(id));
  // Gems and ideas are handled separately, so a row with both pays both. An amount of zero or less
  // is skipped, and the gain effect plays only when Increase returns true.
  if (gem > 0) {
    if (co_await Resource::Increase("GEM", gem)) Fx::Show_rewardResource("gem", gem);
  }
  if (idea > 0) {
    if (co_await Resource::Increase("IDEA", idea)) Fx::Show_rewardResource("idea", idea);
  }
  Sound::Playsfx("reward");
  userData::Save();
  // The entry may be gone by now, so the flag is cleared through the ref and not through this.
  if (MyResearch_item* me = self.get()) me->isPress_reward = false;
}

void MyResearch_ui::Pre() {
  MyResearch_ui* u = MyResearch::ui.get();
  eng::GameObject* root = MyResearch::tr.get();
  // MyResearch::Pre attaches this component and stores its ref before calling here; without the
  // component or the window nothing is bound.
  if (!u || !root) return;
  u->tr = MyResearch::tr;
  u->trContent = MyResearch::trContent;
  u->t_title = label_ref(root, "layout/t_title");
  u->t_desc = label_ref(root, "layout/t_desc");
  u->t_btnTapComplete = label_ref(root, "layout/tap/btn_tap_complete/t");
  u->t_btnTapUnlock = label_ref(root, "layout/tap/btn_tap_unlock/t");
  u->t_btnTapLock = label_ref(root, "layout/tap/btn_tap_lock/t");
  u->t_close = label_ref(root, "layout/close_high/t");
}

// Writes the texts again at each MyResearch::Show, so they follow whatever json::strUI returns at
// that moment.
void MyResearch_ui::Refresh() {
  MyResearch_ui* u = MyResearch::ui.get();
  if (!u) return;
  tool::SetLabel(u->t_title.get(), json::strUI(105));
  tool::SetLabel(u->t_desc.get(), json::strUI(106));
  tool::SetLabel(u->t_close.get(), json::strUI(91));
  tool::SetLabel(u->t_btnTapComplete.get(), json::strUI(2000));
  tool::SetLabel(u->t_btnTapUnlock.get(), json::strUI(2001));
  tool::SetLabel(u->t_btnTapLock.get(), json::strUI(2002));
}

void MyResearch_tap::Pre() {
  eng::GameObject* root = MyResearch::tr.get();
  if (!root) return;
  wire(root, "layout/tap/btn_tap_complete", &Press_setComplete);
  wire(root, "layout/tap/btn_tap_unlock", &Press_setUnlock);
  wire(root, "layout/tap/btn_tap_lock", &Press_setLock);
  trComplete = node_ref(root, "layout/scrollView/viewport/content/complete");
  trUnlock = node_ref(root, "layout/scrollView/viewport/content/unlock");
  trLock = node_ref(root, "layout/scrollView/viewport/content/lock");
  // Picks the opening tab from the counts: any researched entry opens "complete"; with none
  // researched, 3 open ones open "unlock", and 0 open ones open "lock".
  const bool researched = MyResearch::ResearchedCount() > 0;
  const bool open = MyResearch::OpenCount() > 0;
  // The opening tab is chosen quietly: start-up plays no click.
  Select(researched ? "complete" : !open ? "lock" : "unlock", false);
}

void MyResearch_tap::Press_setComplete() { Select("complete", true); }
void MyResearch_tap::Press_setUnlock() { Select("unlock", true); }
void MyResearch_tap::Press_setLock() { Select("lock", true); }

// Shows the named group, hides the other two and lights the matching tab button. The name is kept
// in selectedTap, which MyResearch::Show reads to set the pivot when the window opens again.
void MyResearch_tap::Select(const std::string& name, bool sound) {
  if (sound) Sound::Playsfx("click");
  selectedTap = name;
  if (trComplete) trComplete->set_active(name == "complete");
  if (trUnlock) trUnlock->set_active(name == "unlock");
  if (trLock) trLock->set_active(name == "lock");
  eng::GameObject* root = MyResearch::tr.get();
  set_active(root, "layout/tap/btn_tap_complete/color", name == "complete");
  set_active(root, "layout/tap/btn_tap_unlock/color", name == "unlock");
  set_active(root, "layout/tap/btn_tap_lock/color", name == "lock");
  const int researched = MyResearch::ResearchedCount(), open = MyResearch::OpenCount();
  // The locked count is what remains of the table: 40 rows with 10 researched and 5 open leave 25.
  // RowCount includes the rows without an entry, so this can differ from the number of entries on
  // view.
  MyResearch::SetPivot(name == "complete" ? researched : name == "unlock" ? open : MyResearch::RowCount() - researched - open);
}

void MyResearch_tap::Reset() {
  selectedTap = "complete";
  trComplete = trUnlock = trLock = {};
}

int MyResearch::RowCount() { return static_cast<int>(json_tech::data().size()); }
int MyResearch::ResearchedCount() { return static_cast<int>(userData::myTechIds().size()); }
int MyResearch::OpenCount() { return static_cast<int>(userData::unlockedTechIds().size()); }

void MyResearch::Pre() {
  // OnHide is registered even when the window lookup below fails; it returns early unless the
  // window is marked open.
  states::OnHideWindowsAll.add(&MyResearch::OnHide, &tr);
  eng::GameObject* uiRoot = v::trUI();
  eng::GameObject* root = uiRoot ? uiRoot->find("window/myResearch") : nullptr;
  if (!root) {
    eng::Log::error("MyResearch: no window \"window/myResearch\" under the UI root");
    return;
  }
  tr = root->ref();
  trContent = node_ref(root, "layout/scrollView/viewport/content");
  trContent_complete = node_ref(root, "layout/scrollView/viewport/content/complete/items");
  trContent_unlock = node_ref(root, "layout/scrollView/viewport/content/unlock/items");
  trContent_lock = node_ref(root, "layout/scrollView/viewport/content/lock/items");
  entryTemplate = node_ref(root, "layout/scrollView/viewport/content/complete/items/item");
  obj_badgeNew = node_ref(uiRoot, "window/lobby/layout/leader/btn_myResearch/badgeNew");
  // Reuses the label component if the window already has one and adds it otherwise, so a repeated
  // Pre does not stack a second one.
  MyResearch_ui* u = root->get_component<MyResearch_ui>();
  ui = (u ? u : root->add_component<MyResearch_ui>())->ref_as<MyResearch_ui>();
  if (auto* a = root->get_component<eng::Animator>()) anim = a->ref_as<eng::Animator>();
  wire(root, "layout/btn_close", &Press_close);
  wire(root, "layout/btn_x", &Press_close);
  wire(root, "layout/tap/btn_tree", [] { MyResearch_tree::Show(); });
  if (entryTemplate) entryTemplate->set_active(false);
  // The order matters from here: Make_items needs tr, the tab's Select needs trContent for the
  // pivot, and MyResearch_ui::Pre needs both ui and tr.
  Make_items();
  MyResearch_tap::Pre();
  MyResearch_tree::Pre();
  tool::HideLayout(root);
  MyResearch_ui::Pre();
}

void MyResearch::Make_items() {
  eng::GameObject* root = tr.get();
  if (!root) return;
  for (const auto& [id, row] : json_tech::data()) {
    if (!has_entry(id)) continue;
    // Entries start under the window root and inactive, because their group is not known yet.
    // SetUI moves them to a group and activates them.
    eng::GameObject* e = eng::Resources::instantiate(kItemTemplate, root);
    if (!e) continue;
    e->set_name(id);
    e->transform().position = {0, 0};
    trsPool[id] = e->ref();
    e->set_active(false);
    e->add_component<MyResearch_item>()->researchId = tool::ToInt(id);
  }
}

// Destroys the old objects before the pool is cleared, since the pool is what leads to them. The
// new entries stay hidden until the closing SetUI places them.
void MyResearch::Refresh_items() {
  for (const auto& [id, e] : trsPool)
    if (eng::GameObject* o = e.get()) o->scene().destroy(o);
  trsPool.clear();
  Make_items();
  SetUI();
}

void MyResearch::Show() {
  // Raised before ShowWindow because this window listens too: in the other order its own OnHide
  // would close it again.
  states::OnHideWindowsAll.raise();
  tool::ShowWindow(key_MY_RESEARCH, tr.get());
  const int researched = ResearchedCount(), open = OpenCount();
  const std::string& tab = MyResearch_tap::selectedTap;
  if (tab == "complete") {
    // An empty researched group is hidden altogether, header included. Select shows it regardless
    // of the count, so this applies to opening the window, not to pressing the tab.
    if (MyResearch_tap::trComplete) MyResearch_tap::trComplete->set_active(researched > 0);
    SetPivot(researched);
  } else if (tab == "unlock") {
    SetPivot(open);
  } else if (tab == "lock") {
    SetPivot(RowCount() - researched - open);
  }
  MyResearch_ui::Refresh();
}

void MyResearch::Press_close() {
  Sound::Playsfx("click");
  // Once the tutorial is cleared the window simply closes. During the tutorial it closes only at
  // step 5, which leads on to step 6; at other steps the click sounds but the window stays.
  if (Tutorial::isTutorialClear()) {
    OnHide();
  } else if (Tutorial::processId == 5) {
    OnHide();
    Tutorial::Show(6);
  }
}

void MyResearch::OnHide() {
  // OnHideWindowsAll also reaches this when the window is closed, so the guard keeps HideWindow
  // and the badge update to real closings.
  if (!states::isOpened(key_MY_RESEARCH)) return;
  tool::HideWindow(key_MY_RESEARCH, tr.get());
  Check_new();
}

void MyResearch::SetUI() {
  SetUI_tap();
  const std::vector<int> mine = userData::myTechIds();
  const std::vector<int> open = userData::unlockedTechIds();
  for (const auto& [sid, row] : json_tech::data()) {
    if (!has_entry(sid)) continue;
    const int id = tool::ToInt(sid);
    eng::GameObject* e = entry(id);
    if (!e) continue;
    // The researched list is tested first, so an id found in both lists counts as researched. An
    // id in neither list is locked.
    if (contains(mine, id)) {
      SetItem_complete(id);
    } else if (contains(open, id)) {
      SetItem_unlock(id);
    } else {
      SetItem_notFound(id);
    }
    set_sprite(e, "layout/sprite/bg", Lobby_tech::Background(json_tech::effect(id)));
    set_sprite(e, "layout/sprite/icon", "icon/tech/" + sid);
    set_label(e, "layout/name/t", json_tech::name(id));
    set_label(e, "layout/effect/t", EffectText(id));
    e->transform().scale = {1, 1};
    e->set_active(true);
  }
}

void MyResearch::SetItem_complete(int researchId) {
  eng::GameObject* e = entry(researchId);
  if (!e) return;
  // Unclaimed entries go to the top and claimed ones are then moved to the end. Walking 1, 2, 3
  // with 2 claimed gives the header, then 3, 1, 2: the unclaimed ones end up in reverse order of
  // the walk.
  place(e, trContent_complete.get(), true);
  if (contains(userData::myTechRewardedIds(), researchId)) {
    set_active(e, "layout/btn_reward", false);
    set_active(e, "layout/completed", true);
    place(e, trContent_complete.get(), false);
  } else {
    const std::string gem = json_tech::reward_gem(researchId), idea = json_tech::reward_idea(researchId);
    if (!gem.empty() || !idea.empty()) {
      // The button has room for one amount, and gems win over ideas when the row has both.
      const bool is_gem = !gem.empty();
      set_sprite(e, "layout/btn_reward/icon", is_gem ? "ui/icon_gem" : "ui/icon_idea");
      set_label(e, "layout/btn_reward/t", json::strUI(2004));
      set_label(e, "layout/btn_reward/t_value", is_gem ? gem : idea);
      set_active(e, "layout/btn_reward", true);
    }
    set_active(e, "layout/completed", false);
  }
  set_active(e, "layout/incompleted", false);
  set_active(e, "layout/sprite/icon/lock", false);
  set_active(e, "layout/need/t", false);
  set_active(e, "layout/lock", false);
  set_active(e, "layout/sprite/t_age", true);
  set_label(e, "layout/sprite/t_age", json_tech::age(researchId));
  Check_new();
}

void MyResearch::SetItem_unlock(int researchId) {
  eng::GameObject* e = entry(researchId);
  if (!e) return;
  place(e, trContent_unlock.get(), false);
  set_active(e, "layout/btn_reward", false);
  set_active(e, "layout/completed", false);
  set_active(e, "layout/sprite/icon/lock", false);
  set_active(e, "layout/need/t", false);
  set_active(e, "layout/lock", false);
  set_active(e, "layout/incompleted", true);
  set_label(e, "layout/incompleted/t", json::strUI(2017));
  set_active(e, "layout/sprite/t_age", true);
  set_label(e, "layout/sprite/t_age", json_tech::age(researchId));
}

// Fills the locked look, whose "need" text lists the required researches and, if the row has a
// limit, the required leader. Met conditions are grey (#444444) and unmet ones red (#ff4444).
void MyResearch::SetItem_notFound(int researchId) {
  eng::GameObject* e = entry(researchId);
  if (!e) return;
  place(e, trContent_lock.get(), false);
  set_active(e, "layout/btn_reward", false);
  set_active(e, "layout/incompleted", false);
  set_active(e, "layout/completed", false);
  set_active(e, "layout/sprite/t_age", false);
  set_active(e, "layout/sprite/icon/lock", true);
  set_active(e, "layout/need/t", true);
  set_active(e, "layout/lock", true);
  set_label(e, "layout/lock/t", json::strUI(2002));
  const std::vector<int> mine = userData::myTechIds();
  std::string need;
  for (int p : json_tech::up(researchId)) {
    const bool done = contains(mine, p);
    const std::string colour = done ? "<color=#444444>" : "<color=#ff4444>";
    // The heading is written with the first required research only; an empty text is the sign that
    // none has been added yet.
    if (need.empty()) {
      need += "<size=18>- " + json::strUI(129) + " -</size>\n" + colour;
    } else {
      need += "\n" + colour;
    }
    need += json_tech::name(p) + "</color>";
  }
  const Record* row = json_tech::data().find(tool::StrN(researchId));
  const std::string limit = row ? std::string(row->text("limit")) : "";
  if (!limit.empty()) {
    const size_t us = limit.find('_');
    // The leader id is the part after the first underscore: "x_3" gives 3.
    const int leader = us == std::string::npos ? 0 : tool::ToInt(std::string_view(limit).substr(us + 1));
    const bool owned = contains(userData::myLeaderIds(), leader);
    need += "\n<size=18>- " + json::strUI(167) + " -</size>\n" + (owned ? "<color=#444444>" : "<color=#ff4444>") +
            json_leader::name(leader) + "</color>";
  }
  set_label(e, "layout/need/t", need);
}

void MyResearch::SetUI_tap() {
  const int n = RowCount(), researched = ResearchedCount(), open = OpenCount();
  set_label(trContent_complete.get(), "tap/t", json::strUI(2000) + " : " + tool::StrN(researched) + " / " + tool::StrN(n));
  set_label(trContent_unlock.get(), "tap/t", json::strUI(2001) + " : " + tool::StrN(open));
  set_label(trContent_lock.get(), "tap/t", json::strUI(2002) + " : " + tool::StrN(n - researched - open));
}

void MyResearch::Check_new() {
  // The badge compares list sizes: 3 claimed of 5 researched shows it, 5 of 5 hides it. Claiming a
  // reward does not call this, so the badge catches up when the window closes or SetUI runs.
  if (eng::GameObject* b = obj_badgeNew.get())
    b->set_active(userData::myTechRewardedIds().size() < userData::myTechIds().size());
}

void MyResearch::SetPivot(int itemCount) {
  eng::GameObject* content = trContent.get();
  if (!content) return;
  const bool landscape = eng::Screen::height() < eng::Screen::width();
  // A short list is centred and a longer one starts at the left. In landscape 11 items are centred
  // and 12 are not; otherwise the change comes between 3 and 4. Equal width and height count as
  // portrait.
  if (itemCount < (landscape ? 12 : 4)) {
    screenFitter::Set_pivotCenter(content);
  } else {
    screenFitter::Set_pivotLeft(content);
  }
}

std::string MyResearch::EffectText(int researchId) {
  std::string desc = json_tech::desc(researchId);
  const std::string effect = json_tech::effect(researchId);
  const size_t dot = effect.find('.');
  // The value is the second dot-separated part of the effect: "atk.15.2" is cut to "15.2" and then
  // to "15", so "Attack ##" becomes "Attack +15". An effect without a dot leaves the value empty
  // and just "+" is inserted.
  std::string value = dot == std::string::npos ? "" : effect.substr(dot + 1);
  if (size_t end = value.find('.'); end != std::string::npos) value.resize(end);
  if (size_t at = desc.find("##"); at != std::string::npos) desc.replace(at, 2, "+" + value);
  return desc;
}

// Drops the refs and the pool without destroying any object. The tab state is separate and has its
// own Reset, and Pre must bind the window again before further use.
void MyResearch::Reset() {
  tr = trContent = trContent_complete = trContent_unlock = trContent_lock = entryTemplate = obj_badgeNew = {};
  anim = {};
  ui = {};
  trsPool.clear();
}

}  // namespace game
