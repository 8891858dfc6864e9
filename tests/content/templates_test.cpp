// The shipped battle templates, loaded through the real template loader with the real component
// registrations: maps and fog, a template for every unit of the tables with the nodes the battle
// looks up, the bullet and effect templates, and every sprite they name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/json_enemy.h"
#include "data/json_unit.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_source.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/world/navigation.h"
#include "platform/world/particles.h"
#include "platform/world/physics.h"
#include "platform/world/sprite_renderer.h"
#include "tests/content/content_test_support.h"

using namespace content_test;
using eng::GameObject;

namespace {

// Loads the shipped battle templates by path and checks that each has the nodes, components,
// collider layers and animation states expected of its kind. The suite registers the components
// and parses the tables once; the tests that walk the tables first assert that this parse
// succeeded. Most loading goes through load(), which fails the test on any logged warning or
// error, and expect_unit() holds the rules shared by soldiers, camps and enemies. The last test
// works on the raw template JSON instead, gathering sprite names and parsing each sprite once. Map
// ids run from 0 to kMaps - 1.
constexpr int kMaps = 30;

class ContentTemplates : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    register_everything();
    // The outcome is only stored here. Tests that need the tables assert that it is empty, so the
    // map and fog tests still run when the tables fail to parse. The tables are read straight from
    // the assets folder and do not depend on the resource roots set later.
    tables_error_ = load_shipped_tables();
  }
  static void TearDownTestSuite() { game::json::Reset(); }
  void SetUp() override {
    eng::Resources::set_roots({GAME_ASSETS_DIR, GAME_GEN_DIR});
    fresh();
  }
  void TearDown() override { scene.clear(); }
  // An empty scene with one world root.
  void fresh() {
    scene.clear();
    // The old root went with the cleared scene, so any pointer into the previous templates is dead
    // after this call.
    root = scene.create("ingame");
  }

  // Instantiates `path` (under the world root by default); every warning or error of the load fails
  // the test.
  GameObject* load(const std::string& path, GameObject* parent = nullptr) {
    // Subscribed just before the load and dropped on return, so the lines it holds belong to this
    // one template.
    Complaints log;
    GameObject* o = eng::Resources::instantiate(path, parent ? parent : root);
    // A complaint marks the test as failed but the object is still returned, so callers can go on
    // to report what else is wrong with it.
    EXPECT_TRUE(log.lines().empty()) << path << " logged:\n" << log.dump();
    return o;
  }

  // Static because gtest makes a new fixture object for each test while the tables are parsed once
  // per suite.
  static inline std::string tables_error_;
  eng::Scene scene;
  GameObject* root = nullptr;
};

// Components are matched by their template name, so the battle's own types need no header here.
bool has_component(const GameObject* o, std::string_view type) {
  for (const auto& c : o->components())
    if (c->type_name() == type) return true;
  return false;
}

int components_named_below(const GameObject* o, std::string_view type) {
  // Counts nodes, the starting one included: has_component gives 0 or 1, so two components of the
  // same type on one node add 1.
  int n = has_component(o, type);
  for (const auto& ch : o->children()) n += components_named_below(ch.get(), type);
  return n;
}

// Returns the absent paths, each with a space before it, or "" when all are there. Comparing the
// result with "" makes the failure message name the nodes: a soldier lacking only "hold" gives "
// hold".
std::string missing_nodes(const GameObject* o, const std::vector<std::string>& paths) {
  std::string out;
  for (const auto& p : paths)
    if (!o->find(p)) out += " " + p;
  return out;
}

TEST_F(ContentTemplates, EveryMapHasSpawnAndHomeMarkersAndANavigationSurface) {
  for (int id = 0; id < kMaps; ++id) {
    SCOPED_TRACE("map " + std::to_string(id));
    GameObject* map = load("prefab/map/" + std::to_string(id));
    ASSERT_NE(map, nullptr);
    const GameObject* pos = map->find("pos");
    const GameObject* home = map->find("pos_home");
    ASSERT_NE(pos, nullptr);
    ASSERT_NE(home, nullptr);
    // Without at least one marker in each layer the loop below would pass with nothing checked.
    EXPECT_GE(pos->child_count(), 1u);
    EXPECT_GE(home->child_count(), 1u);
    // Markers carry the hider, which takes their own sprite off as they are made.
    for (const GameObject* layer : {pos, home})
      for (const auto& m : layer->children()) {
        EXPECT_TRUE(has_component(m.get(), "SpriteHider")) << m->name();
        EXPECT_EQ(m->get_component<eng::SpriteRenderer>(), nullptr) << m->name();
      }
    const GameObject* nav = map->find("nav");
    ASSERT_NE(nav, nullptr);
    EXPECT_NE(nav->get_component<eng::NavSurface>(), nullptr);
    fresh();
  }
}

