// The collection book: every soldier and camp of the unit table with what the focused leader owns,
// the researches each needs, and a one-off 50-gem reward per unit for the whole account.
#pragma once
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Label;
}

namespace game {

// Marks a book entry in the window template; the entry's object name is its unit id.
class identifier_collectionItem : public eng::Component {
 public:
  const char* type_name() const override { return "identifier_collectionItem"; }
};

// Added to an entry on its first refresh: wires the entry's collect button to the book.
class Dialog_collection_item : public eng::Component {
 public:
  void Start() override;
  void Press_get();
  const char* type_name() const override { return "Dialog_collection_item"; }

 private:
  bool wired_ = false;
};

class Dialog_collection {
 public:
  static constexpr int kRewardGem = 50;
  static constexpr int kMaxRequirements = 8;

  static inline eng::Ref<eng::GameObject> tr, trContent_soldier, trContent_camp;
  static inline std::string focused_tapName = "soldier";
  static inline std::vector<eng::Ref<eng::GameObject>> items_soldier, items_camp;

  // Refreshes and shows the book as a plain layout (no window key, no sound).
  static void Show();
  static void Press_close();
  static void Hide();
  static void Press_tap_soldier();
  static void Press_tap_camp();

  static void SetUI();
  static void SetUI_tap();
  static void SetUI_content();
  static void SetUI_item(eng::GameObject* item, const std::vector<int>& rewarded_ids, const std::vector<int>& owned_ids);
  static void SetUI_require(eng::GameObject* item, int itemId);

  static void Press_get(int itemId);
  // Pays the entry's reward once per account: the id is marked collected and saved before the
  // gems are paid, so a second tap during the payment, a restart or another leader finds it taken.
  static eng::Task<void> Get_reward(int itemId);

  // The HUD badge: owned units outnumber collected rewards, for soldiers or for camps.
  static void Check_new();
  // Every entry of both tabs, then the badge; labels, tabs and the progress bar stay as they are.
  static void RefreshUI_items();

  // Binds the window on first use; false (logged once) when the UI has no book.
  static bool Bind();
  static void Reset();
};

}  // namespace game
