// The queue of currency changes the backend wallet has not received yet: its file and its pushes.
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/task.h"

namespace game {

// A push sends totals (wallet balance plus pending amount) and the wallet stores them. Until the
// wallet confirms a push, its totals stand in for the wallet's balances of those keys: a push
// that failed or timed out may still have been stored, so the next push sends the same totals
// plus what changed since, never a total built on a balance read before it.
//
// The operator's diamond credit "CS_DIAMOND" moves into "DIAMOND" in one wallet charge (credit
// down, diamonds up, both or neither), before the totals are built.
//
// The file mirrors the queue after every change: a JSON array of {"Key", "Value"} objects in
// queue order. An entry whose key is in an unconfirmed push also carries "Pushed" (the total
// sent) and "Carried" (the pending amount that push carried). A spend whose effect the save may not
// hold yet is marked by an entry {"Spend": id} (see userData_spend); it is written in the same
// file as the spend's amounts, so the queue holds both or neither. With nothing left it is deleted.
class userData_que_resource {
 public:
  using Entry = std::pair<std::string, int>;
  struct Sent {
    std::string key;
    int total = 0;    // the balance the push asked the wallet to store
    int carried = 0;  // the pending amount that total included
  };
  struct Balance {
    int value = 0;
    // False when the wallet's part could not be read: value is then the pending amount alone.
    bool known = false;
  };

  // Pending changes, merged per key, in the order the keys first appeared.
  static inline std::deque<Entry> que_resource;
  static inline int resource_que_max = 30;
  // Changes queued since the last push attempt.
  static inline int count_call = 0;
  static inline bool isSaving = false;
  static inline bool isUploading = false;
  // Pushes the wallet has not confirmed, one per key.
  static inline std::vector<Sent> unconfirmed;
  // Marks of spends whose effect the save may not hold yet.
  static inline std::vector<std::string> spends;

  // The currency keys the queue takes: "GEM", "GEM_BANK", "DIAMOND", "IDEA", "IDEA_PIECE",
  // "TIME_TICKET".
  static bool isKey(std::string_view key);

  // Queue a payment (or a spending, queued negated), write the file, then push when this is the
  // 30th change since the last push attempt or, for a payment, when it pays diamonds. False, with
  // a log line, for an unknown key, a negative amount or a sum beyond the int range.
  static eng::Task<bool> Increase_resource(std::string key, int amount);
  static eng::Task<bool> Decrease_resource(std::string key, int amount);

  // Queues several signed changes, marked with `spend` unless it is empty, in one write of the
  // file, so a kill keeps all of them or none (each counts as a change). False, queueing nothing,
  // when any change is refused. Pushes nothing: the caller pushes when count_call calls for it.
  static bool Queue_together(const std::vector<Entry>& changes, const std::string& spend);
  // Whether the file or the queue holds the mark `spend`.
  static bool isMarked(std::string_view spend);
  static std::vector<std::string> marks();
  // Drops the marks and writes the file, together with `changes` (signed) in the same write.
  static void Unmark(const std::vector<std::string>& spends, const std::vector<Entry>& changes = {});

  // Writes the file through a temp file and a rename; deletes it when nothing is left.
  static void Save();
  // Reads the file left by the last run (once per process; every change reads it first too, so a
  // change made earlier never overwrites it), then pushes. A file that cannot be read whole is set
  // aside as "<file>.corrupt-<n>" and logged; the entries before the damage are kept.
  static eng::Task<void> Load();
  // Pushes the pending totals and the operator credit. Waits for a real wallet balance of every
  // key it sends; on success only the amounts this push carried leave the queue.
  static eng::Task<void> Upload();
  // Merges the queue per key; a key whose changes cancel out disappears.
  static void Trim();
  // As Trim, dropping every entry of `target_key`.
  static void RemoveQue(std::string_view target_key);
  // The app data folder + "/saveData/queue_resource.json"; creates "saveData" when missing.
  static std::string path_saveFile();

  // The pending amount of `key`, 0 when none.
  static int pending(std::string_view key);
  // The wallet's part of the balance as known now, without waiting: an unconfirmed push's total
  // less what it carried, else the cached balance.
  static std::optional<int> walletPart_now(std::string_view key);
  // The wallet's part, reading the wallet when it is not known yet.
  static eng::Task<std::optional<int>> walletPart(std::string key);
  // The balance `Resource.getValue` shows: wallet part plus pending amount.
  static eng::Task<Balance> balance(std::string key);
  static Balance balance_now(std::string_view key);
  // True while anything waits for the wallet: pending amounts or an unconfirmed push.
  static bool hasPending();

  static void Reset();
};

}  // namespace game
