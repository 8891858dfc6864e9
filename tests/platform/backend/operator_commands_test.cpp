// The operator commands act on the same store the game signs into.
#include "platform/backend/operator_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/backend/embedded_backend.h"
#include "tests/support/fake_backend.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

// Runs operator commands and a signed-in game client against one SQLite path in a per-test
// temporary folder, so what one side writes the other has to read back. run() hands the words of a
// command line to run_backend_command and captures its exit code and both streams; game() builds
// the client on the same path and leaves its sign-in reply in sign_in_ for later comparison. The
// tests expect exit code 0 for success, 1 for a well-formed command that is refused, and 2 for a
// malformed command line.
class OperatorCommandsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no command runs on a path built
  // from an empty folder name.
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
  std::string db() const { return dir_.file("backend.sqlite"); }

  struct Run {
    int code;
    std::string out;
    std::string err;
  };
  Run run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = run_backend_command(db(), args, out, err);
    return {code, out.str(), err.str()};
  }

  // The game's client, signed in.
  std::unique_ptr<EmbeddedBackend> game() {
    auto b = std::make_unique<EmbeddedBackend>(EmbeddedBackendOptions{.db_path = db(), .locale = "ko_KR"});
    auto r = run_backend_call([&](BackendCallback cb) { b->sign_in_guest(cb); });
    EXPECT_TRUE(r && r->ok());
    // EXPECT above does not stop the function, so a missing reply must be guarded before it is
    // dereferenced.
    if (r) sign_in_ = *r;
    return b;
  }

  BackendResult sign_in_;
  test::TempDir dir_;
};

TEST_F(OperatorCommandsTest, AccountPrintsTheOpenIdAndNicknameTheGameSignsInWith) {
  // Run before any sign-in: the ID printed now must be the one the game receives afterwards.
  Run before = run({"account"});
  ASSERT_EQ(before.code, 0) << before.err;
  auto b = game();
  EXPECT_EQ(before.out, "openID " + sign_in_.values["openID"].get<std::string>() + "\nnickname unknown\n");

  ASSERT_TRUE(run_backend_call([&](BackendCallback cb) { b->nickname_put("RedFox7", true, cb); })->ok());
  EXPECT_EQ(run({"account"}).out, "openID " + sign_in_.values["openID"].get<std::string>() + "\nnickname RedFox7\n");
  EXPECT_EQ(sign_in_.values["country"], "KR");
}

TEST_F(OperatorCommandsTest, CreditDiamondAddsToTheOperatorCreditTheGameReadsAsDD) {
  auto b = game();
  // A balance in DI shows later that the credits go to DD and leave DI at 10.
  ASSERT_TRUE(run_backend_call([&](BackendCallback cb) { b->wallet_set({{"DI", 10}}, cb); })->ok());
  // The command prints the resulting balance, not the amount added: 30, then 30 + 20 = 50.
  EXPECT_EQ(run({"credit-diamond", "30"}).out, "DD 30\n");
  EXPECT_EQ(run({"credit-diamond", "20"}).out, "DD 50\n");

  auto dd = run_backend_call([&](BackendCallback cb) { b->wallet_get("DD", cb); });
  EXPECT_EQ(dd->values["amount"], 50);
  Run wallet = run({"wallet"});
  EXPECT_EQ(wallet.code, 0);
  EXPECT_EQ(wallet.out, "GE 0\nGD 0\nDI 10\nDD 50\nID 0\nIP 0\nTT 0\n");

  // The smallest overdraw: 50 - 51 = -1.
  Run overdraw = run({"credit-diamond", "-51"});
  EXPECT_EQ(overdraw.code, 1);
  EXPECT_NE(overdraw.err.find("BALANCE_NEGATIVE"), std::string::npos);
}

TEST_F(OperatorCommandsTest, ForceSavePutsTheFileTextInTheForcedSlotAndSlotPrintsIt) {
  // Quotes, separators and a newline in the text check that it passes through unaltered; slot must
  // not add a line ending of its own either.
  std::string text = "data_sys@{\"a\":\"1\"}#data_outgame@{}#data_ingame@{}\nsecond line";
  std::string file = dir_.file("force.txt");
  { std::ofstream(file, std::ios::binary) << text; }
  Run put = run({"force-save", file});
  ASSERT_EQ(put.code, 0) << put.err;

  auto b = game();
  auto loaded = run_backend_call([&](BackendCallback cb) { b->storage_load("savedata_force", cb); });
  EXPECT_EQ(loaded->values["StorageValue"], text);
  EXPECT_EQ(run({"slot", "savedata_force"}).out, text);

  // A slot saved as empty still counts as written, so slot exits with 0 and prints nothing; a slot
  // that was never written exits with 1.
  ASSERT_TRUE(run_backend_call([&](BackendCallback cb) { b->storage_save("savedata_force", "", true, cb); })->ok());
  Run cleared = run({"slot", "savedata_force"});
  EXPECT_EQ(cleared.code, 0);
  EXPECT_EQ(cleared.out, "");
}

