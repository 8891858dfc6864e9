// A spend and the save values it pays for, kept so that a kill at any disk step leaves both or neither.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "data/save_types.h"

namespace game {

// One value of a leader's section the spend's effect rewrites: it must read `before` when the
// spend is made and reads `after` once the effect holds.
struct SpendValue {
  std::string key;
  std::string before;
  std::string after;
};

struct Spend {
  // The leader section, by id as text, that the effect writes.
  std::string leader;
  // The currency spent and the amount.
  std::string key;
  int amount = 0;
  // Currency paid along with the spend, queued in the same write as it.
  std::vector<std::pair<std::string, int>> rewards;
  std::vector<SpendValue> effect;
};

// The save holds, under the account key "PENDING_SPENDS", every spend recorded before its queue
// entry and not yet settled; the queue marks the spends it holds (userData_que_resource). A spend
// goes: recorded and saved, then queued with its mark in one write, then its effect applied and
// the record dropped in one save, then the mark dropped. At start-up Reconcile settles what a kill
// left: a recorded spend the queue marks gets its effect; one it does not mark never went through
// and is dropped; a mark without a record has its effect in the save already.
class userData_spend {
 public:
  static constexpr const char* KEY = "PENDING_SPENDS";

  // Whether every value of the effect reads its `before` in the model.
  static bool Holds(const Spend& s);
  // Adds the record to the model and saves it; the record's id, or "" (the model as it was) when
  // the save failed.
  static std::string Record(const Spend& s);
  // Applies the effect of record `id`, drops the record and saves; then drops the queue's mark
  // when the save went through.
  static void Settle(const std::string& id);
  // Drops record `id` from the model without saving.
  static void Forget(const std::string& id);
  // The records the model holds, by id.
  static std::vector<std::pair<std::string, Spend>> records();
  // Settles what the last run left between the save and the queue, one log line a spend: called
  // once the save is adopted and the queue read. A recorded spend whose effect no longer fits the
  // save is paid back (with its rewards taken back) in the write that drops its mark.
  static void Reconcile();
};

}  // namespace game
