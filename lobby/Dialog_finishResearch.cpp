/*
 * Lets a running research be shortened with gems or time tickets, or completed outright for gems.
 * Pre binds the window and has to run before Open, which records slot, research and leader and
 * draws the first price, time and buttons. While isFinishTech is set, the live component keeps
 * feeding Set_priceLive, which greys out steps and closes the dialog once the price reaches 0.
 * Each paid press checks leader and slot, checks the balance, spends, and checks the slot again
 * after the wait; then it acts or gives the payment back. Static busy flags and the finishing
 * leader and slot keep overlapping presses and the slot's own timer apart.
 */
#include "lobby/Dialog_finishResearch.h"

#include <cmath>
#include <vector>

#include "data/Resource.h"
#include "data/json.h"
#include "data/json_config.h"
#include "data/json_tech.h"
#include "data/userData.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/reset_registry.h"
#include "kit/seam.h"
#include "kit/states.h"
#include "kit/time.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_tech.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/time.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {

Seam<finishResearch_calls> g_seam{finishResearch_calls::defaults()};
finishResearch_calls& g_calls = g_seam.calls();
// The slot whose finish is being paid and completed: leader, slot; -1 when none.
int g_finishing_leader = -1;
// Set just before a finish is paid for and put back to -1 on each way out after that; a path that
// left them set would keep isFinishing true for the slot.
int g_finishing_slot = -1;


// The time buttons in the order the dialog shows them.
constexpr int kShowOrder[] = {60, 30, 5, Dialog_finishResearch::kTicketKey, 1};

// Gives null both for a key missing from the map and for a button that no longer exists. It uses
// find rather than operator[], so a lookup adds no empty entry to btns.
eng::GameObject* btn_node(int key) {
  auto it = Dialog_finishResearch::btns.find(key);
  eng::Button* b = it == Dialog_finishResearch::btns.end() ? nullptr : it->second.get();
  return b ? &b->game_object() : nullptr;
}

using ui::set_label;

void set_dis(int key, bool on) { ui::set_active(btn_node(key), "dis", on); }

void hide_btn(int key) {
  if (eng::GameObject* b = btn_node(key)) b->set_active(false);
}

void toast(int textId) { Toast::Show(json::strUI(textId), "negative"); }

// Writes a new start into the slot of the focused leader, keeping the research id.
void write_start(int slotId, int techId, DateTime start) { TechSlot::running(techId, start).write(slotId); }

// Whether the slot still runs `techId` for the leader the press was made for.
bool still_running(int leaderId, int slotId, int techId) {
  // The slot read below takes no leader and answers for the focused one, so the leader has to be
  // compared first; otherwise another leader's slot with the same number could pass for this one.
  if (Lobby::focused_leaderId != leaderId) return false;
  auto r = Dialog_finishResearch::running_in_slot(slotId);
  return r && r->techId == techId;
}

eng::Task<bool> complete(int leaderId, int slotId, int techId) {
  return Lobby_tech::Complete(leaderId, slotId, techId);
}

}  // namespace

finishResearch_calls finishResearch_calls::defaults() {
  return finishResearch_calls{
      .Lobby_tech_Complete = &complete,
      // The console is not built: its cheat mode is never on.
      .cheat_isCheat = [] { return false; },
      .Setting_Show = [] {},
  };
}

finishResearch_calls& Dialog_finishResearch::calls() { return g_calls; }
void Dialog_finishResearch::install_calls(finishResearch_calls c) { g_seam.install(std::move(c)); }

void Dialog_finishResearch_live::Update() {
  if (busy_ || !Dialog_finishResearch::isFinishTech) return;
  start(Refresh());
}

// The busy flag stays set across the await, so frames that pass while the gem count is being read
// start no second refresh.
eng::Task<void> Dialog_finishResearch_live::Refresh() {
  busy_ = true;
  const int sec = Dialog_finishResearch::remainSec();
  co_await Dialog_finishResearch::Set_priceLive(tool::StrN(Dialog_finishResearch::PriceFor(sec)));
  busy_ = false;
}

