// The embedded backend behaves like a real service: accounts, slots, wallet, nicknames, coupons, boards.
#include "platform/backend/embedded_backend.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/backend/embedded_store.h"
#include "platform/core/log.h"
#include "tests/support/fake_backend.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using json = nlohmann::ordered_json;
namespace err = backend_error;

// The board needs no setup: the first record posted under this key is enough.
constexpr const char* kBoard = "board-main";

// Runs the embedded backend against a SQLite file in a new temporary directory for each test.
// Several clients can open that one file, and the install name decides which guest account a
// client gets, so "a" and "b" act as two devices of one service. The helpers turn the callback
// calls into plain return values through call(), which lets a test read as a list of steps.
class EmbeddedBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

  std::string db() const { return dir_.file("backend.sqlite"); }

  // The same install name leads back to the same account, another name to a different one. busy_ms
  // is how long a write waits for a lock held by someone else; the test with a held lock passes 50
  // so that it fails quickly.
  std::unique_ptr<EmbeddedBackend> open(const std::string& install = "device", int busy_ms = 3000) {
    return std::make_unique<EmbeddedBackend>(
        EmbeddedBackendOptions{.db_path = db(), .locale = "ko_KR.UTF-8", .install = install, .busy_timeout_ms = busy_ms});
  }

  // A client of `install` that has signed in.
  std::unique_ptr<EmbeddedBackend> signed_in(const std::string& install = "device") {
    auto b = open(install);
    BackendResult r = call(*b, [](Backend& x, BackendCallback cb) { x.sign_in_guest(cb); });
    // An ASSERT cannot be used here, because it returns without a value and this function returns
    // the client.
    EXPECT_TRUE(r.ok()) << r.error_code;
    return b;
  }

  // Waits for the answer and returns it. If none comes, the test is marked as failed and a made-up
  // failure is returned, so callers can go on reading a result without checking for an empty one.
  static BackendResult call(Backend& b, const std::function<void(Backend&, BackendCallback)>& start) {
    auto r = run_backend_call([&](BackendCallback cb) { start(b, std::move(cb)); });
    if (!r) {
      ADD_FAILURE() << "the call never answered";
      return BackendResult::failure("NO_ANSWER");
    }
    return *r;
  }

  // A failure comes back as its code in angle brackets, so a failed comparison prints the reason
  // instead of throwing on a missing member.
  static std::string nickname(Backend& b) {
    BackendResult r = call(b, [](Backend& x, BackendCallback cb) { x.nickname_get(cb); });
    return r.ok() ? r.values["nickname"].get<std::string>() : "<" + r.error_code + ">";
  }

  static BackendResult put_nickname(Backend& b, const std::string& name) {
    return call(b, [&](Backend& x, BackendCallback cb) { x.nickname_put(name, true, cb); });
  }

  static BackendResult save(Backend& b, const std::string& key, const std::string& value) {
    return call(b, [&](Backend& x, BackendCallback cb) { x.storage_save(key, value, true, cb); });
  }

  static BackendResult load(Backend& b, const std::string& key) {
    return call(b, [&](Backend& x, BackendCallback cb) { x.storage_load(key, cb); });
  }

  // Returns -1 on failure, which cannot be mistaken for a balance because the wallet refuses
  // negative ones.
  static std::int64_t balance(Backend& b, const std::string& code) {
    BackendResult r = call(b, [&](Backend& x, BackendCallback cb) { x.wallet_get(code, cb); });
    EXPECT_TRUE(r.ok()) << r.error_code;
    return r.ok() ? r.values["amount"].get<std::int64_t>() : -1;
  }

  static BackendResult record(Backend& b, const std::string& id, double score, const std::string& extra = "") {
    return call(b, [&](Backend& x, BackendCallback cb) { x.leaderboard_record(kBoard, id, score, extra, cb); });
  }

  // "id:rank" for each row of the board's first `n` rows.
  static std::vector<std::string> standings(Backend& b, int n = 20) {
    // The range starts at 0 and leaves out its end, so 0 to n gives at most n rows.
    BackendResult r = call(b, [&](Backend& x, BackendCallback cb) { x.leaderboard_range(kBoard, 0, n, cb); });
    std::vector<std::string> out;
    // The code takes the place of the rows, so comparing with the expected list shows why the call
    // failed.
    if (!r.ok()) return {"<" + r.error_code + ">"};
    for (const auto& item : r.values["Items"])
      out.push_back(item["RecordId"].get<std::string>() + ":" + std::to_string(item["Rank"].get<int>()));
    return out;
  }

  test::TempDir dir_;
};

