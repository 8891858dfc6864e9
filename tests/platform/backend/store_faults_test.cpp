// The store under faults: only a damaged file is set aside; a full disk, a held lock, an unreadable
// file, a path too long or a special file leave the store as it is, down for now, and the same
// account and wallet come back once the fault clears.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/backend/embedded_store.h"
#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

namespace stdfs = std::filesystem;
namespace err = backend_error;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `body` in a child process and returns its exit code (-signal when it was killed).
int in_child(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int code = 100;
    try {
      code = body();
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// The guest account and the wallet as the store answers them, as one comparable text.
std::string account_and_wallet(EmbeddedStore& store) {
  auto account = store.install_account("device", "");
  if (!account) return "<no account>";
  BackendResult w = store.wallet_get_all(account->id);
  return account->open_id + " " + (w.ok() ? w.values.dump() : "<" + w.error_code + ">");
}

// A lock another connection holds on the file, rollback-journal style, so nobody may read.
class Locker {
 public:
  explicit Locker(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    ok_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS other(x)", nullptr, nullptr, nullptr) ==
          SQLITE_OK;
  }
  ~Locker() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  bool ok() const { return ok_; }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

enum class Fault { NotADatabase, BrokenPage, FullDisk, HeldLock, Unreadable, PathTooLong, NotAFile };

const char* name(Fault f) {
  return (const char*[]){"a file that is not a database", "a page that fails the integrity check", "a full disk",
                         "a lock held past the busy time-out", "an unreadable file", "a path too long for the store",
                         "a FIFO in the file's place"}[int(f)];
}

class StoreFaults : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

  EmbeddedStoreOptions options(const std::string& path) {
    return {.db_path = path, .busy_timeout_ms = 100, .reopen_interval_ms = 0};
  }

  // A store with a guest account and a wallet; its text as the store answered it.
  std::string make_store(const std::string& path) {
    EmbeddedStore store(options(path));
    EXPECT_TRUE(store.ok());
    auto account = store.install_account("device", "KR");
    EXPECT_TRUE(account);
    if (!account) return "";
    EXPECT_TRUE(store.wallet_set(account->id, {{"DI", 120}, {"GE", 7}}).ok());
    EXPECT_TRUE(store.storage_save(account->id, "savedata", "the player's save", true).ok());
    return account_and_wallet(store);
  }

  test::TempDir dir_;
};

TEST_F(StoreFaults, OnlyADamagedFileIsSetAsideAndEveryOtherFaultKeepsTheStoreAndItsAccount) {
  for (Fault fault : {Fault::NotADatabase, Fault::BrokenPage, Fault::FullDisk, Fault::HeldLock, Fault::Unreadable, Fault::PathTooLong, Fault::NotAFile}) {
    SCOPED_TRACE(name(fault));
    const std::string folder = dir_.file(std::string("case-") + std::to_string(int(fault)));
    stdfs::create_directories(folder);
    std::string db = folder + "/backend.sqlite";
    const std::string before = fault == Fault::NotAFile ? "" : make_store(db);
    const std::string bytes = slurp(db);

    // The fault, and a store opened while it lasts.
    auto open_during_fault = [&](const std::string& path) {
      Log::clear_history();
      EmbeddedStore store(options(path));
      EXPECT_FALSE(store.ok());
      EXPECT_TRUE(store.set_aside_path().empty());
      EXPECT_FALSE(store.down_reason().empty());
      EXPECT_FALSE(store.install_account("device", ""));
      EXPECT_EQ(store.wallet_get_all(1).error_code, err::kStoreUnavailable);
      EXPECT_TRUE(Log::seen("unavailable for now"));
    };
    std::string reopen_at = db;
    if (fault == Fault::NotADatabase || fault == Fault::BrokenPage) {
      std::string damaged = fault == Fault::NotADatabase ? std::string("some text the disk left behind") : bytes;
      if (fault == Fault::BrokenPage) {
        // The second page holds the first table's rows; its header is overwritten with noise.
        const size_t page = 4096;
        ASSERT_GT(damaged.size(), page + 64);
        for (size_t i = page; i < page + 64; ++i) damaged[i] = char(0xA5);
      }
      { std::ofstream(db, std::ios::binary | std::ios::trunc) << damaged; }
      Log::clear_history();
      EmbeddedStore store(options(db));
      ASSERT_TRUE(store.ok());
      ASSERT_FALSE(store.set_aside_path().empty());
      EXPECT_EQ(slurp(store.set_aside_path()), damaged) << "the damaged file is kept whole";
      EXPECT_TRUE(Log::seen(store.set_aside_path()));
      EXPECT_NE(account_and_wallet(store), before) << "a fresh store, a new account";
      continue;
    }
    if (fault == Fault::FullDisk) {
      // No file may grow in the child: the store's shared-memory file cannot be sized.
      const int code = in_child([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        EmbeddedStore store(options(db));
        if (store.ok() || !store.set_aside_path().empty()) return 1;
        return store.wallet_get_all(1).error_code == err::kStoreUnavailable ? 0 : 2;
      });
      EXPECT_EQ(code, 0);
    } else if (fault == Fault::HeldLock) {
      Locker lock(db);
      ASSERT_TRUE(lock.ok());
      open_during_fault(db);
    } else if (fault == Fault::Unreadable) {
      ::chmod(folder.c_str(), 0777);
      ::chmod(db.c_str(), 0);
      // Root reads any file; the check runs as an ordinary user then.
      const int code = in_child([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 3;
        EmbeddedStore store(options(db));
        if (store.ok() || !store.set_aside_path().empty()) return 1;
        return store.wallet_get_all(1).error_code == err::kStoreUnavailable ? 0 : 2;
      });
      EXPECT_EQ(code, 0);
      ::chmod(db.c_str(), 0644);
    } else if (fault == Fault::PathTooLong) {
      // The same folder reached through a path longer than the store accepts.
      std::string deep = folder;
      for (int i = 0; i < 3; ++i) deep += "/" + std::string(200, char('a' + i));
      stdfs::create_directories(stdfs::path(deep).parent_path());
      stdfs::rename(folder + "/backend.sqlite", deep);
      open_during_fault(deep);
      EXPECT_EQ(slurp(deep), bytes);
      stdfs::rename(deep, db);
    } else {
      ASSERT_EQ(::mkfifo(db.c_str(), 0644), 0);
      open_during_fault(db);
      struct stat st {};
      ASSERT_EQ(::lstat(db.c_str(), &st), 0);
      EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left as it is";
      ::unlink(db.c_str());
    }

    // Nothing was moved, deleted or replaced, and the store is back as it was.
    std::vector<std::string> names;
    for (const auto& e : stdfs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    for (const auto& n : names) EXPECT_EQ(n.find("unusable"), std::string::npos) << n;
    if (fault == Fault::NotAFile) continue;
    // (The locker itself rewrites the journal-mode bytes of the header.)
    if (fault != Fault::HeldLock) {
      EXPECT_EQ(slurp(db), bytes);
    }
    EmbeddedStore after(options(reopen_at));
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(account_and_wallet(after), before);
  }
}

TEST_F(StoreFaults, ADamagedStoreThatCannotBeMovedAsideIsKeptAndNeverDeleted) {
  // A file name so long that the set-aside name would pass the file system's limit.
  const std::string db = dir_.file(std::string(240, 's'));
  { std::ofstream(db, std::ios::binary) << "not a database"; }
  Log::clear_history();
  EmbeddedStore store(options(db));
  EXPECT_FALSE(store.ok());
  EXPECT_TRUE(store.set_aside_path().empty());
  EXPECT_EQ(slurp(db), "not a database");
  EXPECT_TRUE(Log::seen("could not be moved aside"));
  EXPECT_FALSE(Log::seen("moved the damaged"));
  EXPECT_EQ(store.wallet_get_all(1).error_code, err::kStoreUnavailable);
  EXPECT_FALSE(store.ensure_open()) << "no later call replaces it either";
  EXPECT_EQ(slurp(db), "not a database");
}

TEST_F(StoreFaults, AStoreDownAtStartComesBackOnALaterCallOnceTheLockIsGone) {
  const std::string db = dir_.file("backend.sqlite");
  const std::string before = make_store(db);
  auto lock = std::make_unique<Locker>(db);
  ASSERT_TRUE(lock->ok());
  EmbeddedStore store(options(db));
  ASSERT_FALSE(store.ok());
  EXPECT_FALSE(store.install_account("device", ""));
  lock.reset();
  EXPECT_EQ(account_and_wallet(store), before);
  EXPECT_TRUE(store.ok());
}

TEST_F(StoreFaults, AStoreFromANewerBuildIsLeftAloneAndStaysDown) {
  const std::string db = dir_.file("backend.sqlite");
  make_store(db);
  {
    sqlite3* raw = nullptr;
    sqlite3_open(db.c_str(), &raw);
    sqlite3_exec(raw, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
  }
  const std::string bytes = slurp(db);
  EmbeddedStore store(options(db));
  EXPECT_FALSE(store.ok());
  EXPECT_TRUE(store.set_aside_path().empty());
  EXPECT_NE(store.down_reason().find("newer"), std::string::npos) << store.down_reason();
  EXPECT_FALSE(store.ensure_open());
  EXPECT_EQ(slurp(db), bytes);
}

TEST_F(StoreFaults, ASlotValuePastTheCapIsRefusedAndTheOldValueKept) {
  EmbeddedStoreOptions o = options(dir_.file("backend.sqlite"));
  o.max_value_bytes = 1024;
  EmbeddedStore store(o);
  auto account = store.install_account("device", "");
  ASSERT_TRUE(account);
  ASSERT_TRUE(store.storage_save(account->id, "savedata", "kept", true).ok());
  EXPECT_EQ(store.storage_save(account->id, "savedata", std::string(1025, 'x'), true).error_code, err::kValueTooLarge);
  EXPECT_TRUE(store.storage_save(account->id, "savedata", std::string(1024, 'y'), true).ok());
  EXPECT_EQ(store.storage_load(account->id, "savedata").values["StorageValue"], std::string(1024, 'y'));
}

}  // namespace
}  // namespace eng
