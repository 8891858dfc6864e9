// The fund track: every idea spent fills one total; each table step it reaches pays a free lane of
// 50 gems and a lane of the step's own gems and ideas, both with one tap of the step's row.
#pragma once
#include <map>
#include <string>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

// One step's row in the fund window; the row node is named by the step id.
class Fund_item : public eng::Component {
 public:
  int id = 0;
  int usage_limit = 0;

  void Init(int _id);
  bool isAble_reward_free() const;
  bool isAble_reward_pay() const;
  void Press_get();
  // Pays every unclaimed lane of a reached step: the lanes are recorded and saved before the
  // gems and ideas are credited, so a second tap or a kill mid-way never pays a lane twice.
  eng::Task<void> Get_reward();

  void SetUI();
  void SetUI_reward_pay();
  void SetUI_reward_free();
  void SetUI_round();
  void SetUI_btnGet();

  const char* type_name() const override { return "Fund_item"; }
};

class Fund {
 public:
  static constexpr int kFreeAmount = 50;
  static constexpr const char* kRowTemplate = "prefab/ui/fund_item";
  static constexpr const char* kWindowKey = "fund";

  static inline eng::Ref<eng::GameObject> tr, trContent;
  static inline bool isShow = false;
  // Step id to its row, in building order.
  static inline std::map<int, eng::Ref<eng::GameObject>> pool_items;
  static inline int free_amount = kFreeAmount;

  // "1st", "2nd", "3rd", "4th", ..., "11th" to "13th", "21st", "22nd", "23rd", ...
  static std::string Ordinal(int n);

  // Start-up: binds the window and closes it when open. No row is built yet.
  static void Pre();
  static void Show();
  static void Hide();
  static void Press_close();
  static void SetUI();
  static void ClearItems();
  static void MakeItems();
  static void MakeItem(int id);
  static void RefreshUI_items();
  // Scrolls so the row at `index` comes into view (rows 210 wide, 12 apart).
  static void Focus(int index);
  // The HUD badge: some built row has a lane to claim.
  static void Check_new();

  static bool Bind();
  static void Reset();
};

}  // namespace game