TEST_F(EmbeddedBackendTest, AnInstallKeepsOneGuestAccountWithARandomOpenIdTheLocaleCountryAndNoNickname) {
  // Kept outside the block below, which closes the first client. The second one must then find the
  // account in the file, not in memory.
  std::string first_id;
  {
    auto b = open();
    BackendResult r = call(*b, [](Backend& x, BackendCallback cb) { x.sign_in_guest(cb); });
    ASSERT_TRUE(r.ok());
    first_id = r.values["openID"].get<std::string>();
    // 32 hexadecimal digits hold 128 bits.
    EXPECT_EQ(first_id.size(), 32u);
    EXPECT_EQ(first_id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(r.values["nickname"], "unknown");
    // Comes from the locale that open() passes, "ko_KR.UTF-8".
    EXPECT_EQ(r.values["country"], "KR");
    EXPECT_EQ(r.raw, r.values.dump());
  }
  auto again = open();
  BackendResult r = call(*again, [](Backend& x, BackendCallback cb) { x.sign_in_guest(cb); });
  EXPECT_EQ(r.values["openID"], first_id);
  // Uses the same database file, so the new account is due to the install name alone.
  auto other = open("second-device");
  BackendResult o = call(*other, [](Backend& x, BackendCallback cb) { x.sign_in_guest(cb); });
  EXPECT_NE(o.values["openID"], first_id);
}

TEST_F(EmbeddedBackendTest, CallsBeforeTheSignInAreRefused) {
  // Uses open() and not signed_in(), so this client has no account yet.
  auto b = open();
  EXPECT_EQ(save(*b, "savedata", "x").error_code, err::kNotSignedIn);
  EXPECT_EQ(load(*b, "savedata").error_code, err::kNotSignedIn);
  EXPECT_EQ(put_nickname(*b, "Fox").error_code, err::kNotSignedIn);
  EXPECT_EQ(call(*b, [](Backend& x, BackendCallback cb) { x.wallet_get_all(cb); }).error_code, err::kNotSignedIn);
  EXPECT_EQ(record(*b, "Fox", 1).error_code, err::kNotSignedIn);
}

TEST_F(EmbeddedBackendTest, ANicknameHeldByAnotherAccountIsRefused) {
  auto a = signed_in("a");
  auto b = signed_in("b");
  EXPECT_TRUE(put_nickname(*a, "Fox").ok());
  // Putting the name the account already holds is not a conflict with itself.
  EXPECT_EQ(put_nickname(*a, "Fox").values["nickname"], "Fox");

  BackendResult taken = put_nickname(*b, "Fox");
  EXPECT_FALSE(taken.ok());
  EXPECT_EQ(taken.error_code, err::kNicknameTaken);
  EXPECT_EQ(taken.values["ErrorCode"], err::kNicknameTaken);
  // The refused request leaves the other account as it was, still without a name.
  EXPECT_EQ(nickname(*b), "unknown");
  // The refusal does not depend on the flag: false gives the same error as true did above.
  EXPECT_EQ(call(*b, [](Backend& x, BackendCallback cb) { x.nickname_put("Fox", false, cb); }).error_code,
            err::kNicknameTaken);

  auto exists = [&](const std::string& n) {
    return call(*b, [&](Backend& x, BackendCallback cb) { x.nickname_exists(n, cb); }).values["status"];
  };
  EXPECT_EQ(exists("Fox"), "EXISTS");
  // Names are compared with regard to case, so "fox" is free while "Fox" is held.
  EXPECT_EQ(exists("fox"), "NOT_EXISTS");

  // Once released, the name is free again.
  EXPECT_TRUE(put_nickname(*a, "Wolf").ok());
  // An account holds one nickname at a time, so taking "Wolf" gave up "Fox" in the same step.
  EXPECT_TRUE(put_nickname(*b, "Fox").ok());
  EXPECT_EQ(nickname(*a), "Wolf");
  EXPECT_EQ(nickname(*b), "Fox");
}

TEST_F(EmbeddedBackendTest, TheEmptyNicknameAndThePlaceholderUnknownCannotBeTaken) {
  auto a = signed_in();
  EXPECT_EQ(put_nickname(*a, "").error_code, err::kNicknameInvalid);
  // An account without a nickname reports "unknown". If someone could take that name, the two
  // could not be told apart.
  EXPECT_EQ(put_nickname(*a, "unknown").error_code, err::kNicknameInvalid);
  EXPECT_EQ(nickname(*a), "unknown");
}

TEST_F(EmbeddedBackendTest, PrivateSlotsAreReadAndWrittenOnlyByTheirOwnAccount) {
  auto a = signed_in("a");
  auto b = signed_in("b");
  ASSERT_TRUE(save(*a, "savedata", "alpha").ok());

  // The key is the same but the slot belongs to the other account. Reading a slot that was never
  // written succeeds and leaves out StorageValue, so a caller must look for the member and not
  // rely on ok().
  BackendResult seen_by_b = load(*b, "savedata");
  EXPECT_TRUE(seen_by_b.ok());
  EXPECT_FALSE(seen_by_b.values.contains("StorageValue"));

  ASSERT_TRUE(save(*b, "savedata", "beta").ok());
  EXPECT_EQ(load(*a, "savedata").values["StorageValue"], "alpha");
  EXPECT_EQ(load(*b, "savedata").values["StorageValue"], "beta");

  // A cleared slot reads as the empty text, which is not the same as a slot never written.
  ASSERT_TRUE(save(*a, "savedata", "").ok());
  BackendResult cleared = load(*a, "savedata");
  ASSERT_TRUE(cleared.values.contains("StorageValue"));
  EXPECT_EQ(cleared.values["StorageValue"], "");
}

TEST_F(EmbeddedBackendTest, WalletBalancesSurviveAReopenOfTheDatabase) {
  {
    auto a = signed_in();
    BackendResult set = call(*a, [](Backend& x, BackendCallback cb) {
      x.wallet_set({{"GE", 120}, {"DI", 60}}, cb);
    });
    ASSERT_TRUE(set.ok());
    // wallet_set answers with "Items" holding currency_code and currency_amount, while
    // wallet_get_all below uses "items" with currency and amount. The two need different parsing.
    EXPECT_EQ(set.values["Items"], json::parse(R"([{"currency_code":"GE","currency_amount":120},
                                                   {"currency_code":"DI","currency_amount":60}])"));
    // A charge adds to the balance: DD has not been set before, so it goes from 0 to 50.
    ASSERT_TRUE(call(*a, [](Backend& x, BackendCallback cb) { x.wallet_charge({{"DD", 50}}, cb); }).ok());
    BackendResult sub = call(*a, [](Backend& x, BackendCallback cb) { x.wallet_subtract("GE", 20, cb); });
    // 120 less the 20 taken away.
    EXPECT_EQ(sub.values["amount"], 100);
  }
  auto reopened = signed_in();
  BackendResult all = call(*reopened, [](Backend& x, BackendCallback cb) { x.wallet_get_all(cb); });
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(all.values["items"], json::parse(R"([{"currency":"GE","amount":100},{"currency":"DI","amount":60},
                                                 {"currency":"DD","amount":50}])"));
  // TT is a known currency without a stored balance. It reads as 0 but does not appear in the full
  // list above.
  EXPECT_EQ(balance(*reopened, "TT"), 0);
}

TEST_F(EmbeddedBackendTest, TheWalletRefusesAWholeRequestThatWouldMakeABalanceNegative) {
  auto a = signed_in();
  ASSERT_TRUE(call(*a, [](Backend& x, BackendCallback cb) { x.wallet_set({{"GE", 10}, {"DI", 5}}, cb); }).ok());

  struct Case {
    const char* what;
    std::function<void(Backend&, BackendCallback)> start;
    std::string_view error;
  };
  // Where a request names two currencies, the valid one comes first, so a wallet that applied
  // entries one by one would be caught. In the charge, GE would become 15 before DI failed at 5 -
  // 6 = -1. Subtracting -5 would raise the balance, so it has an error of its own.
  const Case cases[] = {
      {"set with one negative balance", [](Backend& x, BackendCallback cb) { x.wallet_set({{"GE", 99}, {"DI", -1}}, cb); },
       err::kBalanceNegative},
      {"charge that overdraws one currency",
       [](Backend& x, BackendCallback cb) { x.wallet_charge({{"GE", 5}, {"DI", -6}}, cb); }, err::kBalanceNegative},
      {"subtract more than the balance", [](Backend& x, BackendCallback cb) { x.wallet_subtract("GE", 11, cb); },
       err::kBalanceNegative},
      {"subtract a negative amount", [](Backend& x, BackendCallback cb) { x.wallet_subtract("GE", -5, cb); },
       err::kAmountInvalid},
      {"set an unknown currency", [](Backend& x, BackendCallback cb) { x.wallet_set({{"GE", 1}, {"", 1}}, cb); },
       err::kCurrencyUnknown},
      {"read an unknown currency", [](Backend& x, BackendCallback cb) { x.wallet_get("XX", cb); },
       err::kCurrencyUnknown},
  };
  for (const auto& c : cases) {
    BackendResult r = call(*a, c.start);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error_code, c.error) << c.what;
    // Both balances must still be at their starting values after each case, which also lets the
    // cases run in any order.
    EXPECT_EQ(balance(*a, "GE"), 10) << c.what;
    EXPECT_EQ(balance(*a, "DI"), 5) << c.what;
  }

  // On a wallet that is already in use, wallet_init keeps the balances, so GE stays at 10, and it
  // answers with all seven currencies, giving 0 for those not set.
  BackendResult init = call(*a, [](Backend& x, BackendCallback cb) { x.wallet_init(cb); });
  ASSERT_TRUE(init.ok());
  ASSERT_EQ(init.values["Items"].size(), 7u);
  EXPECT_EQ(init.values["Items"][0], json::parse(R"({"currency_code":"GE","currency_amount":10})"));
  EXPECT_EQ(init.values["Items"][6], json::parse(R"({"currency_code":"TT","currency_amount":0})"));
}

