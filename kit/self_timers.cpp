/*
 * Enters the small UI components and markers in the component registry, each under a text name
 * equal to its class name. Registration happens only when register_self_timers is called, since
 * nothing here runs from a static initialiser.
 */
#include "kit/self_timers.h"

#include "kit/ExpBar.h"
#include "kit/Init_hideObj.h"
#include "kit/MaskActivator.h"
#include "kit/PositionCenterer.h"
#include "kit/SelfDeactiver.h"
#include "kit/SelfDestroyer.h"
#include "kit/SelfHider.h"
#include "kit/SelfMover.h"
#include "kit/SelfScrollItemHider.h"
#include "kit/Sound_ambient_gun.h"
#include "kit/TimeCallback.h"
#include "kit/Timeback.h"
#include "kit/Timers.h"
#include "kit/id_quest.h"
#include "kit/self_hider.h"
#include "kit/soundPlayer.h"
#include "kit/ui_markers.h"
#include "platform/res/resources.h"

namespace game {

void register_self_timers() {
  using R = eng::ComponentRegistry;
  R::add<SelfHider>("SelfHider");
  R::add<SelfMover>("SelfMover");
  R::add<TimeCallback>("TimeCallback");
  R::add<ExpBar>("ExpBar");
  R::add<SelfDeactiver>("SelfDeactiver");
  R::add<SelfDestroyer>("SelfDestroyer");
  // A separate class from SelfHider above, in spite of the similar name: this one deactivates its
  // object in Start, with no delay to set.
  R::add<self_hider>("self_hider");
  R::add<Init_hideObj>("Init_hideObj");
  R::add<MaskActivator>("MaskActivator");
  R::add<PositionCenterer>("PositionCenterer");
  R::add<SelfScrollItemHider>("SelfScrollItemHider");
  R::add<Timeback>("Timeback");
  R::add<Timers>("Timers");
  // Where a class returns its own type_name(), as id_quest does, the string here must stay equal
  // to it.
  R::add<id_quest>("id_quest");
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
