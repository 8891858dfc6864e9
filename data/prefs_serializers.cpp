/*
 * Turns lists and maps into one delimited text under a single preference key, and parses that text
 * back. Two storage routes are used: shapes built on prefs_entries::write and read, and the list
 * of string lists, go through the filled-list calls of prefs, while the int list, the ordered
 * string pairs and the per-outer-key records are stored as one reversed string through the two
 * reversed_plain helpers. A shape's Set and Get must stay on the same route with the same
 * separators, or data already stored no longer reads back. No state is held here between calls.
 */
#include "data/prefs_serializers.h"

#include <charconv>

#include "data/prefs.h"
#include "data/prefs_entries.h"
#include "kit/debug.h"
#include "kit/tool.h"
#include "platform/io/prefs.h"

namespace game {
namespace {

std::string plain_decimal(int32_t v) { return std::to_string(v); }

// The shortest invariant text that reads back to `f`.
std::string float_text(float f) {
  char buf[32];
  // Without a precision argument std::to_chars gives the shortest round-trip form, so 0.1f becomes
  // "0.1" and not a long expansion. The shortest form of a float fits easily in 32 characters, so
  // the error code is not consulted. No terminator is written, which is why the string is built up
  // to r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}


// The strN flag only picks the formatter, and the readers parse both forms with tool::ToInt. It is
// part of the stored format: prefs_listInt passes false, the int-list maps pass true.
std::string join_ints(const std::vector<int32_t>& items, bool strN) {
  std::vector<std::string> t;
  t.reserve(items.size());
  for (int32_t i : items) t.push_back(strN ? tool::StrN(i) : plain_decimal(i));
  return prefs::Join3(t);
}

// kt and vt turn the key and value into text, so one template serves all the nested maps. {1:5,
// 2:7} with plain_decimal on both sides gives "1=5#2=7". Items follow the map's key order, so
// equal maps give equal text.
template <class K, class V, class KeyText, class ValueText>
std::string join_inner(const std::map<K, V>& inner, KeyText&& kt, ValueText&& vt) {
  std::vector<std::string> t;
  t.reserve(inner.size());
  for (const auto& [k, v] : inner) t.push_back(kt(k) + std::string(prefs::split_4) + vt(v));
  return prefs::Join3(t);
}

// Inner entries "k=v" split at "#"; an entry without "=" is skipped.
template <class K, class V, class ReadK, class ReadV>
std::map<K, V> split_inner(const std::string& text, ReadK&& rk, ReadV&& rv) {
  std::map<K, V> out;
  for (const auto& e : prefs::Split3(text)) {
    auto kv = prefs::Split4(e);
    if (kv.size() < 2) continue;
    // emplace keeps the first of two equal keys: "1=5#1=9" read as ints gives {1:5}. Keys are
    // compared after conversion, so different texts that parse to the same int also collide.
    out.emplace(rk(kv[0]), rv(kv[1]));
  }
  return out;
}

std::string same(const std::string& s) { return s; }
// Gives tool::ToInt one fixed signature, so it can be handed to split_inner by name like same.
int32_t to_int(const std::string& s) { return tool::ToInt(s); }

// Plain stored text, fillers-free and reversed; "" when absent.
std::string reversed_plain(std::string_view key) {
  return prefs::Is(key) ? prefs::Reverse(eng::prefs().get_string(key)) : std::string();
}
// Reverses the whole text, separators included, and reversed_plain undoes it before splitting. The
// ints 12 and 3 are joined as "12#3" and stored as "3#21"; split without the second reversal they
// would read as 3 and 21.
void set_reversed_plain(std::string_view key, std::string_view text) {
  eng::prefs().set_string(key, prefs::Reverse(text));
}

}  // namespace

void prefs_listInt::Set(std::string_view key, const std::vector<int32_t>& value) {
  if (value.empty()) return prefs::Del(key);
  set_reversed_plain(key, join_ints(value, false));
}
std::vector<int32_t> prefs_listInt::Get(std::string_view key) {
  std::vector<int32_t> out;
  if (!prefs::Is(key)) return out;
  // Each piece becomes an element with no filter for empty ones, so order and duplicates are kept.
  for (const auto& p : prefs::Split3(reversed_plain(key))) out.push_back(tool::ToInt(p));
  return out;
}

void prefs_list_listString::Set(std::string_view key, const std::vector<std::vector<std::string>>& value) {
  // An empty list deletes the key like every other shape, so an old value never outlives it.
  if (value.empty()) return prefs::Del(key);
  std::vector<std::string> entries;
  // An empty inner list still adds an entry, so there are as many entries as inner lists.
  for (const auto& inner : value) entries.push_back(prefs::Join2(inner));
  prefs::Set_listString(key, entries);
}
std::vector<std::vector<std::string>> prefs_list_listString::Get(std::string_view key) {
  std::vector<std::vector<std::string>> out;
  if (!prefs::Is(key)) return out;
  // Unlike the map readers this sets no minimum number of pieces: an entry without "+" is kept as
  // an inner list rather than skipped.
  for (const auto& e : prefs::Get_listString(key)) out.push_back(prefs::Split2(e));
  return out;
}

// Takes a vector of pairs, not a map, so the caller's order and repeated keys are written as
// given. (a,1), (b,2) becomes "a#b+1#2" before reversal.
void prefs_dicString_string::Set(std::string_view key, const std::vector<std::pair<std::string, std::string>>& value) {
  if (value.empty()) return prefs::Del(key);
  std::vector<std::string> keys, values;
  for (const auto& [k, v] : value) {
    keys.push_back(k);
    values.push_back(v);
  }
  set_reversed_plain(key, prefs::Join3(keys) + std::string(prefs::split_2) + prefs::Join3(values));
}
std::vector<std::pair<std::string, std::string>> prefs_dicString_string::Get(std::string_view key) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!prefs::Is(key)) return out;
  const auto halves = prefs::Split2(reversed_plain(key));
  if (halves.size() < 2) return out;
  const auto keys = prefs::Split3(halves[0]);
  const auto values = prefs::Split3(halves[1]);
  // Pairs are matched by position alone: "a#b#c+1#2" yields a=1 and b=2 and drops c. This is why a
  // "#" inside a value does harm beyond its own pair: values "x#y" and "2" for a and b read back
  // as a=x, b=y.
  for (size_t i = 0; i < keys.size() && i < values.size(); ++i) out.emplace_back(keys[i], values[i]);
  return out;
}

