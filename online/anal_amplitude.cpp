/*
 * Starts the shared analytics instance; Init reads the open id once, so the sign-in answer must
 * already be in.
 */
#include "online/anal_amplitude.h"

#include "kit/settings.h"
#include "online/nanoo.h"

namespace game {

void anal_amplitude::Init() {
  instance = eng::Analytics::shared();
  instance->init(settings::analytics_project_key);
  instance->set_user_id(nanoo::openid());
}

void anal_amplitude::Reset() { instance.reset(); }

}  // namespace game
