// Dated repairs of older saves.
#pragma once

namespace game {

class Fix {
 public:
  // Adds "account_type" with "" to the system section when it lacks the key.
  static void Set_20241011();
};

}  // namespace game
