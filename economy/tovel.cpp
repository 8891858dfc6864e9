/*
 * Connects the ad SDK's callbacks to the log and to the game's reward step. Start registers two
 * JSON callbacks and a listener; the JSON passes through without_identifiers before it is logged.
 * A reward event goes through Dispatch to the main thread, waits kRewardDelay there and then calls
 * ads_Get_reward from the seam. That defaults to ads::Get_reward, whose body is empty, so by
 * default the event changes nothing in the game.
 */
#include "economy/tovel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "economy/ads.h"
#include "kit/seam.h"
#include "platform/ads/ad_sdk.h"
#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/task.h"

namespace game {
namespace {

Seam<tovel_calls> g_seam{tovel_calls::defaults()};

// Kept in lower case because is_identifier lowers the key before comparing.
constexpr std::array<std::string_view, 14> kIdentifierKeys{
    "adid",     "gps_adid", "fire_adid", "idfa",      "idfv", "android_id", "advertising_id",
    "deviceid", "device_id", "oaid",     "imei",      "mac",  "uuid",       "user_id"};

// Compares whole keys: "GPS_ADID" matches as "gps_adid", while "adid_count" does not match.
bool is_identifier(std::string key) {
  // std::tolower is undefined for negative values other than EOF, which a plain char can hold; the
  // unsigned char parameter avoids that.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::find(kIdentifierKeys.begin(), kIdentifierKeys.end(), key) != kIdentifierKeys.end();
}

// Queues the facade's reward step, half a second later, on the main thread.
eng::Task<void> reward_later() {
  co_await eng::wait_seconds_unscaled(tovel::kRewardDelay);
  // The seam is read after the wait, so calls installed during the half second are the ones used;
  // an empty function is skipped.
  if (auto& fn = tovel::calls().ads_Get_reward) fn();
}

}  // namespace

// Only writes the log (thread-safe) and posts to the main thread: safe on the SDK's threads.
class tovel_listener : public eng::RewardedVideoListener {
 public:
  void onRewardedVideoAdPlayStart(const std::string& unitId, const std::string&) override {
    eng::Log::info("[Ads] Rewarded video started: " + unitId);
  }
  void onRewardedVideoAdPlayFail(const std::string& unitId, const std::string& code,
                                 const std::string& message) override {
    eng::Log::info("[Ads] Rewarded video failed: " + unitId + ", Code: " + code + ", Message: " + message);
  }
  void onRewardedVideoAdPlayClosed(const std::string& unitId, const std::string&) override {
    eng::Log::info("[Ads] Rewarded video closed: " + unitId);
  }
  void onRewardedVideoAdPlayClicked(const std::string& unitId, const std::string&) override {
    eng::Log::info("[Ads] Rewarded video clicked: " + unitId);
  }
  void onRewardedVideoAdLoaded(const std::string& unitId, const std::string&) override {
    eng::Log::info("[Ads] Rewarded video loaded: " + unitId);
  }
  void onRewardedVideoAdLoadFailed(const std::string& unitId, int errorCode, const std::string& errorMsg) override {
    eng::Log::info("[Ads] Rewarded video load failed: " + unitId + ", ErrorCode: " + std::to_string(errorCode) +
                   ", Message: " + errorMsg);
  }
  void onReward(const std::string& unitId, const std::string&) override {
    eng::Log::info("[Ads] Reward : " + unitId);
    // The coroutine is spawned inside the posted function, so neither its wait nor the reward step
    // runs on the SDK's thread.
    eng::Dispatch::post([] { eng::spawn(reward_later()); });
  }
};

tovel_calls tovel_calls::defaults() { return {.ads_Get_reward = &ads::Get_reward}; }
tovel_calls& tovel::calls() { return g_seam.calls(); }
void tovel::install_calls(tovel_calls c) { g_seam.install(std::move(c)); }
void tovel::Reset() { g_seam.reset(); }

// Builds a filtered copy recursively: {"adid":"x","net":[{"IDFA":"y","n":1}]} becomes
// {"net":[{"n":1}]}. A matching key goes with its whole value.
nlohmann::ordered_json tovel::without_identifiers(const nlohmann::ordered_json& j) {
  if (j.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& e : j) out.push_back(without_identifiers(e));
    return out;
  }
  if (!j.is_object()) return j;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [k, val] : j.items())
    if (!is_identifier(k)) out[k] = without_identifiers(val);
  return out;
}

void tovel::Start() {
  std::shared_ptr<eng::AdSdk> sdk = eng::AdSdk::installed();
  sdk->set_attribution_callback([](const nlohmann::ordered_json& info) {
    // The replace handler swaps invalid UTF-8 for U+FFFD; the default strict one would throw
    // inside the SDK's callback.
    eng::Log::info("get Attribution  " + without_identifiers(info).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  });
  sdk->set_init_success_callback([](const nlohmann::ordered_json& result) {
    eng::Log::info("sdk init success  " + without_identifiers(result).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + " and test auto login");
  });
  listener_ = std::make_shared<tovel_listener>();
  sdk->set_rewarded_video_listener(listener_);
  sdk->set_simple_mode(true);
  eng::Log::info("||||| TovelSDK initialized");
}

void tovel::OnDestroy() {
  // If Start never ran there is no listener_, and the SDK is not touched.
  if (listener_) eng::AdSdk::installed()->set_rewarded_video_listener(nullptr);
  listener_.reset();
}

}  // namespace game