void Dialog_finishResearch::Pre() {
  eng::GameObject* uiRoot = v::trUI();
  eng::GameObject* root = uiRoot ? uiRoot->find("dialog_finishResearch") : nullptr;
  if (!root) {
    eng::Log::error("Dialog_finishResearch: no node \"dialog_finishResearch\" under the UI root");
    return;
  }
  tr = root->ref();
  auto button = [root](std::string_view path) { return ui::ref<eng::Button>(root, path); };
  t_title = ui::label_ref(root, "layout/t_title");
  t_desc = ui::label_ref(root, "layout/t_desc");
  t_remainTime = ui::label_ref(root, "layout/t_remainTime");
  img_icon = ui::ref<eng::Image>(root, "layout/icon/sprite");
  btn_finish = button("layout/btns/btn_finish");
  btn_cancel = button("layout/btns/btn_cancel");
  btn_ad = button("layout/btns/btn_ad");
  btns.clear();
  btns[1] = button("layout/btns/btn_1m");
  btns[5] = button("layout/btns/btn_5m");
  btns[kTicketKey] = button("layout/btns/btn_timeTicket");
  btns[30] = button("layout/btns/btn_30m");
  btns[60] = button("layout/btns/btn_60m");
  if (eng::Button* b = btn_finish.get()) b->on_click.add([] { eng::spawn(Press_finish()); });
  if (eng::Button* b = btn_cancel.get()) b->on_click.add(&Press_close);
  ui::wire(root, "btn_close", &Press_close);
  for (const auto& [key, ref] : btns) {
    // The key is copied into the handler because the handler outlives this loop.
    if (eng::Button* b = ref.get()) b->on_click.add([k = key] { eng::spawn(Press_btnTime(k)); });
  }
  ui::wire(root, "resource/btn_setting", &Press_setting);
  // The component is added only if absent, so binding the same root again does not leave two of
  // them refreshing the dialog.
  if (!root->get_component<Dialog_finishResearch_live>()) root->add_component<Dialog_finishResearch_live>();
  tool::HideLayout(root);
}

std::optional<Dialog_finishResearch::Running> Dialog_finishResearch::running_in_slot(int slotId) {
  const TechSlot slot = TechSlot::read(slotId);
  if (slot.state != TechSlot::State::Running) return std::nullopt;
  return Running{slot.researchId, tool::StrToDateTime(slot.start)};
}

// A slot without a running research counts as 0 seconds left. PriceFor then gives 0, which makes
// both the live refresh and Press_finish close the dialog instead of charging.
int Dialog_finishResearch::remainSec() {
  if (!running_in_slot(selectedSlotId)) return 0;
  return static_cast<int>(Lobby_tech::RemainingSeconds(selectedSlotId));
}

// The fraction is dropped: with a weight of 0.5, 7 seconds cost 3 gems and 1 second costs 0. With
// a weight below 1 the price therefore reaches 0 shortly before the time does.
int Dialog_finishResearch::PriceFor(int sec) {
  return static_cast<int>(json_config::weightTimeToPrice() * static_cast<float>(sec));
}

void Dialog_finishResearch::Show(int slotId, int techId) { eng::spawn(Open(slotId, techId)); }

