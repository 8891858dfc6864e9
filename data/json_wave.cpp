// The wave tables.
#include "data/json_wave.h"

#include <string>

#include "kit/reset_registry.h"
#include "platform/core/log.h"

namespace game {
namespace {
// The inner levels are made when an entry is accepted. A map or wave without accepted entries has
// no key here, so readers must be ready for a missing one.
OrderedMap<int, json_wave::MapWaves> g_data;
IntTable g_units;

}  // namespace

bool json_wave::Load(const nlohmann::json& root) {
  if (!root.is_array()) {
    eng::Log::error(std::string("table file \"wave\": expected an array of maps, found ") +
                    reading::type_name(root));
    return false;
  }
  // All maps are checked for shape before the first entry is stored, so a return of false leaves
  // the table as it was. A null element passes as a map without an array.
  for (size_t m = 0; m < root.size() && m < kMaps; ++m) {
    if (!root[m].is_array() && !root[m].is_null()) {
      eng::Log::error("table file \"wave\": map " + std::to_string(m) + " is not an array of entries (found " +
                      reading::type_name(root[m]) + ")");
      return false;
    }
  }
  // With 32 elements, this reports 2 of them as lying after map 29.
  if (root.size() > kMaps)
    eng::Log::warn("wave: " + std::to_string(root.size() - kMaps) + " elements after map " +
                   std::to_string(kMaps - 1) + " ignored");
  for (size_t m = 0; m < root.size() && m < kMaps; ++m) {
    const int map_id = static_cast<int>(m);
    const std::string where = "wave map " + std::to_string(m);
    size_t index = 0;
    reading::for_each_row(root[m], where, [&](const nlohmann::json& entry) {
      // Counted before the tests below, so rejected entries take a number too and the log lines
      // keep matching the sequence of entries.
      const size_t n = index++;
      Text level = reading::cell(entry, "level_id");
      Text time = reading::cell(entry, "time");
      const int wave = reading::ToInt(level);
      const int second = reading::ToInt(time);
      if (second < 1) {
        reading::show("error : " + where + " entry " + std::to_string(n) + " rejected, its time \"" +
                      std::string(reading::view(time)) + "\" is not a second from 1");
        return;
      }
      Record rec;
      rec.append("count", reading::cell(entry, "count"));
      rec.append("unitId", reading::cell(entry, "unit"));
      rec.append("time", time);
      rec.append("level_id", level);
      rec.append("alert", reading::cell(entry, "alert"));
      rec.append("interval", reading::cell(entry, "interval"));
      // Reached after the time test, so a rejected entry does not leave an empty wave behind.
      // Seconds are compared within one wave of one map: second 10 may occur in wave 1 and again
      // in wave 2.
      WaveEntries& entries = g_data.get_or_add(map_id).get_or_add(wave);
      if (!entries.add(second, std::move(rec)))
        reading::show("error : " + where + " entry " + std::to_string(n) + " ignored, wave " +
                      std::to_string(wave) + " already has an entry at second " + std::to_string(second));
    });
  }
  // A well-formed document without a usable entry is reported but still counts as loaded; false is
  // kept for a wrong shape.
  if (g_data.empty()) reading::show("<color=orange>:: error. json wave</color>");
  return true;
}

void json_wave::LoadUnits(const nlohmann::json& item) {
  reading::for_each_row(item, "wave_units", [](const nlohmann::json& row) {
    const int id = reading::ToInt(reading::cell(row, "id"));
    // Tested before the 30 columns are read, so the first row of an id stays and a later one costs
    // nothing.
    if (g_units.contains(id)) return;
    Record rec;
    for (int m = 0; m < kMaps; ++m) {
      std::string key = "map_" + std::to_string(m);
      // The cell is read in its own statement because the next line moves the key away, and the
      // order in which call arguments are evaluated is not fixed.
      Text t = reading::cell(row, key);
      rec.append(std::move(key), std::move(t));
    }
    g_units.add(id, std::move(rec));
  });
}

void json_wave::Reset() {
  g_data.clear();
  g_units.clear();
}

const OrderedMap<int, json_wave::MapWaves>& json_wave::data() { return g_data; }
const IntTable& json_wave::units() { return g_units; }

}  // namespace game
