// The daily pass: a free lane of 100 gems and a lane of 300 gems and 5 time tickets, each claimed
// once per server day (UTC).
#pragma once
#include "data/save_types.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

class Pass {
 public:
  static constexpr int kRewardGemFree = 100;
  static constexpr int kRewardGemPay = 300;
  static constexpr int kRewardTimeTicket = 5;

  static inline eng::Ref<eng::GameObject> tr, trInfo;
  static inline bool isShow = false;
  static inline int reward_gem_free = kRewardGemFree;
  static inline int reward_gem_pay = kRewardGemPay;
  static inline int reward_time_ticket = kRewardTimeTicket;
  // A lane's claim has been taken in this showing of the dialog.
  static inline bool isProcess_getFree = false;
  static inline bool isProcess_getPay = false;

  // Whether a lane's recorded claim falls on the server clock's today.
  static bool isClaimedToday_free();
  static bool isClaimedToday_pay();

  // Start-up: binds the dialog and hides it.
  static void Pre();
  static void Show();
  static void Hide();
  static void Press_close();
  // The HUD badge: on while a lane can still be claimed today.
  static void Check_new();

  static void SetUI();
  static void SetUI_label();
  static void SetUI_info_free();
  static void SetUI_info_pay();

  static eng::Task<void> Press_getFree();
  static eng::Task<void> Press_getPay();
  // A lane's claim: today is recorded and saved before anything is credited, so a repeated tap, a
  // late wallet or a kill mid-way never pays the lane twice in a day.
  static eng::Task<void> Process_getFree();
  static eng::Task<void> Process_getPay();

  static bool Bind();
  static void Reset();
};

}  // namespace game