eng::Task<void> Dialog_finishResearch::Open(int slotId, int techId) {
  selectedSlotId = slotId;
  isFinishTech = true;
  selectedTechId = techId;
  // Kept for later presses: the focused leader can change while the dialog is open, and a press
  // made then must not touch the new leader's slot.
  selectedLeaderId = Lobby::focused_leaderId;
  eng::GameObject* root = tr.get();
  if (!root) co_return;
  if (eng::Button* b = btn_cancel.get()) {
    b->game_object().set_active(true);
    set_label(&b->game_object(), "t", json::strUI(66));
  }
  if (eng::Button* b = btn_finish.get()) {
    eng::GameObject* f = &b->game_object();
    f->set_active(true);
    ui::set_sprite(f, "icon", "ui/icon_gem");
    set_label(f, "t_desc", json::strUI(199));
  }
  tool::SetLabel(t_desc.get(), json::strUI(195));
  tool::SetLabel(t_title.get(), json::strUI(196));
  if (eng::Image* img = img_icon.get()) img->set_sprite("icon/tech/" + tool::StrN(techId));
  ui::set_sprite(root, "layout/icon/bg", Lobby_tech::Background(json_tech::effect(techId)));
  // This opening writes its own price and time before anything can be pressed.
  const int sec = remainSec();
  if (eng::Button* b = btn_finish.get()) set_label(&b->game_object(), "t_price", tool::StrN(PriceFor(sec)));
  tool::SetLabel(t_remainTime.get(), tool::TimeString(sec, "SEC"));
  // Set_btns may wait for the ticket count, and the window can be gone by the time it returns, so
  // the reference is tested again before the layout is shown.
  eng::Ref<eng::GameObject> hold = tr;
  co_await Set_btns();
  if (!hold) co_return;
  eng::spawn(Set_resource());
  // The key is added only when it is not listed yet, so opening the dialog again while it is open
  // leaves one entry.
  if (!states::isOpened(key)) states::openedWindows.push_back(key);
  tool::ShowLayout(hold.get());
  Sound::Playsfx("dialog");
}

// The price arrives as text, and "0" means there is nothing left to sell, so the dialog closes.
// Otherwise this only ever switches the "dis" marks on; Set_btnTime is what switches them off
// again.
eng::Task<void> Dialog_finishResearch::Set_priceLive(std::string p) {
  if (!isFinishTech) co_return;
  if (p == "0") {
    OnHide();
    co_return;
  }
  if (eng::Button* b = btn_finish.get()) set_label(&b->game_object(), "t_price", p);
  const int sec = remainSec();
  tool::SetLabel(t_remainTime.get(), tool::TimeString(sec, "SEC"));
  const int gem = co_await Resource::getValue("GEM");
  // The dialog may have been closed during the await. The time is also read afresh below, since
  // seconds may have passed since the label was written.
  if (!isFinishTech) co_return;
  const int now = remainSec();
  // A step is greyed when it is longer than the time left or costs more than the gems owned. At 30
  // gems a minute, the 60-minute step needs 3600 seconds and 1800 gems, the 30-minute step 1800
  // seconds and 900 gems.
  if (now < 3600 || gem < 1800) set_dis(60, true);
  if (now < 1800 || gem < 900) set_dis(30, true);
  if (now < 300 || gem < 150) {
    set_dis(5, true);
    if (eng::GameObject* t = btn_node(kTicketKey); t && t->active_self()) set_dis(kTicketKey, true);
  }
  if (now < 60 || gem < 30) set_dis(1, true);
}

// Each step is offered only above twice its own length plus 30 seconds: 7230 for 60 minutes, 3630
// for 30, 630 for 5 and 150 for 1. The time is read once, so the choices agree with each other
// even if an await takes a while.
eng::Task<void> Dialog_finishResearch::Set_btns() {
  int count = 0;
  const int sec = remainSec();
  if (sec > 7230) {
    Set_btnTime(60);
    ++count;
  } else {
    hide_btn(60);
  }
  if (sec > 3630) {
    Set_btnTime(30);
    ++count;
  } else {
    hide_btn(30);
  }
  if (sec <= 630) {
    hide_btn(5);
    hide_btn(kTicketKey);
  } else {
    Set_btnTime(5);
    ++count;
    const int tickets = co_await Resource::getValue("TIME_TICKET");
    if (tickets < 1) {
      hide_btn(kTicketKey);
    } else {
      Set_btnTime(kTicketKey);
      ++count;
    }
  }
  // The one-minute step only fills up a short list. With 4000 seconds left, the 30- and 5-minute
  // buttons make two, so it is shown; a time ticket in stock makes three and it is hidden.
  if (sec > 150 && count <= 2) {
    Set_btnTime(1);
    ++count;
  } else {
    hide_btn(1);
  }
  const int tickets = co_await Resource::getValue("TIME_TICKET");
  Set_btnAd(tickets);
  // Has to come after the showing and hiding above, because the layout counts only active buttons.
  Arrange_btns();
}

