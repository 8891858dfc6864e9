// One guest sign-in call to the game-backend service, turned into the user-info answer map.
#pragma once
#include "online/nanoo.h"
#include "platform/backend/backend.h"
#include "platform/core/task.h"

namespace game {

class nanoo_account_guest {
 public:
  // Signs in as the install's guest account. On success the map holds every answer value by
  // name in its text form; on any failure (refusal, time-out, an answer without a value map)
  // the single entry "error". Throws when no backend client is installed.
  static eng::Task<nanoo::UserInfo> SignIn();

  // The map one answer gives.
  static nanoo::UserInfo AnswerMap(const eng::BackendResult& result);
};

}  // namespace game