TEST_F(EmbeddedBackendTest, TheBoardRanksByScoreWithTiesGoingToTheRecordThatReachedTheScoreFirst) {
  auto a = signed_in("a");
  auto b = signed_in("b");
  auto c = signed_in("c");
  ASSERT_TRUE(record(*a, "alice", 100, "1_-5500_KR").ok());
  ASSERT_TRUE(record(*b, "bob", 200).ok());
  ASSERT_TRUE(record(*c, "carol", 100).ok());
  // Tied records do not share a rank: alice and carol both have 100, and alice gets 2 because she
  // was first.
  EXPECT_EQ(standings(*a), (std::vector<std::string>{"bob:1", "alice:2", "carol:3"}));

  // Posting the same score again keeps the place; reaching it anew queues behind carol.
  ASSERT_TRUE(record(*a, "alice", 100, "2_-5500_KR").ok());
  EXPECT_EQ(standings(*a), (std::vector<std::string>{"bob:1", "alice:2", "carol:3"}));
  // A new score replaces the old one even when it is lower; the board keeps the latest score and
  // not the best. The change to 90 also gives up the time at which alice first reached 100.
  ASSERT_TRUE(record(*a, "alice", 90).ok());
  ASSERT_TRUE(record(*a, "alice", 100).ok());
  EXPECT_EQ(standings(*a), (std::vector<std::string>{"bob:1", "carol:2", "alice:3"}));

  // Positions count from 0 and the end is left out, so 1 to 2 is one row, the one with rank 2.
  BackendResult page = call(*a, [](Backend& x, BackendCallback cb) { x.leaderboard_range(kBoard, 1, 2, cb); });
  ASSERT_EQ(page.values["Items"].size(), 1u);
  EXPECT_EQ(page.values["Items"][0],
            json::parse(R"({"Rank":2,"RotationCount":1,"RecordId":"carol","Score":100.0,"ExtraData":""})"));

  // Client b may read a record that belongs to a; ownership limits writing and deleting.
  BackendResult show = call(*b, [](Backend& x, BackendCallback cb) { x.leaderboard_show(kBoard, "alice", cb); });
  ASSERT_TRUE(show.ok());
  EXPECT_EQ(show.values["Rank"], 3);
  EXPECT_EQ(show.values["RotationCount"], 1);
  EXPECT_EQ(show.values["RecordId"], "alice");
  // The score stays a floating-point number in the JSON even when it is whole, so a reader can
  // rely on one type.
  EXPECT_TRUE(show.values["Score"].is_number_float());
  EXPECT_EQ(show.values["Score"], 100.0);
  // The last post for alice gave no extra text, and that replaced the earlier "2_-5500_KR".
  EXPECT_EQ(show.values["ExtraData"], "");

  EXPECT_EQ(call(*a, [](Backend& x, BackendCallback cb) { x.leaderboard_show(kBoard, "nobody", cb); }).error_code,
            err::kRecordNotFound);
  // A start after the end is an error, not an empty page.
  EXPECT_EQ(call(*a, [](Backend& x, BackendCallback cb) { x.leaderboard_range(kBoard, 5, 2, cb); }).error_code,
            err::kRangeInvalid);
}