TEST_F(OperatorCommandsTest, ForceSaveOfAFolderADeviceOrAnEmptyFileIsRefusedAndKeepsTheWaitingForcedSave) {
  std::string waiting = dir_.file("waiting.txt");
  { std::ofstream(waiting, std::ios::binary) << "the forced save still waiting"; }
  // Stored first, so that each refusal below can be shown not to have overwritten it.
  ASSERT_EQ(run({"force-save", waiting}).code, 0);
  std::string empty = dir_.file("empty.txt");
  { std::ofstream(empty, std::ios::binary); }
  std::filesystem::create_directories(dir_.file("a-folder"));
  // /dev/zero never reaches an end of file, so the file type has to be refused before reading to
  // the end.
  const std::pair<std::string, const char*> cases[] = {
      {dir_.file("a-folder"), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {empty, "is empty"},
  };
  for (const auto& [file, message] : cases) {
    Run r = run({"force-save", file});
    EXPECT_EQ(r.code, 1) << file;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_EQ(run({"slot", "savedata_force"}).out, "the forced save still waiting") << file;
  }
}

TEST_F(OperatorCommandsTest, ACreditThatWouldTakeTheBalancePastTheGamesRangeIsRefusedAndWritesNothing) {
  // Both amounts are in range on their own, but 2147483000 + 1000 = 2147484000 passes the 32-bit
  // maximum of 2147483647, so the sum has to be checked too.
  ASSERT_EQ(run({"credit-diamond", "2147483000"}).out, "DD 2147483000\n");
  Run over = run({"credit-diamond", "1000"});
  EXPECT_EQ(over.code, 1);
  EXPECT_NE(over.err.find("AMOUNT_INVALID"), std::string::npos) << over.err;
  EXPECT_EQ(over.out, "");
  EXPECT_NE(run({"wallet"}).out.find("DD 2147483000\n"), std::string::npos);
}

TEST_F(OperatorCommandsTest, CouponAddFillsTheTableTheGameRedeemsFrom) {
  ASSERT_EQ(run({"coupon-add", "SPRING", "1001", "3"}).code, 0);
  auto b = game();
  auto used = run_backend_call([&](BackendCallback cb) { b->coupon_use("SPRING", cb); });
  ASSERT_TRUE(used->ok());
  // The item code stays a string while the count becomes a number; the JSON comparison treats 3
  // and 3.0 as equal.
  EXPECT_EQ(used->values["Items"], nlohmann::ordered_json::parse(R"([{"ItemCode":"1001","ItemCount":3.0}])"));
}

TEST_F(OperatorCommandsTest, BoardPrintsEveryRecordBestFirstWithItsTextsKeptOnOneLine) {
  const std::string board = "pelvox-leaderboard-test";
  // A board without records is not an error, unlike leaving out the board name, which exits with
  // 2.
  Run empty = run({"board", board});
  EXPECT_EQ(empty.code, 0) << empty.err;
  EXPECT_EQ(empty.out, "");

  auto b = game();
  auto post = [&](const std::string& id, double score, const std::string& extra) {
    ASSERT_TRUE(run_backend_call([&](BackendCallback cb) { b->leaderboard_record(board, id, score, extra, cb); })->ok());
  };
  // Posted out of score order, so the ranking cannot come from insertion order. The tab, newline
  // and backslash must be printed escaped, or they would break the one-line, tab-separated
  // records.
  post("low", 10, "0_-5500_KR");
  post("tab\there", 2310, "line\nbreak");
  post("half", 7.5, "back\\slash");
  EXPECT_EQ(run({"board", board}).out,
            "1\ttab\\there\t2310\tline\\nbreak\n"
            "2\tlow\t10\t0_-5500_KR\n"
            "3\thalf\t7.5\tback\\\\slash\n");
  EXPECT_EQ(run({"board", "another"}).out, "");
  EXPECT_EQ(run({"board"}).code, 2);
}

TEST_F(OperatorCommandsTest, BadCommandsAreRefusedWithAMessageAndAnExitCode) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  // The range cases sit just past the limits: 2147483648 is one above the 32-bit maximum, and
  // -2147483648 is refused although it would fit in 32 bits.
  const Case cases[] = {
      {{}, 2, "no command"},
      {{"drop-everything"}, 2, "unknown command"},
      {{"slot"}, 2, "wrong number"},
      {{"credit-diamond", "12abc"}, 2, "not a whole number"},
      {{"credit-diamond", "1.5"}, 2, "not a whole number"},
      {{"coupon-add", "C", "1001", "lots"}, 2, "not a number"},
      {{"coupon-add", "", "1001", "1"}, 2, "must not be empty"},
      {{"force-save", "/nonexistent/dir/file"}, 1, "cannot read"},
      {{"slot", "never-written"}, 1, "never written"},
      {{"credit-diamond", "2147483648"}, 2, "out of range"},
      {{"credit-diamond", "-2147483648"}, 2, "out of range"},
      {{"credit-diamond", "99999999999999"}, 2, "out of range"},
  };
  for (const auto& c : cases) {
    Run r = run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace eng
