// The embedded backend's SQLite store.
#include "platform/backend/embedded_store.h"

#include <sqlite3.h>
#include <sys/random.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/core/log.h"

namespace eng {
namespace {

using json = nlohmann::ordered_json;
namespace err = backend_error;

// Keeps accounts, storage slots, wallets, coupons and leaderboards in one SQLite file. The
// constructor opens it through open_or_recover, which checks the file, brings its schema up to
// date and sets a damaged one aside. Later operations pass ensure_open first, mostly by way of
// guarded, which turns a SqlFailure into a failed BackendResult. Operations that read before they
// write do both inside a Txn, so leaving early by return or throw rolls the work back. They share
// the single connection db_, which is null while the store is down.
constexpr std::string_view kNoNickname = "unknown";

// Thrown inside the store only; every public operation catches it.
struct SqlFailure {
  // The SQLite result code. open_once picks its outcome from it, and the account and nickname code
  // compares it with SQLITE_CONSTRAINT.
  int rc;
  std::string message;
};

// The message is copied at once, because the next call on the same connection may overwrite it.
// Without a connection only the general text for the code is available.
[[noreturn]] void fail(sqlite3* db, int rc) {
  throw SqlFailure{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// Owns one prepared statement and finalizes it on scope exit. Parameters are numbered from 1 and
// columns from 0. The bind calls return the statement so they can be chained, and a failed bind
// throws.
class Stmt {
 public:
  Stmt(sqlite3* db, std::string_view sql) : db_(db) {
    // Only the first statement of the text is prepared, since no tail pointer is passed; several
    // statements in one string have to go through exec. On an error SQLite leaves st_ null, so
    // nothing leaks when the constructor throws.
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st_, nullptr);
    if (rc != SQLITE_OK) fail(db, rc);
  }
  ~Stmt() { sqlite3_finalize(st_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& text(int i, std::string_view v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may go away before the
    // statement runs.
    return check(sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
  }
  Stmt& integer(int i, std::int64_t v) { return check(sqlite3_bind_int64(st_, i, v)); }
  Stmt& real(int i, double v) { return check(sqlite3_bind_double(st_, i, v)); }

  // True while a row is there.
  bool step() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, rc);
  }
  void run() {
    while (step()) {
    }
  }

  std::string col_text(int c) {
    // The text is fetched before its length, so that the byte count belongs to the UTF-8 form.
    // Building the string from the count keeps embedded zero bytes; a NULL column gives an empty
    // string.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
    int n = sqlite3_column_bytes(st_, c);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
  }
  std::int64_t col_int(int c) { return sqlite3_column_int64(st_, c); }
  double col_real(int c) { return sqlite3_column_double(st_, c); }
  bool col_null(int c) { return sqlite3_column_type(st_, c) == SQLITE_NULL; }

 private:
  Stmt& check(int rc) {
    if (rc != SQLITE_OK) fail(db_, rc);
    return *this;
  }
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

// Runs every statement in the string, which the multi-statement migrations need. It binds no
// parameters, so values from callers belong in a Stmt.
void exec(sqlite3* db, const char* sql) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    // The text is copied before sqlite3_free releases the buffer it points to.
    std::string text = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    throw SqlFailure{rc, text};
  }
}

// A write transaction taken up front, so two clients of one file never deadlock on an upgrade.
class Txn {
 public:
  // When BEGIN fails the constructor throws and the destructor does not run, so no ROLLBACK is
  // sent for a transaction that never started.
  explicit Txn(sqlite3* db) : db_(db) { exec(db, "BEGIN IMMEDIATE"); }
  ~Txn() {
    // Covers early returns as well as exceptions. The result is ignored because a destructor has
    // no way to report it.
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    // done_ is set only after COMMIT succeeds; if COMMIT throws, the destructor still rolls back.
    exec(db_, "COMMIT");
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

// Schema steps, in order; the schema_version table records how many ran.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE accounts(
  id INTEGER PRIMARY KEY,
  open_id TEXT NOT NULL UNIQUE,
  country TEXT NOT NULL,
  nickname TEXT UNIQUE,
  created_at INTEGER NOT NULL);
CREATE TABLE installs(
  install TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id));
CREATE TABLE slots(
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  private INTEGER NOT NULL,
  UNIQUE(account_id, key));
CREATE TABLE wallet(
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  code TEXT NOT NULL,
  amount INTEGER NOT NULL CHECK(amount >= 0),
  PRIMARY KEY(account_id, code));
CREATE TABLE records(
  board TEXT NOT NULL,
  record_id TEXT NOT NULL,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  score REAL NOT NULL,
  extra TEXT NOT NULL,
  seq INTEGER NOT NULL,
  PRIMARY KEY(board, record_id));
CREATE INDEX records_by_rank ON records(board, score DESC, seq);
CREATE TABLE coupon_items(
  code TEXT NOT NULL,
  item_code TEXT NOT NULL,
  item_count REAL NOT NULL,
  UNIQUE(code, item_code));
CREATE TABLE coupon_uses(
  code TEXT NOT NULL,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  used_at INTEGER NOT NULL,
  PRIMARY KEY(code, account_id));
CREATE TABLE counters(
  name TEXT PRIMARY KEY,
  value INTEGER NOT NULL);
)sql",
};
// Equals the number of steps, so appending one raises the version by itself. A file at version 1
// would then run only kMigrations[1]; an edit to a step that has already run would not reach
// existing files.
constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));