void prefs_dicString_int::Set(std::string_view key, const std::map<std::string, int32_t>& value) {
  prefs_entries::write(key, value, [](const std::string& k, int32_t v) { return k + "+" + tool::StrN(v); });
}
std::map<std::string, int32_t> prefs_dicString_int::Get(std::string_view key) {
  // The add callback uses emplace, so if the stored list repeats a key the first entry wins. The
  // other map readers built on prefs_entries::read do the same.
  return prefs_entries::read<std::map<std::string, int32_t>>(
      key, [](auto& out, const std::string& k, const std::string& v) { out.emplace(k, tool::ToInt(v)); });
}

void prefs_dicString_bool::Set(std::string_view key, const std::map<std::string, bool>& value) {
  prefs_entries::write(key, value, [](const std::string& k, bool v) { return k + "+" + (v ? "T" : "F"); });
}
std::map<std::string, bool> prefs_dicString_bool::Get(std::string_view key) {
  // Any text other than an exact "T" reads as false, so a damaged value turns the flag off instead
  // of dropping the key.
  return prefs_entries::read<std::map<std::string, bool>>(
      key, [](auto& out, const std::string& k, const std::string& v) { out.emplace(k, v == "T"); });
}

void prefs_dicString_float::Set(std::string_view key, const std::map<std::string, float>& value) {
  // The fixed three decimals make this lossy: 0.1234 comes back as 0.123. Where the exact float
  // matters, compare prefs_dicStringDicStringFloat, which uses float_text.
  prefs_entries::write(key, value, [](const std::string& k, float v) { return k + "+" + tool::StrF3(v); });
}
std::map<std::string, float> prefs_dicString_float::Get(std::string_view key) {
  return prefs_entries::read<std::map<std::string, float>>(
      key, [](auto& out, const std::string& k, const std::string& v) { out.emplace(k, tool::ToFloat(v)); });
}

void prefs_dicString_listInt::Set(std::string_view key, const std::map<std::string, std::vector<int32_t>>& value) {
  prefs_entries::write(key, value, [](const std::string& k, const auto& v) { return k + "+" + join_ints(v, true); });
}
std::map<std::string, std::vector<int32_t>> prefs_dicString_listInt::Get(std::string_view key) {
  return prefs_entries::read<std::map<std::string, std::vector<int32_t>>>(
      key, [](auto& out, const std::string& k, const std::string& v) {
        // The filter below matters for a key with an empty list: its value text is empty, and an
        // empty piece would otherwise turn into an element that was never stored.
        std::vector<int32_t> items;
        for (const auto& p : prefs::Split3(v))
          if (!p.empty()) items.push_back(tool::ToInt(p));
        out.emplace(k, std::move(items));
      });
}

