// The notice dialog: a title, a text, OK with an optional callback, an optional cancel and up to three
// reward items, on the node "dialog_notice" under the UI root.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace eng {
class Label;
}

namespace game {

class Dialog_notice {
 public:
  // One reward item: "TIME_TICKET", "GEM", "IDEA" or "DIAMOND" and its amount.
  struct Reward {
    std::string reward_type;
    int reward_amount = 0;
  };
  using Rewards = std::vector<Reward>;

  static inline eng::Ref<eng::GameObject> tr;
  static inline eng::Label* t_title = nullptr;
  static inline eng::Label* t_desc = nullptr;
  static inline eng::Ref<eng::GameObject> obj_btnCancel;
  // What OK runs; cleared by every close.
  static inline std::function<void()> onPress_ok;

  // Title and text, no cancel button; OK only closes (the callback is left as it is).
  static void Show(const std::string& strTitle, const std::string& strDesc, const Rewards& rewards = {});
  // OK runs `action` then closes; cancel closes.
  static void Show_back(const std::string& strTitle, const std::string& strDesc, std::function<void()> action,
                        const Rewards& rewards = {});
  // As Show_back without the cancel button (the version gate's notice).
  static void Show_back_submit(const std::string& strTitle, const std::string& strDesc, std::function<void()> action);
  static void Press_ok();
  static void Press_cancel();
  // Clears the callback, hides the node and lifts the busy overlay a flow showed before it.
  static void Hide();
  static void Pre() { Hide(); }
  // The clock is off: title 4013, text 4014, OK runs `action`.
  static void Show_wrongTime(std::function<void()> action);
  static void Show_quit() {}

  // Lays out the reward row: hidden without rewards; item i shown for the i-th reward with a known
  // type and an amount above 0.
  static void SetUI_rewards(const Rewards& rewards);
  // The icon sprite of a reward type; "" for a type that has none.
  static std::string RewardIcon(const std::string& type);

  static bool isShow();
  static void Reset();
};

}  // namespace game
