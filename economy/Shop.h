// The shop window: rows of the shop table bought through the purchase confirmation, and the two
// free rows that cool down for one and three hours with a countdown.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Label;
}  // namespace eng

namespace game {

// What the shop calls of services built elsewhere; the composition root fills it.
struct shop_calls {
  // Starts the diamonds-used leaderboard post, not awaited.
  std::function<void()> nanoo_rank_Post_dia_usage = [] {};
};

class Shop_ui;
class Shop_item;

class Shop {
 public:
  static constexpr const char* kKey = "shop";
  static constexpr int cooltime_item_18 = 3600;
  static constexpr int cooltime_item_19 = 10800;

  static inline eng::Ref<eng::GameObject> tr, trContent, trItem_18, trItem_19;
  static inline eng::Ref<Shop_ui> ui;

  // Start-up, before the save is loaded: binds the window, closes with OnHideWindowsAll, hidden.
  static void Pre();
  static void Show();
  static void OnHide();
  static void Press_close();
  static bool isShow();

  // The free claim of an "ad" row: rows "18" and "19" are stamped and saved first, then paid.
  // False, paying nothing, while such a row's cooldown runs.
  static eng::Task<bool> Get_reward(std::string sId);
  // The cooldown of a free row in seconds; 0 for any other row.
  static int Cooltime(int id);

  static shop_calls& calls();
  static void install_calls(shop_calls c);
  static void Reset();

 private:
  static bool bind();
};

class Shop_ui : public eng::Component {
 public:
  eng::Ref<eng::GameObject> tr, trContent;
  eng::Label* t_title = nullptr;
  eng::Label* t_close = nullptr;

  void Pre();
  // Labels and rows; a row whose id the table lacks is hidden for good.
  eng::Task<void> RefreshUI();
  const char* type_name() const override { return "Shop_ui"; }
};

class Shop_item : public eng::Component {
 public:
  int itemId = 0;
  bool isPress_btn = false;

  static std::string key_STARTPOINT_AD(int id) { return "STARTPOINT_AD_" + std::to_string(id); }

  // Takes the id from the node's name and wires the row's button.
  void Init();
  void SetUI();
  void SetUI_adBtns();
  void Show_btnPrice();
  void Show_btnTimer();
  // Stamps the cooldown with the server time (saved) and shows the countdown.
  void ResetTimer();
  eng::Task<void> Press_btn();
  void OnDestroy() override;
  const char* type_name() const override { return "Shop_item"; }

 private:
  int click_id_ = 0;
};

// The countdown of a cooling free row, redrawn once a frame while the window is shown.
class Shop_timer : public eng::Component {
 public:
  eng::Ref<Shop_item> item;
  bool isTimer = false;
  eng::Label* t_time = nullptr;
  int cooltime = 0;

  void Init();
  void Update() override;
  const char* type_name() const override { return "Shop_timer"; }
};

}  // namespace game