// Used for intervals only: this clock never goes back, so a change of the system time cannot
// stretch or cut a retry delay.
std::int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Wall-clock seconds, for the times that are stored in the file.
std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// 128 bits from the kernel's random source, as 32 lower-case hex digits.
std::string random_open_id() {
  unsigned char bytes[16];
  size_t got = 0;
  // getrandom may return fewer bytes than asked for, so the loop continues where the last read
  // ended.
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  // If the kernel source stopped early, all 16 bytes are drawn again from random_device, not just
  // the missing ones.
  if (got < sizeof bytes) {
    std::random_device rd;
    for (auto& b : bytes) b = static_cast<unsigned char>(rd());
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    // The high half comes first: byte 0xa7 gives "a" and then "7".
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

bool known_code(std::string_view code) {
  for (auto c : kWalletCodes)
    if (c == code) return true;
  return false;
}

// Gives the position in kWalletCodes. A code outside the list gets the list's length, which sorts
// it after the known ones.
int code_order(std::string_view code) {
  int i = 0;
  for (auto c : kWalletCodes) {
    if (c == code) return i;
    ++i;
  }
  return i;
}

// No value means that no row was ever stored for this code, which differs from a stored 0; the
// callers here treat both as 0.
std::optional<std::int64_t> balance(sqlite3* db, std::int64_t account, const std::string& code) {
  Stmt q(db, "SELECT amount FROM wallet WHERE account_id = ?1 AND code = ?2");
  q.integer(1, account).text(2, code);
  if (!q.step()) return std::nullopt;
  return q.col_int(0);
}

// Replaces the balance, it does not add to it. The table's CHECK rejects a negative amount with a
// SqlFailure, which would surface as a plain store failure, so callers test for that first and
// give a more exact answer.
void store_balance(sqlite3* db, std::int64_t account, const std::string& code, std::int64_t amount) {
  Stmt q(db,
         "INSERT INTO wallet(account_id, code, amount) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(account_id, code) DO UPDATE SET amount = excluded.amount");
  q.integer(1, account).text(2, code).integer(3, amount);
  q.run();
}

// "Items" of the set, charge and init answers: each code once, in first-seen order.
json stored_items(sqlite3* db, std::int64_t account, const std::vector<std::string>& codes) {
  json items = json::array();
  std::vector<std::string> seen;
  for (const auto& code : codes) {
    bool dup = false;
    for (const auto& s : seen) dup = dup || s == code;
    if (dup) continue;
    seen.push_back(code);
    // The balance is read back from the table rather than taken from the request. The callers do
    // this inside their transaction, so a code listed twice shows its final amount.
    items.push_back({{"currency_code", code}, {"currency_amount", balance(db, account, code).value_or(0)}});
  }
  return items;
}

// Hands out 1, 2, 3 and so on from one counter shared by all boards. Callers hold a Txn, so a
// rollback also takes the number back.
std::int64_t next_seq(sqlite3* db) {
  Stmt q(db,
         "INSERT INTO counters(name, value) VALUES('record_seq', 1) "
         "ON CONFLICT(name) DO UPDATE SET value = value + 1 RETURNING value");
  if (!q.step()) throw SqlFailure{SQLITE_ERROR, "no sequence value"};
  std::int64_t v = q.col_int(0);
  // Steps the statement to its end, so the write is complete before the value is used.
  q.run();
  return v;
}

// Both leaderboard queries build their entries here, so a record looks the same in a range and on
// its own.
json record_json(std::int64_t rank, const std::string& record_id, double score, const std::string& extra) {
  return json{{"Rank", rank},
              {"RotationCount", EmbeddedStore::kRotationCount},
              {"RecordId", record_id},
              {"Score", score},
              {"ExtraData", extra}};
}

}  // namespace

EmbeddedStore::EmbeddedStore(EmbeddedStoreOptions options) : options_(std::move(options)) {
  std::error_code ec;
  auto parent = std::filesystem::path(options_.db_path).parent_path();
  // A bare file name has no parent to create. An error here is not reported at this point; if the
  // folder is missing, the open that follows fails and records its reason.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  open_or_recover();
}

EmbeddedStore::~EmbeddedStore() { close(); }

// Clearing db_ marks the store as down, and it makes a second close harmless.
void EmbeddedStore::close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void EmbeddedStore::open_or_recover() {
  // Taken before the attempt, so the reopen interval counts from its start, whatever the outcome.
  last_try_ms_ = steady_ms();
  Open first = open_and_migrate();
  if (first == Open::Ok) return;
  if (first == Open::Down) {
    Log::error("backend store: " + options_.db_path + " is unavailable for now (" + down_reason_ +
               "); the file is kept as it is and the game goes on without the backend");
    return;
  }
  // With the damaged file still in place, another open would meet the same damage, so stuck_ stops
  // the later retries.
  if (!set_aside()) {
    stuck_ = true;
    Log::error("backend store: the damaged " + options_.db_path +
               " could not be moved aside and is kept where it is; the game goes on without the backend");
    return;
  }
  // The path is free now, so this open creates a new file and runs all migrations on it.
  if (open_and_migrate() == Open::Ok) {
    Log::warn("backend store: started an empty store at " + options_.db_path);
    return;
  }
  Log::error("backend store: no usable store at " + options_.db_path + " (" + down_reason_ +
             "); every backend call will fail");
}

// Gate for the operations: true at once with an open connection, otherwise it may try the open
// again, which can block the caller for as long as the open waits on locks.
bool EmbeddedStore::ensure_open() {
  if (db_) return true;
  if (stuck_) return false;
  // Limits how often a store that is down gets retried. With an interval of 1000, a call 400 ms
  // after the last attempt began returns false without touching the file.
  if (steady_ms() - last_try_ms_ < options_.reopen_interval_ms) return false;
  open_or_recover();
  if (db_) Log::info("backend store: " + options_.db_path + " is available again");
  return db_ != nullptr;
}

EmbeddedStore::Open EmbeddedStore::open_and_migrate() {
  // SQLite answers "locked" at once, without waiting, when waiting could deadlock (two new
  // connections switching a fresh file to WAL); the whole open is tried again then, for as long
  // as the busy time-out allows.
  const std::int64_t until = steady_ms() + options_.busy_timeout_ms;
  for (;;) {
    Open r = open_once();
    // Only Busy is worth repeating here. Ok, Damaged and Down go straight to the caller, and a
    // Busy that outlasts the deadline becomes Down, so a locked file is never taken for a damaged
    // one.
    if (r != Open::Busy) return r;
    if (steady_ms() >= until) return Open::Down;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Makes one attempt, starting from a closed connection. On return db_ is set only for Ok; the
// other outcomes leave it null and the cause in down_reason_.
EmbeddedStore::Open EmbeddedStore::open_once() {
  close();
  // A FIFO or a device in the file's place would block SQLite or feed it garbage: only a regular
  // file (or none) is opened.
  struct stat st {};
  // lstat does not follow links, so a symbolic link is refused too, even one to a regular file.
  // When nothing exists at the path lstat fails, and the open below creates the file.
  if (::lstat(options_.db_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    down_reason_ = "it is not a regular file";
    return Open::Down;
  }
  int rc = sqlite3_open_v2(options_.db_path.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can hand back a handle even when the open fails. Its message has to be read before
    // close releases it.
    down_reason_ = std::string("cannot open: ") + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    close();
    return Open::Down;
  }
  sqlite3_busy_timeout(db_, options_.busy_timeout_ms);
  try {
    {
      // The connection settings come before the migration's transaction, because SQLite does not
      // change the journal mode inside one and ignores the foreign_keys switch there.
      Stmt wal(db_, "PRAGMA journal_mode=WAL");
      wal.run();
    }
    // FULL: a commit the game was told about survives a power cut.
    exec(db_, "PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON");
    {
      // A sound database answers with the single row "ok". Another verdict is thrown as
      // SQLITE_CORRUPT, which sends it down the same path as damage SQLite reports itself.
      Stmt check(db_, "PRAGMA quick_check");
      std::string verdict = check.step() ? check.col_text(0) : "no verdict";
      if (verdict != "ok") throw SqlFailure{SQLITE_CORRUPT, "integrity check: " + verdict};
    }
    auto read_version = [&] {
      Stmt has(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'");
      // A file without the table counts as version 0, so a new file runs every step. MAX over an
      // empty table still returns a row, holding NULL, which also counts as 0.
      if (!has.step()) return 0;
      Stmt q(db_, "SELECT MAX(version) FROM schema_version");
      return q.step() && !q.col_null(0) ? static_cast<int>(q.col_int(0)) : 0;
    };
    int version = read_version();
    // This first read takes no write lock, so opening a file that is already up to date does not
    // wait for another writer.
    if (version < kSchemaVersion) {
      // Another process may be creating the same file right now: the version is read again
      // under the write lock and every step runs in that one transaction, so a second process
      // waits and then finds the finished schema.
      Txn txn(db_);
      version = read_version();
      if (version < kSchemaVersion) {
        exec(db_, "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
        // Step v takes the schema from version v to v + 1: a file at version 0 starts with
        // kMigrations[0].
        for (int v = version; v < kSchemaVersion; ++v) exec(db_, kMigrations[v]);
        // The old row is cleared so that the table holds one row, the current version.
        exec(db_, "DELETE FROM schema_version");
        Stmt set(db_, "INSERT INTO schema_version(version) VALUES(?1)");
        set.integer(1, kSchemaVersion);
        set.run();
      }
      txn.commit();
    }
    // A file from a newer build must stay intact. SQLITE_MISMATCH ends as Down below, not Damaged,
    // so the file is not moved aside, and stuck_ prevents further tries.
    if (version > kSchemaVersion) {
      stuck_ = true;
      throw SqlFailure{SQLITE_MISMATCH, "schema version " + std::to_string(version) + " is newer than this build's " +
                                            std::to_string(kSchemaVersion)};
    }
    down_reason_.clear();
    return Open::Ok;
  } catch (const SqlFailure& f) {
    down_reason_ = f.message;
    close();
    // Extended codes carry the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
    // & 0xff is 5, SQLITE_BUSY.
    const int primary = f.rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Open::Busy;
    // Only these two codes lead to the file being moved. Other failures, such as a full disk or an
    // I/O error, say nothing certain about its content and end as Down.
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
      Log::error("backend store: " + options_.db_path + " is damaged: " + f.message);
      return Open::Damaged;
    }
    return Open::Down;
  }
}

// Renames the database and its companion files to a free name, all or none. True means the
// original path is free for a new file.
bool EmbeddedStore::set_aside() {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string target = options_.db_path + ".unusable-" + stamp;
  // A second file set aside within the same second gets "-1" after the stamp, the next one "-2".
  // The -wal name is tested too, so a leftover log is not overwritten.
  for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
    target = options_.db_path + ".unusable-" + stamp + "-" + std::to_string(n);
  // The journal, -wal and -shm files belong to the old file: left in place they would be
  // replayed into the new one. They go first; when anything cannot be moved, what was moved
  // comes back and the store stays where it is.
  std::vector<std::pair<std::string, std::string>> moved;
  // Moves the files back in reverse order. A failure here is only logged, and the remaining files
  // are still tried.
  auto undo = [&] {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      std::error_code back;
      fs::rename(it->second, it->first, back);
      if (back) Log::error("backend store: cannot move " + it->second + " back to " + it->first + ": " + back.message());
    }
  };
  // The same suffix is added to the new name, because SQLite finds these companions by the
  // database's name; the moved set still belongs together. The empty suffix is the database
  // itself.
  for (const char* suffix : {"-journal", "-wal", "-shm", ""}) {
    std::string from = options_.db_path + suffix;
    struct stat st {};
    // Which companions exist depends on how the file was last used, so a missing one is normal.
    if (::lstat(from.c_str(), &st) != 0) continue;
    fs::rename(from, target + suffix, ec);
    if (ec) {
      Log::error("backend store: cannot move " + from + " aside to " + target + suffix + ": " + ec.message());
      undo();
      return false;
    }
    moved.emplace_back(from, target + suffix);
  }
  // Nothing was there to move, so the path is already free and set_aside_path_ keeps its value.
  if (moved.empty()) return true;
  set_aside_path_ = target;
  Log::error("backend store: moved the damaged " + options_.db_path + " aside to " + target);
  return true;
}

// Runs one operation; a store failure is logged with the path and answered as kStoreFailed, a
// store that is down as kStoreUnavailable.
template <class F>
BackendResult EmbeddedStore::guarded(const char* op, F&& body) {
  // ensure_open comes before the body, so the bodies can use db_ without testing it for null.
  if (!ensure_open()) return BackendResult::failure(err::kStoreUnavailable);
  try {
    return body();
  } catch (const SqlFailure& f) {
    Log::error(std::string("backend store: ") + op + " failed on " + options_.db_path + ": " + f.message);
    return BackendResult::failure(err::kStoreFailed);
  }
}

// Returns the account linked to the install, creating both on the first call. Lookup and creation
// share one write transaction, so two clients starting with the same install name cannot each
// create an account. An empty result means the store is down or the work failed.
std::optional<BackendAccount> EmbeddedStore::install_account(const std::string& install, const std::string& country) {
  if (!ensure_open()) return std::nullopt;
  try {
    Txn txn(db_);
    BackendAccount a;
    {
      Stmt q(db_,
             "SELECT a.id, a.open_id, a.country, a.nickname FROM installs i JOIN accounts a ON a.id = i.account_id "
             "WHERE i.install = ?1");
      q.text(1, install);
      if (q.step()) {
        a.id = q.col_int(0);
        a.open_id = q.col_text(1);
        a.country = q.col_text(2);
        a.nickname = q.col_null(3) ? std::string(kNoNickname) : q.col_text(3);
      }
    }
    // An id of 0 stands for "no row found"; the creation loop below relies on the same mark.
    if (a.id != 0) {
      // Fills in a country that was unknown when the account was made. One already stored is kept,
      // even when the locale now gives another.
      if (a.country.empty() && !country.empty()) {
        Stmt u(db_, "UPDATE accounts SET country = ?1 WHERE id = ?2");
        u.text(1, country).integer(2, a.id);
        u.run();
        a.country = country;
      }
      txn.commit();
      return a;
    }
    // Draws a new open_id when the insert hits a constraint, such as an id already in use.
    // Attempts 0 to 2 may fail this way; the fourth failure is passed on, as is an error of
    // another kind at once.
    for (int attempt = 0; a.id == 0; ++attempt) {
      a.open_id = random_open_id();
      // The nickname starts as NULL, not as "unknown": the column is UNIQUE, and SQLite lets many
      // rows hold NULL there but only one hold a given text.
      Stmt ins(db_, "INSERT INTO accounts(open_id, country, nickname, created_at) VALUES(?1, ?2, NULL, ?3)");
      ins.text(1, a.open_id).text(2, country).integer(3, unix_now());
      try {
        ins.run();
        a.id = sqlite3_last_insert_rowid(db_);
      } catch (const SqlFailure& f) {
        if (f.rc != SQLITE_CONSTRAINT || attempt >= 3) throw;
      }
    }
    a.country = country;
    a.nickname = std::string(kNoNickname);
    // Committed together with the account, so a failure here leaves no account without its
    // install.
    Stmt link(db_, "INSERT INTO installs(install, account_id) VALUES(?1, ?2)");
    link.text(1, install).integer(2, a.id);
    link.run();
    txn.commit();
    return a;
  } catch (const SqlFailure& f) {
    Log::error("backend store: account lookup failed on " + options_.db_path + ": " + f.message);
    return std::nullopt;
  }
}

// Builds the answer from the account passed in, without reading the store. The country is left out
// when it is not known.
BackendResult EmbeddedStore::sign_in(const BackendAccount& account) {
  json v{{"openID", account.open_id}, {"nickname", account.nickname}};
  if (!account.country.empty()) v["country"] = account.country;
  return BackendResult::success(std::move(v));
}

BackendResult EmbeddedStore::storage_save(std::int64_t account, const std::string& key, const std::string& value,
                                          bool is_private) {
  return guarded("storage save", [&] {
    // The limit counts bytes, and a value of exactly max_value_bytes is still accepted.
    if (static_cast<std::int64_t>(value.size()) > options_.max_value_bytes)
      return BackendResult::failure(err::kValueTooLarge);
    // Saving an existing key replaces both its value and its private flag.
    Stmt q(db_,
           "INSERT INTO slots(account_id, key, value, private) VALUES(?1, ?2, ?3, ?4) "
           "ON CONFLICT(account_id, key) DO UPDATE SET value = excluded.value, private = excluded.private");
    q.integer(1, account).text(2, key).text(3, value).integer(4, is_private ? 1 : 0);
    q.run();
    return BackendResult::success(json{{"StorageKey", key}});
  });
}

BackendResult EmbeddedStore::storage_load(std::int64_t account, const std::string& key) {
  return guarded("storage load", [&] {
    // length() on text counts characters, so the cast to BLOB is what gives bytes, the unit
    // storage_save uses. A two-byte "é" counts as 2, not 1.
    Stmt q(db_, "SELECT length(CAST(value AS BLOB)), value FROM slots WHERE account_id = ?1 AND key = ?2");
    q.integer(1, account).text(2, key);
    json v{{"StorageKey", key}};
    // A key that was never saved is not an error: the answer succeeds and just lacks
    // "StorageValue".
    if (q.step()) {
      // The size is tested before the text is copied out of SQLite.
      if (q.col_int(0) > options_.max_value_bytes) return BackendResult::failure(err::kValueTooLarge);
      v["StorageValue"] = q.col_text(1);
    }
    return BackendResult::success(std::move(v));
  });
}

BackendResult EmbeddedStore::wallet_get(std::int64_t account, const std::string& code) {
  return guarded("wallet get", [&] {
    // A code outside kWalletCodes is an error, while a known code without a row answers 0.
    if (!known_code(code)) return BackendResult::failure(err::kCurrencyUnknown);
    return BackendResult::success(json{{"currency", code}, {"amount", balance(db_, account, code).value_or(0)}});
  });
}

// Lists stored rows only, so an account that has no wallet rows yet gets an empty list, where
// wallet_get would answer 0 for a known code.
BackendResult EmbeddedStore::wallet_get_all(std::int64_t account) {
  return guarded("wallet get all", [&] {
    std::vector<std::pair<std::string, std::int64_t>> rows;
    Stmt q(db_, "SELECT code, amount FROM wallet WHERE account_id = ?1");
    q.integer(1, account);
    while (q.step()) rows.emplace_back(q.col_text(0), q.col_int(1));
    // Puts the rows in the order of kWalletCodes. Codes outside that list compare equal and keep
    // their query order at the end.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return code_order(a.first) < code_order(b.first); });
    json items = json::array();
    for (const auto& [code, amount] : rows) items.push_back({{"currency", code}, {"amount", amount}});
    return BackendResult::success(json{{"items", std::move(items)}});
  });
}

// Overwrites the balances of the listed codes and leaves the others alone. The whole list is
// checked before the transaction starts, so a bad item neither takes the write lock nor changes a
// balance.
BackendResult EmbeddedStore::wallet_set(std::int64_t account, const std::vector<WalletItem>& items) {
  return guarded("wallet set", [&] {
    std::vector<std::string> codes;
    for (const auto& item : items) {
      if (!known_code(item.currency_code)) return BackendResult::failure(err::kCurrencyUnknown);
      if (item.currency_amount < 0) return BackendResult::failure(err::kBalanceNegative);
      codes.push_back(item.currency_code);
    }
    Txn txn(db_);
    // Items are written in list order, so the last amount wins when a code appears twice: 5 and
    // then 8 leaves 8.
    for (const auto& item : items) store_balance(db_, account, item.currency_code, item.currency_amount);
    json stored = stored_items(db_, account, codes);
    txn.commit();
    return BackendResult::success(json{{"Items", std::move(stored)}});
  });
}

// Adds each amount to its balance, and a negative amount takes away. The items succeed or fail
// together, since a return before commit rolls back those already written.
BackendResult EmbeddedStore::wallet_charge(std::int64_t account, const std::vector<WalletItem>& items,
                                           std::int64_t max_balance) {
  return guarded("wallet charge", [&] {
    std::vector<std::string> codes;
    for (const auto& item : items) {
      if (!known_code(item.currency_code)) return BackendResult::failure(err::kCurrencyUnknown);
      codes.push_back(item.currency_code);
    }
    Txn txn(db_);
    for (const auto& item : items) {
      // Read again for each item, so a repeated code builds on the item before it: from 10,
      // charges of 5 and 5 give 15 and then 20.
      std::int64_t now = balance(db_, account, item.currency_code).value_or(0);
      std::int64_t next = 0;
      // The sum is tested for 64-bit overflow before the range checks, which would be meaningless
      // on a wrapped value.
      if (__builtin_add_overflow(now, item.currency_amount, &next)) return BackendResult::failure(err::kAmountInvalid);
      if (next < 0) return BackendResult::failure(err::kBalanceNegative);
      // The limit holds after each item, not just at the end: with a limit of 100 and a balance of
      // 90, charging +20 and then -15 fails at 110, although the total would be 95.
      if (next > max_balance) return BackendResult::failure(err::kAmountInvalid);
      store_balance(db_, account, item.currency_code, next);
    }
    json stored = stored_items(db_, account, codes);
    txn.commit();
    return BackendResult::success(json{{"Items", std::move(stored)}});
  });
}

BackendResult EmbeddedStore::wallet_subtract(std::int64_t account, const std::string& code, std::int64_t amount) {
  return guarded("wallet subtract", [&] {
    if (!known_code(code)) return BackendResult::failure(err::kCurrencyUnknown);
    // A negative amount would turn the subtraction into a credit.
    if (amount < 0) return BackendResult::failure(err::kAmountInvalid);
    Txn txn(db_);
    // Both operands are at least 0 here, so the difference cannot overflow. With a balance of 30
    // and an amount of 50 it is -20, and the stored 30 stays.
    std::int64_t next = balance(db_, account, code).value_or(0) - amount;
    if (next < 0) return BackendResult::failure(err::kBalanceNegative);
    store_balance(db_, account, code, next);
    txn.commit();
    return BackendResult::success(json{{"currency", code}, {"amount", next}});
  });
}

BackendResult EmbeddedStore::wallet_init(std::int64_t account) {
  return guarded("wallet init", [&] {
    Txn txn(db_);
    std::vector<std::string> codes;
    for (auto code : kWalletCodes) {
      // Creates only the missing rows at 0. A code that already holds 50 keeps it, so the call can
      // be repeated without resetting a wallet.
      Stmt q(db_, "INSERT INTO wallet(account_id, code, amount) VALUES(?1, ?2, 0) ON CONFLICT DO NOTHING");
      q.integer(1, account).text(2, code);
      q.run();
      codes.emplace_back(code);
    }
    json stored = stored_items(db_, account, codes);
    txn.commit();
    return BackendResult::success(json{{"Items", std::move(stored)}});
  });
}

BackendResult EmbeddedStore::nickname_put(std::int64_t account, const std::string& nickname) {
  return guarded("nickname put", [&] {
    // "unknown" stands for "no nickname yet" in every answer, so nobody may own it.
    if (nickname.empty() || nickname == kNoNickname) return BackendResult::failure(err::kNicknameInvalid);
    Txn txn(db_);
    {
      Stmt q(db_, "SELECT id FROM accounts WHERE nickname = ?1");
      q.text(1, nickname);
      // An account may put its own current name again. The lookup runs under the write lock, so
      // another client cannot take the name between this test and the update.
      if (q.step() && q.col_int(0) != account) return BackendResult::failure(err::kNicknameTaken);
    }
    try {
      Stmt u(db_, "UPDATE accounts SET nickname = ?1 WHERE id = ?2");
      u.text(1, nickname).integer(2, account);
      u.run();
    } catch (const SqlFailure& f) {
      // The UNIQUE column backs up the lookup above; a clash caught here gives the same answer
      // instead of a general store failure.
      if (f.rc == SQLITE_CONSTRAINT) return BackendResult::failure(err::kNicknameTaken);
      throw;
    }
    txn.commit();
    return BackendResult::success(json{{"nickname", nickname}});
  });
}

BackendResult EmbeddedStore::nickname_get(std::int64_t account) {
  return guarded("nickname get", [&] {
    Stmt q(db_, "SELECT nickname FROM accounts WHERE id = ?1");
    q.integer(1, account);
    // The id has no row in this file, so the caller is told to sign in rather than given
    // "unknown".
    if (!q.step()) return BackendResult::failure(err::kNotSignedIn);
    return BackendResult::success(json{{"nickname", q.col_null(0) ? std::string(kNoNickname) : q.col_text(0)}});
  });
}

// The match is exact, including case. Accounts without a nickname hold NULL and match no name, so
// asking for "unknown" does not find them.
BackendResult EmbeddedStore::nickname_exists(const std::string& nickname) {
  return guarded("nickname exists", [&] {
    Stmt q(db_, "SELECT 1 FROM accounts WHERE nickname = ?1");
    q.text(1, nickname);
    return BackendResult::success(json{{"status", q.step() ? "EXISTS" : "NOT_EXISTS"}});
  });
}

// Marks the coupon as used by this account and returns its items; it credits no wallet itself.
// Each account can use a code once, and another account can still use the same code.
BackendResult EmbeddedStore::coupon_use(std::int64_t account, const std::string& code) {
  return guarded("coupon use", [&] {
    Txn txn(db_);
    json items = json::array();
    {
      // Row order is the order in which the items were first added, so the answer lists them the
      // same way each time.
      Stmt q(db_, "SELECT item_code, item_count FROM coupon_items WHERE code = ?1 ORDER BY rowid");
      q.text(1, code);
      while (q.step()) items.push_back({{"ItemCode", q.col_text(0)}, {"ItemCount", q.col_real(1)}});
    }
    // Coupons have no table of their own: a code exists only through its items, so no items means
    // an unknown code.
    if (items.empty()) return BackendResult::failure(err::kCouponUnknown);
    {
      // The write lock is already held, so two clients cannot both pass this test for the same
      // account and code.
      Stmt q(db_, "SELECT 1 FROM coupon_uses WHERE code = ?1 AND account_id = ?2");
      q.text(1, code).integer(2, account);
      if (q.step()) return BackendResult::failure(err::kCouponUsed);
    }
    Stmt use(db_, "INSERT INTO coupon_uses(code, account_id, used_at) VALUES(?1, ?2, ?3)");
    use.text(1, code).integer(2, account).integer(3, unix_now());
    use.run();
    txn.commit();
    return BackendResult::success(json{{"Items", std::move(items)}});
  });
}

bool EmbeddedStore::coupon_add(const std::string& code, const std::string& item_code, double item_count) {
  // SQLite stores NaN as NULL, which the NOT NULL column rejects, and JSON has no number for
  // infinity.
  if (!std::isfinite(item_count)) return false;
  BackendResult r = guarded("coupon add", [&] {
    // Adding the same item to a code again replaces its count: 5 and then 3 leaves 3, not 8.
    Stmt q(db_,
           "INSERT INTO coupon_items(code, item_code, item_count) VALUES(?1, ?2, ?3) "
           "ON CONFLICT(code, item_code) DO UPDATE SET item_count = excluded.item_count");
    q.text(1, code).text(2, item_code).real(3, item_count);
    q.run();
    return BackendResult::success(json::object());
  });
  return r.ok();
}

// Creates the record or replaces the one with the same id. The new score is taken even when it is
// lower than the old one, and only the account that created the record may change it.
BackendResult EmbeddedStore::leaderboard_record(std::int64_t account, const std::string& board,
                                                const std::string& record_id, double score, const std::string& extra) {
  return guarded("leaderboard record", [&] {
    // NaN and the infinities are refused before the transaction starts; they have no JSON form,
    // and NaN would be stored as NULL.
    if (!std::isfinite(score)) return BackendResult::failure(err::kScoreInvalid);
    Txn txn(db_);
    std::optional<std::int64_t> owner;
    double old_score = 0;
    {
      Stmt q(db_, "SELECT account_id, score FROM records WHERE board = ?1 AND record_id = ?2");
      q.text(1, board).text(2, record_id);
      if (q.step()) {
        owner = q.col_int(0);
        old_score = q.col_real(1);
      }
    }
    if (owner && *owner != account) return BackendResult::failure(err::kRecordNotOwned);
    if (!owner) {
      Stmt ins(db_,
               "INSERT INTO records(board, record_id, account_id, score, extra, seq) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
      // next_seq runs in the same transaction, so a new record ranks behind those that already
      // hold an equal score.
      ins.text(1, board).text(2, record_id).integer(3, account).real(4, score).text(5, extra).integer(6, next_seq(db_));
      ins.run();
    } else if (old_score != score) {
      // A changed score queues behind the records that already held it.
      Stmt up(db_, "UPDATE records SET score = ?3, extra = ?4, seq = ?5 WHERE board = ?1 AND record_id = ?2");
      up.text(1, board).text(2, record_id).real(3, score).text(4, extra).integer(5, next_seq(db_));
      up.run();
    } else {
      // The same score again keeps its seq, and with it the record's place among ties; only the
      // extra data changes.
      Stmt up(db_, "UPDATE records SET extra = ?3 WHERE board = ?1 AND record_id = ?2");
      up.text(1, board).text(2, record_id).text(3, extra);
      up.run();
    }
    txn.commit();
    return BackendResult::success(json{{"RecordId", record_id}, {"Score", score}});
  });
}

// Returns the records from range_start up to but not including range_end, counted from 0. The
// range 0 to 3 gives ranks 1, 2 and 3; equal bounds give an empty list, and so does a start past
// the end of the board.
BackendResult EmbeddedStore::leaderboard_range(const std::string& board, int range_start, int range_end) {
  return guarded("leaderboard range", [&] {
    if (range_start < 0 || range_end < range_start) return BackendResult::failure(err::kRangeInvalid);
    Stmt q(db_,
           "SELECT record_id, score, extra FROM records WHERE board = ?1 "
           "ORDER BY score DESC, seq ASC LIMIT ?2 OFFSET ?3");
    // The check above leaves both bounds at 0 or more, so the difference cannot overflow or go
    // negative, which SQLite would read as no limit.
    q.text(1, board).integer(2, range_end - range_start).integer(3, range_start);
    json items = json::array();
    // Raised before each use, so the first row has rank range_start + 1.
    std::int64_t rank = range_start;
    while (q.step()) items.push_back(record_json(++rank, q.col_text(0), q.col_real(1), q.col_text(2)));
    return BackendResult::success(json{{"Items", std::move(items)}});
  });
}

BackendResult EmbeddedStore::leaderboard_show(const std::string& board, const std::string& record_id) {
  return guarded("leaderboard show", [&] {
    Stmt q(db_, "SELECT score, extra, seq FROM records WHERE board = ?1 AND record_id = ?2");
    q.text(1, board).text(2, record_id);
    if (!q.step()) return BackendResult::failure(err::kRecordNotFound);
    double score = q.col_real(0);
    std::string extra = q.col_text(1);
    std::int64_t seq = q.col_int(2);
    // Counts the higher scores and the equal scores with a smaller seq, which matches the order
    // leaderboard_range uses. For scores 90, 80 (seq 2) and 80 (seq 4), the last has 1 + 1 records
    // ahead and rank 3. The first query still stands on its row, so its read stays open and the
    // counts see the same state of the file.
    Stmt ahead(db_,
               "SELECT (SELECT COUNT(*) FROM records WHERE board = ?1 AND score > ?2) + "
               "(SELECT COUNT(*) FROM records WHERE board = ?1 AND score = ?2 AND seq < ?3)");
    ahead.text(1, board).real(2, score).integer(3, seq);
    std::int64_t rank = ahead.step() ? ahead.col_int(0) + 1 : 0;
    return BackendResult::success(record_json(rank, record_id, score, extra));
  });
}

// Removes a record for its owner only. A missing record and someone else's record get different
// answers, and neither changes the board.
BackendResult EmbeddedStore::leaderboard_delete(std::int64_t account, const std::string& board,
                                                const std::string& record_id) {
  return guarded("leaderboard delete", [&] {
    Txn txn(db_);
    {
      // The inner scope finalizes the lookup before the delete runs; the write lock keeps the
      // owner it found valid until the commit.
      Stmt q(db_, "SELECT account_id FROM records WHERE board = ?1 AND record_id = ?2");
      q.text(1, board).text(2, record_id);
      if (!q.step()) return BackendResult::failure(err::kRecordNotFound);
      if (q.col_int(0) != account) return BackendResult::failure(err::kRecordNotOwned);
    }
    Stmt del(db_, "DELETE FROM records WHERE board = ?1 AND record_id = ?2");
    del.text(1, board).text(2, record_id);
    del.run();
    txn.commit();
    return BackendResult::success(json{{"RecordId", record_id}});
  });
}

}  // namespace eng
