// The quests: the saved map of counters, the one hook that advances them, the daily gate, the two
// migrations, the badge, and the quest window with its rows and their claims.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "data/save_types.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Image;
class Label;
}  // namespace eng

namespace game {

class Quest_item;
class Quest_ui;

class Quest {
 public:
  static constexpr const char* kKey = "quest";
  static constexpr const char* kRowTemplate = "prefab/ui/quest_item";
  static constexpr const char* kFixedData20240504 = "quest_fixedData20240504";
  static constexpr const char* kFixedData4 = "quest_fixedData4";

  // Quest id text → "progress_N" or "complete_0", in table order.
  static inline TextPairs data;
  static inline eng::Ref<eng::GameObject> tr, trContent, obj_badgeNew, objItem;
  static inline eng::Ref<Quest_ui> ui;
  // The rows by quest id.
  static inline std::map<std::string, eng::Ref<Quest_item>> pool_items;
  static inline bool isNew = false;

  // Start-up, after the save is loaded: loads the map, runs the migrations, binds the window and
  // the badge, builds the rows and hides the window.
  static void Pre();
  // Advances quest `id` by one step; the callers pass fixed ids. Repeatable quests count every
  // step; the others share one daily gate on the server's UTC date.
  static void Progress(int id);
  // The badge follows whether any row can be claimed.
  static void Check_new();
  static void Show();
  static void OnHide();
  static void Press_close();
  // Writes state "_" sCount + 1 for quest `sId` into the map and the save model (no file save).
  static void CountUp(std::string_view state, std::string_view sId, std::string_view sCount);

  static void Make_items();
  static void Make_item(const std::string& sId);
  static Quest_item* item(std::string_view sId);

  // Adds "progress_0" for quests 23 to 37 where missing, once.
  static void FixData20240504();
  // Counts a research quest as done once for researches the focused leader already has, once.
  static void FixData4();

  // The entry text of `sId` ("" when absent) and its replacement.
  static std::string entry(std::string_view sId);
  static void set_entry(std::string_view sId, std::string text);
  // Writes the whole map into the save model.
  static void Save_map();

  // How many whole maxima a count covers: 0 when the maximum is 0 or less.
  static int Times(int count, int max);
  // A quest can be claimed while in progress with a positive maximum that its count reaches.
  static bool Claimable(std::string_view state, int count, int max);
  // The entry after a claim: the remainder for a repeatable quest, "complete_0" for the others.
  static std::string EntryAfterClaim(bool repeat, int count, int max);

  static void Reset();

 private:
  static bool bind();
};

// The window's label holder.
class Quest_ui : public eng::Component {
 public:
  eng::Ref<eng::GameObject> tr, trContent;
  eng::Label* t_title = nullptr;
  eng::Label* t_close = nullptr;

  void Pre();
  // The language font on every label, the title and close texts, and every row.
  void Refresh();
  const char* type_name() const override { return "Quest_ui"; }
};

// One quest row; a tap anywhere on it claims a claimable quest.
class Quest_item : public eng::Component {
 public:
  std::string sId;
  int id = 0;
  eng::Image* img_icon = nullptr;
  eng::GameObject* obj_progress = nullptr;
  eng::GameObject* obj_btnReward = nullptr;
  eng::GameObject* obj_completed = nullptr;
  eng::Label* t_name = nullptr;
  eng::Label* t_progress = nullptr;
  eng::Label* t_rewardValue = nullptr;
  eng::Label* t_get = nullptr;
  eng::Image* img_rewardIcon = nullptr;
  eng::Image* img_bar = nullptr;
  bool isPress = false;

  // The entry's state and count text; a quest without an entry first gets "progress_0".
  std::string state();
  std::string sCount();
  int maxCount() const;
  std::string rewardType() const;
  int rewardValue() const;
  bool isReward();

  // Binds the row's parts from the node named by the quest id and wires its tap.
  void Bind();
  void Refresh();
  void SetUI_btn(std::string_view type);
  void Show_btnProgress();
  void Show_reward();
  void Show_btnComplete();
  // The claim: recorded and saved before anything is paid, so a second tap, a late wallet or a
  // restart never pays twice.
  eng::Task<void> Press();
  void OnDestroy() override;
  const char* type_name() const override { return "Quest_item"; }

 private:
  int click_id_ = 0;
};

}  // namespace game
