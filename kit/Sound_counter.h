// Up to five countdown timers on "_system" for sound; nothing fills them yet.
#pragma once
#include <vector>

#include "platform/core/object.h"

namespace game {

class Sound_counter : public eng::Component {
 public:
  static constexpr size_t kMaxTimers = 5;
  std::vector<float> timers;

  const char* type_name() const override { return "Sound_counter"; }
};

}  // namespace game
