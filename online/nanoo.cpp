/*
 * Holds the signed-in user's answer map and reads it through accessors with fixed fallbacks. Pre
 * takes the SDK client; the sign-in answer must be in userInfo before Init, which completes the
 * guest login. The nickname code writes into the same map.
 */
#include "online/nanoo.h"

#include <stdexcept>

#include "data/userData.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "online/nanoo_nickname.h"

namespace game {
namespace {
}

// Only a missing key gives `absent`; a value stored as "" comes back as "".
std::string nanoo::info_or(const char* key, const char* absent) {
  auto it = userInfo.find(key);
  return it == userInfo.end() ? std::string(absent) : it->second;
}

std::string nanoo::openid() { return info_or("openID", "-"); }
std::string nanoo::userCountry() { return info_or("country", "-"); }
std::string nanoo::nickname() { return info_or("nickname", "unknown"); }
std::string nanoo::account_type() { return userData::account_type(); }

eng::Task<void> nanoo::Pre() {
  plugin = eng::Backend::installed();
  if (!plugin) throw std::runtime_error("nanoo.Pre: no game-backend client is installed");
  co_return;
}

eng::Task<void> nanoo::Init() {
  if (userInfo.contains("error")) co_return;
  userData::set_account_type("guest");
  debug::show("# NANOO GUEST LOGIN SUCCESS");
  co_await nanoo_nickname::Check_unique();
  // Set last, so code that sees it true also finds a nickname in userInfo.
  isLogin = true;
}

std::string nanoo::value_text(const nlohmann::ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  // By default dump throws on invalid UTF-8; the replace handler puts a substitute character there
  // instead.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void nanoo::OnError(std::string_view) {}
void nanoo::Regist_resource() {}
void nanoo::GetDiamond(const std::function<void(int)>&) {}
void nanoo::Increase_diamond(int, const std::function<void(bool)>&) {}
void nanoo::Decrease_diamond(int, const std::function<void(bool)>&) {}

void nanoo::PopupWindowCallback(std::string_view code) {
  debug::show("PopupWindowCallback");
  debug::show(code);
}

void nanoo::Reset() {
  plugin.reset();
  isLogin = false;
  userInfo.clear();
}

}  // namespace game
