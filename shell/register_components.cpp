/*
 * Ties string names to component types so that templates can create them; the timers and the
 * battle components are added by their own functions.
 */
#include "shell/register_components.h"

#include "battle/register_battle_components.h"
#include "kit/fontFixer.h"
#include "kit/self_timers.h"
#include "lobby/Dialog_collection.h"
#include "online/Gdpr.h"
#include "platform/res/resources.h"
#include "shell/Splash.h"
#include "shell/gameStarter.h"

namespace game {

void register_components() {
  // The string must match the name used in the template, not the C++ type.
  eng::ComponentRegistry::add<gameStarter>("gameStarter");
  eng::ComponentRegistry::add<Splash>("Splash");
  eng::ComponentRegistry::add<fontFixer>("fontFixer");
  register_self_timers();
  register_battle_components();
  eng::ComponentRegistry::add<identifier_collectionItem>("identifier_collectionItem");
  eng::ComponentRegistry::add<Gdpr>("Gdpr");
}

}  // namespace game