// Shows one step and clears its "dis" mark; the next live refresh sets the mark again if the step
// is still out of reach. Keys above 4999 mean the ticket, which is captioned as 5 minutes at a
// price of 1. Other steps cost m * 60 / 2 gems, so 30 minutes show 900, the same sum Press_btnTime
// charges.
void Dialog_finishResearch::Set_btnTime(int m) {
  eng::GameObject* b = btn_node(m);
  if (!b) return;
  b->set_active(true);
  const bool ticket = m > 4999;
  std::string caption = json::strUI(197);
  if (size_t at = caption.find("##"); at != std::string::npos) caption.replace(at, 2, ticket ? "5" : tool::StrN(m));
  set_label(b, "t_desc", caption);
  set_label(b, "t_price", ticket ? "1" : tool::StrN(m * 60 / 2));
  ui::set_active(b, "dis", false);
}

void Dialog_finishResearch::Arrange_btns() {
  // Two columns from the top of the buttons' area, in the order the player reads the steps.
  int slot = 0;
  // Hidden buttons take up no cell. With 30, 5 and the ticket shown, they land at (-158, 0), (158,
  // 0) and (-158, -126).
  for (int key : kShowOrder) {
    eng::GameObject* b = btn_node(key);
    if (!b || !b->active_self()) continue;
    eng::RectTransform& rt = b->ensure_rect();
    rt.anchored_position = {static_cast<float>(slot % 2 == 0 ? -158 : 158), static_cast<float>(-(slot / 2) * 126)};
    ++slot;
  }
}

eng::Task<void> Dialog_finishResearch::Set_resource() {
  struct Counter {
    const char* key;
    const char* path;
  };
  static constexpr Counter kCounters[] = {{"IDEA", "resource/idea/t"},
                                          {"GEM", "resource/gem/t"},
                                          {"DIAMOND", "resource/diamond/t"},
                                          {"TIME_TICKET", "resource/timeTicket/t"}};
  eng::Ref<eng::GameObject> hold = tr;
  for (const Counter& c : kCounters) {
    const int value = co_await Resource::getValue(c.key);
    // Each counter is awaited separately, so the window is checked again before every label is
    // written.
    if (!hold) co_return;
    set_label(hold.get(), c.path, tool::StrN(value));
  }
}

void Dialog_finishResearch::Set_btnAd(int) {
  // The ad button stays hidden whatever ticket count is passed in.
  if (eng::Button* b = btn_ad.get()) b->game_object().set_active(false);
}

eng::Task<void> Dialog_finishResearch::Press_btnTime(int min) {
  // One guard for every time button: a second press waits for nothing and does nothing.
  if (isPress_time) co_return;
  isPress_time = true;
  const int leader = Lobby::focused_leaderId;
  const int slot = selectedSlotId;
  const int tech = selectedTechId;
  const bool ticket = min > 4999;
  const int step_min = ticket ? 5 : min;
  const int step_sec = step_min * 60;

  // If the leader or the slot's research has changed since opening, nothing is spent, but the
  // refresh at the end still runs.
  if (leader == selectedLeaderId && still_running(leader, slot, tech)) {
    if (ticket) {
      const int tickets = co_await Resource::getValue("TIME_TICKET");
      if (tickets < 1) {
        toast(117);
      } else if (remainSec() <= 300) {
        toast(198);
      } else if (!co_await Resource::Decrease("TIME_TICKET", 1)) {
        toast(117);
      } else if (still_running(leader, slot, tech)) {
        // Time is gained by moving the start back: with 1000 seconds left, a start 5 minutes
        // earlier leaves 700. The slot was checked just above with no await in between, so the
        // optional is known to hold a value.
        write_start(slot, tech, running_in_slot(slot)->start - std::chrono::minutes(5));
        if (remainSec() < 300) set_dis(kTicketKey, true);
      } else {
        // The research completed or the leader changed while the ticket was spent: give it back.
        co_await Resource::Increase("TIME_TICKET", 1);
      }
    } else {
      const int cost = min * 60 / 2;
      const int gem = co_await Resource::getValue("GEM");
      if (gem < cost) {
        // The balance is checked before the time, so a player short of gems gets text 117 even
        // when the step would be too long as well.
        toast(117);
      } else if (step_sec >= remainSec()) {
        toast(198);
      } else if (!co_await Resource::Decrease("GEM", cost)) {
        toast(117);
      } else if (still_running(leader, slot, tech)) {
        write_start(slot, tech, running_in_slot(slot)->start - std::chrono::minutes(min));
        if (remainSec() < step_sec) set_dis(min, true);
      } else {
        // The slot changed while the gems were being spent, so the same amount is paid back and
        // the start is left alone.
        co_await Resource::Increase("GEM", cost);
      }
    }
  }
  co_await Set_resource();
  co_await Set_btns();
  const int tickets = co_await Resource::getValue("TIME_TICKET");
  Set_btnAd(tickets);
  userData::Save();
  // Cleared only after the counters and buttons are redrawn and the data is saved, so presses
  // during the redraw are ignored too.
  isPress_time = false;
}

