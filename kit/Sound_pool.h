// The effect throttle's memory on "_system": when each throttled id last played.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "kit/tool.h"
#include "platform/core/object.h"

namespace game {

class Sound_pool : public eng::Component {
 public:
  // Throttled id -> server-clock time of its last accepted play.
  std::map<std::string, DateTime, std::less<>> pool;

  // Whether a play of `id` at `now` goes ahead, stamping it when it does. Ids outside the throttled
  // list always pass. A repeat passes once more than Sound::kThrottleMs have elapsed since the
  // last accepted play; a clock that moved back (a new server reading) lets it pass too.
  bool Accept(std::string_view id, DateTime now);

  const char* type_name() const override { return "Sound_pool"; }
};

}  // namespace game
