// The ad-mediation SDK: start-up registration, attribution and the rewarded-video listener.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// The SDK's rewarded-video events. They may arrive on any thread; `info` is the SDK's callback
// information as JSON text.
class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void onRewardedVideoAdPlayStart(const std::string& unitId, const std::string& info) = 0;
  virtual void onRewardedVideoAdPlayFail(const std::string& unitId, const std::string& code,
                                         const std::string& message) = 0;
  virtual void onRewardedVideoAdPlayClosed(const std::string& unitId, const std::string& info) = 0;
  virtual void onRewardedVideoAdPlayClicked(const std::string& unitId, const std::string& info) = 0;
  virtual void onRewardedVideoAdLoaded(const std::string& unitId, const std::string& info) = 0;
  virtual void onRewardedVideoAdLoadFailed(const std::string& unitId, int errorCode, const std::string& errorMsg) = 0;
  virtual void onReward(const std::string& unitId, const std::string& info) = 0;
};

class AdSdk {
 public:
  // Called on the SDK's own thread.
  using JsonCallback = std::function<void(const nlohmann::ordered_json&)>;

  virtual ~AdSdk() = default;

  // The process's SDK; the embedded one unless a test installed another.
  static std::shared_ptr<AdSdk> installed();
  // Installs `sdk` (null goes back to a fresh embedded SDK) and returns the previous one.
  static std::shared_ptr<AdSdk> install(std::shared_ptr<AdSdk> sdk);

  virtual void set_attribution_callback(JsonCallback cb) = 0;
  virtual void set_init_success_callback(JsonCallback cb) = 0;
  virtual void set_rewarded_video_listener(std::shared_ptr<RewardedVideoListener> listener) = 0;
  // Switching simple mode on starts the SDK.
  virtual void set_simple_mode(bool on) = 0;
};

// Runs in the process: on start it answers the initialisation and the attribution on the next
// frame, and it raises any listener event on command, from a new thread or the caller's. It
// shows no video.
class EmbeddedAdSdk : public AdSdk, public std::enable_shared_from_this<EmbeddedAdSdk> {
 public:
  ~EmbeddedAdSdk() override;

  void set_attribution_callback(JsonCallback cb) override;
  void set_init_success_callback(JsonCallback cb) override;
  void set_rewarded_video_listener(std::shared_ptr<RewardedVideoListener> listener) override;
  void set_simple_mode(bool on) override;

  // What the start answers. The attribution, as the SDK reports it, carries the device's
  // advertising identifiers.
  static nlohmann::ordered_json init_result();
  static nlohmann::ordered_json attribution();

  // Runs `event` on the listener from a new thread (joined by join() or the destructor), or from
  // the caller's thread with raise_here. Nothing runs when no listener is set.
  void raise(std::function<void(RewardedVideoListener&)> event);
  void raise_here(const std::function<void(RewardedVideoListener&)>& event);
  // Waits for every thread the SDK started.
  void join();
  bool started() const;

 private:
  void spawn(std::function<void()> fn);

  mutable std::mutex mutex_;
  JsonCallback attribution_, init_success_;
  std::shared_ptr<RewardedVideoListener> listener_;
  bool started_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace eng
