// The account section of the save: maps, leaders, quests, news and the reward features' values.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/save_types.h"

namespace game {

// Accessors over userData.data_outgame. Unless noted a setter only writes its key; the model is
// saved by the feature that changed it. A key missing from the section reads as its default.
class userData_outgame {
 public:
  // A new account section: maps, leader, quests, news, the legacy currencies and owned leaders.
  static Section getDefault();
  // One entry per quest table row, in row order: id, "*", "progress_0"; joined by ".".
  static std::string questDefaultData();

  static int selectedMapId();
  static void set_selectedMapId(int id);
  // The setter saves the model.
  static int selectedLeaderId();
  static void set_selectedLeaderId(int id);
  // Strict list: a list holding "" or a part that is not a number reads as the default [0].
  // The setter saves the model.
  static std::vector<int> myLeaderIds();
  static void set_myLeaderIds(const std::vector<int>& ids);

  // The id parts of "MAPS"; "" gives the empty list; a part that is not a number makes the whole
  // list read as the default [0].
  static std::vector<int> unlockedMapIds();
  // Ids of the entries whose state is exactly "c", in list order.
  static std::vector<int> clearedMapIds();
  // The selected map's highest wave; 0 when cleared, missing or "". The setter writes the selected
  // map's entry and saves, unless that map is cleared or the list is "".
  static int maxReachedWave();
  static void set_maxReachedWave(int wave);

  static TextPairs quest();
  static void set_quest(const TextPairs& states);
  // The news list with every news table id it lacks added as "new"; stores the result back.
  static TextPairs news();

  static int levelId_chainAds();
  static void set_levelId_chainAds(int level);
  static void Clear_levelId_chainAds();
  // -1 when no deposit runs.
  static int selected_bank_day();
  static void set_selected_bank_day(int days);
  static int amount_deposited_gem_inBank();
  static void set_amount_deposited_gem_inBank(int gems);

  static std::vector<int> fundIds_rewarded_free();
  static std::vector<int> fundIds_rewarded_pay();
  // type "free" or "pay"; any other type does nothing.
  static void Add_rewardedId_toFundIds(int id, std::string_view type);
  // Stores "0" first when the key is missing.
  static int fund_amount();
  static void set_fund_amount(int ideas);
  // Stores today minus 30 days first when the key is missing.
  static DateTime pass_rewarded_day_free();
  static void set_pass_rewarded_day_free(DateTime t);
  static DateTime pass_rewarded_day_pay();
  static void set_pass_rewarded_day_pay(DateTime t);

  static void AddUnlockedMap(int mapId);
  static void SetClearMap(int mapId);
  // Strict list; "" or a part that is not a number reads as the empty list.
  static std::vector<int> Get_attendanceDays();
  // The first claim always stores day 0, whatever `day` is.
  static void Add_attendanceDay(int day);
};

}  // namespace game
