/*
 * Ties component types to text keys in the engine's component registry, all in one call and with
 * no other state of its own.
 */
#include "shell/self_timers.h"

#include "platform/res/resources.h"
#include "shell/ExpBar.h"
#include "shell/Init_hideObj.h"
#include "shell/MaskActivator.h"
#include "shell/PositionCenterer.h"
#include "shell/SelfDeactiver.h"
#include "shell/SelfDestroyer.h"
#include "shell/SelfHider.h"
#include "shell/SelfMover.h"
#include "shell/SelfScrollItemHider.h"
#include "shell/Sound_ambient_gun.h"
#include "shell/TimeCallback.h"
#include "shell/Timeback.h"
#include "shell/Timers.h"
#include "shell/id_quest.h"
#include "shell/self_hider.h"
#include "shell/soundPlayer.h"
#include "shell/ui_markers.h"

namespace game {

// The compiler checks the type argument but not the string beside it, so a misspelled key still
// builds, and renaming a class leaves its old key in place.
void register_self_timers() {
  using R = eng::ComponentRegistry;
  R::add<SelfHider>("SelfHider");
  R::add<SelfMover>("SelfMover");
  R::add<TimeCallback>("TimeCallback");
  R::add<ExpBar>("ExpBar");
  R::add<SelfDeactiver>("SelfDeactiver");
  R::add<SelfDestroyer>("SelfDestroyer");
  // A different type from SelfHider above, with its own header; the keys differ only in case and
  // underscore, so mixing them up would still compile.
  R::add<self_hider>("self_hider");
  R::add<Init_hideObj>("Init_hideObj");
  R::add<MaskActivator>("MaskActivator");
  R::add<PositionCenterer>("PositionCenterer");
  R::add<SelfScrollItemHider>("SelfScrollItemHider");
  R::add<Timeback>("Timeback");
  R::add<Timers>("Timers");
  R::add<id_quest>("id_quest");
  // From here to toolField, no include above bears the type's name, so an include that looks
  // unused may be the one these lines need.
  R::add<identifier_attendance>("identifier_attendance");
  R::add<identifier_collectionItem>("identifier_collectionItem");
  R::add<FixedFont_number>("FixedFont_number");
  R::add<Id_card>("Id_card");
  R::add<Grab_mouse>("Grab_mouse");
  R::add<Grab_touch>("Grab_touch");
  R::add<toolField>("toolField");
  R::add<Sound_ambient_gun>("Sound_ambient_gun");
  R::add<soundPlayer>("soundPlayer");
}

}  // namespace game
