// The ad SDK glue on "_system": registers the game with the SDK on its first frame and logs the
// SDK's rewarded-video events, which may arrive on any thread.
#pragma once
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"

namespace game {

// Where a reward event leads on the main thread; the facade's reward step unless a test swaps it.
struct tovel_calls {
  std::function<void()> ads_Get_reward;
  static tovel_calls defaults();
};

class tovel : public eng::Component {
 public:
  static constexpr double kRewardDelay = 0.5;

  // Registers the attribution and start callbacks and the listener, then switches on simple mode.
  void Start() override;
  void OnDestroy() override;
  const char* type_name() const override { return "tovel"; }

  // The SDK's JSON with every advertising and device identifier taken out, for the log.
  static nlohmann::ordered_json without_identifiers(const nlohmann::ordered_json& j);

  static tovel_calls& calls();
  static void install_calls(tovel_calls c);
  static void Reset();

 private:
  std::shared_ptr<class tovel_listener> listener_;
};

}  // namespace game
