// The game's component types that templates name, registered before the first scene is built.
#pragma once

namespace game {

void register_components();

}  // namespace game
