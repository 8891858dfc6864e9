#include "online/nanoo_account_guest.h"

#include <stdexcept>

#include "kit/settings.h"

namespace game {

nanoo::UserInfo nanoo_account_guest::AnswerMap(const eng::BackendResult& result) {
  nanoo::UserInfo map;
  if (result.ok()) {
    if (result.has_values())
      for (const auto& [name, value] : result.values.items()) map[name] = nanoo::value_text(value);
    return map;
  }
  // Every failure must carry "error", the one mark the account step reads: an answer without
  // a value map would otherwise pass for a success.
  if (result.has_values() && result.values.contains("ErrorCode"))
    map["error"] = nanoo::value_text(result.values["ErrorCode"]);
  else
    map["error"] = result.error_code.empty() ? "fail" : result.error_code;
  return map;
}

eng::Task<nanoo::UserInfo> nanoo_account_guest::SignIn() {
  std::shared_ptr<eng::Backend> backend = eng::Backend::installed();
  if (!backend) throw std::runtime_error("guest sign-in: no game-backend client is installed");
  eng::Completion<nanoo::UserInfo> answer;
  backend->sign_in_guest(
      [answer](const eng::BackendResult& result) mutable { answer.set(AnswerMap(result)); },
      {.timeout_seconds = settings::backend_timeout_s});
  co_return co_await answer;
}

}  // namespace game
