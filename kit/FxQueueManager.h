// The reward popup queue: popups shown one after another in the order asked for, each until it is
// tapped or 2.2 s of game time have passed.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

class FxQueueManager : public eng::Component {
 public:
  struct Request {
    std::string type;
    int amount = 0;
  };

  static inline eng::Ref<FxQueueManager> _inst;
  static void Reset() { _inst = {}; }

  std::deque<Request> _queue;
  // The queue routine is running.
  bool _processing = false;

  // Queues a popup for (type, rewardValue); nothing for an amount of 0 or less. Starts the queue
  // routine when it is not running (it is marked running before this returns).
  static void EnqueueRewardResource(const std::string& type, int rewardValue);
  // The instance, on "_system" (or a new object "FxQueueHost" when the scene has none).
  static FxQueueManager& Ensure();

  const char* type_name() const override { return "FxQueueManager"; }

 private:
  eng::Task<void> ProcessQueue();
  eng::Task<void> ShowOne(Request r);
};

// The entry point granting code calls.
class Fx {
 public:
  static void Show_rewardResource(const std::string& type, int rewardValue) {
    FxQueueManager::EnqueueRewardResource(type, rewardValue);
  }
  // The level-up popup for an upgrade item the level unlocked (built with the lobby).
  static void Show_levelup(int itemId);
  // The popup listing the researches a completion opened (built with the lobby).
  static void Show_rewardResearch(const std::vector<int>& ids);
};

}  // namespace game
