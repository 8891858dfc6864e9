// The collection book over the real template, tables and wallet: owned and locked entries, their
// requirements, and one 50-gem reward per unit for the whole account.
#include <gtest/gtest.h>

#include "data/json_tech.h"
#include "data/json_unit.h"
#include "lobby/Dialog_collection.h"
#include "platform/ui/image.h"
#include "tests/lobby/windows_world.h"
#include "tests/support/temp_dir.h"

namespace {

using game::Dialog_collection;
using game::Resource;
using game::userData;
using test::LobbyWorld;

// Each entry is named after its unit id inside the content of its tab, so the tab must be
// "soldier" or "camp". It is null when there is no such entry, which the callers assert on.
eng::GameObject* entry(const std::string& tab, int id) {
  return LobbyWorld::ui("window/dialog_collection/layout/scrollview/viewport/content_" + tab + "/" + game::tool::StrN(id));
}

// A soldier whose research row lists the most requirements, and how many it lists.
std::pair<int, size_t> soldier_with_most_requirements() {
  std::pair<int, size_t> best{0, 0};
  for (int id : game::json_unit::soldier_ids()) {
    const size_t n = game::json_tech::up(id).size();
    // Strictly greater, so the first of several equal rows is kept. With no requirements anywhere
    // the result stays {0, 0}, which the caller rules out by asserting a count above zero.
    if (n > best.second) best = {id, n};
  }
  return best;
}

TEST(CollectionBook, OwnedAndLockedEntriesShowTheirIconsLocksAndReward) {
  LobbyWorld w;
  LobbyWorld::new_save();
  Dialog_collection::Show();
  ASSERT_EQ(Dialog_collection::items_soldier.size(), game::json_unit::soldier_ids().size());
  ASSERT_EQ(Dialog_collection::items_camp.size(), game::json_unit::camp_ids().size());
  EXPECT_TRUE(LobbyWorld::shown(LobbyWorld::ui("window"), "dialog_collection"));

  // A new save owns soldier 499 and not 500, so this pair covers both looks of an entry; the
  // locked one uses the icon with the "_dis" suffix.
  eng::GameObject* owned = entry("soldier", 499);
  eng::GameObject* locked = entry("soldier", 500);
  ASSERT_TRUE(owned && locked);
  EXPECT_EQ(owned->find("icon/sprite")->get_component<eng::Image>()->sprite(), "icon/unit/499");
  EXPECT_EQ(locked->find("icon/sprite")->get_component<eng::Image>()->sprite(), "icon/unit/500_dis");
  EXPECT_FALSE(LobbyWorld::active(owned, "lock"));
  EXPECT_TRUE(LobbyWorld::active(locked, "lock"));
  // Both entries offer the 50 gems, since the reward label depends on what was collected and not
  // on what is owned. Whether the reward is paid is decided on the press.
  for (eng::GameObject* e : {owned, locked}) {
    EXPECT_TRUE(LobbyWorld::active(e, "btn_get/reward"));
    EXPECT_FALSE(LobbyWorld::active(e, "btn_get/complete"));
    EXPECT_EQ(LobbyWorld::text(e, "btn_get/reward/t"), "50");
  }
  EXPECT_EQ(LobbyWorld::text(owned, "require/t"), "-" + game::json::strUI(129) + "-");
  // Soldier tab focused: its selector and content on, the camps off.
  EXPECT_TRUE(LobbyWorld::active(Dialog_collection::tr.get(), "layout/tap/btn_soldier/selector"));
  EXPECT_FALSE(LobbyWorld::active(Dialog_collection::tr.get(), "layout/tap/btn_camp/selector"));
  EXPECT_FALSE(Dialog_collection::trContent_camp->active_self());
  auto* bar = Dialog_collection::tr->find("layout/progress/bar")->get_component<eng::Image>();
  // Nothing has been collected yet, so the one unit in this fraction is the owned one: the bar
  // shows owned units out of all soldiers.
  EXPECT_FLOAT_EQ(bar->fill_amount, 1.0f / static_cast<float>(game::json_unit::soldier_ids().size()));
}

TEST(CollectionBook, RequirementsShowUpToEightNamesColouredByWhatTheLeaderResearched) {
  LobbyWorld w;
  LobbyWorld::new_save();
  const auto [id, count] = soldier_with_most_requirements();
  ASSERT_GT(count, 0u);
  const std::vector<int> need = game::json_tech::up(id);
  // Only the first requirement is researched, and it is set before Show so that the entries are
  // drawn with it. Slot 0 then has to be green and the other listed ones red.
  userData::set_myTechIds({need[0]});
  Dialog_collection::Show();
  eng::GameObject* e = entry("soldier", id);
  ASSERT_TRUE(e);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const std::string path = "require/" + game::tool::StrN(i);
    // A slot past the end of the list must be switched off, or it would keep showing the
    // template's text.
    const bool listed = i < static_cast<int>(need.size());
    EXPECT_EQ(LobbyWorld::active(e, path), listed);
    if (!listed) continue;
    const std::string colour = i == 0 ? "<color=#487B1B>" : "<color=#FF0000>";
    EXPECT_EQ(LobbyWorld::text(e, path), colour + game::json_tech::name(need[static_cast<size_t>(i)]) + "</color>");
  }
}

