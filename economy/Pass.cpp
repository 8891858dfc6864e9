/*
 * Runs the daily pass dialog, whose two lanes can each be claimed once per server day. A button
 * handler spawns a press coroutine, which blocks repeats and shows the waiting screen, then awaits
 * the claim coroutine, which records the day, saves, credits and ends in a shared closing step.
 * Start-up, showing and redrawing first go through one lazy binding step that fills the static
 * references. The recorded days decide what the lanes and the HUD badge show.
 */
#include "economy/Pass.h"

#include <chrono>

#include "data/Resource.h"
#include "data/json.h"
#include "data/userData.h"
#include "data/userData_outgame.h"
#include "kit/FxQueueManager.h"
#include "kit/Waiting.h"
#include "kit/time.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "platform/core/log.h"

namespace game {
namespace {

bool g_missing_reported = false;
eng::Ref<eng::GameObject> g_badge;

using ui::set_active;
using ui::set_label;

// Drops the time of day before comparing, so a claim stamped 00:00 or 23:59 counts for that date
// alone and lapses at the next midnight.
bool same_day(DateTime claimed) { return std::chrono::floor<std::chrono::days>(claimed) == time::today(); }

// The end of a lane's claim once its day is recorded: redraw, badge, counters, save.
eng::Task<void> after_claim() {
  Pass::SetUI();
  Pass::Check_new();
  co_await Resource::SetUI();
  // The day was already saved before the credits; this second save comes after them.
  userData::Save();
}

}  // namespace

bool Pass::isClaimedToday_free() { return same_day(userData_outgame::pass_rewarded_day_free()); }
bool Pass::isClaimedToday_pay() { return same_day(userData_outgame::pass_rewarded_day_pay()); }

// Can be called repeatedly: once tr is set it returns true without wiring the buttons again. tr is
// set only after the inner info node is found, so a failed attempt is retried on the next call.
bool Pass::Bind() {
  if (tr) return true;
  eng::GameObject* root = v::trUI();
  eng::GameObject* w = root ? root->find("window/dialog_pass") : nullptr;
  eng::GameObject* info = w ? w->find("layout/info") : nullptr;
  if (!info) {
    if (!g_missing_reported) eng::Log::error("Pass: no dialog \"window/dialog_pass/layout/info\" under the UI root");
    g_missing_reported = true;
    return false;
  }
  reward_gem_free = kRewardGemFree;
  reward_gem_pay = kRewardGemPay;
  reward_time_ticket = kRewardTimeTicket;
  isProcess_getFree = isProcess_getPay = isShow = false;
  tr = w->ref();
  trInfo = info->ref();
  ui::wire(w, "btn_close", &Press_close);
  ui::wire(w, "layout/btns/btn_close", &Press_close);
  ui::wire(info, "free/btn_get", [] { eng::spawn(Press_getFree()); });
  ui::wire(info, "pay/btn_get", [] { eng::spawn(Press_getPay()); });
  return true;
}

void Pass::Pre() {
  if (!Bind()) return;
  Hide();
}

void Pass::Show() {
  if (!Bind()) return;
  isShow = true;
  // A new showing lets each lane be pressed again; the recorded day still stops a second payout.
  isProcess_getFree = isProcess_getPay = false;
  tool::ShowLayout(tr.get());
  SetUI();
}

void Pass::Hide() {
  isShow = false;
  isProcess_getFree = isProcess_getPay = false;
  if (tr) tool::HideLayout(tr.get());
}

void Pass::Press_close() { Hide(); }

void Pass::Check_new() {
  if (!g_badge) {
    eng::GameObject* root = v::trUI();
    eng::GameObject* badge = root ? root->find("window/hud/menu/btn_pass/badgeNew") : nullptr;
    if (!badge) return;
    g_badge = badge->ref();
  }
  // One lane claimed and one open keeps the badge on; both claimed turns it off.
  g_badge->set_active(!(isClaimedToday_free() && isClaimedToday_pay()));
}

void Pass::SetUI() {
  if (!Bind()) return;
  SetUI_label();
  SetUI_info_free();
  SetUI_info_pay();
}

void Pass::SetUI_label() {
  set_label(tr.get(), "layout/t_desc", json::strUI(301));
  set_label(tr.get(), "layout/btns/btn_close/t", json::strUI(214));
  eng::GameObject* info = trInfo.get();
  set_label(info, "free/t_title", json::strUI(303));
  set_label(info, "pay/t_title", json::strUI(302));
  set_label(info, "free/reward_gem/t", tool::StrN(reward_gem_free));
  set_label(info, "pay/reward_gem/t", tool::StrN(reward_gem_pay));
  set_label(info, "pay/reward_ticket/t", tool::StrN(reward_time_ticket));
}

void Pass::SetUI_info_free() {
  const bool claimed = isClaimedToday_free();
  set_active(trInfo.get(), "free/btn_get/complete", claimed);
  set_label(trInfo.get(), "free/btn_get/t", claimed ? "" : json::strUI(2004));
}

void Pass::SetUI_info_pay() {
  const bool claimed = isClaimedToday_pay();
  set_active(trInfo.get(), "pay/btn_get", true);
  set_active(trInfo.get(), "pay/btn_get/complete", claimed);
  set_label(trInfo.get(), "pay/btn_get/t", claimed ? "" : json::strUI(2006));
}

// The flag stays set after the claim ends, so further taps in the same showing return at once;
// Show and Hide clear it.
eng::Task<void> Pass::Press_getFree() {
  if (isProcess_getFree) co_return;
  isProcess_getFree = true;
  Waiting::Show_trans();
  co_await Process_getFree();
  Waiting::Hide();
}

eng::Task<void> Pass::Press_getPay() {
  if (isProcess_getPay) co_return;
  isProcess_getPay = true;
  Waiting::Show_trans();
  co_await Process_getPay();
  Waiting::Hide();
}

eng::Task<void> Pass::Process_getFree() {
  if (isClaimedToday_free()) co_return;
  userData_outgame::set_pass_rewarded_day_free(time::today());
  userData::Save();
  // Copied before the first wait, so the effect shows the amount credited even if the static field
  // is reassigned meanwhile.
  const int gems = reward_gem_free;
  co_await Resource::Increase("GEM", gems);
  Fx::Show_rewardResource("GEM", gems);
  co_await after_claim();
}

eng::Task<void> Pass::Process_getPay() {
  if (isClaimedToday_pay()) co_return;
  userData_outgame::set_pass_rewarded_day_pay(time::today());
  userData::Save();
  const int gems = reward_gem_pay;
  const int tickets = reward_time_ticket;
  co_await Resource::Increase("GEM", gems);
  co_await Resource::Increase("TIME_TICKET", tickets);
  Fx::Show_rewardResource("GEM", gems);
  Fx::Show_rewardResource("TIME_TICKET", tickets);
  co_await after_claim();
}

// Emptying tr makes the next Bind look the dialog up and wire it afresh, and a missing dialog is
// logged again.
void Pass::Reset() {
  g_missing_reported = false;
  g_badge = {};
  tr = trInfo = {};
  isShow = false;
  isProcess_getFree = isProcess_getPay = false;
  reward_gem_free = kRewardGemFree;
  reward_gem_pay = kRewardGemPay;
  reward_time_ticket = kRewardTimeTicket;
}

}  // namespace game
