// The stat upgrade list: the focused leader's stats raised with gems, one level a purchase, at a
// price that rises with the level, up to each item's maximum.
#pragma once
#include <map>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Animator;
class Button;
class Image;
class Label;
}  // namespace eng

namespace game {

class Lobby_upgrade_list {
 public:
  static constexpr const char* key = "upgradeList";
  static constexpr const char* kRowTemplate = "prefab/ui/lobby_upgrade_row";

  static inline eng::Ref<eng::GameObject> tr;
  static inline eng::Ref<eng::GameObject> trContent;
  static inline eng::Ref<eng::Label> t_title, t_desc, t_close;
  // Item id to its row.
  static inline std::map<int, eng::Ref<eng::GameObject>> trsPool;

  // Start-up: closes with OnHideWindowsAll; binds the window.
  static void Pre();
  static eng::Task<void> Show();
  static eng::Task<void> SetUI();
  static eng::Task<void> SetUI_objItems();
  // Creates the item's row, or refreshes it when it exists.
  static eng::Task<void> Make_item(int upgradeItemId);
  // Remakes every row for a newly focused leader. A row whose purchase is in flight is kept
  // until that purchase ends, then remade.
  static eng::Task<void> Refresh_items();
  static eng::Task<void> Refresh_itemUI_all();
  static bool isUnlocked(int upgradeItemId);
  static void Press_close();
  static void OnHide();
  static bool isOpen();
  static void Reset();

 private:
  static bool bind();
};

class Lobby_upgrade_list_item : public eng::Component {
 public:
  int upgradeItemId = 0;
  eng::Label* t_name = nullptr;
  eng::Label* t_price = nullptr;
  eng::Label* t_stat_before = nullptr;
  eng::Label* t_stat_after = nullptr;
  eng::GameObject* obj_seperator = nullptr;
  eng::GameObject* obj_price = nullptr;
  eng::Image* img_icon = nullptr;
  std::string sIconItem, sIconItem_dis;
  eng::Animator* anim = nullptr;
  bool isPress = false;
  // The leader whose levels this row shows and buys.
  int leaderId = 0;

  eng::Task<void> Init(int id);
  eng::Task<void> SetUI();
  int max_level() const;
  eng::Task<void> Press();
  // Spends the price first; raises the level only when the spend went through.
  eng::Task<void> Upgrade();
  void OnDestroy() override;
  const char* type_name() const override { return "Lobby_upgrade_list_item"; }

 private:
  eng::Button* button_ = nullptr;
};

}  // namespace game
