/*
 * Keeps one process-wide SDK in a mutex-guarded slot and implements the embedded one. Setters
 * store callbacks and the listener under the object's own mutex; the start and the raised events
 * copy them out and call them unlocked, so a handler may call back into the SDK. Raised events run
 * on threads kept in a list until join() or the destructor collects them.
 */
#include "platform/ads/ad_sdk.h"

#include "platform/core/dispatch.h"

namespace eng {
namespace {

std::mutex g_installed_mutex;
std::shared_ptr<AdSdk> g_installed;

}  // namespace

std::shared_ptr<AdSdk> AdSdk::installed() {
  std::lock_guard lock(g_installed_mutex);
  if (!g_installed) g_installed = std::make_shared<EmbeddedAdSdk>();
  return g_installed;
}

// Returns null when nothing was installed or asked for before. A null `sdk` empties the slot, and
// the next installed() fills it.
std::shared_ptr<AdSdk> AdSdk::install(std::shared_ptr<AdSdk> sdk) {
  std::lock_guard lock(g_installed_mutex);
  std::shared_ptr<AdSdk> old = std::move(g_installed);
  g_installed = std::move(sdk);
  return old;
}

EmbeddedAdSdk::~EmbeddedAdSdk() { join(); }

void EmbeddedAdSdk::set_attribution_callback(JsonCallback cb) {
  std::lock_guard lock(mutex_);
  attribution_ = std::move(cb);
}

void EmbeddedAdSdk::set_init_success_callback(JsonCallback cb) {
  std::lock_guard lock(mutex_);
  init_success_ = std::move(cb);
}

void EmbeddedAdSdk::set_rewarded_video_listener(std::shared_ptr<RewardedVideoListener> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

nlohmann::ordered_json EmbeddedAdSdk::init_result() {
  return {{"code", 200}, {"message", "success"}, {"sdkVersion", "embedded-1.0"}, {"simpleMode", true}};
}

nlohmann::ordered_json EmbeddedAdSdk::attribution() {
  return {{"trackerName", "Organic"}, {"network", "Organic"}, {"campaign", ""},
          {"adgroup", ""},            {"creative", ""},       {"adid", "4f1c2a9e7b3d40c8a6e5f0b1c2d3e4f5"},
          {"gps_adid", "38400000-8cf0-11bd-b23e-10b96e40000d"}, {"android_id", "9774d56d682e549c"}};
}

void EmbeddedAdSdk::set_simple_mode(bool on) {
  {
    std::lock_guard lock(mutex_);
    // Set before posting, so a second call ahead of the next frame queues no second answer.
    if (!on || started_) return;
    started_ = true;
  }
  // The start answers through the main-thread queue, on the next frame: a run repeats itself
  // frame for frame. Events raised on command may come from any thread.
  Dispatch::post([weak = weak_from_this()] {
    // An SDK destroyed before the queue runs drops its answer. The object must be owned by a
    // shared_ptr for this lock to succeed.
    std::shared_ptr<EmbeddedAdSdk> self = weak.lock();
    if (!self) return;
    JsonCallback init, attr;
    {
      std::lock_guard lock(self->mutex_);
      // Read when the task runs, so callbacks registered after the start but before that frame are
      // still answered.
      init = self->init_success_;
      attr = self->attribution_;
    }
    if (init) init(init_result());
    if (attr) attr(attribution());
  });
}

void EmbeddedAdSdk::raise(std::function<void(RewardedVideoListener&)> event) {
  spawn([this, event = std::move(event)] { raise_here(event); });
}

void EmbeddedAdSdk::raise_here(const std::function<void(RewardedVideoListener&)>& event) {
  std::shared_ptr<RewardedVideoListener> l;
  {
    std::lock_guard lock(mutex_);
    l = listener_;
  }
  if (l) event(*l);
}

void EmbeddedAdSdk::spawn(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  threads_.emplace_back(std::move(fn));
}

void EmbeddedAdSdk::join() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    // Joining happens on the swapped-out list with the mutex free: an event thread takes the same
    // mutex in raise_here and would otherwise deadlock against the join.
    threads.swap(threads_);
  }
  for (auto& t : threads)
    if (t.joinable()) t.join();
}

bool EmbeddedAdSdk::started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

}  // namespace eng