TEST_F(EmbeddedBackendTest, ADeleteRemovesOnlyTheCallersOwnRecords) {
  auto a = signed_in("a");
  auto b = signed_in("b");
  ASSERT_TRUE(record(*a, "alice", 10).ok());
  ASSERT_TRUE(record(*b, "bob", 20).ok());

  auto remove = [&](Backend& who, const std::string& id) {
    return call(who, [&](Backend& x, BackendCallback cb) { x.leaderboard_delete(kBoard, id, cb); });
  };
  EXPECT_EQ(remove(*b, "alice").error_code, err::kRecordNotOwned);
  // A record id belongs to the account that posted it, so posting under it from another account is
  // refused as well. Had the 999 been stored, alice would be first in the standings below.
  EXPECT_EQ(record(*b, "alice", 999).error_code, err::kRecordNotOwned);
  EXPECT_EQ(standings(*a), (std::vector<std::string>{"bob:1", "alice:2"}));

  EXPECT_TRUE(remove(*a, "alice").ok());
  // Once the record is gone the answer is "not found", which is a different error from a record
  // owned by someone else.
  EXPECT_EQ(remove(*a, "alice").error_code, err::kRecordNotFound);
  EXPECT_EQ(standings(*a), (std::vector<std::string>{"bob:1"}));
}

