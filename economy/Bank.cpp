/*
 * Runs the gem bank's window and moves its gems: a player locks an amount for a fixed term, then
 * claims it with interest or cancels it for the bare amount. The saved term, amount and start
 * stamp in userData are the only record of a deposit; isRunning and isMatured work it out afresh
 * on each call, and SetUI draws the card or detail screen from them. Deposit, cancel and claim are
 * coroutines that set isProcess before their first wait, so they cannot overlap. The drawing code
 * adds and removes the countdown and hold-button components.
 */
#include "economy/Bank.h"

#include <cmath>

#include "data/Resource.h"
#include "data/TimeManager_stamp.h"
#include "data/json.h"
#include "data/userData.h"
#include "economy/Bank_input.h"
#include "kit/Dialog_notice.h"
#include "kit/FxQueueManager.h"
#include "kit/Toast.h"
#include "kit/Waiting.h"
#include "kit/debug.h"
#include "kit/seam.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"

namespace game {
namespace {

Seam<bank_calls> g_seam;
// Bind is tried again on each call while the window is absent, so this flag keeps the error to one
// log line until Reset.
bool g_missing_reported = false;
eng::Ref<eng::GameObject> g_badge;

using ui::set_active;
using ui::set_label;

std::string str(int id) { return json::strUI(id); }

// "50" for a rate of 0.5.
std::string rate_text(int day) { return tool::StrF0(Bank::rate(day) * 100.0f); }

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int rounded(float value) { return static_cast<int>(std::nearbyint(static_cast<double>(value))); }

template <class T>
void remove_component(eng::GameObject* o) {
  if (T* c = o ? o->get_component<T>() : nullptr) eng::Scene::main().destroy(c);
}

// Adds a countdown to `holder` unless it already counts down.
template <class Timer>
void ensure_timer(eng::GameObject* holder, const std::string& text_path, const std::string& bar_path, int day) {
  // An existing countdown keeps the term and widgets it was given at its Init, so a holder whose
  // term may change needs its old timer removed first.
  if (!holder || holder->get_component<Timer>()) return;
  eng::GameObject* text = holder->find(text_path);
  eng::GameObject* bar = holder->find(bar_path);
  holder->add_component<Timer>()->Init(Bank::kStampKey, day * Bank::kSecondsPerDay,
                                       text ? text->get_component<eng::Label>() : nullptr,
                                       bar ? bar->get_component<eng::Image>() : nullptr);
}

// -1 is no offered term, so rate gives 0 for it and isRunning turns false. Without the stamp,
// Bank_timer::Paint shows zero instead of asking for the time left. Nothing is saved here: both
// callers call userData::Save straight after, before their first wait.
void clear_deposit() {
  userData::set_selected_bank_day(-1);
  userData::set_amount_deposited_gem_inBank(0);
  userData::data_timestamp.erase(std::string(Bank::kStampKey));
}

// Ends an action: the card screen again, redrawn, and the overlay it held lifted.
void back_to_cards() {
  // The cards are redrawn while the overlay still covers them, and isProcess is released last, so
  // no new action can start on a screen that shows the old state.
  Bank::screenType = "items";
  Bank::SetUI();
  Waiting::Hide();
  Bank::isProcess = false;
}

}  // namespace

// --- countdown -------------------------------------------------------------------------------

void Bank_timer::Init(std::string key, int coolSec, eng::Label* targetText, eng::Image* targetProgressBar) {
  // The key must be set before Run, which refuses to start without one. Paint comes first so that
  // the text and bar are right even when the holder is inactive and the loop has to wait for
  // OnEnable.
  timeKey = std::move(key);
  cooltime = coolSec;
  t_leftTime = targetText ? targetText->ref_as<eng::Label>() : eng::Ref<eng::Label>{};
  progressBar = targetProgressBar ? targetProgressBar->ref_as<eng::Image>() : eng::Ref<eng::Image>{};
  Paint();
  Run();
}

void Bank_timer::Paint() {
  // A countdown left behind by a cleared deposit must not stamp a new start.
  const bool stamped = userData::data_timestamp.contains(timeKey);
  const int left = stamped ? TimeManager_stamp::leftSec(timeKey, static_cast<float>(cooltime)) : 0;
  if (eng::Label* t = t_leftTime.get()) tool::SetLabel(t, tool::TimeString(left, "SEC"));
  if (eng::Image* bar = progressBar.get()) {
    // The bar fills as time passes: a term of 86400 s with 21600 s left gives 64800 / 86400 =
    // 0.75. A term of zero would divide by zero, so it counts as full.
    const float fill = cooltime > 0 ? static_cast<float>(cooltime - left) / static_cast<float>(cooltime) : 1.0f;
    bar->fill_amount = std::clamp(fill, 0.0f, 1.0f);
  }
}

void Bank_timer::Run() {
  // Init and OnEnable both end up here, in either order; running_ lets just one of them start the
  // loop. An enable that comes before Init finds an empty key and does nothing.
  if (running_ || timeKey.empty() || !active_and_enabled()) return;
  running_ = true;
  start(Routine());
}

eng::Task<void> Bank_timer::Routine() {
  // The loop remembers the generation it started in. OnDisable and OnDestroy raise the number, so
  // a loop that wakes from its wait afterwards sees a mismatch and ends. The reference covers the
  // case where the component itself is gone by then.
  const int generation = generation_;
  eng::Ref<Bank_timer> self = ref_as<Bank_timer>();
  while (self && self->generation_ == generation) {
    self->Paint();
    co_await eng::wait_seconds(1);
  }
}

void Bank_timer::OnEnable() { Run(); }

void Bank_timer::OnDisable() {
  // Clearing running_ lets the next OnEnable start a new loop at once, while the new generation
  // makes the old one stop when it wakes, so two loops never paint side by side.
  ++generation_;
  running_ = false;
}

void Bank_timer::OnDestroy() {
  ++generation_;
  running_ = false;
  t_leftTime = {};
  progressBar = {};
}

// --- hold button -----------------------------------------------------------------------------

void Bank_btn::Press() {
  if (press_type == "increase") Bank::Press_increase();
  else if (press_type == "decrease") Bank::Press_decrease();
}

void Bank_btn::OnPointerDown() {
  isHolding = true;
  // The first step is taken at once, so a short tap moves the amount by one. Raising the delay
  // generation cancels the wait of an earlier tap; without it, quick taps would each start their
  // own repeat.
  Press();
  ++delay_generation_;
  start(Delay(delay_generation_));
}

eng::Task<void> Bank_btn::Delay(int generation) {
  eng::Ref<Bank_btn> self = ref_as<Bank_btn>();
  co_await eng::wait_seconds(0.6);
  // Releasing the button does not cancel this wait. Repeat is then started all the same, but it
  // finds isHolding false and ends without a press.
  if (!self || self->delay_generation_ != generation) co_return;
  ++self->repeat_generation_;
  self->start(self->Repeat(self->repeat_generation_));
}

eng::Task<void> Bank_btn::Repeat(int generation) {
  eng::Ref<Bank_btn> self = ref_as<Bank_btn>();
  while (self && self->repeat_generation_ == generation && self->isHolding) {
    self->Press();
    co_await eng::wait_seconds(0.1);
  }
}

void Bank_btn::OnPointerUp() {
  isHolding = false;
  ++repeat_generation_;
}

// Taken off when its button goes away; the setting form adds it again when it is next drawn.
void Bank_btn::OnDisable() {
  isHolding = false;
  // A button that is hidden while held may get no pointer-up, so the hold ends here. Removing the
  // component means SetUI_detail must add a new one each time the form is drawn.
  eng::Scene::main().destroy(this);
}

void Bank_btn::OnDestroy() {
  isHolding = false;
  ++repeat_generation_;
  ++delay_generation_;
}

// --- rules -----------------------------------------------------------------------------------

const std::vector<std::pair<int, float>>& Bank::return_rates() {
  static const std::vector<std::pair<int, float>> rates = {{1, 0.5f}, {3, 0.35f}, {5, 0.3f}, {7, 0.25f}};
  return rates;
}

// Zero doubles as the answer "no such term", and isRunning, Payout, Press_detail and
// Press_confirm_deposit all rely on it to turn away an unknown day such as -1.
float Bank::rate(int day) {
  for (const auto& [d, r] : return_rates())
    if (d == day) return r;
  return 0.0f;
}

std::string Bank::Replace(std::string text, std::string_view key, const std::string& value) {
  // The search goes on behind the inserted value, so a value that contains the key is not replaced
  // again and the loop ends. The key must not be empty, since an empty one matches at every
  // position.
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

// Interest is simple, rate times amount times days, with the amount added at the end. 1000 gems
// for 7 days give 0.25 * 1000 * 7 + 1000 = 2750. Halves go to the even number: for one day, 101
// gems make 151.5 and pay 152, while 103 make 154.5 and pay 154.
int Bank::Payout(int amount, int day) {
  const float r = rate(day);
  if (r <= 0.0f || amount <= 0) return 0;
  // Single precision in this order decides the ties (185 gems for 5 days pay 463).
  float p = r * static_cast<float>(amount);
  p = p * static_cast<float>(day);
  p = p + static_cast<float>(amount);
  return static_cast<int>(std::nearbyint(static_cast<double>(p)));
}

bool Bank::isRunning() {
  // Both halves of the record must hold: an offered term and a positive amount. Either one alone
  // counts as no deposit.
  return rate(userData::selected_bank_day()) > 0.0f && userData::amount_deposited_gem_inBank() > 0;
}

bool Bank::isMatured() {
  // Testing isRunning first keeps the time check from being asked about a cleared deposit, whose
  // term of -1 would make a negative duration. A 3-day term is checked against 259200 s.
  return isRunning() &&
         TimeManager_stamp::isFinish(kStampKey, static_cast<float>(userData::selected_bank_day() * kSecondsPerDay));
}

int Bank::getAmount_reward() {
  if (!isRunning()) return 0;
  return Payout(userData::amount_deposited_gem_inBank(), userData::selected_bank_day());
}

// --- binding ---------------------------------------------------------------------------------

bool Bank::Bind() {
  // A set tr means the window is already wired. It is assigned only after the layout was found, so
  // a failed attempt leaves it empty and the next call tries again.
  if (tr) return true;
  eng::GameObject* root = v::trUI();
  eng::GameObject* w = root ? root->find("window/bank") : nullptr;
  eng::GameObject* layout = w ? w->find("layout") : nullptr;
  if (!layout) {
    if (!g_missing_reported) eng::Log::error("Bank: no window \"window/bank/layout\" under the UI root");
    g_missing_reported = true;
    return false;
  }
  tr = w->ref();
  trLayout = layout->ref();
  ui::wire(w, "btn_close", &Press_close);
  ui::wire(layout, "btns/btn_close", &Press_close);
  ui::wire(layout, "btns/btn_gem", &Press_gem);
  ui::wire(layout, "btns/btn_cancel_deposit", &Press_cancel_deposit);
  ui::wire(layout, "btns/btn_confirm_deposit", [] { eng::spawn(Press_confirm_deposit()); });
  ui::wire(layout, "btns/btn_back", &Press_back);
  ui::wire(layout, "detail/setting/info/btn_input", &Press_input);
  trItems.clear();
  const std::pair<int, const char*> cards[] = {
      {1, "items/row_0/day_1"}, {3, "items/row_0/day_3"}, {5, "items/row_1/day_5"}, {7, "items/row_1/day_7"}};
  for (const auto& [day, path] : cards) {
    eng::GameObject* card = ui::get(layout, path);
    if (!card) continue;
    trItems[day] = card->ref();
    // The handlers run long after this loop has ended, so each holds its own copy of the day.
    const int d = day;
    ui::wire(card, "btn_deposit", [d] { Press_detail(d); });
    ui::wire(card, "btn_reward", [d] { eng::spawn(Press_reward(d)); });
    ui::wire(card, "btn_leftTime", [d] { Press_detail(d); });
  }
  slider = ui::ref<eng::Slider>(layout, "detail/setting/control/slider");
  if (eng::Slider* s = slider.get()) {
    s->set_whole_numbers(true);
    s->set_min_value(static_cast<float>(min_deposit));
    s->set_max_value(static_cast<float>(max_deposit));
    s->set_value_without_notify(static_cast<float>(min_deposit));
    // The listener is added after the range and start value are set, so this setup does not call
    // back into OnSliderValueChanged.
    s->on_value_changed.add([](float value) { OnSliderValueChanged(value); });
  }
  return true;
}

// --- operations ------------------------------------------------------------------------------

eng::Task<void> Bank::Show() {
  if (!Bind()) co_return;
  Waiting::Show_trans();
  tool::ShowLayout(tr.get());
  // The cards do not show the balance, so they can be drawn before it is read. The overlay stays
  // up until gem_current is fresh, because the deposit form and the keypad compare amounts with
  // it.
  screenType = "items";
  SetUI();
  gem_current = co_await Resource::getValue("GEM");
  Waiting::Hide();
}

// Works without Bind, since the badge sits on the HUD and not in the bank window. The badge is
// switched only when its state differs, so the call is cheap to repeat.
void Bank::Check_new() {
  if (!g_badge) {
    eng::GameObject* root = v::trUI();
    eng::GameObject* badge = root ? root->find("window/hud/menu/btn_bank/badgeNew") : nullptr;
    if (!badge) return;
    g_badge = badge->ref();
  }
  const bool on = isMatured();
  if (g_badge->active_self() != on) g_badge->set_active(on);
}

void Bank::Press_detail(int day) {
  if (!Bind() || rate(day) <= 0.0f) return;
  // While a deposit runs, only its own card opens. The detail screen therefore can take
  // selected_day as the running term.
  if (isRunning() && day != userData::selected_bank_day()) return;
  selected_day = day;
  screenType = "detail";
  SetUI();
}

void Bank::Press_back() {
  if (screenType != "detail") return;
  screenType = "items";
  SetUI();
}

void Bank::Press_close() { Hide(); }

void Bank::Hide() {
  if (tr) tool::HideLayout(tr.get());
}

void Bank::Press_gem() {
  Hide();
  g_seam.calls().Shop_Show();
}

eng::Task<void> Bank::Press_confirm_deposit() {
  if (!Bind() || isProcess) co_return;
  const float value = slider ? slider->value() : static_cast<float>(min_deposit);
  debug::show("gem current : " + tool::StrN(gem_current) + " | slider value : " + tool::StrF0(value));
  // These two refusals leave only a debug line; toast 117 is for a shortage of gems. They return
  // before isProcess is set, so there is nothing to undo.
  if (isRunning() || rate(selected_day) <= 0.0f) {
    debug::show("! bank. no deposit: one runs already or no term is chosen");
    co_return;
  }
  isProcess = true;
  Waiting::Show_trans();
  // Amount and term are copied before the first wait, because the slider and selected_day are
  // shared and could change while the wallet answers. The same copies are then spent and recorded.
  const int amount = std::clamp(rounded(value), min_deposit, max_deposit);
  const int day = selected_day;
  if (amount > gem_current) {
    Toast::Show(str(117), "negative");
    Waiting::Hide();
    isProcess = false;
    co_return;
  }
  // The balance read at opening may be stale: the spend itself decides, and nothing is recorded
  // unless it went through.
  if (!co_await Resource::Decrease("GEM", amount)) {
    Toast::Show(str(117), "negative");
    gem_current = co_await Resource::getValue("GEM");
    back_to_cards();
    co_return;
  }
  // Term, amount and stamp are set and saved without a wait between them, so no other routine can
  // see half a deposit. This has to stay behind the successful spend.
  userData::set_selected_bank_day(day);
  userData::set_amount_deposited_gem_inBank(amount);
  TimeManager_stamp::Check(kStampKey);
  userData::Save();
  co_await Resource::Increase("GEM_BANK", amount);
  gem_current = co_await Resource::getValue("GEM");
  back_to_cards();
}

void Bank::Press_cancel_deposit() {
  Dialog_notice::Show_back(str(339), str(340), [] { eng::spawn(Process_cancel_deposit()); });
}

eng::Task<void> Bank::Process_cancel_deposit() {
  // The state is tested again because the question may have stayed open while the deposit ended in
  // another way.
  if (isProcess || !isRunning()) co_return;
  isProcess = true;
  // The amount must be read before clear_deposit zeroes it. Interest is not part of it: 500 gems
  // put in for 3 days come back as 500, not as the payout of 1025.
  const int amount = userData::amount_deposited_gem_inBank();
  // Cleared and saved before the refund: a second cancel, a late wallet or a kill finds no deposit.
  clear_deposit();
  userData::Save();
  // The notice closes after its OK has run and lifts the overlay with it; this one is the cancel's.
  co_await eng::next_frame();
  Waiting::Show_trans();
  co_await Resource::Increase("GEM", amount);
  if (!co_await Resource::Decrease("GEM_BANK", amount)) debug::show("! bank. GEM_BANK held less than the deposit");
  gem_current = co_await Resource::getValue("GEM");
  back_to_cards();
}

// The day is not needed, since there is just one deposit and its term is in the record.
eng::Task<void> Bank::Press_reward(int) { co_await Get_reward(); }

eng::Task<void> Bank::Get_reward() {
  if (isProcess || !isMatured()) {
    debug::show("! bank. no matured deposit to claim");
    co_return;
  }
  isProcess = true;
  Waiting::Show_trans();
  // Has to come before clear_deposit, after which getAmount_reward returns 0.
  const int payout = getAmount_reward();
  // Cleared and saved before the payout, so the deposit pays once whatever happens next.
  clear_deposit();
  userData::Save();
  co_await Resource::Increase("GEM", payout);
  Fx::Show_rewardResource("GEM", payout);
  gem_current = co_await Resource::getValue("GEM");
  back_to_cards();
}

// --- drawing ---------------------------------------------------------------------------------

void Bank::SetUI() {
  // SetUI_items and SetUI_detail use trLayout without a test of their own, so they are to be
  // reached through here.
  if (!Bind()) return;
  eng::GameObject* l = trLayout.get();
  set_label(l, "t_title", str(321));
  set_label(l, "t_desc", str(322));
  set_label(l, "btns/btn_close/t", str(214));
  set_label(l, "btns/btn_back/t", str(342));
  set_label(l, "btns/btn_gem/t", str(343));
  set_label(l, "btns/btn_cancel_deposit/t", str(339));
  set_label(l, "btns/btn_confirm_deposit/t", str(341));
  set_label(l, "detail/setting/info/t_desc_deposit", str(344));
  set_label(l, "detail/setting/info/t_desc_receive", str(345));
  if (screenType == "items") SetUI_items();
  else if (screenType == "detail") SetUI_detail();
}

void Bank::SetUI_items() {
  eng::GameObject* l = trLayout.get();
  set_active(l, "items", true);
  set_active(l, "detail", false);
  for (const auto& [day, rate] : return_rates()) {
    auto it = trItems.find(day);
    if (it != trItems.end() && it->second) SetUI_item(day, it->second.get());
  }
  for (const char* b : {"btns/btn_gem", "btns/btn_back", "btns/btn_cancel_deposit", "btns/btn_confirm_deposit"})
    set_active(l, b, false);
  set_label(l, "t_noty", str(324));
  set_active(l, "btns/btn_close", true);
}

void Bank::SetUI_item(int day, eng::GameObject* card) {
  const bool running = isRunning();
  const int running_day = running ? userData::selected_bank_day() : -1;
  eng::GameObject* leftTime = card->find("btn_leftTime");
  // A card has three states: not the running term, running, and matured. With a 3-day deposit, the
  // cards for 1, 5 and 7 days take this branch and are marked with "dis", which stays off when no
  // deposit runs. Their deposit button remains active, but Press_detail turns the press away.
  if (!running || running_day != day) {
    set_active(card, "dis", running);
    set_label(card, "t_title", Bank::Replace(str(327), "{day}", tool::StrN(day)));
    set_active(card, "t_returnRate", true);
    set_label(card, "t_returnRate", rate_text(day) + "%");
    set_label(card, "t_desc", str(326));
    set_active(card, "btn_deposit", true);
    set_label(card, "btn_deposit/layout/t", str(341));
    for (const char* off : {"btn_leftTime", "btn_reward", "deposit"}) set_active(card, off, false);
    remove_component<Bank_timer>(leftTime);
    return;
  }
  for (const char* off : {"btn_deposit", "t_returnRate", "dis"}) set_active(card, off, false);
  set_active(card, "deposit", true);
  // The countdown only paints; it does not change the card. The switch to the reward button
  // happens at the next SetUI after the term is over.
  if (!isMatured()) {
    set_label(card, "t_title", str(325));
    set_label(card, "t_desc", Bank::Replace(str(323), "{amount}", rate_text(day)));
    set_active(card, "btn_reward", false);
    set_active(card, "btn_leftTime", true);
    ensure_timer<Bank_timer>(leftTime, "layout/t", "layout/progress_bar", day);
    set_label(card, "deposit/t_amount", tool::StrN(userData::amount_deposited_gem_inBank()));
    return;
  }
  set_label(card, "t_title", str(130));
  set_label(card, "t_desc", str(2000));
  remove_component<Bank_timer>(leftTime);
  set_active(card, "btn_leftTime", false);
  set_active(card, "btn_reward", true);
  set_label(card, "btn_reward/layout/reward/t", str(2004));
  // The same label that showed the deposited gems now shows the payout, so 1000 gems for 7 days
  // change from 1000 to 2750.
  set_label(card, "deposit/t_amount", tool::StrN(getAmount_reward()));
}

void Bank::SetUI_detail() {
  eng::GameObject* l = trLayout.get();
  const int day = selected_day;
  // This one flag picks between two layouts: the form for a new deposit, or the amounts and
  // countdown of the running one. Each part is set explicitly both ways, since the last drawing
  // may have left the other layout on.
  const bool running = isRunning();
  set_active(l, "items", false);
  set_active(l, "detail", true);
  set_label(l, "detail/t_title", Bank::Replace(str(333), "{day}", tool::StrN(day)));
  set_label(l, "detail/days/t_title", str(331));
  set_label(l, "detail/days/t_value", Bank::Replace(str(334), "{day}", tool::StrN(day)));
  set_label(l, "detail/return_rate/t_title", str(332));
  set_label(l, "detail/return_rate/t_value", rate_text(day) + "%");
  set_active(l, "detail/min", !running);
  set_active(l, "detail/max", !running);
  set_active(l, "detail/deposit", running);
  set_active(l, "detail/receive", running);
  set_active(l, "btns/btn_back", true);
  set_active(l, "btns/btn_close", false);
  set_active(l, "detail/setting", !running);
  set_active(l, "detail/leftTime", running);
  set_active(l, "btns/btn_cancel_deposit", running);
  set_active(l, "btns/btn_confirm_deposit", !running);
  set_active(l, "btns/btn_gem", !running);
  eng::GameObject* leftTime = l->find("detail/leftTime");
  if (!running) {
    set_label(l, "detail/min/t_title", str(335));
    set_label(l, "detail/min/value/t", tool::StrN(min_deposit));
    set_label(l, "detail/max/t_title", str(336));
    set_label(l, "detail/max/value/t", tool::StrN(max_deposit));
    // A new deposit is always confirmed from this form, so removing the old countdown here ensures
    // the next one is built with the new term.
    remove_component<Bank_timer_detail>(leftTime);
    set_label(l, "t_noty", str(328));
    // Choosing another term does not move the slider, so the amounts are redrawn by hand for the
    // new rate.
    OnSliderValueChanged(slider ? slider->value() : static_cast<float>(min_deposit));
    const std::pair<const char*, const char*> holds[] = {{"detail/setting/control/btn_decrease", "decrease"},
                                                         {"detail/setting/control/btn_increase", "increase"}};
    for (const auto& [path, type] : holds) {
      eng::GameObject* b = l->find(path);
      // The test prevents a second Bank_btn on a redraw, which would make every press count twice.
      if (b && !b->get_component<Bank_btn>()) b->add_component<Bank_btn>()->Init(type);
    }
    return;
  }
  set_label(l, "detail/deposit/t_title", str(337));
  set_label(l, "detail/deposit/value/t", tool::StrN(userData::amount_deposited_gem_inBank()));
  set_label(l, "detail/receive/t_title", str(338));
  set_label(l, "detail/receive/value/t", tool::StrN(getAmount_reward()));
  set_label(l, "t_noty", str(329));
  set_label(l, "detail/leftTime/time/t_desc", str(330));
  ensure_timer<Bank_timer_detail>(leftTime, "time/t", "progress/bg/bar", day);
}

// --- amount controls -------------------------------------------------------------------------

void Bank::OnSliderValueChanged(float value) {
  if (!Bind()) return;
  // The payout follows the slider's own value where there is one. A deposit above gem_current
  // turns red but can still be selected; Press_confirm_deposit refuses it. With 300 gems and 450
  // on a one-day term, the deposit is red and the payout reads 675.
  const int v = rounded(slider ? slider->value() : value);
  set_label(trLayout.get(), "detail/setting/info/receive/t", tool::StrN(Payout(v, selected_day)));
  const int shown = tool::ToInt(tool::StrF0(value));
  const std::string n = tool::StrN(shown);
  set_label(trLayout.get(), "detail/setting/info/deposit/t",
            shown > gem_current ? "<color=red>" + n + "</color>" : tool::Set_yellow(n));
}

void Bank::Set_slider(int value) {
  if (!Bind() || !slider) return;
  const float before = slider->value();
  // Out-of-range requests are pulled to the limits, 50 to 100 and 2500 to 2000. A value that does
  // move redraws the amounts through the listener added in Bind.
  slider->set_value(static_cast<float>(std::clamp(value, min_deposit, max_deposit)));
  // A value that did not move raises no change, yet the amounts are still redrawn.
  if (slider->value() == before) OnSliderValueChanged(before);
}

void Bank::Press_increase() {
  if (!Bind() || !slider || slider->value() >= static_cast<float>(max_deposit)) return;
  // The step ends on a whole number, 150 to 151. At the maximum the method has already returned,
  // so holding the button there does nothing.
  Set_slider(std::min(static_cast<int>(std::floor(slider->value() + 1.0f)), max_deposit));
}

void Bank::Press_decrease() {
  if (!Bind() || !slider || slider->value() <= static_cast<float>(min_deposit)) return;
  Set_slider(std::max(static_cast<int>(std::floor(slider->value() - 1.0f)), min_deposit));
}

void Bank::Press_input() { Bank_input::Show(); }

bank_calls& Bank::calls() { return g_seam.calls(); }
void Bank::install_calls(bank_calls c) { g_seam.install(std::move(c)); }

// Drops the window references and the session state, so the next use binds again. The deposit in
// userData is left alone.
void Bank::Reset() {
  g_seam.reset();
  g_missing_reported = false;
  g_badge = {};
  selected_day = -1;
  screenType = "items";
  gem_current = 0;
  isProcess = false;
  slider = {};
  tr = trLayout = {};
  trItems.clear();
}

}  // namespace game
