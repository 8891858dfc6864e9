// The news entries, whose ids the save's news list keeps.
#pragma once
#include <nlohmann/json.hpp>

#include "data/json_reading.h"

namespace game {

class json_news {
 public:
  // Loads the news document's section "news". A row whose id is already taken is logged and skipped,
  // whether or not it passes the "use" test; a row that fails the "use" test is skipped without
  // taking its id. A language cell holding "" takes the English one. Returns false, after a log line,
  // when the document is not an object or "news" is not an array.
  static bool Load(const nlohmann::json& item);
  static void Reset();

  static const TextTable& data();
};

}  // namespace game
