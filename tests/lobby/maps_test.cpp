// The maps card and list over the real templates and tables: which maps are listed, their lock,
// cleared and selector marks, and a choice that moves the selection and the card.
#include <gtest/gtest.h>

#include "data/json_map.h"
#include "kit/states.h"
#include "lobby/Lobby_map_list.h"
#include "platform/ui/image.h"
#include "tests/lobby/windows_world.h"
#include "tests/support/temp_dir.h"

#include <filesystem>

namespace {

using game::Lobby_map;
using game::Lobby_map_list;
using game::userData;
using test::LobbyWorld;

// Buttons are found by map id in the template, whether or not the list has taken them up, so a
// hidden button can be checked too.
eng::GameObject* button(int id) {
  return LobbyWorld::ui("window/lobby_map/layout/scrollView/viewport/content/main/" + game::tool::StrN(id));
}

// Each test gets its own world and a new save. The first test reads the pool straight after SetUp,
// so the list's items must already have been made by the time SetUp returns.
class Maps : public ::testing::Test {
 protected:
  LobbyWorld w;
  void SetUp() override {
    LobbyWorld::new_save();
    game::Lobby::Pre();
  }
};

TEST_F(Maps, EveryMapWithATemplateButtonAndATableRowIsListed) {
  // The pool holds one entry for each table row. The loop then names ids 0 to 29 outright, so a
  // change in the number of maps has to be made here as well.
  EXPECT_EQ(Lobby_map_list::trItemMainPool.size(), game::json_map::data().size());
  for (int id = 0; id < 30; ++id) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(button(id));
    EXPECT_TRUE(button(id)->active_self());
    EXPECT_TRUE(button(id)->get_component<game::Lobby_map_list_item>());
  }
}

TEST_F(Maps, AButtonWithoutATableRowStaysHidden) {
  // A table that lacks map 29 (an older download, say): its button is not listed.
  game::json::ResetTables();
  std::optional<std::string> text = eng::fs::read(std::string(GAME_ASSETS_DIR) + "/tables/8390_strs.json");
  ASSERT_TRUE(text);
  nlohmann::json strs = nlohmann::json::parse(*text);
  auto& rows = strs["map"];
  // Drops the last row, which relies on the rows standing in id order with map 29 at the end.
  rows.erase(rows.end() - 1);
  ASSERT_TRUE(game::json::ParseFile("strs", strs.dump()));
  // The tables were reset above, so the language table is loaded again along with the shortened
  // one before the items are rebuilt.
  ASSERT_TRUE(LobbyWorld::load_table("language"));
  Lobby_map_list::Make_items();
  EXPECT_FALSE(button(29)->active_self());
  EXPECT_TRUE(button(28)->active_self());
  // The button is not just hidden: its map is missing from the pool as well, so code that walks
  // the pool does not meet it.
  EXPECT_EQ(Lobby_map_list::trItemMainPool.count("29"), 0u);
  EXPECT_EQ(Lobby_map_list::trItemMainPool.size(), 29u);
}

TEST_F(Maps, AMapWithoutItsBattleMapIsNotListed) {
  // An assets folder like the shipped one, without the battle map of map 29.
  test::TempDir dir;
  namespace fs = std::filesystem;
  const fs::path assets(GAME_ASSETS_DIR);
  // Links everything in the assets folder except prefab. That one has to be a real folder, because
  // its content is chosen entry by entry below.
  for (const auto& e : fs::directory_iterator(assets))
    if (e.path().filename() != "prefab") fs::create_directory_symlink(e.path(), fs::path(dir.path()) / e.path().filename());
  for (const auto& e : fs::directory_iterator(assets / "prefab")) {
    const fs::path to = fs::path(dir.path()) / "prefab" / e.path().filename();
    // The parent must exist before a link can be made in it. The map folder itself is not linked,
    // as that would bring the battle map of map 29 along.
    fs::create_directories(to.parent_path());
    if (e.path().filename() != "map") fs::create_directory_symlink(e.path(), to);
  }
  fs::create_directories(fs::path(dir.path()) / "prefab" / "map");
  // Links the battle maps 0 to 28 one by one, which leaves 29.json as the only one of the thirty
  // that is absent.
  for (int id = 0; id < 29; ++id) {
    const std::string name = game::tool::StrN(id) + ".json";
    fs::create_symlink(assets / "prefab" / "map" / name, fs::path(dir.path()) / "prefab" / "map" / name);
  }
  // The resource roots are shared by the whole process, so they point to the altered folder just
  // for the rebuild and go back to the real assets right after it.
  eng::Resources::set_roots({dir.path()});
  Lobby_map_list::Make_items();
  eng::Resources::set_roots({GAME_ASSETS_DIR});
  EXPECT_FALSE(button(29)->active_self());
  EXPECT_TRUE(button(28)->active_self());
  EXPECT_EQ(Lobby_map_list::trItemMainPool.size(), 29u);
}

