#include "online/nanoo_nickname.h"

#include "kit/settings.h"
#include "online/nanoo.h"
#include "platform/backend/backend.h"
#include "platform/core/log.h"

namespace game {

eng::Task<std::pair<bool, std::string>> nanoo_nickname::SetNickname(std::string newNickname) {
  std::shared_ptr<eng::Backend> backend = eng::Backend::installed();
  if (!backend) {
    eng::Log::warn("nickname put: no game-backend client is installed");
    co_return std::pair<bool, std::string>{false, "fail"};
  }
  eng::Completion<std::pair<bool, std::string>> answer;
  backend->nickname_put(
      newNickname, true,
      [answer](const eng::BackendResult& result) mutable {
        const bool members = result.has_values() && !result.values.empty();
        if (result.ok())
          answer.set({true, members && result.values.contains("nickname")
                                ? nanoo::value_text(result.values["nickname"])
                                : std::string()});
        else if (members && result.values.contains("ErrorCode"))
          answer.set({false, nanoo::value_text(result.values["ErrorCode"])});
        else
          answer.set({false, "fail"});
      },
      {.timeout_seconds = settings::backend_timeout_s});
  co_return co_await answer;
}

eng::Task<void> nanoo_nickname::Check_unique() {
  if (nanoo::nickname() != "unknown") co_return;
  const std::string openid = nanoo::openid();
  // A refusal changes nothing here: the records are posted under the open id all the same.
  co_await SetNickname(openid);
  nanoo::userInfo["nickname"] = openid;
}

}  // namespace game
