// The game-backend account: the SDK client, the signed-in user's information and the account step.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/backend/backend.h"
#include "platform/core/task.h"

namespace game {

class nanoo {
 public:
  using UserInfo = std::map<std::string, std::string>;

  // The SDK client the wallet calls go through; set once by Pre.
  static inline std::shared_ptr<eng::Backend> plugin;
  // True once a guest sign-in succeeded and its account step finished; never reset in a run.
  static inline bool isLogin = false;
  // The answer map of the guest sign-in: its values on success, only "error" on failure.
  static inline UserInfo userInfo;

  // "openID", or "-" when the user info holds none.
  static std::string openid();
  // "country", or "-".
  static std::string userCountry();
  // "nickname", or "unknown".
  static std::string nickname();
  static std::string account_type();

  // Takes the installed SDK client into plugin. Fails the task when none is installed, which
  // ends the start-up chain.
  static eng::Task<void> Pre();
  // The account step after the sign-in: on a sign-in without "error", marks the account as a
  // guest one, gives it its nickname and sets isLogin. Does not save.
  static eng::Task<void> Init();

  // The text form of one answer value: a text as it stands, null as "", anything else as JSON
  // ("3", "true", "1.5"). Never throws.
  static std::string value_text(const nlohmann::ordered_json& value);

  // SDK callbacks with no work to do.
  static void OnError(std::string_view code);
  static void Regist_resource();
  static void GetDiamond(const std::function<void(int)>& callback);
  static void Increase_diamond(int amount, const std::function<void(bool)>& callback);
  static void Decrease_diamond(int amount, const std::function<void(bool)>& callback);
  static void PopupWindowCallback(std::string_view code);

  static void Reset();

 private:
  static std::string info_or(const char* key, const char* absent);
};

}  // namespace game
