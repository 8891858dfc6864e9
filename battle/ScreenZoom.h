// The battle's zoom-out at the start of a stage: from a close view to the resting size.
#pragma once
#include <vector>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace game {

class ScreenZoom : public eng::Component {
 public:
  float minZoom = 5.5f;
  bool isZoomOut = false;
  float timer = 0;
  float timerDuration = 30;
  float deltaZoom = 0;

  void Start() override;
  // Starts the stage-start zoom and frames the battle: the camera turns from the camp towards
  // the side the enemies come from, as far as keeps the camp in view.
  void ZoomOut();
  // The camera's x that frames the camp (at x 0) and the roads from `spawns` in a view of
  // `halfWidth` world units either side; 0 when enemies come from both sides.
  static float FramingX(const std::vector<eng::Vec2>& spawns, float halfWidth);
  // One frame of the ease with `dt` battle seconds.
  void Step(float dt);
  // A mouse wheel of `steps` (up is in): the size moves within the stage-start zoom's range,
  // from 0.7 x minZoom to minZoom, and a zoom-out in progress ends where the wheel leaves it.
  void Wheel(float steps);
  void Update() override;
  const char* type_name() const override { return "ScreenZoom"; }
};

}  // namespace game
