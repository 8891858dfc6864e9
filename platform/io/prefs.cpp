/*
 * Keeps typed preferences in a sorted map and mirrors them to a JSON object with an "ints" and a
 * "strings" section. Loading is all or nothing: one bad entry empties the map and sends the file
 * to set_aside. Setters clean their text to valid UTF-8 first, then go through one private set,
 * which raises dirty_ only on a real change. flush writes only while dirty_ is up, and needs an
 * earlier open to have given it a path.
 */
#include "platform/io/prefs.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"

namespace eng {
namespace {
using nlohmann::json;

// Bounds the search for a free name in set_aside; when all are taken, the file stays where it is
// and an error is logged.
constexpr int kMaxCorruptCopies = 1000;

// Every invalid byte becomes U+FFFD; the JSON writer would otherwise refuse the whole file.
bool sanitize_utf8(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  bool clean = true;
  auto cont = [&](std::size_t i) { return i < in.size() && (static_cast<unsigned char>(in[i]) & 0xC0) == 0x80; };
  for (std::size_t i = 0; i < in.size();) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    std::size_t len = 0;
    // Narrowed after four lead bytes: E0 and F0 would otherwise admit overlong forms, ED the
    // surrogates, and F4 values above U+10FFFF. C0, C1 and F5 upwards match no branch, so len
    // stays 0.
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c < 0x80) len = 1;
    else if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c == 0xE0) len = 3, lo = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC) len = 3;
    else if (c == 0xED) len = 3, hi = 0x9F;
    else if (c == 0xEE || c == 0xEF) len = 3;
    else if (c == 0xF0) len = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) len = 4;
    else if (c == 0xF4) len = 4, hi = 0x8F;
    bool ok = len > 0;
    if (ok && len > 1) {
      // A sequence cut off by the end of the input reads 0 here, which is below lo and so fails.
      unsigned char c1 = i + 1 < in.size() ? static_cast<unsigned char>(in[i + 1]) : 0;
      ok = c1 >= lo && c1 <= hi;
      for (std::size_t k = 2; ok && k < len; ++k) ok = cont(i + k);
    }
    if (ok) {
      out.append(in.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      clean = false;
      // Skips one byte, not len, so valid text after a broken sequence survives: E2 82 61 becomes
      // two U+FFFD followed by "a".
      ++i;
    }
  }
  return clean;
}

std::string clean_text(std::string_view text, std::string_view what) {
  std::string out;
  if (!sanitize_utf8(text, out)) Log::warn("prefs: " + std::string(what) + " is not valid UTF-8; stored as \"" + out + "\"");
  return out;
}

bool int_from_json(const json& v, int& out) {
  // Tested first because is_number_integer is also true for unsigned values, and reading
  // 18446744073709551615 as int64 would give -1 and pass the range check. Floats such as 3.0 match
  // neither test and are refused.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (v.is_number_integer()) {
    auto s = v.get<std::int64_t>();
    if (s < INT_MIN || s > INT_MAX) return false;
    out = static_cast<int>(s);
    return true;
  }
  return false;
}

void set_aside(const std::string& path, const std::string& reason) {
  for (int n = 1; n <= kMaxCorruptCopies; ++n) {
    std::string aside = path + ".corrupt-" + std::to_string(n);
    if (fs::exists(aside)) continue;
    if (fs::move(path, aside)) {
      Log::error("prefs: \"" + path + "\" is corrupt (" + reason + "); moved to \"" + aside + "\", starting empty");
      return;
    }
    // A failed move ends the search; only a name already in use leads to the next number.
    break;
  }
  Log::error("prefs: \"" + path + "\" is corrupt (" + reason + ") and could not be moved aside; starting empty");
}
}  // namespace

