// The battle's components that templates can name.
#pragma once

namespace game {

void register_battle_components();

}  // namespace game
