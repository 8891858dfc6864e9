// The typed preference serializers: one class per collection shape, each writing a list or map into
// one key of the preference store and reading it back. prefs forwards to them.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Common rules: writing an empty collection deletes the key; reading an absent key gives an empty
// collection. Within an entry "+" separates key and value, "#" inner items, "=" inner key and value;
// nothing is escaped, so keys and values must not hold them. Floats are written in the invariant
// form (a "." decimal point whatever the locale). Readers never fail: an entry that lacks a
// separator is skipped, and keys and values are paired up to the shorter list.

// Ints joined by "#", the whole text reversed, stored plainly.
struct prefs_listInt {
  static void Set(std::string_view key, const std::vector<int32_t>& value);
  static std::vector<int32_t> Get(std::string_view key);
};
// Inner lists joined by "+", as a filled list.
struct prefs_list_listString {
  static void Set(std::string_view key, const std::vector<std::vector<std::string>>& value);
  static std::vector<std::vector<std::string>> Get(std::string_view key);
};
// Keys joined by "#", "+", values joined by "#"; reversed, stored plainly.
struct prefs_dicString_string {
  static void Set(std::string_view key, const std::vector<std::pair<std::string, std::string>>& value);
  static std::vector<std::pair<std::string, std::string>> Get(std::string_view key);
};
struct prefs_dicString_int {
  static void Set(std::string_view key, const std::map<std::string, int32_t>& value);
  static std::map<std::string, int32_t> Get(std::string_view key);
};
// "T" or "F"; reads true exactly for "T".
struct prefs_dicString_bool {
  static void Set(std::string_view key, const std::map<std::string, bool>& value);
  static std::map<std::string, bool> Get(std::string_view key);
};
// Three decimals.
struct prefs_dicString_float {
  static void Set(std::string_view key, const std::map<std::string, float>& value);
  static std::map<std::string, float> Get(std::string_view key);
};
// Empty inner items are skipped when read.
struct prefs_dicString_listInt {
  static void Set(std::string_view key, const std::map<std::string, std::vector<int32_t>>& value);
  static std::map<std::string, std::vector<int32_t>> Get(std::string_view key);
};
struct prefs_dicStringListString {
  static void Set(std::string_view key, const std::map<std::string, std::vector<std::string>>& value);
  static std::map<std::string, std::vector<std::string>> Get(std::string_view key);
};
struct prefs_dicInt_string {
  static void Set(std::string_view key, const std::map<int32_t, std::string>& value);
  static std::map<int32_t, std::string> Get(std::string_view key);
};
// Two decimals.
struct prefs_dicInt_float {
  static void Set(std::string_view key, const std::map<int32_t, float>& value);
  static std::map<int32_t, float> Get(std::string_view key);
};
// An empty inner item reads as 0.
struct prefs_dicInt_listInt {
  static void Set(std::string_view key, const std::map<int32_t, std::vector<int32_t>>& value);
  static std::map<int32_t, std::vector<int32_t>> Get(std::string_view key);
};
struct prefs_dicInt_listString {
  static void Set(std::string_view key, const std::map<int32_t, std::vector<std::string>>& value);
  static std::map<int32_t, std::vector<std::string>> Get(std::string_view key);
};
struct prefs_dicStringDicIntInt {
  static void Set(std::string_view key, const std::map<std::string, std::map<int32_t, int32_t>>& value);
  static std::map<std::string, std::map<int32_t, int32_t>> Get(std::string_view key);
};
struct prefs_dicStringDicIntString {
  static void Set(std::string_view key, const std::map<std::string, std::map<int32_t, std::string>>& value);
  static std::map<std::string, std::map<int32_t, std::string>> Get(std::string_view key);
};
struct prefs_dicStringDicStringInt {
  static void Set(std::string_view key, const std::map<std::string, std::map<std::string, int32_t>>& value);
  static std::map<std::string, std::map<std::string, int32_t>> Get(std::string_view key);
};
// Inner values in the shortest text that reads back to the same float.
struct prefs_dicStringDicStringFloat {
  static void Set(std::string_view key, const std::map<std::string, std::map<std::string, float>>& value);
  static std::map<std::string, std::map<std::string, float>> Get(std::string_view key);
};
// The legacy per-leader sections: records "outer+keys#...+values#..." joined by "@", reversed,
// stored plainly. The first record of an outer key wins; a record without its two "+" is skipped
// and logged, and the rest still reads.
struct prefs_dicStringDicStringString {
  using Inner = std::vector<std::pair<std::string, std::string>>;
  using Outer = std::vector<std::pair<std::string, Inner>>;
  static void Set(std::string_view key, const Outer& value);
  static Outer Get(std::string_view key);
};

}  // namespace game