// Every return has to clear isFinish, or the finish button would stay dead until Reset.
eng::Task<void> Dialog_finishResearch::Press_finish() {
  if (isFinish) co_return;
  isFinish = true;
  Sound::Playsfx("click");
  const int leader = Lobby::focused_leaderId;
  const int slot = selectedSlotId;
  const int tech = selectedTechId;
  if (leader != selectedLeaderId || !still_running(leader, slot, tech)) {
    OnHide();
    isFinish = false;
    co_return;
  }
  // The price follows the time left at this press, never a label from another opening.
  const int price = PriceFor(remainSec());
  if (price <= 0) {
    // Due now: the slot's own timer completes it.
    OnHide();
    isFinish = false;
    co_return;
  }
  const int gem = co_await Resource::getValue("GEM");
  if (gem < price) {
    toast(117);
    isFinish = false;
    co_return;
  }
  // Stops the live refresh for the duration of the payment, so it cannot close the dialog or
  // change its labels halfway through. A failed payment turns it back on.
  isFinishTech = false;
  g_finishing_leader = leader;
  g_finishing_slot = slot;
  const bool free = g_calls.cheat_isCheat();
  bool paid = free;
  if (!free) paid = co_await Resource::Decrease("GEM", price);
  if (!paid) {
    g_finishing_leader = g_finishing_slot = -1;
    isFinishTech = true;
    toast(117);
    isFinish = false;
    co_return;
  }
  bool done = false;
  // The payment was awaited, so the slot is checked once more. If it no longer runs this research,
  // done stays false and the price is refunded below; a free finish has nothing to refund.
  if (still_running(leader, slot, tech)) done = co_await g_calls.Lobby_tech_Complete(leader, slot, tech);
  // Completed by something else meanwhile: the gems go back.
  if (!done && !free) co_await Resource::Increase("GEM", price);
  g_finishing_leader = g_finishing_slot = -1;
  OnHide();
  userData::Save();
  isFinish = false;
}

bool Dialog_finishResearch::isFinishing(int leaderId, int slotId) {
  return g_finishing_leader == leaderId && g_finishing_slot == slotId;
}

void Dialog_finishResearch::Press_close() {
  Sound::Playsfx("click");
  isFinishTech = false;
  OnHide();
}

void Dialog_finishResearch::Press_setting() { g_calls.Setting_Show(); }

// Can be called when the dialog is already closed: erasing a key that is not listed changes
// nothing, and an empty window reference is skipped.
void Dialog_finishResearch::OnHide() {
  isFinishTech = false;
  if (tr) tool::HideLayout(tr.get());
  auto& list = states::openedWindows;
  std::erase(list, std::string(key));
}

// Drops the window references, so Pre has to run again before Open can show anything. Clearing
// both busy flags also frees buttons left locked by a press that never completed.
void Dialog_finishResearch::Reset() {
  tr = {};
  isFinishTech = false;
  selectedSlotId = selectedTechId = selectedLeaderId = 0;
  btns.clear();
  btn_finish = btn_cancel = btn_ad = {};
  t_title = t_desc = t_remainTime = {};
  img_icon = {};
  targetReduceSec = 0;
  isFinish = false;
  isPress_time = false;
  g_finishing_leader = g_finishing_slot = -1;
  g_seam.reset();
}

}  // namespace game
