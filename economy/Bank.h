// The gem bank: one deposit of 100 to 2,000 gems at a time for 1, 3, 5 or 7 days, paid back with
// interest once the term has run on the server clock; its window, cards and countdowns.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/task.h"
#include "platform/ui/pointer.h"

namespace eng {
class Slider;
class Label;
class Image;
}  // namespace eng

namespace game {

// What the bank calls of windows built elsewhere.
struct bank_calls {
  // Opens the shop window (the bank's "get gems" button).
  std::function<void()> Shop_Show = [] {};
};

// The time left of the running deposit, painted once a second while enabled: a card's countdown.
class Bank_timer : public eng::Component {
 public:
  void Init(std::string key, int coolSec, eng::Label* targetText, eng::Image* targetProgressBar);
  // Text and bar from the seconds left on the server clock.
  void Paint();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  const char* type_name() const override { return "Bank_timer"; }

  std::string timeKey;
  int cooltime = 0;
  eng::Ref<eng::Label> t_leftTime;
  eng::Ref<eng::Image> progressBar;

 private:
  void Run();
  eng::Task<void> Routine();
  bool running_ = false;
  int generation_ = 0;
};

// The same countdown on the detail screen.
class Bank_timer_detail : public Bank_timer {
 public:
  const char* type_name() const override { return "Bank_timer_detail"; }
};

// A plus or minus button that presses at once, again after 0.6 s and then every 0.1 s of game time
// while held.
class Bank_btn : public eng::Component, public eng::PointerHandler {
 public:
  void Init(std::string type) { press_type = std::move(type); }
  void Press();

  uint32_t pointer_events() const override { return Down | Up; }
  void on_pointer_down(const eng::PointerData&) override { OnPointerDown(); }
  void on_pointer_up(const eng::PointerData&) override { OnPointerUp(); }
  void OnPointerDown();
  void OnPointerUp();

  void OnDisable() override;
  void OnDestroy() override;
  const char* type_name() const override { return "Bank_btn"; }

  bool isHolding = false;
  std::string press_type;

 private:
  eng::Task<void> Delay(int generation);
  eng::Task<void> Repeat(int generation);
  // A stopped routine finds its generation passed and ends at its next step.
  int delay_generation_ = 0;
  int repeat_generation_ = 0;
};

class Bank {
 public:
  static constexpr int min_deposit = 100;
  static constexpr int max_deposit = 2000;
  static constexpr int kSecondsPerDay = 86400;
  static constexpr const char* kStampKey = "BANK_DEPOSIT";

  // Term in days to interest rate, in the order the cards are drawn.
  static const std::vector<std::pair<int, float>>& return_rates();
  // The rate of a term; 0 for a term the bank does not offer.
  static float rate(int day);

  static inline int selected_day = -1;
  static inline std::string screenType = "items";
  // The gems as the bank last read them: at opening, after each deposit, claim and cancel.
  static inline int gem_current = 0;
  // A deposit, cancel or claim is under way; a second one waits for it to end.
  static inline bool isProcess = false;
  static inline eng::Ref<eng::Slider> slider;
  static inline eng::Ref<eng::GameObject> tr, trLayout;
  static inline std::map<int, eng::Ref<eng::GameObject>> trItems;

  // `text` with every `key` ("{day}", "{amount}", ...) replaced by `value`.
  static std::string Replace(std::string text, std::string_view key, const std::string& value);
  // The payout of `amount` gems over `day` days: single-precision interest, then half to even.
  static int Payout(int amount, int day);
  // The running deposit's payout; 0 when none runs.
  static int getAmount_reward();
  // Whether a deposit runs, and whether its term is over.
  static bool isRunning();
  static bool isMatured();

  // Opens the window on the card screen and reads the gems.
  static eng::Task<void> Show();
  static void Check_new();

  static void Press_detail(int day);
  static void Press_back();
  static void Press_close();
  static void Hide();
  static void Press_gem();

  // Spends the slider's amount and records the deposit; refused with toast 117 when the gems
  // are short or a deposit already runs.
  static eng::Task<void> Press_confirm_deposit();
  // Asks first; OK runs the cancel.
  static void Press_cancel_deposit();
  // Returns the deposit alone: the record is cleared and saved before the gems are paid back.
  static eng::Task<void> Process_cancel_deposit();
  static eng::Task<void> Press_reward(int day);
  // Pays a matured deposit once: the record is cleared and saved before the payout is credited.
  static eng::Task<void> Get_reward();

  static void SetUI();
  static void SetUI_items();
  static void SetUI_item(int day, eng::GameObject* card);
  static void SetUI_detail();

  static void OnSliderValueChanged(float value);
  static void Set_slider(int value);
  static void Press_increase();
  static void Press_decrease();
  static void Press_input();

  // Binds the window on first use; false (logged once) when the UI has no bank.
  static bool Bind();
  static bank_calls& calls();
  static void install_calls(bank_calls c);
  static void Reset();
};

}  // namespace game
