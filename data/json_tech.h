// The research table: the research tree with its costs, durations, rewards and effects.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "data/json_reading.h"

namespace game {

class json_tech {
 public:
  // Takes rows that pass the "use" test; a repeated id keeps the first row (logged).
  static void Load(const nlohmann::json& item);
  static void Reset();

  static const TextTable& data();

  // The "up" (needed) or "down" (opened) ids: the text split at "." with each part read as int;
  // empty when the text is "" or absent, or the research is missing.
  static std::vector<int> up(int id);
  static std::vector<int> down(int id);
  // Column texts; "" for a research the table lacks (logged once).
  static std::string effect(int id);
  static std::string reward_gem(int id);
  static std::string reward_idea(int id);
  static std::string age(int id);
  static std::string time(int id);
  static int price(int id);
  static std::string name(int id);
  static std::string desc(int id);
};

}  // namespace game
