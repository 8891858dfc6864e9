// Stand-in until the remote configuration service is wired: the built-in values stand.
#include "shell/firebase.h"

#include "shell/reset_registry.h"
#include "shell/states.h"

namespace game {

void firebase::Init() { states::Ready(); }

namespace {
const bool registered = ResetRegistry::add("firebase", [] {
  firebase::URL_SHEET.clear();
  firebase::VERSION_MIN = 0.82f;
});
}

}  // namespace game
