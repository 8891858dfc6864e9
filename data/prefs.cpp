/*
 * Stores typed values as text in the platform store reached through eng::prefs(), and reads them
 * back. A setter formats its value, joins any parts with separators, and passes the text through
 * EncodeValue, which puts a random filler after each character; the getter strips the fillers,
 * splits and parses. Set_bool and Get_bool go around this and use a platform integer. Lists are
 * the base for richer shapes: flag lists, date lists and lists of maps become string lists first,
 * while flat maps go through prefs_entries and the remaining shapes through the typed serializers.
 * Each getter must undo precisely what its setter wrote, because the stored text carries no type
 * mark.
 */
#include "data/prefs.h"

#include "data/prefs_entries.h"
#include "data/prefs_serializers.h"

#include <charconv>

#include "platform/core/random.h"
#include "platform/io/prefs.h"

namespace game {
namespace {

// Byte length of the UTF-8 character starting at s[i]; a byte that does not start a well-formed
// character counts as one character of its own.
size_t char_len(std::string_view s, size_t i) {
  // Plain char may be signed, and a byte from 0x80 up would then shift as a negative number and
  // match none of the lead patterns below.
  const auto b = static_cast<unsigned char>(s[i]);
  // The top bits of the lead byte give the length: 0xC3 shifted right by 5 is 6, so two bytes. A
  // stray continuation byte such as 0xA9 fits no pattern and falls through to 1.
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  // A character cut off by the end of the text counts as a single byte, which also keeps the loop
  // below from reading past the end.
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

// Each character followed by `fillers` random fillers drawn from the first `alphabet` ones.
std::string interleave(std::string_view text, int fillers, int alphabet) {
  std::string out;
  // Enough for any input: exact when every character is one byte, more than needed when some take
  // several, since fillers are added per character and not per byte.
  out.reserve(text.size() * (fillers + 1));
  // The fillers need not be repeatable, because decoding goes by position alone and never looks at
  // which filler was drawn.
  eng::Random& rng = eng::Random::shared();
  for (size_t i = 0; i < text.size();) {
    const size_t n = char_len(text, i);
    out.append(text.substr(i, n));
    // Fillers are ASCII, so each counts as one character when decoding. They also keep malformed
    // bytes intact: a lone 0xC3 is followed by a filler that is no continuation byte, so char_len
    // again sees one byte and the positions still match.
    for (int f = 0; f < fillers; ++f) out.push_back(prefs::noiseString[rng.range(0, alphabet)]);
    i += n;
  }
  return out;
}

// Walks by bytes in i but counts characters in pos, and keeps those whose pos is a multiple of
// stride. With stride 2, "1x2y3z" gives "123". Text that was stored without fillers is damaged
// rather than rejected: "123" gives "13".
std::string keep_every(std::string_view text, int stride) {
  std::string out;
  out.reserve(text.size() / stride + 4);
  size_t pos = 0;
  for (size_t i = 0; i < text.size(); ++pos) {
    const size_t n = char_len(text, i);
    if (pos % stride == 0) out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

// Separators go only between items, so an empty list and a list holding one empty item both give
// "". Callers that must tell these apart have to do so before joining.
std::string join(const std::vector<std::string>& items, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out.append(sep);
    out.append(items[i]);
  }
  return out;
}

// Gives one piece more than there are separators: "a,,b" gives "a", "" and "b".
std::vector<std::string> split(std::string_view text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(sep, start);
    out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    // After a trailing separator start equals the text size. The next find then fails and substr
    // yields the final empty piece, so "a," gives "a" and "".
    start = at + 1;
  }
}

// The filled text of a key, fillers removed; "" when absent or stored as an integer.
std::string filled_text(std::string_view key) { return prefs::DecodeValue(eng::prefs().get_string(key)); }

// Because the fillers are random, storing the same text twice usually leaves different stored
// strings. Compare decoded values, not raw ones, to detect a change.
void set_filled(std::string_view key, std::string_view text) { eng::prefs().set_string(key, prefs::EncodeValue(text)); }


// The single place where dates become text, so single dates, date lists and date maps stay
// readable by the same parser, tool::StrTimeToDateTime.
std::string date_text(DateTime t) { return tool::DateTimeToStrTime(t); }

}  // namespace

bool prefs::Is(std::string_view key) { return eng::prefs().has(key); }
void prefs::Del(std::string_view key) { eng::prefs().remove(key); }

// The filler count is the stride minus one, which ties this to DecodeValue. Changing length_divide
// makes values already in the store decode wrongly. The alphabet of 73 is the whole of
// noiseString.
std::string prefs::EncodeValue(std::string_view text) { return interleave(text, length_divide - 1, 73); }
std::string prefs::DecodeValue(std::string_view text) { return keep_every(text, length_divide); }
// Six fillers per character, drawn from the first 72 entries, so the last one, "?", is not used
// here. The result can only be read by DecodeDeepValue, as DecodeValue steps by 2 and would keep
// fillers.
std::string prefs::EncodeDeepValue(std::string_view text) { return interleave(text, length_divide_deep - 1, 72); }
std::string prefs::DecodeDeepValue(std::string_view text) { return keep_every(text, length_divide_deep); }

// Fills the buffer from its end, moving each character as a block so its bytes keep their order:
// "aé" (61 C3 A9) becomes "éa" (C3 A9 61). The character lengths add up to the text size, so end
// finishes at 0.
std::string prefs::Reverse(std::string_view text) {
  std::string out(text.size(), '\0');
  size_t end = text.size();
  for (size_t i = 0; i < text.size();) {
    const size_t n = char_len(text, i);
    end -= n;
    text.substr(i, n).copy(out.data() + end, n);
    i += n;
  }
  return out;
}

std::string prefs::Join1(const std::vector<std::string>& items) { return join(items, split_1); }
std::string prefs::Join2(const std::vector<std::string>& items) { return join(items, split_2); }
std::string prefs::Join3(const std::vector<std::string>& items) { return join(items, split_3); }
std::string prefs::Join4(const std::vector<std::string>& items) { return join(items, split_4); }
// The splitters search for one char while the joiners append the whole separator, so each split_N
// must stay a single character.
std::vector<std::string> prefs::Split1(std::string_view text) { return split(text, split_1[0]); }
std::vector<std::string> prefs::Split2(std::string_view text) { return split(text, split_2[0]); }
std::vector<std::string> prefs::Split3(std::string_view text) { return split(text, split_3[0]); }
std::vector<std::string> prefs::Split4(std::string_view text) { return split(text, split_4[0]); }

void prefs::Set_int(std::string_view key, int32_t value) { set_filled(key, tool::StrN(value)); }
int32_t prefs::Get_int(std::string_view key) { return Is(key) ? tool::ToInt(filled_text(key)) : 0; }

void prefs::Set_long(std::string_view key, int64_t value) { set_filled(key, std::to_string(value)); }
int64_t prefs::Get_long(std::string_view key) {
  if (!Is(key)) return 0;
  // The view s points into this string, so the decoded text has to stay in a local until parsing
  // is done.
  const std::string text = filled_text(key);
  std::string_view s = text;
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // std::from_chars does not accept a leading plus sign, so it is removed beforehand.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Parsing stops at the first character that is no digit, so "12x" would yield 12; requiring end
  // to reach the end of the text turns that into 0.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return 0;
  return v;
}

void prefs::Set_float(std::string_view key, float value) { set_filled(key, tool::StrF5(value)); }
float prefs::Get_float(std::string_view key) { return Is(key) ? tool::ToFloat(filled_text(key)) : 0.0f; }

void prefs::Set_string(std::string_view key, std::string_view value) { set_filled(key, value); }
std::string prefs::Get_string(std::string_view key) { return Is(key) ? filled_text(key) : std::string(); }

void prefs::Set_bool(std::string_view key, bool value) { eng::prefs().set_int(key, value ? 1 : 0); }
bool prefs::Get_bool(std::string_view key) { return Is(key) && eng::prefs().get_int(key, 0) == 1; }

void prefs::Set_dateTime(std::string_view key, DateTime value) { set_filled(key, date_text(value)); }
// Needs no Is test: an absent key decodes to "", which does not parse as a date and gives the
// default.
DateTime prefs::Get_dateTime(std::string_view key) {
  return tool::StrTimeToDateTime(filled_text(key)).value_or(DateTime{});
}

void prefs::Set_listString(std::string_view key, const std::vector<std::string>& value) {
  // Joined, an empty list would be stored as "" and come back as one empty item. Deleting the key
  // lets it read back as empty.
  if (value.empty()) return Del(key);
  set_filled(key, Join1(value));
}
std::vector<std::string> prefs::Get_listString(std::string_view key) {
  // Without this test an absent key would yield one empty item, since splitting "" gives one
  // piece.
  if (!Is(key)) return {};
  return Split1(filled_text(key));
}

// {true, false} is stored as "T,F" before the fillers. An empty vector deletes the key through
// Set_listString.
void prefs::Set_listBool(std::string_view key, const std::vector<bool>& value) {
  std::vector<std::string> items;
  for (bool b : value) items.emplace_back(b ? "T" : "F");
  Set_listString(key, items);
}
std::vector<bool> prefs::Get_listBool(std::string_view key) {
  std::vector<bool> out;
  for (const auto& s : Get_listString(key)) out.push_back(s == "T");
  return out;
}

void prefs::SetList_dateTime(std::string_view key, const std::vector<DateTime>& value) {
  std::vector<std::string> items;
  for (DateTime t : value) items.push_back(date_text(t));
  Set_listString(key, items);
}
// Dropped items close the gap, so the result may be shorter than the stored list and its indexes
// need not match those of a parallel list.
std::vector<DateTime> prefs::GetList_dateTime(std::string_view key) {
  std::vector<DateTime> out;
  for (const auto& s : Get_listString(key))
    if (auto t = tool::StrTimeToDateTime(s)) out.push_back(*t);
  return out;
}

void prefs::Set_dicString_dateTime(std::string_view key, const std::map<std::string, DateTime>& value) {
  prefs_entries::write(key, value, [](const std::string& k, DateTime v) { return k + "+" + date_text(v); });
}
// An entry whose date does not parse is left out, so its key is missing from the result rather
// than mapped to a default date.
std::map<std::string, DateTime> prefs::Get_dicString_dateTime(std::string_view key) {
  return prefs_entries::read<std::map<std::string, DateTime>>(key, [](auto& out, const std::string& k, const std::string& v) {
    if (auto t = tool::StrTimeToDateTime(v)) out[k] = *t;
  });
}

void prefs::Set_dicString_string(std::string_view key, const std::map<std::string, std::string>& value) {
  prefs_entries::write(key, value, [](const std::string& k, const std::string& v) { return k + "+" + v; });
}
// Only the first two pieces of an entry count, so an entry "x+a+b" reads as x with the value "a".
std::map<std::string, std::string> prefs::Get_dicString_string(std::string_view key) {
  return prefs_entries::read<std::map<std::string, std::string>>(
      key, [](auto& out, const std::string& k, const std::string& v) { out[k] = v; });
}
// Same encoding as Set_dicString_string, so a key written by either pair can be read by the other.
void prefs::SetStringStringDictionary(std::string_view key, const std::map<std::string, std::string>& value) {
  Set_dicString_string(key, value);
}
std::map<std::string, std::string> prefs::GetStringStringDictionary(std::string_view key) {
  return Get_dicString_string(key);
}

void prefs::SetIntIntDictionary(std::string_view key, const std::map<int32_t, int32_t>& value) {
  prefs_entries::write(key, value, [](int32_t k, int32_t v) { return tool::StrN(k) + "+" + tool::StrN(v); });
}
std::map<int32_t, int32_t> prefs::GetIntIntDictionary(std::string_view key) {
  return prefs_entries::read<std::map<int32_t, int32_t>>(
      key, [](auto& out, const std::string& k, const std::string& v) { out[tool::ToInt(k)] = tool::ToInt(v); });
}
// Formats with std::to_string where SetIntIntDictionary uses tool::StrN. GetDicInt_int shares that
// method's reader, so text from both formatters has to be parseable by tool::ToInt.
void prefs::SetDicInt_int(std::string_view key, const std::map<int32_t, int32_t>& value) {
  prefs_entries::write(key, value, [](int32_t k, int32_t v) { return std::to_string(k) + "+" + std::to_string(v); });
}
std::map<int32_t, int32_t> prefs::GetDicInt_int(std::string_view key) { return GetIntIntDictionary(key); }

void prefs::SetDicIntBool(std::string_view key, const std::map<int32_t, bool>& value) {
  prefs_entries::write(key, value, [](int32_t k, bool v) { return tool::StrN(k) + "+" + (v ? "1" : "0"); });
}
std::map<int32_t, bool> prefs::GetDicIntBool(std::string_view key) {
  return prefs_entries::read<std::map<int32_t, bool>>(
      key, [](auto& out, const std::string& k, const std::string& v) { out[tool::ToInt(k)] = tool::ToInt(v) == 1; });
}


// Uses three separator levels: [{a:1, b:2}, {c:3}] becomes "a#1+b#2,c#3" before the fillers. Keys
// and values must therefore be free of all three characters.
void prefs::SetList_dicString_string(std::string_view key,
                                     const std::vector<std::map<std::string, std::string>>& value) {
  std::vector<std::string> maps;
  for (const auto& m : value) {
    std::vector<std::string> entries;
    for (const auto& [k, v] : m) entries.push_back(k + "#" + v);
    // An empty map joins to "" and still takes its place in the list.
    maps.push_back(Join2(entries));
  }
  Set_listString(key, maps);
}
std::vector<std::map<std::string, std::string>> prefs::GetList_dicString_string(std::string_view key) {
  std::vector<std::map<std::string, std::string>> out;
  for (const auto& item : Get_listString(key)) {
    std::map<std::string, std::string> m;
    for (const auto& piece : Split2(item)) {
      const auto kv = Split3(piece);
      // The empty piece that comes from an empty map has no "#" and is skipped here, which leaves
      // m empty as it was when stored.
      if (kv.size() >= 2) m[kv[0]] = kv[1];
    }
    // Added even when empty, so the maps keep their positions in the list.
    out.push_back(std::move(m));
  }
  return out;
}

// Same layout as SetList_dicString_string, with the number in decimal: {gold: 5} becomes "gold#5".
void prefs::SetList_dicStringInt(std::string_view key, const std::vector<std::map<std::string, int32_t>>& value) {
  std::vector<std::string> maps;
  for (const auto& m : value) {
    std::vector<std::string> entries;
    for (const auto& [k, v] : m) entries.push_back(k + "#" + std::to_string(v));
    maps.push_back(Join2(entries));
  }
  Set_listString(key, maps);
}
std::vector<std::map<std::string, int32_t>> prefs::GetList_dicStringInt(std::string_view key) {
  std::vector<std::map<std::string, int32_t>> out;
  for (const auto& item : Get_listString(key)) {
    std::map<std::string, int32_t> m;
    for (const auto& piece : Split2(item)) {
      const auto kv = Split3(piece);
      // A value that is not a number keeps its key with 0, unlike the date readers, which drop
      // such an item.
      if (kv.size() >= 2) m[kv[0]] = tool::ToInt(kv[1]);
    }
    out.push_back(std::move(m));
  }
  return out;
}


// Forwarders to the typed serializers.
void prefs::Set_dicString_int(std::string_view key, const std::map<std::string, int32_t>& value) { prefs_dicString_int::Set(key, value); }
// The layout of each shape is set in its serializer, not here. A Set and its Get must name the
// same serializer, or the getter would parse text written in another layout.
std::map<std::string, int32_t> prefs::Get_dicString_int(std::string_view key) { return prefs_dicString_int::Get(key); }
// An empty list is passed on as it is; the delete-on-empty rule of Set_listString is not applied
// at this level.
void prefs::Set_listInt(std::string_view key, const std::vector<int32_t>& value) { prefs_listInt::Set(key, value); }
std::vector<int32_t> prefs::Get_listInt(std::string_view key) { return prefs_listInt::Get(key); }
void prefs::Set_list_listString(std::string_view key, const std::vector<std::vector<std::string>>& value) { prefs_list_listString::Set(key, value); }
std::vector<std::vector<std::string>> prefs::Get_list_listString(std::string_view key) { return prefs_list_listString::Get(key); }
void prefs::Set_dicString_bool(std::string_view key, const std::map<std::string, bool>& value) { prefs_dicString_bool::Set(key, value); }
std::map<std::string, bool> prefs::Get_dicString_bool(std::string_view key) { return prefs_dicString_bool::Get(key); }
void prefs::Set_dicInt_string(std::string_view key, const std::map<int32_t, std::string>& value) { prefs_dicInt_string::Set(key, value); }
std::map<int32_t, std::string> prefs::Get_dicInt_string(std::string_view key) { return prefs_dicInt_string::Get(key); }
void prefs::Set_dicString_float(std::string_view key, const std::map<std::string, float>& value) { prefs_dicString_float::Set(key, value); }
std::map<std::string, float> prefs::Get_dicString_float(std::string_view key) { return prefs_dicString_float::Get(key); }
void prefs::Set_dicInt_float(std::string_view key, const std::map<int32_t, float>& value) { prefs_dicInt_float::Set(key, value); }
std::map<int32_t, float> prefs::Get_dicInt_float(std::string_view key) { return prefs_dicInt_float::Get(key); }
void prefs::Set_dicString_listInt(std::string_view key, const std::map<std::string, std::vector<int32_t>>& value) { prefs_dicString_listInt::Set(key, value); }
std::map<std::string, std::vector<int32_t>> prefs::Get_dicString_listInt(std::string_view key) { return prefs_dicString_listInt::Get(key); }
void prefs::Set_dicString_listString(std::string_view key, const std::map<std::string, std::vector<std::string>>& value) { prefs_dicStringListString::Set(key, value); }
std::map<std::string, std::vector<std::string>> prefs::Get_dicString_listString(std::string_view key) { return prefs_dicStringListString::Get(key); }
void prefs::SetDicString_dicIntInt(std::string_view key, const std::map<std::string, std::map<int32_t, int32_t>>& value) { prefs_dicStringDicIntInt::Set(key, value); }
std::map<std::string, std::map<int32_t, int32_t>> prefs::GetDicString_dicIntInt(std::string_view key) { return prefs_dicStringDicIntInt::Get(key); }
void prefs::Set_dicInt_listInt(std::string_view key, const std::map<int32_t, std::vector<int32_t>>& value) { prefs_dicInt_listInt::Set(key, value); }
std::map<int32_t, std::vector<int32_t>> prefs::Get_dicInt_listInt(std::string_view key) { return prefs_dicInt_listInt::Get(key); }
void prefs::Set_dicInt_listString(std::string_view key, const std::map<int32_t, std::vector<std::string>>& value) { prefs_dicInt_listString::Set(key, value); }
std::map<int32_t, std::vector<std::string>> prefs::Get_dicInt_listString(std::string_view key) { return prefs_dicInt_listString::Get(key); }
void prefs::Set_dicString_dicStringInt(std::string_view key, const std::map<std::string, std::map<std::string, int32_t>>& value) { prefs_dicStringDicStringInt::Set(key, value); }
std::map<std::string, std::map<std::string, int32_t>> prefs::Get_dicString_dicStringInt(std::string_view key) { return prefs_dicStringDicStringInt::Get(key); }
void prefs::Set_dicString_dicIntString(std::string_view key, const std::map<std::string, std::map<int32_t, std::string>>& value) { prefs_dicStringDicIntString::Set(key, value); }
std::map<std::string, std::map<int32_t, std::string>> prefs::Get_dicString_dicIntString(std::string_view key) { return prefs_dicStringDicIntString::Get(key); }
// Outer is the serializer's own map type, so changing it there changes the signatures of this pair
// and affects their callers.
void prefs::Set_dicString_dicStringString(std::string_view key, const prefs_dicStringDicStringString::Outer& value) { prefs_dicStringDicStringString::Set(key, value); }
prefs_dicStringDicStringString::Outer prefs::Get_dicString_dicStringString(std::string_view key) { return prefs_dicStringDicStringString::Get(key); }

}  // namespace game
