/*
 * Hands out rising unit ids, starting at 1 after Reset.
 */
#include "battle/UniqueIds.h"

#include "kit/reset_registry.h"

namespace game {
namespace {
}

int UniqueIds::get_newId() { return ++last_id; }
void UniqueIds::Reset() { last_id = 0; }

}  // namespace game
