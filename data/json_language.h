// The text table: nine categories of localised texts in ten languages.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "data/json_reading.h"

namespace game {

class json_language {
 public:
  // Loads the language document (an object of nine category arrays). For each language L and
  // text column, a cell holding "" takes the English cell of the column; a row lacking L's column
  // stores it absent. A repeated id keeps the first row and is logged. Returns false, after a log
  // line, when the document or a category has the wrong shape.
  static bool Load(const nlohmann::json& item);
  static void Reset();

  static const TextTable& data_research();
  static const TextTable& data_map();
  static const TextTable& data_unit();
  static const TextTable& data_ui();
  static const TextTable& data_shop();
  static const TextTable& data_upgrade_item();
  static const TextTable& data_leader();
  static const TextTable& data_quest();
  static const TextTable& data_tutorial();

  // The text under `prefix` + the player's language in the category's record for `id`.
  // "" (logged once under `what`) when the id is missing; "" when the record lacks the column.
  static std::string text(const TextTable& category, std::string_view what, std::string_view id,
                          std::string_view prefix);
};

}  // namespace game