TEST(CollectionBook, AUnitWithMoreThanEightRequirementsShowsTheFirstEight) {
  LobbyWorld w;
  LobbyWorld::new_save();
  Dialog_collection::Show();
  eng::GameObject* e = entry("soldier", 499);
  ASSERT_TRUE(e);
  // A research row with ten requirements, as a longer table might have.
  game::TextTable& rows = const_cast<game::TextTable&>(game::json_tech::data());
  // The table is handed out as const, so the test casts that away to change the row in place.
  game::Record* r = const_cast<game::Record*>(rows.find(std::string("499")));
  ASSERT_TRUE(r);
  r->set("up", "0.1.2.3.4.5.6.7.8.9");
  // The entries were drawn before the row changed, so this one is drawn again directly. Ids 0 to 9
  // equal their positions, which makes slot 7 show the name of id 7 and leaves 8 and 9 without a
  // slot.
  Dialog_collection::SetUI_require(e, 499);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(LobbyWorld::active(e, "require/" + game::tool::StrN(i)));
  EXPECT_EQ(LobbyWorld::text(e, "require/7"), "<color=#FF0000>" + game::json_tech::name(7) + "</color>");
}

TEST(CollectionBook, AnOwnedUnitPaysFiftyGemsOnceAndIsSavedAsCollected) {
  LobbyWorld w;
  LobbyWorld::new_save();
  Dialog_collection::Show();
  // Read from the wallet and not assumed, so the test doesn't depend on how many gems a new save
  // starts with.
  const int before = w.finish(Resource::getValue("GEM"));
  w.tap(entry("soldier", 499)->find("btn_get"));
  // A tap returns no task to wait for, so a few frames are run to let the payment go through.
  w.frames(10);
  EXPECT_EQ(w.finish(Resource::getValue("GEM")), before + 50);
  EXPECT_EQ(userData::GetSoldierIds_rewarded_collection(), std::vector<int>{499});
  EXPECT_TRUE(LobbyWorld::active(entry("soldier", 499), "btn_get/complete"));
  // Pressed again: nothing more.
  w.tap(entry("soldier", 499)->find("btn_get"));
  w.frames(10);
  EXPECT_EQ(w.finish(Resource::getValue("GEM")), before + 50);
}

TEST(CollectionBook, ALockedUnitPaysNothing) {
  LobbyWorld w;
  LobbyWorld::new_save();
  Dialog_collection::Show();
  const int before = w.finish(Resource::getValue("GEM"));
  // Calls the reward directly and not through the button, so the refusal has to come from
  // Get_reward itself. The collected list must stay empty too, or the unit could never be paid
  // once it is owned.
  w.finish(Dialog_collection::Get_reward(500));
  EXPECT_EQ(w.finish(Resource::getValue("GEM")), before);
  EXPECT_TRUE(userData::GetSoldierIds_rewarded_collection().empty());
}

TEST(CollectionBook, ASecondTapWhileTheWalletAnswersLatePaysOnce) {
  LobbyWorld w;
  LobbyWorld::new_save();
  Dialog_collection::Show();
  const int before = w.finish(Resource::getValue("GEM"));
  // Both the read and the write of the wallet now answer six frames late. That leaves a gap in
  // which the first reward is under way but not yet paid.
  w.fake->set_reply(eng::BackendCall::WalletGetAll, eng::FakeReply::delegate().after_frames(6));
  w.fake->set_reply(eng::BackendCall::WalletSet, eng::FakeReply::delegate().after_frames(6));
  auto first = Dialog_collection::Get_reward(499);
  // Started before the first has been run to its end. A check of the finished payment alone would
  // let both through, so the claim has to be held from the first call on.
  auto second = Dialog_collection::Get_reward(499);
  w.finish(std::move(first));
  w.finish(std::move(second));
  w.fake->clear_reply(eng::BackendCall::WalletGetAll);
  w.fake->clear_reply(eng::BackendCall::WalletSet);
  EXPECT_EQ(w.finish(Resource::getValue("GEM")), before + 50);
}