void prefs_dicStringListString::Set(std::string_view key, const std::map<std::string, std::vector<std::string>>& value) {
  prefs_entries::write(key, value, [](const std::string& k, const auto& v) { return k + "+" + prefs::Join3(v); });
}
std::map<std::string, std::vector<std::string>> prefs_dicStringListString::Get(std::string_view key) {
  // split_entry hands over only the first two "+" pieces, so a "+" inside a list item loses the
  // rest of the list: "k+x#y+z" reads as x, y.
  return prefs_entries::read<std::map<std::string, std::vector<std::string>>>(
      key, [](auto& out, const std::string& k, const std::string& v) { out.emplace(k, prefs::Split3(v)); });
}

void prefs_dicInt_string::Set(std::string_view key, const std::map<int32_t, std::string>& value) {
  // Keys are written with plain_decimal here, while the other int-keyed shapes use tool::StrN. The
  // value goes in unescaped, so "a+b" under key 7 would read back as "a".
  prefs_entries::write(key, value, [](int32_t k, const std::string& v) { return plain_decimal(k) + "+" + v; });
}
std::map<int32_t, std::string> prefs_dicInt_string::Get(std::string_view key) {
  return prefs_entries::read<std::map<int32_t, std::string>>(
      key, [](auto& out, const std::string& k, const std::string& v) { out.emplace(tool::ToInt(k), v); });
}

void prefs_dicInt_float::Set(std::string_view key, const std::map<int32_t, float>& value) {
  // Values closer together than a hundredth can become the same text, so do not rely on an exact
  // round trip.
  prefs_entries::write(key, value, [](int32_t k, float v) { return tool::StrN(k) + "+" + tool::StrF2(v); });
}
std::map<int32_t, float> prefs_dicInt_float::Get(std::string_view key) {
  return prefs_entries::read<std::map<int32_t, float>>(
      key, [](auto& out, const std::string& k, const std::string& v) { out.emplace(tool::ToInt(k), tool::ToFloat(v)); });
}

void prefs_dicInt_listInt::Set(std::string_view key, const std::map<int32_t, std::vector<int32_t>>& value) {
  prefs_entries::write(key, value, [](int32_t k, const auto& v) { return tool::StrN(k) + "+" + join_ints(v, true); });
}
std::map<int32_t, std::vector<int32_t>> prefs_dicInt_listInt::Get(std::string_view key) {
  return prefs_entries::read<std::map<int32_t, std::vector<int32_t>>>(
      key, [](auto& out, const std::string& k, const std::string& v) {
        std::vector<int32_t> items;
        // No filter for empty pieces, unlike prefs_dicString_listInt: "1##2" gives three elements
        // here and two there.
        for (const auto& p : prefs::Split3(v)) items.push_back(tool::ToInt(p));
        out.emplace(tool::ToInt(k), std::move(items));
      });
}

void prefs_dicInt_listString::Set(std::string_view key, const std::map<int32_t, std::vector<std::string>>& value) {
  prefs_entries::write(key, value, [](int32_t k, const auto& v) { return tool::StrN(k) + "+" + prefs::Join3(v); });
}
std::map<int32_t, std::vector<std::string>> prefs_dicInt_listString::Get(std::string_view key) {
  return prefs_entries::read<std::map<int32_t, std::vector<std::string>>>(
      key, [](auto& out, const std::string& k, const std::string& v) { out.emplace(tool::ToInt(k), prefs::Split3(v)); });
}

void prefs_dicStringDicIntInt::Set(std::string_view key, const std::map<std::string, std::map<int32_t, int32_t>>& value) {
  prefs_entries::write(key, value, [](const std::string& k, const auto& inner) {
    // Two levels of nesting use three separators: {"a": {1:5, 2:7}} becomes "a+1=5#2=7". The outer
    // split at "+" happens first, then split_inner takes the rest apart.
    return k + "+" + join_inner(inner, plain_decimal, plain_decimal);
  });
}
std::map<std::string, std::map<int32_t, int32_t>> prefs_dicStringDicIntInt::Get(std::string_view key) {
  return prefs_entries::read<std::map<std::string, std::map<int32_t, int32_t>>>(
      key, [](auto& out, const std::string& k, const std::string& v) {
        out.emplace(k, split_inner<int32_t, int32_t>(v, to_int, to_int));
      });
}

void prefs_dicStringDicIntString::Set(std::string_view key,
                                      const std::map<std::string, std::map<int32_t, std::string>>& value) {
  prefs_entries::write(key, value,
                [](const std::string& k, const auto& inner) { return k + "+" + join_inner(inner, plain_decimal, same); });
}
std::map<std::string, std::map<int32_t, std::string>> prefs_dicStringDicIntString::Get(std::string_view key) {
  return prefs_entries::read<std::map<std::string, std::map<int32_t, std::string>>>(
      key, [](auto& out, const std::string& k, const std::string& v) {
        // The converters must mirror those given to join_inner in Set: to_int for the key, same
        // for the text value, which is returned untouched.
        out.emplace(k, split_inner<int32_t, std::string>(v, to_int, same));
      });
}

