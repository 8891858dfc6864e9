// The battle's zoom-out at the start of a stage: from a close view to the resting size.
#pragma once
#include "platform/core/object.h"

namespace game {

class ScreenZoom : public eng::Component {
 public:
  float minZoom = 5.5f;
  bool isZoomOut = false;
  float timer = 0;
  float timerDuration = 30;
  float deltaZoom = 0;

  void Start() override;
  void ZoomOut();
  // One frame of the ease with `dt` battle seconds.
  void Step(float dt);
  void Update() override;
  const char* type_name() const override { return "ScreenZoom"; }
};

}  // namespace game