TEST_F(ContentTemplates, SpawnsLieInsideTheTargetBoxAndHomesBesideTheCamp) {
  // Soldiers only target enemies strictly inside |x| < 13, |y| < 5.5, so an enemy must enter there.
  for (int id = 0; id < kMaps; ++id) {
    SCOPED_TRACE("map " + std::to_string(id));
    GameObject* map = load("prefab/map/" + std::to_string(id));
    for (const auto& m : map->find("pos")->children()) {
      const eng::Vec2 p = m->world_position();
      EXPECT_LT(std::abs(p.x), 13.0f);
      EXPECT_LT(std::abs(p.y), 5.5f);
      // With the limits above, spawns are held to two bands left and right of the camp, 8 < |x| <
      // 13: (-10, 3) passes, while (6, 0) is too near and (10, 6) lies outside the target box.
      EXPECT_GT(std::abs(p.x), 8.0f) << "a spawn this close to the camp gives no time to react";
    }
    for (const auto& m : map->find("pos_home")->children()) {
      const eng::Vec2 p = m->world_position();
      EXPECT_LE(std::abs(p.x), 4.0f);
      EXPECT_LE(std::abs(p.y), 2.5f);
    }
    fresh();
  }
}

TEST_F(ContentTemplates, EveryFogLoadsAsAScreenOverlayThatTakesNoTaps) {
  GameObject* canvas = scene.create("hud_ingame");
  // The fogs are screen overlays, so their parent needs a rect. The loop does not call fresh(),
  // which would destroy this canvas; the fogs pile up under it until TearDown.
  canvas->ensure_rect();
  for (int id = 0; id < kMaps; ++id) {
    SCOPED_TRACE("fog " + std::to_string(id));
    GameObject* fog = load("prefab/fog/" + std::to_string(id), canvas);
    ASSERT_NE(fog, nullptr);
    EXPECT_NE(fog->rect(), nullptr);
    const auto images = fog->get_components_in_children<eng::Image>(true);
    EXPECT_FALSE(images.empty());
    // One image left as a raycast target is enough to fail, since the overlay as a whole must let
    // taps through.
    for (const auto* img : images) EXPECT_FALSE(img->raycast_target);
  }
}

// What every unit template holds, whatever its kind.
const std::vector<std::string> kUnitNodes = {"col_touch", "col_unit", "sprite", "sprite/shadow", "sprite/root",
                                             "sprite/root/body", "sprite/root/pos_shoot", "pos_center",
                                             "pos_damageNum", "pos_progressHp", "pos_progressCoolAttack"};

// The flags pick the kind: camp for a base, soldier for an ally, neither for an enemy. An ASSERT
// in here leaves only this helper, so the calling loop carries on with its next check or id.
void expect_unit(const GameObject* u, bool camp, bool soldier) {
  EXPECT_EQ(missing_nodes(u, kUnitNodes), "");
  if (camp) {
    EXPECT_EQ(missing_nodes(u, {"sprite/root/pos_shoot_left", "sprite/root/pos_shoot_right"}), "");
  }
  if (soldier) {
    EXPECT_EQ(missing_nodes(u, {"selector", "hold"}), "");
  }
  // Camps are excused from the dirt emitter here and from the "run" state below; soldiers and
  // enemies need both.
  if (!camp) {
    const GameObject* dirt = u->find("sprite/root/fx_dirt");
    ASSERT_NE(dirt, nullptr);
    EXPECT_NE(dirt->get_component<eng::ParticleEmitter>(), nullptr);
  }
  const auto* touch = u->find("col_touch")->get_component<eng::Collider2D>();
  const auto* body = u->find("col_unit")->get_component<eng::Collider2D>();
  ASSERT_NE(touch, nullptr);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(touch->layer(), 15);
  EXPECT_EQ(body->layer(), 2);
  EXPECT_NE(u->find("sprite/root/body")->get_component<eng::SpriteRenderer>(), nullptr);
  const auto* anim = u->get_component<eng::Animator>();
  ASSERT_NE(anim, nullptr);
  for (const char* s : {"idle", "attack", "die"}) EXPECT_TRUE(anim->has_state(s)) << s;
  if (camp) {
    // The side attacks go with the pos_shoot_left and pos_shoot_right nodes asked of camps above.
    for (const char* s : {"attack_left", "attack_right"}) EXPECT_TRUE(anim->has_state(s)) << s;
  } else {
    EXPECT_TRUE(anim->has_state("run"));
  }
  // The facing flips "sprite"; no part of a unit may carry the battle's own components.
  EXPECT_EQ(components_named_below(u, "SpriteHider"), 0);
}

