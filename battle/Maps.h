// The battle map on the system object for one battle: the map template, its fog, the spawn and
// home markers and the navigation mesh built from its "nav" node.
#pragma once
#include <vector>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace game {

class Maps : public eng::Component {
 public:
  std::vector<eng::Vec2> spawnPoints;
  std::vector<eng::Vec2> homePoints;
  std::vector<eng::Ref<eng::GameObject>> obj_homePoints;
  eng::Ref<eng::GameObject> objFog;

  // Empties the lists and loads the selected map.
  void New();
  // Destroys the map and fog nodes, empties the lists and removes the component.
  void End();
  // Loads map `id` (the selected map): template, fog, markers, navigation mesh. A map without a
  // spawn marker, a home marker or a navigation surface is rejected with a log line naming it.
  void Make_bg(int id);
  void Set_fog(int id);
  // Builds the navigation mesh of the map's "nav" again from what stands on the map now, so an
  // obstacle put under it since (a node with a NavBlocker) is walked round. False, logged, when no
  // map with a navigation surface is loaded or the build fails.
  bool Rebuild_nav();

  // A uniformly drawn marker; the origin (logged) when the map has none.
  eng::Vec2 spawnPoint_random() const;
  eng::Vec2 homePoint_random() const;
  // The map loaded with markers and a navigation mesh.
  bool isValid() const { return valid_; }

  // The map component of the running battle, or null (the cached lookup other parts use).
  static Maps* current();

  void OnDestroy() override;
  const char* type_name() const override { return "Maps"; }

 private:
  bool valid_ = false;
  int mapId_ = -1;
};

}  // namespace game
