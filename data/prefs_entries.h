// The map-as-filled-list encoding shared by the preference facade and its typed serializers:
// entries "key+value" stored with prefs.Set_listString.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/prefs.h"

namespace game::prefs_entries {

// Key and value of a map entry "key+value" (its first two pieces); false when it has no "+".
inline bool split_entry(const std::string& entry, std::string& k, std::string& v) {
  auto parts = prefs::Split2(entry);
  if (parts.size() < 2) return false;
  k = std::move(parts[0]);
  v = std::move(parts[1]);
  return true;
}

// Writes one entry per element, made by `entry(k, v)`; an empty map deletes the key.
template <class Map, class Fn>
void write(std::string_view key, const Map& value, Fn&& entry) {
  if (value.empty()) return prefs::Del(key);
  std::vector<std::string> entries;
  entries.reserve(value.size());
  for (const auto& [k, v] : value) entries.push_back(entry(k, v));
  prefs::Set_listString(key, entries);
}

// Reads the entries back through `add(out, k, v)`, skipping one without "+"; empty when absent.
template <class Map, class Fn>
Map read(std::string_view key, Fn&& add) {
  Map out;
  if (!prefs::Is(key)) return out;
  std::string k, v;
  for (const auto& e : prefs::Get_listString(key))
    if (split_entry(e, k, v)) add(out, k, v);
  return out;
}

}  // namespace game::prefs_entries