TEST_F(ContentTemplates, EverySoldierAndCampOfTheUnitTableHasItsTemplate) {
  ASSERT_EQ(tables_error_, "");
  // An empty id list would let the loop pass without loading a single template.
  ASSERT_FALSE(game::json_unit::soldier_ids().empty());
  for (int id : game::json_unit::soldier_ids()) {
    SCOPED_TRACE("soldier " + std::to_string(id));
    // resolve gives "" for a file it cannot find. Asserting on it first stops the test at the
    // missing id, before expect_unit would look inside an object that was never loaded.
    ASSERT_NE(eng::Resources::resolve("prefab/unit_ally/" + std::to_string(id), {".json"}), "");
    expect_unit(load("prefab/unit_ally/" + std::to_string(id)), false, true);
    ASSERT_NE(eng::Resources::resolve("sprite/icon/unit/" + std::to_string(id), {".svg"}), "");
  }
  ASSERT_FALSE(game::json_unit::camp_ids().empty());
  for (int id : game::json_unit::camp_ids()) {
    SCOPED_TRACE("camp " + std::to_string(id));
    ASSERT_NE(eng::Resources::resolve("prefab/base/" + std::to_string(id), {".json"}), "");
    expect_unit(load("prefab/base/" + std::to_string(id)), true, false);
    ASSERT_NE(eng::Resources::resolve("sprite/icon/unit/" + std::to_string(id), {".svg"}), "");
  }
}

TEST_F(ContentTemplates, EveryEnemyOfTheEnemyTableAndTheRisenZombieHasItsTemplate) {
  ASSERT_EQ(tables_error_, "");
  // A set, because several soldiers may rise as the same zombie and a zombie may also be in the
  // enemy table; each template is then loaded once.
  std::set<int> ids;
  for (const auto& [key, rec] : game::json_enemy::data()) ids.insert(std::stoi(key));
  // What fallen soldiers and camps rise as.
  for (int id : game::json_unit::soldier_ids()) ids.insert(game::json_unit::zombieId(id));
  ASSERT_GE(ids.size(), 50u);
  for (int id : ids) {
    SCOPED_TRACE("enemy " + std::to_string(id));
    ASSERT_NE(eng::Resources::resolve("prefab/unit_enemy/" + std::to_string(id), {".json"}), "");
    expect_unit(load("prefab/unit_enemy/" + std::to_string(id)), false, false);
  }
}

TEST_F(ContentTemplates, EveryShooterWithABulletHasABulletTemplateWithASprite) {
  ASSERT_EQ(tables_error_, "");
  // Soldiers and camps count as shooters by isBullet, enemies by isParabola. All share one folder
  // keyed by id alone, so shooter 508 would need prefab/bullet/508 whichever table it came from.
  std::vector<int> shooters;
  for (int id : game::json_unit::soldier_ids())
    if (game::json_unit::isBullet(id)) shooters.push_back(id);
  for (int id : game::json_unit::camp_ids())
    if (game::json_unit::isBullet(id)) shooters.push_back(id);
  for (const auto& [key, rec] : game::json_enemy::data())
    if (game::json_enemy::isParabola(std::stoi(key))) shooters.push_back(std::stoi(key));
  ASSERT_FALSE(shooters.empty());
  for (int id : shooters) {
    SCOPED_TRACE("shooter " + std::to_string(id));
    GameObject* b = load("prefab/bullet/" + std::to_string(id));
    const GameObject* sprite = b->find("sprite");
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->get_component<eng::SpriteRenderer>(), nullptr);
  }
}

