// The player's nickname on the game-backend service: setting it, the check at sign-in and the change.
#pragma once
#include <string>
#include <utility>

#include "platform/core/task.h"

namespace game {

class nanoo_nickname {
 public:
  // Asks the service to set the account's nickname, refusing one another account holds.
  // (true, the nickname now set) on success; (false, the error code) on failure, or
  // (false, "fail") when the answer carries no members. Leaves nanoo.userInfo alone.
  static eng::Task<std::pair<bool, std::string>> SetNickname(std::string newNickname);

  // At sign-in: an account still called "unknown" takes its open id as nickname, offered to the
  // service and written into the user info whatever the service answers.
  static eng::Task<void> Check_unique();

  // True while a change runs; a second change started meanwhile is refused.
  static inline bool isChanging = false;
  // The change from the nickname field. The new name is taken first; only then are the records
  // moved: posted under the new name (the main board through Rank.SendScore's rules, without
  // the best-score comparison) and removed under the old one. A refused or empty name leaves the
  // name and the records as they were. True when the service took the name.
  static eng::Task<bool> ChangeNickname(std::string newNickname);
  // The account's nickname as the service has it; answers like SetNickname.
  static eng::Task<std::pair<bool, std::string>> GetNickname();
  // Whether another account holds `nickname`, written to the log only.
  static eng::Task<void> IsDuplicateNickname(std::string nickname);

  static void Reset();
};

}  // namespace game
