// Dated repairs of older saves.
#pragma once

namespace game {

class Fix {
 public:
  // Adds "account_type" with "" to the system section when it lacks the key.
  static void Set_20241011();
  // Running researches of leaders 0, 1 and 2 start two days earlier; free, locked and finished
  // slots stay. Runs once.
  static void Set_20250308();
};

}  // namespace game
