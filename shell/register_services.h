// The composition root's one list of services: each one's reset, registered in layer order, and
// the calls the lower layers make into the ones above them.
#pragma once

namespace game {

// Registers every service's reset (bottom layer first, so reset_all resets the top first), fills
// the lower layers' call seams, and puts every service in its launch state. Runs once; later calls
// do nothing.
void register_services();

}  // namespace game
