/*
 * Holds the facade's one out-of-line function, which writes a debug message.
 */
#include "economy/ads.h"

#include "kit/debug.h"

namespace game {

void ads::Pre() { debug::show("check : ADS initialized. False"); }

}  // namespace game
