#include "battle/IngamePlayTimer.h"

#include "platform/core/time.h"
#include "shell/states.h"

namespace game {

void IngamePlayTimer::Update() {
  if (isTimer && states::isIngamePlay && eng::Time::time_scale() > 0)
    playTime += static_cast<float>(eng::Time::unscaled_delta_time());
}

}  // namespace game
