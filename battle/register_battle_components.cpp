/*
 * Binds two component types to string keys, so the registry can find them by name.
 */
#include "battle/register_battle_components.h"

#include "battle/Pool.h"
#include "battle/SpriteHider.h"
#include "platform/res/resources.h"

namespace game {

void register_battle_components() {
  eng::ComponentRegistry::add<SpriteHider>("SpriteHider");
  eng::ComponentRegistry::add<AnimTrigger>("AnimTrigger");
}

}  // namespace game