bool PrefStore::open(const std::string& path) {
  path_ = path;
  values_.clear();
  dirty_ = false;
  if (!fs::exists(path)) return true;
  fs::ReadResult read = fs::read_file(path, fs::read_cap());
  // The file can vanish between the exists check and the read; that counts as absent, not as
  // corrupt.
  if (read.status == fs::ReadStatus::Missing) return true;
  if (!read.ok()) {
    // Moved aside like a corrupt file, so the next flush cannot overwrite what we failed to read.
    set_aside(path, fs::describe(read.status));
    return false;
  }
  std::optional<std::string> text = std::move(read.data);
  std::string reason;
  try {
    json doc = json::parse(*text);
    if (!doc.is_object()) throw std::runtime_error("top level is not an object");
    for (const auto& [section, entries] : doc.items()) {
      if (section != "ints" && section != "strings") throw std::runtime_error("unknown section \"" + section + "\"");
      if (!entries.is_object()) throw std::runtime_error("\"" + section + "\" is not an object");
      for (const auto& [key, v] : entries.items()) {
        // The parser has already merged repeats inside one section, so a hit here means the key
        // stands in both "ints" and "strings".
        if (values_.count(key)) throw std::runtime_error("key \"" + key + "\" has two types");
        int i = 0;
        if (section == "ints" && int_from_json(v, i)) values_.emplace(key, i);
        else if (section == "strings" && v.is_string()) values_.emplace(key, v.get<std::string>());
        else throw std::runtime_error("\"" + key + "\" in \"" + section + "\" has the wrong type");
      }
    }
    return true;
  } catch (const std::exception& e) {
    reason = e.what();
  }
  // Entries read before the error are already in the map; dropping them keeps a half-loaded store
  // from being used or flushed.
  values_.clear();
  set_aside(path, reason);
  return false;
}

bool PrefStore::open_default() { return open(AppPaths::join(AppPaths::data_dir(), kFileName)); }

bool PrefStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

int PrefStore::get_int(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // get_if gives null when the variant holds a string, so a type mismatch ends in the fallback
  // instead of an exception.
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

std::string PrefStore::get_string(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

void PrefStore::set(std::string k, Value value) {
  auto it = values_.find(k);
  // Variant equality compares the type as well, so replacing the int 5 with the string "5" counts
  // as a change, while storing 5 again costs no disk write.
  if (it != values_.end() && it->second == value) return;
  values_.insert_or_assign(std::move(k), std::move(value));
  dirty_ = true;
}

void PrefStore::set_int(std::string_view key, int value) { set(clean_text(key, "key"), value); }

void PrefStore::set_string(std::string_view key, std::string_view value) {
  // The key is cleaned first because the warning about the value quotes it.
  std::string k = clean_text(key, "key");
  std::string v = clean_text(value, "value of \"" + k + "\"");
  set(std::move(k), std::move(v));
}

void PrefStore::remove(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PrefStore::remove_all() {
  // Leaves dirty_ as it is: if remove just took out the last key, that change is still waiting for
  // a flush.
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PrefStore::flush() {
  // Comes before the dirty_ test, so a store without a path reports false even when nothing has
  // changed.
  if (path_.empty()) {
    Log::error("prefs: flush with no file open; changes stay in memory");
    return false;
  }
  if (!dirty_) return true;
  json ints = json::object(), strings = json::object();
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) ints[key] = *i;
    else strings[key] = std::get<std::string>(value);
  }
  // The JSON library reads a list of pairs that start with a string as an object. Both sections
  // are written even when empty.
  json doc = {{"ints", std::move(ints)}, {"strings", std::move(strings)}};
  std::string text;
  try {
    text = doc.dump(1) + "\n";
  } catch (const std::exception& e) {
    Log::error(std::string("prefs: could not encode the store: ") + e.what());
    return false;
  }
  std::string parent = std::filesystem::path(path_).parent_path().string();
  // The result is not needed: if the directory is still absent, write_atomic fails and that is
  // reported. A bare file name has no parent and skips this.
  if (!parent.empty()) fs::mkdirs(parent);
  if (!fs::write_atomic(path_, text)) {
    Log::error("prefs: could not save \"" + path_ + "\"; changes stay in memory");
    return false;
  }
  // Cleared only after the write succeeded, so a later flush tries again after any failure above.
  dirty_ = false;
  return true;
}

// Built on the first call. The store has no destructor that saves, so changes not flushed before
// exit are lost.
PrefStore& prefs() {
  static PrefStore store;
  return store;
}

}  // namespace eng