void prefs_dicStringDicStringInt::Set(std::string_view key,
                                      const std::map<std::string, std::map<std::string, int32_t>>& value) {
  // Inner keys are strings, so items are written in text order, with "10" before "9".
  prefs_entries::write(key, value,
                [](const std::string& k, const auto& inner) { return k + "+" + join_inner(inner, same, plain_decimal); });
}
std::map<std::string, std::map<std::string, int32_t>> prefs_dicStringDicStringInt::Get(std::string_view key) {
  return prefs_entries::read<std::map<std::string, std::map<std::string, int32_t>>>(
      key, [](auto& out, const std::string& k, const std::string& v) {
        out.emplace(k, split_inner<std::string, int32_t>(v, same, to_int));
      });
}

void prefs_dicStringDicStringFloat::Set(std::string_view key,
                                        const std::map<std::string, std::map<std::string, float>>& value) {
  // float_text keeps the inner floats exact, at the price of texts of varying length.
  prefs_entries::write(key, value,
                [](const std::string& k, const auto& inner) { return k + "+" + join_inner(inner, same, float_text); });
}
std::map<std::string, std::map<std::string, float>> prefs_dicStringDicStringFloat::Get(std::string_view key) {
  return prefs_entries::read<std::map<std::string, std::map<std::string, float>>>(
      key, [](auto& out, const std::string& k, const std::string& v) {
        out.emplace(k, split_inner<std::string, float>(v, same, [](const std::string& s) { return tool::ToFloat(s); }));
      });
}

void prefs_dicStringDicStringString::Set(std::string_view key, const Outer& value) {
  if (value.empty()) return prefs::Del(key);
  std::vector<std::string> records;
  for (const auto& [outer, inner] : value) {
    std::vector<std::string> keys, values;
    for (const auto& [k, v] : inner) {
      keys.push_back(k);
      values.push_back(v);
    }
    // Outer key "0" with pairs (hp,5), (mp,3) becomes "0+hp#mp+5#3". Both "+" are written even
    // when the inner list is empty, because Get looks for three pieces.
    records.push_back(outer + "+" + prefs::Join3(keys) + "+" + prefs::Join3(values));
  }
  std::string text;
  // "@" goes only between records; a trailing one would make Get see an extra empty record. It is
  // a separator here as well, so no key or value may hold it.
  for (size_t i = 0; i < records.size(); ++i) text += (i ? "@" : "") + records[i];
  set_reversed_plain(key, text);
}

prefs_dicStringDicStringString::Outer prefs_dicStringDicStringString::Get(std::string_view key) {
  Outer out;
  if (!prefs::Is(key)) return out;
  const std::string text = reversed_plain(key);
  size_t start = 0;
  // Has no end condition of its own: the loop stops at the break after the last record. index
  // serves only to name a bad record in the log.
  for (int index = 0;; ++index) {
    const size_t at = text.find('@', start);
    const std::string record = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    const auto parts = prefs::Split2(record);
    bool known = false;
    if (parts.size() >= 3) {
      // Outer is a vector, so duplicates have to be searched for by hand. A later record with a
      // known outer key is dropped whole, not merged.
      for (const auto& [k, _] : out) known = known || k == parts[0];
    }
    if (parts.size() < 3) {
      debug::show("prefs: record " + std::to_string(index) + " of \"" + std::string(key) +
                  "\" lacks its separators; skipped");
    } else if (!known) {
      const auto keys = prefs::Split3(parts[1]);
      const auto values = prefs::Split3(parts[2]);
      // A mismatch is only logged; the pairs up to the shorter list are still kept.
      if (keys.size() != values.size())
        debug::show("prefs: record \"" + parts[0] + "\" of \"" + std::string(key) + "\" has " +
                    std::to_string(keys.size()) + " keys and " + std::to_string(values.size()) +
                    " values; the unmatched ones are dropped");
      Inner inner;
      for (size_t i = 0; i < keys.size() && i < values.size(); ++i) inner.emplace_back(keys[i], values[i]);
      out.emplace_back(parts[0], std::move(inner));
    }
    // Tested after the record is handled, so the last one, which has no "@" behind it, is still
    // read. start is at most the text's length, which substr accepts, so text ending in "@" gives
    // one empty record that is logged and skipped.
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

}  // namespace game