TEST_F(ContentTemplates, EveryEffectTheBattleAsksForLoads) {
  // An empty node list means that loading without a complaint is all that is asked of the
  // template.
  struct Case {
    const char* path;
    std::vector<std::string> nodes;
  };
  const std::vector<Case> cases = {
      {"prefab/fx/blood", {}}, {"prefab/fx/explosion_s", {}}, {"prefab/fx/explosion_m", {}},
      {"prefab/fx/explosion_l", {}}, {"prefab/fx/hitGround", {}}, {"prefab/fx/musket_flash", {"sprite"}},
      {"prefab/fx/gun_flash", {"sprite"}}, {"prefab/fx/machinegun_flash", {"sprite"}},
      {"prefab/fx/cannon_flash", {"sprite"}}, {"prefab/fx/bullet", {}}, {"prefab/fx/bullets", {}},
      {"prefab/fx/targetDummy", {}}, {"prefab/fx/mousePointer", {}}, {"prefab/fx/mousePointer_x", {}},
      {"prefab/fx/spawn", {}}, {"prefab/fx/fog_virus", {}}, {"prefab/fx/resource", {"coin", "gem"}},
      {"prefab/fx/tDamage", {"t"}}, {"prefab/fx/tDamageCritical", {"t"}}, {"prefab/fx/tDamageDefensed", {"t"}},
      {"prefab/fx/tDamageDodge", {"t"}}, {"prefab/fx/tSpeech", {"t"}}, {"prefab/ui/progress_hp", {"bar"}},
      {"prefab/ui/progress_coolAttack", {"bar"}},
  };
  GameObject* ui = scene.create("instanceUI");
  ui->ensure_rect();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_NE(eng::Resources::resolve(c.path, {".json"}), "");
    const std::string p = c.path;
    // Text effects and bars go under the canvas, the rest under the world root. "/t" matches
    // prefab/fx/tDamage and "/ui/" matches prefab/ui/progress_hp, while prefab/fx/blood matches
    // neither. The test is on the path's text, so prefab/fx/targetDummy goes under the canvas too.
    GameObject* o = load(p, p.find("/t") != std::string::npos || p.find("/ui/") != std::string::npos ? ui : root);
    EXPECT_EQ(missing_nodes(o, c.nodes), "");
  }
  // The touch code plays "show" on the pointers; the numbers and speech end by their own animation.
  for (const char* p : {"prefab/fx/mousePointer", "prefab/fx/mousePointer_x"})
    EXPECT_TRUE(load(p)->get_component<eng::Animator>()->has_state("show")) << p;
  // The text effects hold one label each, on "t", which is what the battle writes.
  for (const char* p : {"prefab/fx/tDamage", "prefab/fx/tDamageCritical", "prefab/fx/tDamageDefensed",
                        "prefab/fx/tDamageDodge", "prefab/fx/tSpeech"}) {
    GameObject* o = load(p, ui);
    const auto labels = o->get_components_in_children<eng::Label>(true);
    // Asserted, not just expected, because the next line indexes the first label.
    ASSERT_EQ(labels.size(), 1u) << p;
    EXPECT_EQ(&labels[0]->game_object(), o->find("t")) << p;
  }
}

// Every "sprite" a component of a template names.
void collect_sprites(const nlohmann::json& node, std::set<std::string>& out) {
  // The keys are checked before use because indexing a const JSON object with an absent key is
  // undefined. Components with no sprite or an empty one are passed over.
  if (node.contains("components"))
    for (const auto& c : node["components"])
      if (c.contains("sprite") && c["sprite"].is_string() && !c["sprite"].get<std::string>().empty())
        out.insert(c["sprite"].get<std::string>());
  // Recurses through the whole tree into the same set, so a sprite used by many nodes is kept
  // once.
  if (node.contains("children"))
    for (const auto& ch : node["children"]) collect_sprites(ch, out);
}

TEST_F(ContentTemplates, EverySpriteATemplateNamesExistsAndParses) {
  std::set<std::string> sprites;
  size_t templates = 0;
  for (const char* folder : {"map", "fog", "unit_ally", "unit_enemy", "base", "bullet", "fx"})
    for (const auto& path : templates_under(folder)) {
      // Reading the JSON rather than an instance also catches sprites named on markers, whose
      // SpriteRenderer is gone once they are made.
      const nlohmann::json* j = eng::Resources::template_json(path);
      ASSERT_NE(j, nullptr) << path;
      collect_sprites(*j, sprites);
      ++templates;
    }
  // The sum is 160, a floor for the seven folders together and not for each one. It keeps the test
  // from passing on a nearly empty assets folder.
  EXPECT_GE(templates, 30u * 2 + 35 + 11 + 54);
  std::string missing;
  for (const auto& s : sprites) {
    if (eng::Resources::resolve("sprite/" + s, {".svg", ".png"}).empty()) {
      // Missing files are gathered and reported together at the end, so one run lists them all;
      // skipping ahead avoids a second failure for the same sprite.
      missing += " " + s;
      continue;
    }
    Complaints log;
    const eng::SpriteSource* src = eng::find_sprite_source(s);
    // The null check comes first so that a sprite that fails to parse is reported rather than
    // dereferenced. Zero width or height counts as a failure, as does anything logged while
    // parsing.
    EXPECT_TRUE(src && src->w > 0 && src->h > 0 && log.lines().empty()) << s << "\n" << log.dump();
  }
  EXPECT_EQ(missing, "");
}

}  // namespace
