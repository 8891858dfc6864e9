/*
 * Time scale only gates the count: at double speed a 0.02 s frame still adds 0.02.
 */
#include "battle/IngamePlayTimer.h"

#include "kit/states.h"
#include "platform/core/time.h"

namespace game {

void IngamePlayTimer::Update() {
  if (isTimer && states::isIngamePlay && eng::Time::time_scale() > 0)
    playTime += static_cast<float>(eng::Time::unscaled_delta_time());
}

}  // namespace game
