// Stand-in until the backend sign-in is built: the guest sign-in succeeds at once.
#include "online/Dialog_login.h"

#include "shell/states.h"

namespace game {

void Dialog_login::Show(std::string_view from) { states::Prepare(); }

}  // namespace game
