// The leader level rewards: ideas and gems paid on reaching a level, and the upgrade item it unlocks.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "data/json_reading.h"

namespace game {

class json_levelReward {
 public:
  // Takes every row whose "id" is present and not ""; a repeated id keeps the first row (logged).
  static void Load(const nlohmann::json& item);
  static void Reset();

  // Level text → "idea", "gem", "upgrade".
  static const TextTable& data();
  // 0 when the text is "" or absent, or the level is missing.
  static int idea(int level);
  static int gem(int level);
  // The "upgrade" key; "" when `level` is not below the number of rows, or the text is "" or absent.
  static std::string unlockUpgradeItem(int level);
};

}  // namespace game
