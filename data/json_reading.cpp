// Reading rules shared by every design-table loader.
#include "data/json_reading.h"

#include "kit/debug.h"

#include <charconv>
#include <set>

#include "kit/tool.h"
#include "platform/core/log.h"

namespace game {

// Turns JSON rows into ordered text records and gives the table classes shared lookups that
// tolerate missing data. On loading, for_each_row hands each object to load_keyed, which filters
// it and adds the Record that the caller builds from cell(). On reading, row() finds a record and
// text_of, int_of, float_of or flag_of convert one column, accepting the nullptr of a failed
// lookup. Failed lookups share one set of reported keys, so each is logged once until
// ResetReports.
void Record::set(std::string key, Text value) {
  for (auto& c : cells_) {
    if (c.first == key) {
      c.second = std::move(value);
      return;
    }
  }
  cells_.emplace_back(std::move(key), std::move(value));
}

// A linear scan in stored order. The pointer refers into the record, so adding a cell may
// invalidate it.
const Text* Record::find(std::string_view key) const {
  for (const auto& c : cells_)
    if (c.first == key) return &c.second;
  return nullptr;
}

// Merges a missing key and an absent cell into ""; use find or has_text to tell them apart. The
// view borrows from the record and must not outlive it.
std::string_view Record::text(std::string_view key) const {
  const Text* t = find(key);
  return t ? reading::view(*t) : std::string_view();
}

bool Record::has_text(std::string_view key) const {
  const Text* t = find(key);
  return t && t->has_value();
}

namespace reading {
namespace {

std::set<std::string> g_reported;

}  // namespace

// Counts open brackets outside strings. With max_depth 1, "[[1]]" fails at the second "[", where
// depth becomes 2.
bool depth_within(std::string_view text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Steps over the escaped character, so an escaped quote does not end the string and expose
      // the brackets after it.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

bool value_depth_within(const nlohmann::json& value, int max_depth) {
  // An explicit stack replaces recursion, so deep input cannot exhaust the call stack. Each entry
  // carries the number of containers around the value, which is why a container itself is tested
  // as depth + 1.
  std::vector<std::pair<const nlohmann::json*, int>> stack{{&value, 0}};
  while (!stack.empty()) {
    auto [v, depth] = stack.back();
    stack.pop_back();
    if (!v->is_structured()) continue;
    if (depth + 1 > max_depth) return false;
    for (const auto& child : *v) stack.emplace_back(&child, depth + 1);
  }
  return true;
}

std::string value_text(const nlohmann::json& value) {
  using V = nlohmann::json::value_t;
  switch (value.type()) {
    case V::string:
      return value.get_ref<const std::string&>();
    case V::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case V::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case V::number_float: {
      char buf[64];
      // Without a precision, to_chars writes the shortest text that reads back the same, whatever
      // the locale. It adds no terminating zero, so the string is cut at r.ptr.
      auto r = std::to_chars(buf, buf + sizeof buf, value.get<double>());
      return std::string(buf, r.ptr);
    }
    case V::boolean:
      return value.get<bool>() ? "1" : "";
    case V::null:
    case V::discarded:
      return "";
    default:
      // Serialising recurses: a value nested past the limit is not written out.
      if (!value_depth_within(value, kMaxDepth)) {
        eng::Log::warn("a table cell nests deeper than " + std::to_string(kMaxDepth) + " levels; read as \"\"");
        return "";
      }
      return value.dump();
  }
}

Text cell(const nlohmann::json& row, std::string_view column) {
  auto it = row.find(column);
  if (it == row.end()) return std::nullopt;
  return value_text(*it);
}

bool filled(const Text& t) { return t && !t->empty(); }

int ToInt(std::string_view s) { return tool::ToInt(s); }
float ToFloat(std::string_view s) { return tool::ToFloat(s); }
std::string StrN(int i) { return tool::StrN(i); }
std::string StrF(float f, int decimals) { return tool::StrF(f, decimals); }

// The parts are views into `s`, so its text must outlive them. "gem_30" gives "gem" and "30";
// "gem_" gives "gem" and an empty part.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t p = s.find(sep, start);
    if (p == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, p - start));
    start = p + 1;
  }
}

