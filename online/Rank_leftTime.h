// The ranking lists' refresh timer: on the system object from the window's first open, for good.
#pragma once
#include "platform/core/object.h"

namespace game {

class Rank_leftTime : public eng::Component {
 public:
  bool isTimer = false;

  void Init() { isTimer = true; }
  // Once a frame: the time left to the window, or, once the period is over, a fresh stamp and the
  // refresh started (the stamp keeps the next frames from starting another).
  void Update() override;
  void RefreshUI();

  const char* type_name() const override { return "Rank_leftTime"; }
};

}  // namespace game
