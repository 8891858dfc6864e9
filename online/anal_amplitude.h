// The analytics SDK's start: the shared instance, started with the project key and the user id.
#pragma once
#include <memory>

#include "platform/analytics/analytics.h"

namespace game {

class anal_amplitude {
 public:
  static inline std::shared_ptr<eng::Analytics> instance;

  // Takes the SDK's shared instance, starts it with settings::analytics_project_key and sets its
  // user id to the backend open id ("-" when the sign-in gave none). Sends nothing else.
  static void Init();
  static void Reset();
};

}  // namespace game
