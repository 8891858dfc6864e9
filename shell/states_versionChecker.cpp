// Stand-in until remote configuration is built: the app version read as a number against the minimum.
#include "shell/states_versionChecker.h"

#include "platform/app/app.h"
#include "shell/firebase.h"
#include "shell/tool.h"

namespace game {

bool states_versionChecker::isAllowed() { return firebase::VERSION_MIN <= tool::ToFloat(eng::App::version()); }

}  // namespace game