TEST_F(Maps, ClearedOpenAndLockedMapsShowTheirMarksAndTheSelectorTheSelectedOne) {
  // Entries are separated by dots, each with a map id and its state after the star: map 0 is
  // cleared ("c") and map 1 is open with a best wave of 12. Map 2 has no entry and therefore
  // counts as locked.
  userData::data_outgame["MAPS"] = "0*c.1*12";
  userData::set_selectedMapId(0);
  Lobby_map_list::Show();
  EXPECT_TRUE(game::states::isOpened(Lobby_map_list::key_MAP_LIST));
  EXPECT_TRUE(LobbyWorld::active(button(0), "sprite/cleared"));
  EXPECT_FALSE(LobbyWorld::active(button(0), "sprite/lock"));
  EXPECT_FALSE(LobbyWorld::active(button(1), "sprite/cleared"));
  EXPECT_FALSE(LobbyWorld::active(button(1), "sprite/lock"));
  EXPECT_TRUE(LobbyWorld::active(button(2), "sprite/lock"));
  EXPECT_TRUE(LobbyWorld::active(button(0), "selector"));
  EXPECT_FALSE(LobbyWorld::active(button(1), "selector"));
  // The number before the name is the id plus one, so map 0 is listed as "1.".
  EXPECT_EQ(LobbyWorld::text(button(0), "name/t_name"), "1." + game::json_map::name(0));
  EXPECT_EQ(button(3)->find("sprite/icon")->get_component<eng::Image>()->sprite(), "icon/map/3");
  EXPECT_EQ(LobbyWorld::text(Lobby_map_list::tr.get(), "layout/t_title"), game::json::strUI(34));
}

TEST_F(Maps, ChoosingAnOpenMapMovesTheSelectionTheSelectorAndTheCard) {
  userData::data_outgame["MAPS"] = "0*c.1*12";
  userData::set_selectedMapId(0);
  // The selection, the focus and the card all start on map 0, so that each of them has to move for
  // the checks on map 1 to hold.
  game::Lobby::focused_mapId = 0;
  Lobby_map::SetUI();
  Lobby_map_list::Show();
  // Lets the opening list settle before the tap, which has to land on the button.
  w.frames(20);
  w.tap(button(1));
  EXPECT_EQ(userData::selectedMapId(), 1);
  EXPECT_EQ(game::Lobby::focused_mapId, 1);
  EXPECT_TRUE(LobbyWorld::active(button(1), "selector"));
  EXPECT_FALSE(LobbyWorld::active(button(0), "selector"));
  EXPECT_TRUE(game::states::isOpened(Lobby_map_list::key_MAP_LIST)) << "the list stays open after a choice";
  eng::GameObject* card = Lobby_map::trCard.get();
  ASSERT_TRUE(card);
  EXPECT_EQ(LobbyWorld::text(card, "t_name"), game::json_map::name(1));
  // The best wave 12 comes from the save, while the highest wave comes from the map table and is
  // wrapped in a size tag by the card.
  EXPECT_EQ(LobbyWorld::text(card, "wave/t_present"), "12");
  EXPECT_EQ(LobbyWorld::text(card, "wave/t_max"), "<size=90>" + game::tool::StrN(game::json_map::max_wave(1)) + "</size>");
  EXPECT_TRUE(LobbyWorld::active(card, "wave/slash"));
  EXPECT_FALSE(LobbyWorld::active(card, "badge_clear"));
  EXPECT_EQ(card->find("mask/thumb_map")->get_component<eng::Image>()->sprite(), "icon/thumb_map/1");
}

TEST_F(Maps, ALockedMapCannotBeChosen) {
  userData::data_outgame["MAPS"] = "0*c.1*12";
  userData::set_selectedMapId(1);
  Lobby_map_list::Show();
  w.frames(20);
  // Calls the item's Press directly, so the refusal must come from the item itself and not from a
  // button that takes no tap.
  button(2)->get_component<game::Lobby_map_list_item>()->Press();
  EXPECT_EQ(userData::selectedMapId(), 1);
  EXPECT_TRUE(LobbyWorld::active(button(1), "selector"));
  EXPECT_FALSE(LobbyWorld::active(button(2), "selector"));
}

TEST_F(Maps, TheCardOfAClearedMapShowsTheClearedMarkAndNoBestWave) {
  userData::data_outgame["MAPS"] = "0*c.1*12";
  game::Lobby::focused_mapId = 0;
  Lobby_map::SetUI();
  eng::GameObject* card = Lobby_map::trCard.get();
  ASSERT_TRUE(card);
  EXPECT_TRUE(LobbyWorld::active(card, "badge_clear"));
  // A cleared map puts string 125 in a smaller size where the highest wave would stand. The best
  // wave is emptied, and its slash and label are hidden, so no half of a "12 / 30" kind of display
  // remains.
  EXPECT_EQ(LobbyWorld::text(card, "wave/t_max"), "<size=60>" + game::json::strUI(125) + "</size>");
  EXPECT_EQ(LobbyWorld::text(card, "wave/t_present"), "");
  EXPECT_FALSE(LobbyWorld::active(card, "wave/slash"));
  EXPECT_FALSE(LobbyWorld::active(card, "t_maxWave_label"));
}

TEST_F(Maps, TheCloseButtonClosesTheList) {
  Lobby_map_list::Show();
  w.frames(20);
  w.tap(Lobby_map_list::tr->find("layout/btn_close"));
  EXPECT_FALSE(game::states::isOpened(Lobby_map_list::key_MAP_LIST));
  // The window counts as closed right after the tap, but its object is only expected to be
  // inactive some frames later, which leaves room for a closing animation.
  w.frames(20);
  EXPECT_FALSE(Lobby_map_list::tr->active_self());
}

}  // namespace