// The record stays owned by the table; adding rows or clearing the table can invalidate the
// pointer.
const Record* row(const TextTable& table, std::string_view id, std::string_view what) {
  const Record* r = table.find(id);
  if (!r) report_missing(what, id);
  return r;
}

const Record* row(const TextTable& table, int id, std::string_view what) {
  // The temporary text lives until the call returns, and the result points into the table, not
  // into that text. Ids match as text: 7 finds "7" but not "07".
  return row(table, std::string_view(StrN(id)), what);
}

const Record* row(const IntTable& table, int id, std::string_view what) {
  const Record* r = table.find(id);
  if (!r) report_missing(what, StrN(id));
  return r;
}

std::string text_of(const Record* r, std::string_view key) {
  return r ? std::string(r->text(key)) : std::string();
}

int int_of(const Record* r, std::string_view key) { return r ? ToInt(r->text(key)) : 0; }

float float_of(const Record* r, std::string_view key) { return r ? ToFloat(r->text(key)) : 0.0f; }

// Only a held "" makes an existing record's flag false; a column the row lacked gives true.
bool flag_of(const Record* r, std::string_view key) {
  if (!r) return false;
  const Text* t = r->find(key);
  return !t || !t->has_value() || !(*t)->empty();
}

void for_each_row(const nlohmann::json& rows, std::string_view where,
                  const std::function<void(const nlohmann::json& row)>& fn) {
  if (!rows.is_array()) return;
  size_t i = 0;
  for (const auto& row : rows) {
    if (row.is_object()) {
      fn(row);
    } else {
      eng::Log::warn(std::string(where) + ": row " + std::to_string(i) + " skipped, it is " +
                     type_name(row) + ", not an object");
    }
    // Skipped elements count too, so the logged number is the zero-based position in the array.
    ++i;
  }
}

// The order of the tests decides what is reported. If a second row "5" fails the "use" test,
// BeforeDuplicate drops it silently, while AfterDuplicate first reports the repeated id. An id of
// "" counts as present.
void load_keyed(TextTable& table, const nlohmann::json& rows, std::string_view where, UseTest use,
                const std::function<void(const std::string& id)>& duplicate,
                const std::function<Record(const nlohmann::json& row)>& build) {
  for_each_row(rows, where, [&](const nlohmann::json& row) {
    if (use == UseTest::BeforeDuplicate && !filled(cell(row, "use"))) return;
    Text id = cell(row, "id");
    if (!id) {
      print(std::string(where) + ": row without \"id\" skipped");
      return;
    }
    if (table.contains(*id)) {
      duplicate(*id);
      return;
    }
    // Returning before add leaves the id free, so a later row with the same id can still be
    // stored.
    if (use == UseTest::AfterDuplicate && !filled(cell(row, "use"))) return;
    table.add(*id, build(row));
  });
}

Text cell_or_english(const nlohmann::json& row, std::string_view column, std::string_view english) {
  Text t = cell(row, column);
  // If the row lacks the English column as well, the result changes from "" to absent.
  if (t && t->empty()) t = cell(row, english);
  return t;
}

const char* type_name(const nlohmann::json& value) { return value.type_name(); }

// Loader messages are the game's debug log lines, with its colour tags and level.
void show(std::string_view line) { debug::show(line); }

void print(std::string_view line) { show(line); }

void report_missing(std::string_view what, std::string_view id) {
  // The line break keeps the two parts apart, so "a" with "bc" and "ab" with "c" give different
  // keys.
  std::string key = std::string(what) + '\n' + std::string(id);
  if (!g_reported.insert(key).second) return;
  eng::Log::warn(std::string(what) + ": no entry for id \"" + std::string(id) + "\"");
}

// After this, a lookup that still fails is logged once more.
void ResetReports() { g_reported.clear(); }

}  // namespace reading
}  // namespace game
