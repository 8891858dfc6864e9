// The map table.
#include "data/json_map.h"

#include "data/json_language.h"
#include "kit/reset_registry.h"

namespace game {
namespace {
// Holds each map's category, following map and wave count as text, keyed by map id. Numbers are
// converted at lookup, and names come from the language table. Load adds to the current rows until
// Reset empties them.
TextTable g_data;
const Record* find(int id) { return reading::row(g_data, id, "json_map"); }

}  // namespace

void json_map::Load(const nlohmann::json& item) {
  reading::load_keyed(
      g_data, item, "map", reading::UseTest::AfterDuplicate,
      [](const std::string& id) { reading::print("<color=orange>ERROR. duplicated map id : " + id + "</color>"); },
      [](const nlohmann::json& row) {
        Record rec;
        for (const char* c : {"category", "next", "max_wave"}) rec.append(c, reading::cell(row, c));
        return rec;
      });
  // Tests the table, not the input: it reports when no row passed or the input was not an array,
  // but rows left from an earlier Load keep it quiet.
  if (g_data.empty()) reading::show("<color=orange>:: error. json map</color>");
}

void json_map::Reset() { g_data.clear(); }

const TextTable& json_map::data() { return g_data; }
int json_map::max_wave(int mapId) { return reading::int_of(find(mapId), "max_wave"); }
std::string json_map::category(int id) { return reading::text_of(find(id), "category"); }
std::string json_map::nextMapId(int id) { return reading::text_of(find(id), "next"); }

std::string json_map::name(int id) {
  return json_language::text(json_language::data_map(), "json_map.name", reading::StrN(id), "name_");
}

}  // namespace game
