// The lobby screen: showing it, the battle start, the tutorial gates of its buttons, the leader
// unlock and its prices, and the leader panel's paging and age.
#include <gtest/gtest.h>

#include "data/json_leader.h"
#include "data/json_tech.h"
#include "data/nanoo_data.h"
#include "data/userData_defaultValues.h"
#include "lobby/Lobby_upgrade_list.h"
#include "platform/ui/button.h"
#include "lobby/Lobby_leader.h"
#include "tests/lobby/lobby_world.h"

namespace {

using game::Lobby;
using game::Lobby_leader;
using game::userData;
using lobby_test::LobbyWorld;

// Counts entries instead of asking isOpened, which would not reveal that a window is listed twice.
// Each comparison adds 0 or 1.
int count_of(const std::string& key) {
  int n = 0;
  for (const auto& k : game::states::openedWindows) n += k == key;
  return n;
}

// The world's constructor has already shown the lobby, so the Show here is the second one. Hide
// must take out the single entry, and a repeated Hide must cope with finding none.
TEST(Lobby, ShowingTheLobbyTwiceKeepsOneWindowEntryAndHidingItTwiceIsHarmless) {
  LobbyWorld w;
  w.run(Lobby::Show());
  EXPECT_EQ(count_of("lobby"), 1);
  EXPECT_EQ(game::states::stateScene, "lobby");
  Lobby::Hide();
  EXPECT_EQ(count_of("lobby"), 0);
  Lobby::Hide();
  EXPECT_EQ(count_of("lobby"), 0);
}

// The focused leader is 0 in both cases. With 0 already selected the press changes nothing and the
// file stays as it is; with 1 selected the selection moves to 0 and has to reach the disk.
TEST(Lobby, TheStartButtonSelectsTheFocusedLeaderAndSavesOnlyWhenItChanged) {
  struct Case {
    int selected;
    bool saves;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE("selected leader " + std::to_string(c.selected));
    LobbyWorld w;
    userData::data_outgame["SELECTED_LEADER_ID"] = std::to_string(c.selected);
    int battles = 0;
    Lobby::calls().Ingame_Continue = [&] { ++battles; };
    Lobby::focused_leaderId = 0;
    // Read after the selection is put in place and before the press, so that only the press can
    // make the difference. The read gives an optional, so a save file that first appears then also
    // counts as a change.
    const auto before = eng::fs::read(game::nanoo_data::path_saveFile());
    Lobby::Press_conquest();
    EXPECT_EQ(battles, 1);
    EXPECT_EQ(userData::selectedLeaderId(), 0);
    EXPECT_EQ(eng::fs::read(game::nanoo_data::path_saveFile()) != before, c.saves);
  }
}

TEST(Lobby, DuringTheTutorialEachButtonActsOnlyAtItsStep) {
  LobbyWorld w(std::string(), /*tutorialDone=*/false);
  int battles = 0;
  Lobby::calls().Ingame_Continue = [&] { ++battles; };
  // The counter is not reset between steps. Steps 0 to 8 leave it at 0, step 9 starts one battle,
  // and steps 10 to 16 must not add another, so it stays at 1.
  for (int step = 0; step <= 16; ++step) {
    game::Tutorial::processId = step;
    Lobby::Press_conquest();
    EXPECT_EQ(battles, step >= 9 ? 1 : 0) << "step " << step;
  }
  game::Tutorial::processId = 5;
  Lobby::Press_upgradeLeader();
  // Gives a window time to open, so that the negative check at step 5 does not pass merely because
  // it looked too early.
  w.frames(10);
  EXPECT_FALSE(game::states::isOpened("upgradeList"));
  game::Tutorial::processId = 6;
  Lobby::Press_upgradeLeader();
  w.frames(10);
  EXPECT_TRUE(game::states::isOpened("upgradeList"));
}

// 499 and 500 gems stand on either side of the price of 500, with and without the "gem." prefix.
// The diamond price opens no dialog however many gems there are.
TEST(Lobby, ALeaderIsUnlockedForItsGemPriceAndABareAmountIsAGemAmount) {
  struct Case {
    const char* price;
    int gems;
    bool confirms;
  };
  const Case cases[] = {{"gem.500", 499, false}, {"gem.500", 500, true}, {"500", 499, false}, {"500", 500, true},
                        {"diamond.30", 100000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " with " + std::to_string(c.gems) + " gems");
    LobbyWorld w;
    // Replaces the leader table with a single row, so that the price comes from the case. Leader 7
    // is not owned yet, which is why the unlock button stands in place of the battle button.
    game::json_leader::Load(nlohmann::json::array({{{"id", "7"}, {"use", "1"}, {"price", c.price}}}));
    w.set_balance("GEM", c.gems);
    Lobby::focused_leaderId = 7;
    Lobby::SetUI_btns();
    EXPECT_TRUE(Lobby::btn_unlockLeader->game_object().active_self());
    EXPECT_FALSE(Lobby::btn_conquest->game_object().active_self());
    w.run(Lobby::Press_unlockLeader());
    // rfind with position 0 tests for a prefix: "diamond.30" matches at 0 and gives false, while
    // "gem.500" and "500" give npos and so true.
    const bool gem_price = std::string(c.price).rfind("diamond", 0) != 0;
    EXPECT_EQ(game::Dialog::isOpen(), gem_price);
    // String 117 must appear exactly when the price is in gems and the balance is short. With 500
    // gems the dialog opens with another text, and with a diamond price there is no dialog.
    EXPECT_EQ(LobbyWorld::text("dialog/layout/t_desc") == game::json::strUI(117), gem_price && !c.confirms);
    if (!c.confirms) continue;
    w.tap("dialog/layout/btns/btn_buy");
    w.frames(30);
    EXPECT_TRUE(Lobby::isOwned(7));
    EXPECT_EQ(w.value("GEM"), 0);
    // Owning the leader is not enough: its own section must also exist in the save, under its id
    // as text.
    EXPECT_TRUE(userData::data_ingame.contains("7"));
  }
}

TEST(Lobby, PagingWalksTheOwnedLeadersAndTheAgeIsTheMeanOfTheFiveMostAdvanced) {
  LobbyWorld w;
  EXPECT_EQ(Lobby_leader::averageAge(), -5500);
  EXPECT_EQ(LobbyWorld::text("window/lobby/layout/leader/t_age"), "BC 5500");
  // Researches 3, 1 and 0 read BC 8800, BC 9500 and BC 10000.
  userData::set_myTechIds({0, 1, 3});
  // Only three researches exist, so the sum is divided by 3 and not by 5: -28300 / 3 is -9433, as
  // integer division drops the fraction towards zero.
  EXPECT_EQ(Lobby_leader::averageAge(), (-8800 - 9500 - 10000) / 3);
  EXPECT_EQ(Lobby_leader::Age("AD 1200"), 1200);
  EXPECT_EQ(Lobby_leader::Age("BC 3000"), -3000);
  EXPECT_EQ(Lobby_leader::Age("someday"), 0);

  // With one leader neither paging button shows and a press keeps the page.
  EXPECT_FALSE(LobbyWorld::ui("window/lobby/layout/btn_next")->active_self());
  w.run(Lobby_leader::Press_next());
  EXPECT_EQ(Lobby::focused_leaderId, 0);
  // A second leader needs both its section in the save and its place in the list of owned ids. The
  // ids 0 and 2 leave a gap, so paging has to follow the list and cannot just add 1.
  userData::data_ingame["2"] = game::userData_defaultValues::getLeaderDefaultData();
  userData::set_myLeaderIds({0, 2});
  w.run(Lobby_leader::Press_next());
  EXPECT_EQ(Lobby::focused_leaderId, 2);
  EXPECT_EQ(LobbyWorld::text("window/lobby/layout/leader/t_name"), game::json_leader::name(2));
  EXPECT_TRUE(LobbyWorld::ui("window/lobby/layout/leader/icon/character") != nullptr);
  w.run(Lobby_leader::Press_previous());
  EXPECT_EQ(Lobby::focused_leaderId, 0);
}

}  // namespace
