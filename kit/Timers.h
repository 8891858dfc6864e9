// A named timer from a start point to now; it only keeps its settings.
#pragma once
#include <string>

#include "kit/tool.h"
#include "platform/core/object.h"

namespace game {

class Timers : public eng::Component {
 public:
  std::string timerType;
  bool isTimer = false;
  DateTime startpoint{};
  std::string todo;

  void LeftSec_startpointToNow(const std::string& type, DateTime from, const std::string& t) {
    timerType = "startpointToNow";
    startpoint = from;
    todo = t;
    isTimer = true;
  }
  void Check_startpointToNow() {}
  // Stops the timer and removes it.
  void End();
  const char* type_name() const override { return "Timers"; }
};

}  // namespace game
