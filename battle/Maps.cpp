/*
 * Loads one battle map into the scene and answers where units may spawn or go home. New clears the
 * marker lists and calls Make_bg, which swaps the map node, hangs the fog in the HUD, collects
 * markers and builds the navigation mesh; only a map that passes every check becomes valid. A
 * file-level pointer names the running battle's component, so other code can reach it through
 * current() until End or destruction clears it.
 */
#include "battle/Maps.h"

#include <string>

#include "battle/BattleRandom.h"
#include "battle/SpriteHider.h"
#include "data/userData.h"
#include "kit/debug.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/world/navigation.h"

namespace game {
namespace {

Maps* g_current = nullptr;

// Falls back to the origin so that a map without markers still gives callers a usable point.
eng::Vec2 random_of(const std::vector<eng::Vec2>& points, int mapId, const char* what) {
  if (points.empty()) {
    eng::Log::error("map " + std::to_string(mapId) + " has no " + what + " markers");
    return {0, 0};
  }
  // The size is passed as the upper bound, so range has to exclude it: with 3 points the index is
  // 0, 1 or 2.
  return points[static_cast<size_t>(BattleRandom::range(0, static_cast<int>(points.size())))];
}

}  // namespace

Maps* Maps::current() { return g_current; }

void Maps::New() {
  g_current = this;
  spawnPoints.clear();
  homePoints.clear();
  obj_homePoints.clear();
  Make_bg(userData::selectedMapId());
}

void Maps::End() {
  if (eng::GameObject* ingame = v::trIngame())
    if (eng::GameObject* map = ingame->find("layout/map")) eng::Scene::main().destroy(map);
  if (eng::GameObject* ui = v::trUI())
    if (eng::GameObject* fog = ui->find("hud_ingame/fog/fog")) eng::Scene::main().destroy(fog);
  spawnPoints.clear();
  homePoints.clear();
  obj_homePoints.clear();
  valid_ = false;
  // Cleared here as well as in OnDestroy, because destruction waits for the frame's end and
  // current() must not return an ended map meanwhile. The comparison keeps a newer component's
  // registration intact.
  if (g_current == this) g_current = nullptr;
  eng::Scene::main().destroy(this);
}

void Maps::OnDestroy() {
  if (g_current == this) g_current = nullptr;
}

// Appends to the marker lists without emptying them, so they have to be empty beforehand, as New
// leaves them.
void Maps::Make_bg(int id) {
  g_current = this;
  mapId_ = id;
  // Stays false through every early return below, so a failed load never passes for a usable map.
  valid_ = false;
  eng::GameObject* ingame = v::trIngame();
  if (!ingame) {
    eng::Log::error("Maps: no battle world root \"ingame\"");
    return;
  }
  eng::GameObject* layout = ingame->find("layout");
  if (!layout) layout = eng::Scene::main().create("layout", ingame);
  if (eng::GameObject* old = layout->find("map")) {
    // Destruction waits for the frame's end; the old map must not be found in its place.
    old->set_name("map_old");
    eng::Scene::main().destroy(old);
  }
  const std::string path = "prefab/map/" + tool::StrN(userData::selectedMapId());
  eng::GameObject* map = eng::Resources::instantiate(path, layout);
  map->transform().position = {0, 0};
  map->transform().rotation = 0;
  map->transform().scale = {1, 1};
  map->set_name("map");
  // The battle's ground sits first, under the units and effects.
  map->set_as_first_sibling();
  Set_fog(id);

  if (eng::GameObject* pos = map->find("pos"))
    for (auto* m : pos->get_components_in_children<SpriteHider>(true)) spawnPoints.push_back(m->game_object().world_position());
  if (eng::GameObject* home = map->find("pos_home"))
    for (auto* m : home->get_components_in_children<SpriteHider>(true)) {
      homePoints.push_back(m->game_object().world_position());
      obj_homePoints.push_back(m->game_object().ref());
    }
  eng::NavSurface* surface = nullptr;
  if (eng::GameObject* nav = map->find("nav")) surface = nav->get_component<eng::NavSurface>();
  // Without a surface the build is skipped and built is false; the checks below then report the
  // missing surface, not a failed build.
  bool built = surface && surface->build();

  // Gathers every reason before rejecting, so one log line lists all that the map lacks. A
  // rejected map stays in the scene with whatever markers were found; only valid_ tells it apart.
  std::string why;
  if (spawnPoints.empty()) why += " no spawn marker under \"pos\";";
  if (homePoints.empty()) why += " no home marker under \"pos_home\";";
  if (!surface) why += " no navigation surface on \"nav\";";
  else if (!built) why += " its navigation mesh did not build;";
  if (!why.empty()) {
    debug::show("! error : map " + path + " rejected:" + why);
    return;
  }
  valid_ = true;
}

void Maps::Set_fog(int id) {
  eng::GameObject* ui = v::trUI();
  if (!ui) return;
  if (eng::GameObject* old = ui->find("hud_ingame/fog/fog")) {
    // Renamed for the same reason as the old map: the pending node must not answer to the fog
    // path.
    old->set_name("fog_old");
    eng::Scene::main().destroy(old);
  }
  eng::GameObject* holder = ui->find("hud_ingame/fog");
  if (!holder) {
    eng::GameObject* hud = ui->find("hud_ingame");
    if (!hud) return;
    holder = eng::Scene::main().create("fog", hud);
    holder->ensure_rect().fill();
    // First among the HUD's children, so the fog lies beneath the other HUD elements.
    holder->set_as_first_sibling();
  }
  eng::GameObject* fog = eng::Resources::instantiate("prefab/fog/" + tool::StrN(id), holder);
  objFog = fog->ref();
  fog->transform().scale = {1, 1};
  fog->transform().position = {0, 0};
  fog->set_name("fog");
  tool::ShowLayout(fog);
}

// Finds the surface by its scene path on each call, so it works on the map now in place. The
// result goes to the caller only; valid_ is left as it was.
bool Maps::Rebuild_nav() {
  eng::GameObject* ingame = v::trIngame();
  eng::GameObject* nav = ingame ? ingame->find("layout/map/nav") : nullptr;
  eng::NavSurface* surface = nav ? nav->get_component<eng::NavSurface>() : nullptr;
  if (!surface) {
    eng::Log::error("Maps.Rebuild_nav: no navigation surface at \"ingame/layout/map/nav\"");
    return false;
  }
  return surface->build();
}

eng::Vec2 Maps::spawnPoint_random() const { return random_of(spawnPoints, mapId_, "spawn"); }
eng::Vec2 Maps::homePoint_random() const { return random_of(homePoints, mapId_, "home"); }

}  // namespace game
