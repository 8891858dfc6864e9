// The embedded backend's store: accounts, slots, wallet, nicknames, coupons and boards in one SQLite file.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

struct sqlite3;

namespace eng {

struct EmbeddedStoreOptions {
  std::string db_path;
  // How long a statement waits for another connection's lock before it fails.
  int busy_timeout_ms = 3000;
  // While the store is down, how long after a try the next call tries the open again.
  int reopen_interval_ms = 2000;
  // The longest slot value stored; a longer one is refused with "VALUE_TOO_LARGE" and a stored
  // one that long (from elsewhere) is not read.
  std::int64_t max_value_bytes = 16ll << 20;
};

struct BackendAccount {
  std::int64_t id = 0;
  std::string open_id;
  std::string country;  // "" when unknown
  std::string nickname;  // "unknown" until one is set
};

// Synchronous and single-threaded; every operation answers as the service would, refusals and
// store failures included. Text reaches SQL only as bound parameters.
//
// Only a damaged file (not a database, or failing its integrity check) is moved aside, with its
// journal files, to "<path>.unusable-<time>", and an empty store started in its place. Anything
// else (a full disk, a lock held past the busy time-out, an unreadable file, something that is not
// a regular file in its place, a file from a newer build) leaves the file as it is: the store is
// down for now, every call fails with "STORE_UNAVAILABLE", and the open is tried again on a later
// call (at most once per reopen interval) and at the next start. A file is never deleted: one that
// cannot be moved aside stays where it is and the store stays down.
class EmbeddedStore {
 public:
  explicit EmbeddedStore(EmbeddedStoreOptions options);
  ~EmbeddedStore();
  EmbeddedStore(const EmbeddedStore&) = delete;
  EmbeddedStore& operator=(const EmbeddedStore&) = delete;

  // False while the store is down; every call then fails.
  bool ok() const { return db_ != nullptr; }
  // Why the store is down ("" while it is up).
  const std::string& down_reason() const { return down_reason_; }
  // Tries the open again when the store is down and the last try is older than the reopen
  // interval. True when the store is up.
  bool ensure_open();
  const std::string& path() const { return options_.db_path; }
  // Where the unusable file went at open, "" when none was set aside.
  const std::string& set_aside_path() const { return set_aside_path_; }

  // The install's guest account, created with a random open id on first use. `country` fills
  // the account's country while it has none. Null on a store failure.
  std::optional<BackendAccount> install_account(const std::string& install, const std::string& country);

  BackendResult sign_in(const BackendAccount& account);

  BackendResult storage_save(std::int64_t account, const std::string& key, const std::string& value, bool is_private);
  BackendResult storage_load(std::int64_t account, const std::string& key);

  BackendResult wallet_get(std::int64_t account, const std::string& code);
  BackendResult wallet_get_all(std::int64_t account);
  BackendResult wallet_set(std::int64_t account, const std::vector<WalletItem>& items);
  // A balance that would pass `max_balance` is refused with "AMOUNT_INVALID".
  BackendResult wallet_charge(std::int64_t account, const std::vector<WalletItem>& items,
                              std::int64_t max_balance = INT64_MAX);
  BackendResult wallet_subtract(std::int64_t account, const std::string& code, std::int64_t amount);
  BackendResult wallet_init(std::int64_t account);

  BackendResult nickname_put(std::int64_t account, const std::string& nickname);
  BackendResult nickname_get(std::int64_t account);
  BackendResult nickname_exists(const std::string& nickname);

  BackendResult coupon_use(std::int64_t account, const std::string& code);
  // Operator side: adds an item to a coupon (or changes its count). False on a store failure.
  bool coupon_add(const std::string& code, const std::string& item_code, double item_count);

  BackendResult leaderboard_record(std::int64_t account, const std::string& board, const std::string& record_id,
                                   double score, const std::string& extra);
  BackendResult leaderboard_range(const std::string& board, int range_start, int range_end);
  BackendResult leaderboard_show(const std::string& board, const std::string& record_id);
  BackendResult leaderboard_delete(std::int64_t account, const std::string& board, const std::string& record_id);

  // Boards never rotate here; every record reports this rotation.
  static constexpr int kRotationCount = 1;

 private:
  enum class Open { Ok, Damaged, Down, Busy };
  Open open_and_migrate();
  Open open_once();
  void open_or_recover();
  void close();
  bool set_aside();
  template <class F>
  BackendResult guarded(const char* op, F&& body);

  EmbeddedStoreOptions options_;
  sqlite3* db_ = nullptr;
  std::string set_aside_path_;
  std::string down_reason_;
  // Damaged and could not be moved aside, or from a newer build: no reopen helps this run.
  bool stuck_ = false;
  std::int64_t last_try_ms_ = 0;
};

}  // namespace eng