TEST_F(EmbeddedBackendTest, ACouponIsRedeemedOncePerAccount) {
  {
    EmbeddedStore operator_side({.db_path = db()});
    // Two entries under one code make a single coupon that gives two items.
    ASSERT_TRUE(operator_side.coupon_add("WELCOME", "1001", 2.5));
    ASSERT_TRUE(operator_side.coupon_add("WELCOME", "gem", 100));
  }
  auto a = signed_in("a");
  auto b = signed_in("b");
  auto use = [&](Backend& who, const std::string& code) {
    return call(who, [&](Backend& x, BackendCallback cb) { x.coupon_use(code, cb); });
  };
  BackendResult first = use(*a, "WELCOME");
  ASSERT_TRUE(first.ok());
  // The items come in the order they were added, and the counts are floating-point, so 100 is
  // answered as 100.0.
  EXPECT_EQ(first.values["Items"], json::parse(R"([{"ItemCode":"1001","ItemCount":2.5},
                                                   {"ItemCode":"gem","ItemCount":100.0}])"));
  // The use is stored for the account and not for the coupon, so b can still redeem the same code
  // below.
  EXPECT_EQ(use(*a, "WELCOME").error_code, err::kCouponUsed);
  EXPECT_TRUE(use(*b, "WELCOME").ok());
  EXPECT_EQ(use(*a, "NOPE").error_code, err::kCouponUnknown);
}

// Text that would change a statement if it were spliced into SQL, or trip a naive reader.
const std::string kHostile[] = {
    "'; DROP TABLE slots; --",
    "\" OR 1=1 --",
    "x' OR '1'='1",
    "Robert'); DELETE FROM accounts; --",
    "<b>bold</b><script>alert(1)</script>",
    "ctrl\x01\x07\x1b[31m\ttab\nline",
    std::string("nul\0inside", 10),
    "%_*?[]",
    "\xF0\x9F\x99\x82 smile",
    std::string(5000, 'n'),
    "\xC3\x28 not utf-8",
};

