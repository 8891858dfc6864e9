// The player's nickname on the game-backend service: setting it and the check at sign-in.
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
};

}  // namespace game
