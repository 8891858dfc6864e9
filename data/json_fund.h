// The fund track: the ideas spent in total that reach each step, and the step's rewards.
#pragma once
#include <nlohmann/json.hpp>

#include "data/json_reading.h"

namespace game {

class json_fund {
 public:
  // Every row, without a "use" test, under its "id" read as int; a repeated id keeps the first (logged).
  static void Load(const nlohmann::json& item);
  static void Reset();

  // Step id → "usage", "reward_gem", "reward_idea".
  static const IntTable& data();
  // 0 when the text is "" or not a number, or the step is missing (logged once).
  static int Get_target_usage(int id);
  static int Get_rewardGem(int id);
  static int Get_rewardIdea(int id);
};

}  // namespace game
