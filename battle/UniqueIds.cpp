#include "battle/UniqueIds.h"

#include "shell/reset_registry.h"

namespace game {
namespace {
const bool registered = ResetRegistry::add("UniqueIds", &UniqueIds::Reset);
}

int UniqueIds::get_newId() { return ++last_id; }
void UniqueIds::Reset() { last_id = 0; }

}  // namespace game
