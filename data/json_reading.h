// Reading rules shared by every design-table loader: cells as text, records, ordered tables, conversions.
//
// Cells of every JSON type read as text:
// - string: its characters;
// - integer: plain decimal digits ("-" for negatives);
// - real: the shortest text that reads back to the same double ("2.5", "0.1", "1e+21"; 2.0 gives "2");
// - null: the empty text "" (a null cell is an empty spreadsheet cell, so it fails the "use" test,
//   takes the English fall-back and reads as 0, like "");
// - true: "1", false: "" (so a boolean works both as a flag tested for non-empty text and as a number);
// - object or array: its compact JSON text.
// A column that the row lacks gives an absent text (std::nullopt), which differs from "".
#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// A cell's text; std::nullopt when the row lacks the column.
using Text = std::optional<std::string>;

// Column name to text, in the order the loader built it.
class Record {
 public:
  using Cell = std::pair<std::string, Text>;

  // Adds a cell; a key already held keeps its place and takes the new text.
  void set(std::string key, Text value);
  // Adds a cell under a key the record does not hold yet (loaders building a fresh record).
  void append(std::string key, Text value) { cells_.emplace_back(std::move(key), std::move(value)); }
  void reserve(size_t n) { cells_.reserve(n); }
  // nullptr when the key is not in the record; a held key may still be absent.
  const Text* find(std::string_view key) const;
  // The text under `key`; "" when the key is missing or absent.
  std::string_view text(std::string_view key) const;
  // True when the key is held with a text (possibly "").
  bool has_text(std::string_view key) const;

  size_t size() const { return cells_.size(); }
  bool empty() const { return cells_.empty(); }
  auto begin() const { return cells_.begin(); }
  auto end() const { return cells_.end(); }

 private:
  std::vector<Cell> cells_;
};

struct TableKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  size_t operator()(const std::string& s) const { return std::hash<std::string_view>{}(s); }
  size_t operator()(int i) const { return std::hash<int>{}(i); }
};

// A map that iterates in insertion (file) order and keeps the first value added under a key.
template <class K, class V>
class OrderedMap {
 public:
  using Entry = std::pair<K, V>;

  // Adds `value` under `key` unless the key is taken; returns false (and changes nothing) then.
  bool add(K key, V value) {
    if (index_.find(key) != index_.end()) return false;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    return true;
  }
  // The value under `key`, added empty when missing.
  V& get_or_add(const K& key) {
    auto it = index_.find(key);
    if (it != index_.end()) return entries_[it->second].second;
    index_.emplace(key, entries_.size());
    return entries_.emplace_back(key, V{}).second;
  }
  template <class L>
  const V* find(const L& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  template <class L>
  bool contains(const L& key) const {
    return index_.find(key) != index_.end();
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    index_.clear();
  }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  const Entry& at_position(size_t i) const { return entries_[i]; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<K, size_t, TableKeyHash, std::equal_to<>> index_;
};

// Rows keyed by their id text, and rows keyed by an integer id.
using TextTable = OrderedMap<std::string, Record>;
using IntTable = OrderedMap<int, Record>;

namespace reading {
// True when no array or object in the JSON text nests deeper than `max_depth` (strings are
// skipped; the text need not be valid JSON). One pass, no recursion: the guard that runs before
// any parse or dump of a downloaded text.
bool depth_within(std::string_view text, int max_depth);
// The same for a parsed value, without recursion.
bool value_depth_within(const nlohmann::json& value, int max_depth);
// The nesting limit of every table text and cell.
inline constexpr int kMaxDepth = 64;
}  // namespace reading

namespace reading {

// The text of a JSON value under the rules above.
std::string value_text(const nlohmann::json& value);
// The text of `column` in `row`; absent when the row lacks it.
Text cell(const nlohmann::json& row, std::string_view column);
// True when the cell is present and not "" (the "use" test and the flag columns).
bool filled(const Text& t);
inline std::string_view view(const Text& t) { return t ? std::string_view(*t) : std::string_view(); }

// The table loaders' names for tool's conversions (shell/tool.h): they never fail and ignore the
// locale. ToInt: optional blanks around an optional sign and decimal digits, within 32 bits;
// anything else is 0. ToFloat: also a decimal point and an exponent, no thousands separators;
// anything else, or a value outside the float range, is 0.
int ToInt(std::string_view s);
inline int ToInt(const Text& t) { return ToInt(view(t)); }
inline int ToInt(const std::string& s) { return ToInt(std::string_view(s)); }
inline int ToInt(const char* s) { return s ? ToInt(std::string_view(s)) : 0; }
float ToFloat(std::string_view s);
inline float ToFloat(const Text& t) { return ToFloat(view(t)); }
inline float ToFloat(const std::string& s) { return ToFloat(std::string_view(s)); }
inline float ToFloat(const char* s) { return s ? ToFloat(std::string_view(s)) : 0.0f; }
// Plain decimal digits with a leading "-" for negatives.
std::string StrN(int i);
// `f` with `decimals` decimals: the float is taken to seven significant digits, then rounded half
// away from zero (so 0.125f gives "0.13" and 3 * 0.015f gives "0.05"); a point as separator,
// never "-0.00".
std::string StrF(float f, int decimals);
inline std::string StrF2(float f) { return StrF(f, 2); }
inline std::string StrF3(float f) { return StrF(f, 3); }
// Splits at every `sep`, keeping empty parts ("" gives one empty part).
std::vector<std::string_view> split(std::string_view s, char sep);

// The record of `id`; nullptr (logged once under `what`) when the table lacks it.
const Record* row(const TextTable& table, std::string_view id, std::string_view what);
const Record* row(const TextTable& table, int id, std::string_view what);
const Record* row(const IntTable& table, int id, std::string_view what);
// A column of a looked-up record: "", 0 or false when the record is missing.
std::string text_of(const Record* r, std::string_view key);
int int_of(const Record* r, std::string_view key);
float float_of(const Record* r, std::string_view key);
// True when the column is not "": an absent text counts as not empty.
bool flag_of(const Record* r, std::string_view key);

// Calls fn(row) for each element of `rows` in order. Elements that are not objects are logged with
// `where` and their position, and skipped. `rows` must be an array or null (null walks nothing).
void for_each_row(const nlohmann::json& rows, std::string_view where,
                  const std::function<void(const nlohmann::json& row)>& fn);
// Where a table runs its "use" test: not at all, before the taken-id test (a row that fails it
// takes no id), or after it (a taken id is reported even for a row that fails it).
enum class UseTest { None, BeforeDuplicate, AfterDuplicate };

// Loads rows keyed by their "id" text into `table`, in order. A row without an "id" cell is logged
// and skipped; a taken id calls `duplicate(id)` and keeps the first row; `build(row)` runs only for
// a row that is then added under its id.
void load_keyed(TextTable& table, const nlohmann::json& rows, std::string_view where, UseTest use,
                const std::function<void(const std::string& id)>& duplicate,
                const std::function<Record(const nlohmann::json& row)>& build);
// The cell of `column`, or of `english` when it holds "" (an absent cell stays absent).
Text cell_or_english(const nlohmann::json& row, std::string_view column, std::string_view english);

// The name of a JSON value's type for log lines.
const char* type_name(const nlohmann::json& value);

// The game's debug log line (coloured by its first character when shown).
void show(std::string_view line);
// A plain line to the platform log.
void print(std::string_view line);
// Logs a failed lookup once per (what, id) until Reset, so a screen refreshing every frame
// does not flood the log.
void report_missing(std::string_view what, std::string_view id);
void ResetReports();

}  // namespace reading
}  // namespace game
