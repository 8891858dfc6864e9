// Registration of the self-timers, small components and markers that UI templates may carry.
#pragma once

namespace game {

void register_self_timers();

}  // namespace game
