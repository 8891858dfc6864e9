#include "shell/settings.h"

#include "shell/reset_registry.h"

namespace game {

// Defined here, not inline in the header, so that any user of a setting links this file and
// with it the registration of Reset.
std::string settings::clock_url;
double settings::clock_connect_timeout_s;
double settings::clock_total_timeout_s;
double settings::backend_timeout_s;

void settings::Reset() {
  clock_url = "https://example.com/";
  clock_connect_timeout_s = 3;
  clock_total_timeout_s = 5;
  backend_timeout_s = 10;
}

namespace {
const bool registered = (settings::Reset(), ResetRegistry::add("settings", &settings::Reset));
}

}  // namespace game
