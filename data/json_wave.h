// The wave tables: the timed enemy entries of every map's waves, and which enemy each wave unit is
// on each map.
#pragma once
#include <nlohmann/json.hpp>

#include "data/json_reading.h"

namespace game {

class json_wave {
 public:
  static constexpr int kMaps = 30;

  // Second of the wave → entry record ("count", "unitId", "time", "level_id", "alert", "interval"),
  // in file order.
  using WaveEntries = OrderedMap<int, Record>;
  // Wave index ("level_id") → its entries.
  using MapWaves = OrderedMap<int, WaveEntries>;

  // Loads the wave document: an array whose element m is map m's entries. Entries whose "time" is
  // below 1 (not a whole second from 1, such as 0, -2 or 2.5) are rejected with a log line, since no
  // wave ever reaches them. A second entry for the same map, wave and second keeps the first (logged).
  // Returns false, after a log line, when the document or a map's element is not an array.
  static bool Load(const nlohmann::json& root);
  // Loads the "units" rows: wave unit id → "map_0" … "map_29" (absent when the row lacks the
  // column). A repeated id is ignored.
  static void LoadUnits(const nlohmann::json& item);
  static void Reset();

  // Map id → wave index → second → entry.
  static const OrderedMap<int, MapWaves>& data();
  static const IntTable& units();
};

}  // namespace game
