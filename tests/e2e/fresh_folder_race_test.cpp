// The game binary and its operator commands started at the same moment on a new data folder:
// every credit the command reported reaches the wallet exactly once, the game signs in, and the
// folder holds one account and no store set aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kRounds = 4;
constexpr int kOperators = 8;

TEST(FreshFolderRaceBinary, EightOperatorCreditsAndOneGameAtOnceLoseNoCreditAndMakeOneAccount) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string data = dir.file("data-" + std::to_string(round));
    std::vector<std::future<test::ChildRun>> credits;
    for (int i = 0; i < kOperators; ++i)
      credits.push_back(std::async(std::launch::async, [&, i] {
        return test::run_game_binary({"backend", "--data-dir", data, "credit-diamond", std::to_string(1 << i)}, {},
                                     dir.path());
      }));
    auto game = std::async(std::launch::async, [&] {
      return test::run_game_binary({"--headless", "--seconds", "4", "--data-dir", data, "--table-host", host.base_url()},
                                   {{"https_proxy", host.base_url()}}, dir.path());
    });
    std::int64_t credited = 0;
    for (int i = 0; i < kOperators; ++i) {
      const test::ChildRun r = credits[i].get();
      // A refusal is allowed (it says so and writes nothing); a success must be in the wallet.
      if (r.exit_code == 0) credited += 1 << i;
      else EXPECT_NE(r.err, "") << "a refused credit says why";
    }
    const test::ChildRun g = game.get();
    EXPECT_EQ(g.exit_code, 0);
    EXPECT_NE(g.err.find("backend sign_in_guest: SUCCESS"), std::string::npos) << g.err.substr(0, 3000);
    const test::ChildRun wallet = test::run_game_binary({"backend", "--data-dir", data, "wallet"}, {}, dir.path());
    ASSERT_EQ(wallet.exit_code, 0) << wallet.err;
    // The game folds the operator credit (DD) into its diamonds (DI) as it goes: together they are
    // what was credited, each credit once.
    auto amount = [&](const std::string& code) {
      const size_t at = wallet.out.find(code + " ");
      return at == std::string::npos ? -1 : std::stoll(wallet.out.substr(at + code.size() + 1));
    };
    EXPECT_EQ(amount("DD") + amount("DI"), credited) << wallet.out;
    EXPECT_EQ(credited, (1 << kOperators) - 1) << "no credit was refused on a healthy folder";
    for (const auto& e : std::filesystem::directory_iterator(data))
      EXPECT_EQ(e.path().filename().string().find("unusable"), std::string::npos) << e.path();
  }
}

}  // namespace
