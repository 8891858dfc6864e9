// The battle map: template, fog, markers and the navigation surface of the selected map.
#include <gtest/gtest.h>

#include "battle/Maps.h"
#include "platform/world/sprite_renderer.h"
#include "tests/battle/battle_support.h"
#include "tests/support/log_capture.h"

namespace {

TEST(Maps, MarkersNestedBelowThePosNodesAreFoundInChildOrderAndHideTheirSprites) {
  test::BattleWorld w;
  auto* maps = game::v::trSystem()->add_component<game::Maps>();
  maps->New();
  // Available straight after New, with no frame in between. Comparing whole vectors checks the
  // child order as well as the points.
  EXPECT_EQ(maps->spawnPoints, (std::vector<eng::Vec2>{{-11, 0.5f}, {11, -0.5f}}));
  EXPECT_EQ(maps->homePoints, (std::vector<eng::Vec2>{{1.6f, -1.2f}}));
  ASSERT_EQ(maps->obj_homePoints.size(), 1u);
  // Removing a component takes effect during the frame, so the sprite is looked for only after
  // one.
  w.frame();
  EXPECT_EQ(maps->obj_homePoints[0]->get_component<eng::SpriteRenderer>(), nullptr);
  ASSERT_NE(game::v::trUI()->find("hud_ingame/fog/fog"), nullptr);
}

TEST(Maps, AMapWithoutHomeMarkersIsRejectedWithALineNamingIt) {
  test::BattleWorld w({.mapId = 1});
  test::LogCapture log;
  auto* maps = game::v::trSystem()->add_component<game::Maps>();
  // New does not fail loudly on a bad map: it logs and leaves the component standing, so callers
  // have to ask isValid.
  maps->New();
  EXPECT_FALSE(maps->isValid());
  EXPECT_TRUE(log.has({"prefab/map/1", "rejected", "home marker"}));
  // Its lookups never fail: the origin stands in.
  EXPECT_EQ(maps->homePoint_random(), (eng::Vec2{0, 0}));
}

TEST(Maps, EndDestroysTheMapTheFogAndTheComponent) {
  test::BattleWorld w;
  auto* maps = game::v::trSystem()->add_component<game::Maps>();
  maps->New();
  maps->End();
  // Destruction is deferred; the map, the fog and the component are gone once this frame has
  // ended.
  w.frame();
  EXPECT_EQ(game::v::trIngame()->find("layout/map"), nullptr);
  EXPECT_EQ(game::v::trUI()->find("hud_ingame/fog/fog"), nullptr);
  EXPECT_EQ(game::v::trSystem()->get_component<game::Maps>(), nullptr);
  EXPECT_EQ(game::Maps::current(), nullptr);
}

}  // namespace
