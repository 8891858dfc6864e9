// The ranking score from the save model and the rules that let a score reach the main board.
#include <gtest/gtest.h>

#include "data/userData.h"
#include "kit/config_sys.h"
#include "online/Rank.h"
#include "online/nanoo.h"
#include "tests/online/rank_world.h"

namespace {

using eng::BackendCall;
using eng::FakeReply;
using game::Rank;
using game::userData;
using test::RankWorld;

class RankScore : public ::testing::Test {
 protected:
  RankWorld w;
  game::Section& leader0() { return userData::data_ingame["0"]; }
  std::vector<std::string> main_board() { return w.board(Rank::key_leaderboard); }
};

TEST_F(RankScore, ANewPlayerScoresTheBaseAndTwoClearedMapsAddAThousand) {
  EXPECT_EQ(Rank::score(), 1310);
  userData::data_outgame["MAPS"] = "0*c.1*c.2*4";
  ASSERT_EQ(userData::clearedMapIds().size(), 2u);
  EXPECT_EQ(Rank::score(), 2310);
}

TEST_F(RankScore, ListsCountTheirWholeNumberPiecesAndStatsTenALevel) {
  struct Case {
    const char* key;
    const char* value;
    long long adds;
  } cases[] = {
      {"myUnitIds", "499", 0},            // the default already counts one unit
      {"myUnitIds", "", -100},            // an empty list counts nothing
      {"myUnitIds", "499.500.501", 200},  // three ids, three items
      {"myUnitIds", " 7 .x.-2", 100},     // blanks and a sign read; "x" does not
      {"myBaseIds", "1000.1,001", 200},   // a thousands separator reads
      {"myTechIds", "3.1e1", 200},        // an exponent reads
      {"myTechIds", "2.5", 200},          // split at "." first: "2" and "5"
      {"unlockedTechIds", "0.1.2", 20},
      {"buff_hp", "5", 50},
      {"buff_hp", "abc", 0},
      {"buff_resource", "3", 30},         // a scored stat the default section lacks
      {"buff_unknown", "9", 0},           // not a scored stat
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = \"" + c.value + "\"");
    RankWorld::new_save();
    leader0()[c.key] = c.value;
    EXPECT_EQ(Rank::score(), 1310 + c.adds);
  }
}

TEST_F(RankScore, ALeaderWithoutASectionAddsItsThousandAndTheSumDoesNotWrap) {
  RankWorld::add_leader(1);
  userData::data_ingame.erase("1");
  EXPECT_EQ(Rank::score(), 2310);
  for (const std::string& b : Rank::buffNames) leader0()[b] = "2000000000";
  // 18 stats at 2e9 levels, 10 points each: far past 32 bits.
  EXPECT_EQ(Rank::score(), 2310 + 18LL * 10 * 2000000000LL);
}

TEST(RankGates, TheRulesKeepAScoreOffTheBoardAndTheBestWhereItWas) {
  struct Case {
    const char* name;
    bool cheat;
    const char* country;
    int diamonds;
    bool posted;
  } cases[] = {
      {"the cheat build", true, "KR", 0, false},
      {"a player in CN", false, "CN", 0, false},
      {"50000 diamonds", false, "KR", 50000, false},
      {"49999 diamonds", false, "KR", 49999, true},
      {"an ordinary player", false, "US", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RankWorld w;
    w.set_wallet({{.currency_code = "DI", .currency_amount = c.diamonds}});
    game::config_sys::isCheat = c.cheat;
    game::nanoo::userInfo["country"] = c.country;
    EXPECT_EQ(w.finish(Rank::Post()), c.posted);
    EXPECT_EQ(w.fake->count(BackendCall::LeaderboardRecord), c.posted ? 1 : 0);
    EXPECT_EQ(Rank::highScore(), c.posted ? 1310 : 0);
    const std::string me = game::nanoo::nickname();
    const std::string extra = std::string("0_-5500_") + c.country;
    EXPECT_EQ(w.board(Rank::key_leaderboard),
              c.posted ? std::vector<std::string>{RankWorld::row(1, me, 1310, extra)} : std::vector<std::string>{});
    game::config_sys::isCheat = false;
  }
}

TEST_F(RankScore, AScoreNoBetterThanTheBestIsNotSent) {
  ASSERT_TRUE(w.finish(Rank::Post()));
  w.fake->clear_calls();
  EXPECT_FALSE(w.finish(Rank::Post()));
  EXPECT_EQ(w.fake->count(BackendCall::LeaderboardRecord), 0);
  userData::SetClearMap(0);
  EXPECT_TRUE(w.finish(Rank::Post()));
  EXPECT_EQ(Rank::highScore(), 1810);
}

TEST_F(RankScore, ABestThatDidNotReachTheBoardIsSentWithTheNextPost) {
  // Offline: nothing goes out and the best stays.
  eng::App::set_internet_reachable(false);
  EXPECT_FALSE(w.finish(Rank::Post()));
  EXPECT_EQ(w.fake->count(BackendCall::LeaderboardRecord), 0);
  EXPECT_EQ(Rank::highScore(), 0);
  eng::App::set_internet_reachable(true);
  // Online, but the service refuses.
  w.fake->script(BackendCall::LeaderboardRecord, FakeReply::failure("500"));
  EXPECT_FALSE(w.finish(Rank::Post()));
  EXPECT_EQ(Rank::highScore(), 0);
  EXPECT_TRUE(main_board().empty());
  // The next post sends the same score.
  EXPECT_TRUE(w.finish(Rank::Post()));
  EXPECT_EQ(Rank::highScore(), 1310);
  EXPECT_EQ(main_board().size(), 1u);
}

TEST_F(RankScore, APostThatWentThroughRefillsBothListsForTheWindow) {
  ASSERT_TRUE(w.finish(Rank::Post()));
  ASSERT_EQ(Rank::data_total.size(), 1u);
  EXPECT_EQ(Rank::data_total[1]["RecordId"], game::nanoo::nickname());
  EXPECT_EQ(Rank::data_total[1]["Score"], "1310");
  EXPECT_EQ(Rank::data_personal["Rank"], "1");
}

TEST_F(RankScore, TheBestLastsInTheStoreAndNeverFalls) {
  Rank::set_highScore(5000);
  Rank::set_highScore(4000);
  EXPECT_EQ(Rank::highScore(), 5000);
  Rank::set_highScore(3'000'000'000LL);
  EXPECT_EQ(Rank::highScore(), 3'000'000'000LL);
}

}  // namespace
