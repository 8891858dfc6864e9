/*
 * Keeps two integer counters in the preference store; each getter tests for its key first, so an
 * absent key yields that counter's own default.
 */
#include "data/iap.h"

#include "data/prefs.h"

namespace game {

int iap::dia_usage() { return prefs::Is(KEY_DIA_USAGE) ? prefs::Get_int(KEY_DIA_USAGE) : 0; }
void iap::set_dia_usage(int value) { prefs::Set_int(KEY_DIA_USAGE, value); }
int iap::dia_acquisition() { return prefs::Is(KEY_DIA_ACQUISITION) ? prefs::Get_int(KEY_DIA_ACQUISITION) : 10; }
void iap::set_dia_acquisition(int value) { prefs::Set_int(KEY_DIA_ACQUISITION, value); }

}  // namespace game
