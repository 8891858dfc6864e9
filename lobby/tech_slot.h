// A research slot's saved value ("tech_0" to "tech_2" of a leader's section), read and written
// only here:
//   ""                              free
//   "lock"                          locked
//   "<researchId>.<yyyyMMddHHmmss>" running since that server time
//   "reward.<researchId>"           finished, waiting to be collected
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "kit/tool.h"

namespace game {

struct TechSlot {
  enum class State { Free, Locked, Running, Finished };

  State state = State::Free;
  // The research of a running or finished slot; 0 for a free or locked one.
  int researchId = 0;
  // A running slot's text after its first "." as stored; empty when there is none.
  std::string start;

  // Tested in the order free, locked, finished ("reward" anywhere), running. A running value's
  // research is the text before its first "."; a finished one's is the value without "reward.".
  static TechSlot parse(std::string_view value);
  // The value the slot is saved as.
  std::string format() const;

  static TechSlot locked() { return {.state = State::Locked, .researchId = 0, .start = {}}; }
  static TechSlot running(int researchId, DateTime start);
  static TechSlot finished(int researchId) {
    return {.state = State::Finished, .researchId = researchId, .start = {}};
  }

  // The start of a running slot; nullopt when it is not a valid "yyyyMMddHHmmss".
  std::optional<DateTime> start_time() const;

  // Slot `slotId` of the focused leader.
  static TechSlot read(int slotId);
  // Writes slot `slotId` (0 to 2) of the focused leader without saving; any other slot is logged
  // and nothing is written.
  void write(int slotId) const;
};

}  // namespace game
