/*
 * Runs one research slot button from the stored slot value, which is read again whenever it is
 * needed, so the look, the timer and the tap follow the leader in focus. Pre binds the widgets
 * first; Resume then arms the timer, and Update redraws the time left until the research is due
 * and hands it to Complete. A tap enters Press, which branches on the slot state, and a finished
 * slot goes on to Reward, which frees it. These coroutines hold busy flags against re-entry, and
 * Complete and Reward note their leader before waiting because the focus can move at a co_await.
 */
#include "lobby/Lobby_tech_item.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/Resource.h"
#include "data/json.h"
#include "data/json_config.h"
#include "data/json_tech.h"
#include "data/json_unit.h"
#include "data/json_upgrade_item.h"
#include "data/userData.h"
#include "kit/Dialog.h"
#include "kit/FxQueueManager.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "lobby/Dialog_collection.h"
#include "lobby/Dialog_finishResearch.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_leader.h"
#include "lobby/Lobby_tech.h"
#include "lobby/Lobby_tech_list.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {
namespace {

using SlotState = Lobby_tech::SlotState;

// The effect kinds that Reward collects by raising the buff "buff_" plus the kind. A new stat kind
// has to be added here, or Reward logs it as unknown and gives its experience only.
constexpr const char* kStatKinds[] = {"hp",           "hp_regeneration", "move_speed",     "ap",
                                      "ap_speed",     "ap_range",        "hit_rate",       "splash_range",
                                      "sight",        "critical_rate",   "critical_damage", "dp",
                                      "dp_rate",      "research_speed",  "extra_resource", "dodge_rate",
                                      "extra_resource_rate"};

// Compares the whole kind, so "ap" and "ap_speed" stay distinct.
bool is_stat(std::string_view kind) {
  return std::find(std::begin(kStatKinds), std::end(kStatKinds), kind) != std::end(kStatKinds);
}

// Sets the sprite only when it differs, so repeated redraws of an unchanged look cost nothing
// here; a missing image is ignored.
void set_sprite(eng::Image* img, const std::string& sprite) {
  if (img && img->sprite() != sprite) img->set_sprite(sprite);
}

// Adds in 64 bits and clamps, because signed int overflow is undefined: INT_MAX plus 1 stays
// INT_MAX.
int add_saturated(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// The effect column split into its kind and value ("ap.1" gives "ap" and 1).
std::pair<std::string, int> split_effect(const std::string& effect) {
  // The split is at the first dot. Text without a dot is all kind, with the value 0.
  const size_t dot = effect.find('.');
  if (dot == std::string::npos) return {effect, 0};
  return {effect.substr(0, dot), tool::ToInt(std::string_view(effect).substr(dot + 1))};
}

// The text after the first dot, not parsed, for sprite paths and descriptions: "unit.12" gives
// "12". Without a dot it is empty.
std::string effect_value_text(const std::string& effect) {
  const size_t dot = effect.find('.');
  return dot == std::string::npos ? std::string() : effect.substr(dot + 1);
}

}  // namespace

// Must run before the other methods, since they read `slotId` and the widget pointers. The
// pointers are raw and do not keep the widgets alive. The timer stays off until Resume.
void Lobby_tech_item::Pre(int s) {
  slotId = s;
  eng::GameObject& me = game_object();
  progressBar = ui::ref<eng::Image>(&me, "progress/bar").get();
  t_time = ui::label_ref(&me, "progress/t_time").get();
  icon = ui::ref<eng::Image>(&me, "sprite/icon").get();
  img_bg = ui::ref<eng::Image>(&me, "sprite/bg").get();
  t_name = ui::label_ref(&me, "name/t_name").get();
  t_price = ui::label_ref(&me, "btn/t").get();
  obj_lock = ui::get(&me, "sprite/lock");
  obj_progress = ui::get(&me, "progress");
  obj_empty = ui::get(&me, "sprite/empty");
  button_ = me.get_component<eng::Button>();
  if (button_) {
    // The handler captures `this`, so its id is kept for OnDestroy to remove it before the
    // component is gone.
    click_id_ = button_->on_click.add([this] { start(Press()); });
  } else {
    eng::Log::error("Lobby_tech_item: slot " + tool::StrN(s) + " has no button");
  }
  isProgress = false;
}

void Lobby_tech_item::OnDestroy() {
  // Removes just this component's handler; an id of 0 means none was added.
  if (button_ && click_id_) button_->on_click.remove(click_id_);
  button_ = nullptr;
}

// Meant for a running slot: any other state shows a debug message and gives 0. Press calls it from
// the Running case.
int Lobby_tech_item::techId() const {
  const TechSlot slot = TechSlot::read(slotId);
  if (slot.state != SlotState::Running) {
    debug::show("error : Startpoint error");
    return 0;
  }
  return slot.researchId;
}

// A slot that does not run gives -1000, which SetUI_progress catches with its test for a positive
// target before dividing.
float Lobby_tech_item::targetTime() const {
  const TechSlot slot = TechSlot::read(slotId);
  if (slot.state != SlotState::Running) return -1000;
  return Lobby_tech::TargetTime(slot.researchId);
}

// Truncation is toward zero: 59.9 gives 59, and an overdue -0.4 gives 0.
int Lobby_tech_item::remainingSec() const {
  return static_cast<int>(std::trunc(Lobby_tech::RemainingSeconds(slotId)));
}

// Cuts to whole milliseconds: 12.3456 becomes 12.345.
float Lobby_tech_item::remainingMilliSec() const {
  return static_cast<float>(std::trunc(Lobby_tech::RemainingSeconds(slotId) * 1000.0) * 0.001);
}

// The cast drops the fraction: with a weight of 0.1, 59 seconds cost 5, not 5.9.
int Lobby_tech_item::price_complete() const {
  return static_cast<int>(json_config::weightTimeToPrice() * static_cast<float>(remainingSec()));
}

// The flag is set anew from the slot in focus, so a timer left from the previous leader does not
// carry over. The redraw follows in both cases.
void Lobby_tech_item::Resume() {
  if (Lobby::isOwned()) {
    isProgress = TechSlot::read(slotId).state == SlotState::Running;
  } else {
    isProgress = false;
  }
  SetUI();
}

void Lobby_tech_item::Update() {
  if (!isProgress) return;
  // The flag can outlast the state, for example when another caller has completed the slot, so the
  // slot is checked again before anything is timed.
  if (TechSlot::read(slotId).state != SlotState::Running) return;
  const float r = remainingMilliSec();
  // The last half second counts as due: 0.501 left still redraws, 0.5 completes.
  if (r > 0.5f) {
    start(SetUI_progress(r));
    return;
  }
  // A finish for gems of this slot is being paid: it completes the research itself.
  if (Dialog_finishResearch::isFinishing(Lobby::focused_leaderId, slotId)) return;
  // Draws the bar full and the time at zero for the completion. Frames that come here again while
  // it waits are absorbed by the busy flag in Complete.
  start(SetUI_progress(0));
  start(Complete());
  start(CheckQue());
}

// A call that arrives while an earlier one still waits on the dialog is dropped; a later frame
// draws a newer time anyway.
eng::Task<void> Lobby_tech_item::SetUI_progress(float s) {
  if (isProcessingUI) co_return;
  BusyFlag busy(isProcessingUI);
  const float target = targetTime();
  // The bar shows the elapsed share: a target of 600 with 150 left gives 0.75. The clamp keeps it
  // at 0 when more time is left than the target and at 1 when overdue; a target of 0 or less draws
  // it full.
  if (progressBar) progressBar->fill_amount = target > 0 ? std::clamp((target - s) / target, 0.0f, 1.0f) : 1.0f;
  // Rounded up, so 0.6 seconds left reads as 1 and not as 0 while the research still runs.
  tool::SetLabel(t_time, tool::TimeString(static_cast<int>(std::ceil(s)), "SEC"));
  if (TechSlot::read(slotId).state != SlotState::Running) co_return;
  const std::string price = tool::StrN(price_complete());
  if (t_price) t_price->set_text(price);
  // The finish dialog gets the new price only while it is open for this slot; other running slots
  // must not overwrite it.
  if (Dialog_finishResearch::isFinishTech && Dialog_finishResearch::selectedSlotId == slotId)
    co_await Dialog_finishResearch::Set_priceLive(price);
}

eng::Task<void> Lobby_tech_item::Complete() {
  // A second caller leaves one mark and returns, so repeated frames do not make the list grow.
  if (isProcessingComplete) {
    if (std::find(que_complete.begin(), que_complete.end(), slotId) == que_complete.end())
      que_complete.push_back(slotId);
    co_return;
  }
  BusyFlag busy(isProcessingComplete);
  // Leader and research are fixed before the wait, since the focus may move meanwhile.
  // Lobby_tech::Complete leaves the slot alone if it no longer runs this research.
  const int leader = Lobby::focused_leaderId;
  const int id = TechSlot::read(slotId).researchId;
  co_await Lobby_tech::Complete(leader, slotId, id);
  // A page to another leader meanwhile restarted the timer for that leader's slot.
  if (Lobby::focused_leaderId == leader) isProgress = false;
  // Drops the mark that frames left during the wait, so CheckQue does not complete the slot a
  // second time.
  std::erase(que_complete, slotId);
}

eng::Task<void> Lobby_tech_item::CheckQue() {
  // Acts only on a mark still present. If a completion is in progress, this call finds its mark
  // already there and returns.
  if (!que_complete.empty()) co_await Complete();
}

void Lobby_tech_item::SetUI() {
  const TechSlot slot = TechSlot::read(slotId);
  // The stored state is overridden for a leader that is not owned, so whatever the slot holds
  // draws as locked.
  const SlotState state = Lobby::isOwned() ? slot.state : SlotState::Locked;
  const bool locked = state == SlotState::Locked, free = state == SlotState::Free,
             running = state == SlotState::Running, finished = state == SlotState::Finished;
  const int id = slot.researchId;
  eng::GameObject* me = &game_object();

  if (obj_empty) obj_empty->set_active(free);
  if (obj_lock) obj_lock->set_active(locked);
  if (obj_progress) obj_progress->set_active(running);
  ui::set_active(me, "btn/outline_in", locked || running);
  ui::set_active(me, "btn/outline_in_finish", finished);
  ui::set_active(me, "btn/t_desc", !locked);
  ui::set_active(me, "btn/icon", locked);
  if (!finished) ui::set_active(me, "btn/blank", locked);
  // SetUI_progress writes the finish price into this same label, so its text is not a reliable
  // source for the unlock price.
  if (t_price) t_price->game_object().set_active(locked);
  eng::Label* t_desc = v::label_at(me, "btn/t_desc");

  if (locked) {
    set_sprite(icon, "ui/box64_trans");
    if (slotId == 1 || slotId == 2)
      tool::SetLabel(t_price, json_config::value("default_unlock_tech_slot_cost_" + tool::StrN(slotId)));
    tool::SetLabel(t_name, "");
  } else if (free) {
    set_sprite(icon, "ui/box64_trans");
    tool::SetLabel(t_desc, json::strUI(2013));
    ui::set_label(me, "sprite/empty/t", json::strUI(131));
    tool::SetLabel(t_name, "");
  } else if (running) {
    set_sprite(icon, "icon/tech/" + tool::StrN(id));
    set_sprite(img_bg, Lobby_tech::Background(json_tech::effect(id)));
    tool::SetLabel(t_desc, json::strUI(196));
    tool::SetLabel(t_name, json_tech::name(id));
    // Draws bar and time at once instead of leaving old values until the next Update.
    start(SetUI_progress(static_cast<float>(remainingSec())));
  } else {
    const std::string effect = json_tech::effect(id);
    const auto [kind, amount] = split_effect(effect);
    // Both kinds take the icon of the unit they give: "unit.12" uses "icon/unit/12".
    if (kind == "base" || kind == "unit") {
      set_sprite(icon, "icon/unit/" + effect_value_text(effect));
    } else if (kind == "gem") {
      set_sprite(icon, "ui/icon_gem_techSlot");
    } else if (kind == "diamond") {
      set_sprite(icon, "ui/icon_diamond_techSlot");
    } else if (kind == "idea") {
      // The remaining kinds find their icon through the upgrade item keyed by the kind. Without
      // such a row the icon stays as it was.
      set_sprite(icon, "ui/icon_idea_techSlot");
    } else if (const Record* row = json_upgrade_item::data_byKey().find(kind)) {
      set_sprite(icon, "icon/upgrade_item/" + std::string(row->text("id")));
    }
    set_sprite(img_bg, "icon/tech/color_default");
    tool::SetLabel(t_desc, json::strUI(2004));
    std::string desc = json_tech::desc(id);
    const std::string plus = "+" + effect_value_text(effect);
    // Puts the value in place of each "##": with the effect "ap.3", "##" becomes "+3". The search
    // resumes behind the inserted text, so it cannot match what it has just written.
    for (size_t at = desc.find("##"); at != std::string::npos; at = desc.find("##", at + plus.size()))
      desc.replace(at, 2, plus);
    tool::SetLabel(t_name, desc);
  }
}

// Pays experience and effect and frees the slot before the first wait, so a later call finds the
// slot no longer finished and leaves at the state check.
eng::Task<void> Lobby_tech_item::Reward() {
  const int leader = Lobby::focused_leaderId;
  const int slot = slotId;
  // Created inside the leader scope but awaited after it. It stays empty for kinds without a
  // currency, which the valid() test below tells apart.
  eng::Task<bool> pay;
  std::string popup, payKey;
  int popupAmount = 0, payAmount = 0;
  bool collection = false;
  {
    // The scope closes before the first co_await, so it does not stretch over a wait in which
    // other code runs.
    LeaderScope scope(leader);
    const TechSlot finished = TechSlot::read(slot);
    if (finished.state != SlotState::Finished) co_return;
    const int id = finished.researchId;
    const auto [kind, amount] = split_effect(json_tech::effect(id));
    const int b = tool::ToInt(json_tech::data().find(tool::StrN(id)) ? json_tech::data().find(tool::StrN(id))->text("exp")
                                                                       : std::string_view());
    // Half the table experience, rounded down, and at least 1: 9 gives 4, 3 gives 1, and 1 gives
    // 1.
    Lobby::set_exp(add_saturated(Lobby::exp(), b >= 2 ? b / 2 : 1));

    // Every kind frees the slot: a kind that did not would pay experience again on every tap.
    if (is_stat(kind)) {
      // For example "ap.1" raises "buff_ap" by 1.
      userData::set_buff("buff_" + kind, add_saturated(userData::buff("buff_" + kind), amount));
    } else if (kind == "base") {
      std::vector<int> bases = userData::myBaseIds();
      // A base already owned is not listed twice; the slot is still freed and its experience kept.
      if (std::find(bases.begin(), bases.end(), amount) == bases.end()) {
        bases.push_back(amount);
        userData::set_myBaseIds(bases);
      }
      collection = true;
    } else if (kind == "unit") {
      std::vector<int> units = userData::myUnitIds();
      if (std::find(units.begin(), units.end(), amount) == units.end()) {
        units.push_back(amount);
        // Keeps the units in order of price; the stable sort leaves units of equal price in the
        // order they had.
        std::stable_sort(units.begin(), units.end(),
                         [](int a, int c) { return json_unit::price(a) < json_unit::price(c); });
        userData::set_myUnitIds(units);
      }
      collection = true;
    } else if (kind == "gem" || kind == "idea" || kind == "diamond") {
      if (kind == "idea") debug::show(">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> INCREASE IDEA : " + tool::StrN(amount));
      payKey = kind == "gem" ? "GEM" : kind == "idea" ? "IDEA" : "DIAMOND";
      payAmount = amount;
      popup = kind;
      popupAmount = amount;
    } else {
      eng::Log::error("Lobby_tech_item: research " + tool::StrN(id) + " has the unknown effect kind \"" + kind +
                      "\"; the slot is freed with its experience only");
    }
    TechSlot{}.write(slot);
    userData::Save();
    // Queued only once the freed slot is saved: a kill between the two files then loses the pay
    // at worst, where the other order would let the next start collect and pay it again.
    if (!payKey.empty()) pay = Resource::Increase(payKey, payAmount);
  }
  if (collection) Dialog_collection::RefreshUI_items();
  if (Lobby::focused_leaderId == leader) eng::spawn(Lobby_leader::SetUI());
  co_await Lobby::Check_levelup(leader);
  Sound::Playsfx("reward");
  // The reward effect is shown only when the payment succeeded.
  if (pay.valid() && co_await pay) Fx::Show_rewardResource(popup, popupAmount);
  SetUI();
}

eng::Task<void> Lobby_tech_item::Press() {
  // One tap at a time: the flag is held through the waits below, including the whole of Reward.
  if (isPress) co_return;
  BusyFlag busy(isPress);
  debug::show("+++++++++++++++++++++++++++++++++++++++++ PRESS . idea : " +
              tool::StrN(co_await Resource::getValue("IDEA")));
  Lobby::Close_tips();
  if (!Lobby::isOwned()) co_return;
  // Until the tutorial is cleared, a free slot answers only at step 0 and a finished one only at
  // step 4; running and locked slots ignore the tap.
  const bool clear = Tutorial::isTutorialClear();
  const int step = Tutorial::processId;
  switch (TechSlot::read(slotId).state) {
    case SlotState::Free:
      if (clear) {
        Lobby_tech_list::Show(slotId);
      } else if (step == 0) {
        Tutorial::Show_next();
        Lobby_tech_list::Show(slotId);
      }
      break;
    case SlotState::Finished:
      if (clear) {
        co_await Reward();
      } else if (step == 4) {
        co_await Reward();
        Tutorial::Show_next();
      }
      break;
    case SlotState::Running:
      if (clear) Dialog_finishResearch::Show(slotId, techId());
      break;
    case SlotState::Locked: {
      if (!clear) break;
      // The price comes from the setting: the label may hold any text by now.
      const int price = tool::ToInt(json_config::value("default_unlock_tech_slot_cost_" + tool::StrN(slotId)));
      // A missing or non-positive price is treated as a broken setting and logged, so the slot is
      // not offered for nothing.
      if (price <= 0) {
        eng::Log::error("Lobby_tech_item: slot " + tool::StrN(slotId) + " has no unlock price");
        break;
      }
      const int leader = Lobby::focused_leaderId;
      const int gems = co_await Resource::getValue("GEM");
      if (Lobby::focused_leaderId != leader) break;  // paged away while the balance was read
      // This check only chooses between the toast and the dialog; no gems are spent here.
      if (gems < price) {
        Toast::Show(json::strUI(117), "negative");
      } else {
        Dialog::Show_unlockTechSlot(slotId, price);
      }
      break;
    }
  }
  debug::show("+++++++++++++++++++++++++++++++++++++++++ complete . idea : " +
              tool::StrN(co_await Resource::getValue("IDEA")));
}

}  // namespace game