TEST_F(EmbeddedBackendTest, HostileKeysNicknamesRecordIdsAndCouponCodesAreStoredAsGivenAndChangeNoQuery) {
  auto a = signed_in("a");
  auto b = signed_in("b");
  // Client b's slot, nickname and record are there to be damaged: if one of the texts changed a
  // query, the checks after the loop would find them missing or altered.
  ASSERT_TRUE(save(*b, "canary", "still here").ok());
  ASSERT_TRUE(put_nickname(*b, "bystander").ok());
  ASSERT_TRUE(record(*b, "bystander", 50).ok());
  {
    EmbeddedStore operator_side({.db_path = db()});
    ASSERT_TRUE(operator_side.coupon_add("REAL", "gem", 1));
  }

  int recorded = 0;
  for (const auto& text : kHostile) {
    // The JSON form makes control characters readable, and the cut keeps the 5000-character text
    // short. The helper is used because plain dump() throws by default on the entry that is not
    // valid UTF-8.
    SCOPED_TRACE(backend_json_text(json(text)).substr(0, 60));
    ASSERT_TRUE(save(*a, text, text).ok());
    BackendResult loaded = load(*a, text);
    // Key and value must come back byte for byte, including the text with a zero byte in the
    // middle, which would be cut short if it were handled as a C string.
    EXPECT_EQ(loaded.values["StorageKey"], text);
    EXPECT_EQ(loaded.values["StorageValue"], text);
    EXPECT_FALSE(load(*b, text).values.contains("StorageValue"));

    // Asked before a takes the name, so a match here would mean that the text had matched some
    // other row.
    EXPECT_EQ(call(*b, [&](Backend& x, BackendCallback cb) { x.nickname_exists(text, cb); }).values["status"],
              "NOT_EXISTS");
    ASSERT_TRUE(put_nickname(*a, text).ok());
    EXPECT_EQ(nickname(*a), text);
    EXPECT_EQ(put_nickname(*b, text).error_code, err::kNicknameTaken);

    // The scores run from 10 to 20 over the eleven texts, so the bystander's 50 stays at the top
    // for the check after the loop.
    ASSERT_TRUE(record(*a, text, 10 + recorded, text).ok());
    ++recorded;
    BackendResult shown = call(*b, [&](Backend& x, BackendCallback cb) { x.leaderboard_show(kBoard, text, cb); });
    EXPECT_EQ(shown.values["RecordId"], text);
    EXPECT_EQ(shown.values["ExtraData"], text);

    // Spliced into a query, a text such as "x' OR '1'='1" could match the coupon "REAL". The
    // answer must be that the code is unknown.
    EXPECT_EQ(call(*a, [&](Backend& x, BackendCallback cb) { x.coupon_use(text, cb); }).error_code,
              err::kCouponUnknown);
  }
  EXPECT_EQ(load(*b, "canary").values["StorageValue"], "still here");
  EXPECT_EQ(nickname(*b), "bystander");
  // One row for each text plus the bystander's, so no two texts were merged into one record.
  EXPECT_EQ(standings(*b, 100).size(), static_cast<size_t>(recorded + 1));
  EXPECT_EQ(standings(*b, 1), (std::vector<std::string>{"bystander:1"}));
  // Works only if a has not used the coupon yet, so none of the texts redeemed it by accident.
  EXPECT_TRUE(call(*a, [](Backend& x, BackendCallback cb) { x.coupon_use("REAL", cb); }).ok());
}

// Holds a write lock on a file the way another process would.
class Locker {
 public:
  // The journal mode is set first because SQLite does not switch to or from WAL inside a
  // transaction. The extra table gives the lock holder something to write without touching the
  // backend's own tables. BEGIN EXCLUSIVE takes the lock at once, and ok_ tells whether that last
  // step worked.
  Locker(const std::string& path, const char* journal_mode) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_, (std::string("PRAGMA journal_mode=") + journal_mode).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS other(x)", nullptr, nullptr, nullptr);
    ok_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE; INSERT INTO other VALUES(1)", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~Locker() { release(); }
  bool ok() const { return ok_; }
  // Rolls back so that the inserted row does not stay, then closes the connection. Clearing the
  // pointer makes a second call, such as the one from the destructor, do nothing.
  void release() {
    if (db_) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db_);
    }
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

