// Fills the calls that the lower layers make into the layers above them or into their siblings.
#pragma once

namespace game {

// Installs every seam's real calls; each seam's Reset returns to what was installed here.
void install_seams();

}  // namespace game
