// The quests: what each counts to, whether it repeats, and its reward.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "data/json_reading.h"

namespace game {

class json_quest {
 public:
  // Takes rows that pass the "use" test; a repeated id keeps the first row (logged).
  static void Load(const nlohmann::json& item);
  static void Reset();

  // Quest id → "id", "repeat", "reward", "progress_max".
  static const TextTable& data();
  // The kind before the first "_" of "reward" ("gem_30" → "gem"); "null" when the quest is missing
  // or its reward is "" or absent.
  static std::string reward_type(std::string_view sId);
  // The second "_"-separated part of "reward" as int; 0 when missing, "" or without "_".
  static int reward_value(std::string_view sId);
  // The quest exists and "repeat" is present and not "".
  static bool isRepeat(std::string_view sId);
  // 0 when the quest is missing or the text is "" or not a number.
  static int progress_max(std::string_view sId);
  // The name in the player's language; "null" when that text is "" or absent, or the quest has no text.
  static std::string name(std::string_view sId);
};

}  // namespace game