TEST(CollectionBook, ACollectedUnitStaysCollectedForEveryLeader) {
  LobbyWorld w;
  LobbyWorld::new_save();
  LobbyWorld::add_leader(3);
  Dialog_collection::Show();
  const int before = w.finish(Resource::getValue("GEM"));
  w.finish(Dialog_collection::Get_reward(499));
  // Changing the focused leader doesn't redraw the book, so SetUI follows. The entry must still
  // read as complete, and the second claim must add nothing: the total is 50 for the account and
  // not 50 per leader.
  game::Lobby::focused_leaderId = 3;
  Dialog_collection::SetUI();
  EXPECT_TRUE(LobbyWorld::active(entry("soldier", 499), "btn_get/complete"));
  w.finish(Dialog_collection::Get_reward(499));
  EXPECT_EQ(w.finish(Resource::getValue("GEM")), before + 50);
}

TEST(CollectionBook, TheCollectedIdSurvivesARestartBeforeAnyOtherSave) {
  test::TempDir dir;
  int before = 0;
  {
    LobbyWorld w(dir.path());
    LobbyWorld::new_save();
    Dialog_collection::Show();
    before = w.finish(Resource::getValue("GEM"));
    // The soldier tab is focused here, so an id that belongs to a camp collects nothing. After the
    // switch to the camps the same call succeeds.
    w.finish(Dialog_collection::Get_reward(1000));
    EXPECT_EQ(userData::GetCampIds_rewarded_collection(), std::vector<int>{});
    Dialog_collection::Press_tap_camp();
    w.finish(Dialog_collection::Get_reward(1000));
    // Sends the queued gem change before this world ends, so that the balance read after the
    // restart includes it.
    w.finish(game::userData_que_resource::Upload());
  }
  // The next run loads the local save the collection wrote.
  LobbyWorld w(dir.path());
  w.finish(userData::Load());
  ASSERT_TRUE(userData::isLoaded());
  EXPECT_EQ(userData::GetCampIds_rewarded_collection(), std::vector<int>{1000});
  Dialog_collection::Show();
  Dialog_collection::Press_tap_camp();
  w.finish(Dialog_collection::Get_reward(1000));
  // The 50 gems come from the first run. Had the collected id been lost, the claim just above
  // would have paid again and made it 100.
  EXPECT_EQ(w.finish(Resource::getValue("GEM")), before + 50);
}

TEST(CollectionBook, TheTabsSwitchTheContentAndTheProgressBar) {
  LobbyWorld w;
  LobbyWorld::new_save();
  Dialog_collection::Show();
  w.tap(Dialog_collection::tr->find("layout/tap/btn_camp"));
  EXPECT_EQ(Dialog_collection::focused_tapName, "camp");
  EXPECT_TRUE(Dialog_collection::trContent_camp->active_self());
  EXPECT_FALSE(Dialog_collection::trContent_soldier->active_self());
  EXPECT_TRUE(LobbyWorld::active(Dialog_collection::tr.get(), "layout/tap/btn_camp/selector"));
  auto* bar = Dialog_collection::tr->find("layout/progress/bar")->get_component<eng::Image>();
  // The bar follows the focused tab: its total is now the number of camps, with one of them owned
  // in a new save.
  EXPECT_FLOAT_EQ(bar->fill_amount, 1.0f / static_cast<float>(game::json_unit::camp_ids().size()));
  EXPECT_EQ(LobbyWorld::text(Dialog_collection::tr.get(), "layout/tap/btn_camp/t"), game::json::strUI(2019));
}

TEST(CollectionBook, TheCloseButtonsHideTheBook) {
  // One button lies at the top of the window and the other in its button row. Each gets a world of
  // its own, as the first press already hides the book.
  for (const char* path : {"btn_close", "layout/btns/btn_close"}) {
    SCOPED_TRACE(path);
    LobbyWorld w;
    LobbyWorld::new_save();
    Dialog_collection::Show();
    EXPECT_EQ(LobbyWorld::text(Dialog_collection::tr.get(), "layout/btns/btn_close/t"), game::json::strUI(91));
    w.tap(Dialog_collection::tr->find(path));
    EXPECT_FALSE(Dialog_collection::tr->active_self());
  }
}

}  // namespace