// With a negative position the file is created or emptied first. With a position of 0 or more the
// bytes overwrite that part of an existing file and the rest stays as it is.
void write_file(const std::string& path, const std::string& bytes, std::streamoff at = -1) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary | (at < 0 ? std::ios::trunc : std::ios::openmode{}));
  if (at >= 0) f.seekp(at);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(EmbeddedBackendTest, ADamagedFileIsReportedSetAsideAndReplacedByAnEmptyStore) {
  // Garbage was never a database. ZeroedHeader is a real one whose first 100 bytes, the SQLite
  // file header, are wiped while the data behind them is still there.
  enum class Harm { Garbage, ZeroedHeader };
  for (Harm harm : {Harm::Garbage, Harm::ZeroedHeader}) {
    SCOPED_TRACE(static_cast<int>(harm));
    // Clears what the round before left, including the file it set aside, so that the checks below
    // cannot pass on old files.
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    if (harm == Harm::Garbage) {
      { std::ofstream(db()) << "this is not a database, just some text the disk left behind"; }
    } else {
      {
        // The block closes this client before the header is overwritten; a connection that was
        // still open could write to the file again afterwards.
        auto first = signed_in();
        ASSERT_TRUE(save(*first, "savedata", "old").ok());
      }
      write_file(db(), std::string(100, '\0'), 0);
    }
    Log::clear_history();

    auto b = open("device", 50);
    // The repair is done while the backend is opened, so the store is ready before the first call.
    ASSERT_TRUE(b->store_ok());
    ASSERT_FALSE(b->set_aside_path().empty());
    // The damaged file is moved and not deleted, so its contents can still be examined.
    EXPECT_TRUE(std::filesystem::exists(b->set_aside_path()));
    EXPECT_TRUE(Log::seen(db()));
    EXPECT_TRUE(Log::seen(b->set_aside_path()));

    BackendResult r = call(*b, [](Backend& x, BackendCallback cb) { x.sign_in_guest(cb); });
    ASSERT_TRUE(r.ok());
    // The new store knows nothing of the old account or its slot, even where most of the old file
    // was intact.
    EXPECT_EQ(r.values["nickname"], "unknown");
    EXPECT_FALSE(load(*b, "savedata").values.contains("StorageValue"));
    EXPECT_TRUE(save(*b, "savedata", "fresh").ok());
    EXPECT_EQ(load(*b, "savedata").values["StorageValue"], "fresh");
  }
}

TEST_F(EmbeddedBackendTest, AWriteThatCannotTakeTheLockFailsThroughItsStatusAndKeepsTheOldValue) {
  auto a = open("device", 50);
  ASSERT_TRUE(call(*a, [](Backend& x, BackendCallback cb) { x.sign_in_guest(cb); }).ok());
  ASSERT_TRUE(save(*a, "savedata", "old").ok());
  {
    // In WAL mode this lock stops other writers. Client a stays open and has to wait for it,
    // giving up after its 50 milliseconds.
    Locker other(db(), "WAL");
    ASSERT_TRUE(other.ok());
    Log::clear_history();
    BackendResult r = save(*a, "savedata", "new");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error_code, err::kStoreFailed);
    EXPECT_TRUE(Log::seen(db()));
    // The log names the file that failed but must not contain the player's data.
    EXPECT_FALSE(Log::seen("new"));
  }
  // The lock was released at the end of the block. The failed save left nothing behind, and the
  // same client can write again without being reopened.
  EXPECT_EQ(load(*a, "savedata").values["StorageValue"], "old");
  EXPECT_TRUE(save(*a, "savedata", "new").ok());
}

TEST(CountryFromLocale, TakesTheRegionOfTheLocaleName) {
  // The encoding after "." and the modifier after "@" are ignored, "_" and "-" both separate
  // parts, and the result is in upper case. In "zh_Hant_TW" the four-letter script is passed over
  // for "TW". Names without a region, and "x_1A" with its digit, give an empty country.
  const std::pair<const char*, const char*> cases[] = {
      {"ko_KR.UTF-8", "KR"}, {"en-us", "US"}, {"de_DE@euro", "DE"}, {"ja_JP", "JP"},
      {"C", ""},             {"POSIX", ""},   {"en", ""},           {"", ""},
      {"zh_Hant_TW", "TW"},  {"zh-hant-tw", "TW"}, {"x_1A", ""},
  };
  for (const auto& [locale, country] : cases) EXPECT_EQ(country_from_locale(locale), country) << locale;
}

}  // namespace
}  // namespace eng
