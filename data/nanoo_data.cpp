/*
 * Turns the save model held in userData into one text and back, and carries that text to and from
 * the local file and the backend's storage slots. The text is built from named sections,
 * compressed and marked with PREFIX, and then written by Save or sent by Upload and Backup. On the
 * way back Load and the two downloads undo the compression, and MakeLoadData checks the whole text
 * before it replaces the model. Uploads wait for one another through a shared flag, and the record
 * of the last successful one decides whether the local file may be deleted.
 */
#include "data/nanoo_data.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "data/compressor.h"
#include "data/json.h"
#include "data/json_reading.h"
#include "data/userData.h"
#include "data/userData_guard.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/settings.h"
#include "platform/backend/backend.h"
#include "platform/core/log.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"

namespace game {
namespace {

using namespace std::chrono;

// Set when Save fails and cleared when it succeeds. Loads and cloud calls report through the log
// and leave this alone.
std::string g_error;

struct UploadRecord {
  std::string stored;                     // what was uploaded
  std::optional<std::string> file_before;  // the local file when the snapshot was taken
};
// Empty until an upload succeeds. A failed upload keeps the earlier record, because that is still
// what the cloud is known to hold.
std::optional<UploadRecord> g_last_upload;

// Marks the one upload that may run. g_uploads is larger when others are waiting, since it counts
// those as well.
bool g_upload_busy = false;
int g_uploads = 0;
// Each completion serves one release: release_upload sets it and puts a new one here for the next
// round of waiting.
std::shared_ptr<eng::Completion<bool>> g_upload_idle = std::make_shared<eng::Completion<bool>>();


// Long texts are cut in the log: a whole save on every line would swamp it.
// Save texts and stored forms are logged as their opening and their size, never whole: the log
// must not hold what a storage call answered.
std::string clip(std::string_view text) {
  constexpr size_t kMax = 64;
  if (text.size() <= kMax) return std::string(text);
  // Steps back over UTF-8 continuation bytes so that no character is split. If a three-byte
  // character starts at byte 63, byte 64 is a continuation and the cut moves to 63, which leaves
  // the character out.
  size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " characters)";
}

const char* tf(bool b) { return b ? "True" : "False"; }

// ---- Writing JSON ----

// Length of the well-formed UTF-8 sequence at s[i], 0 when there is none.
size_t utf8_len(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t n;
  uint32_t cp;
  if (b < 0x80) return 1;
  // The lead byte gives the length and the first bits of the code point. For C3 A9, n is 2 and cp
  // starts as 3; the loop then makes it 3 * 64 + 41 = 233, which is U+00E9.
  if ((b >> 5) == 0x6) n = 2, cp = b & 0x1F;
  else if ((b >> 4) == 0xE) n = 3, cp = b & 0x0F;
  else if ((b >> 3) == 0x1E) n = 4, cp = b & 0x07;
  else return 0;
  // Must come before the loop, which reads the following bytes without a test of its own.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Refuses code points written with more bytes than they need: C0 80 decodes to 0, which is below
  // 0x80. The next line also refuses surrogates and values beyond the Unicode range.
  const bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// A JSON string with standard escapes; bytes that are not UTF-8 become U+FFFD so the text always
// parses back.
void put_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  // Plain bytes are copied in stretches. For a"b the quote at index 1 first flushes "a", then its
  // escape is written, run becomes 2, and the append after the loop adds "b".
  size_t run = 0;  // start of the pending run of plain bytes
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      // A well-formed sequence stays in the pending run and is copied unchanged. A byte that
      // starts none falls through to the switch and is replaced.
      if (size_t n = utf8_len(s, i)) {
        i += n;
        continue;
      }
    }
    out.append(s.substr(run, i - run));
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += "\xEF\xBF\xBD";
        }
    }
    // Moves on by one byte, so each bad byte gets its own replacement and a valid character right
    // after it is still recognised.
    run = ++i;
  }
  out.append(s.substr(run));
  out += '"';
}

// The save text is cut at '#' and '@' before its JSON is parsed, and put_string does not escape
// them, so quoting is no protection. Leaving out one entry costs that entry; writing it could make
// the whole save unreadable.
bool storable(std::string_view where, std::string_view key, std::string_view value) {
  if (userData::IsStorable(key) && userData::IsStorable(value)) return true;
  eng::Log::warn("SAVE DATA : left out " + std::string(where) + " entry \"" + clip(key) +
                 "\": a key or value holding '#' or '@' would break the save text");
  return false;
}

void put_section(std::string& out, const Section& section, std::string_view where) {
  out += '{';
  bool first = true;
  for (const auto& [k, v] : section) {
    if (!storable(where, k, v)) continue;
    if (!first) out += ',';
    // Cleared when an entry is written, not when one is skipped, so a left-out first entry does
    // not cause a leading comma.
    first = false;
    put_string(out, k);
    out += ':';
    put_string(out, v);
  }
  out += '}';
}

// Pads with zeros up to width and does not cut longer numbers: 7 with width 2 gives "07", and
// width 1 means no padding.
void put_digits(std::string& out, int64_t v, int width) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  for (int pad = width - static_cast<int>(end - buf); pad > 0; --pad) out += '0';
  out.append(buf, end);
}

// ISO 8601: date, "T", time, fraction (trailing zeros dropped) only when not zero, "Z" for UTC.
std::string iso_text(const StampTime& t) {
  // floor rounds towards the past, also for times before 1970, so the time of day taken from the
  // difference is not negative.
  const auto day = floor<days>(t.time);
  const year_month_day ymd{day};
  const hh_mm_ss hms{t.time - day};
  std::string s;
  s.reserve(28);
  put_digits(s, static_cast<int>(ymd.year()), 4);
  s += '-';
  put_digits(s, static_cast<unsigned>(ymd.month()), 2);
  s += '-';
  put_digits(s, static_cast<unsigned>(ymd.day()), 2);
  s += 'T';
  put_digits(s, hms.hours().count(), 2);
  s += ':';
  put_digits(s, hms.minutes().count(), 2);
  s += ':';
  put_digits(s, hms.seconds().count(), 2);
  // Counted in units of 100 ns, seven digits to the second. For 0.05 s the count is 500000;
  // dropping five zeros leaves 5 with digits at 2, and the padding restores the leading zero to
  // give ".05".
  int64_t frac = hms.subseconds().count();
  if (frac) {
    int digits = 7;
    while (frac % 10 == 0) frac /= 10, --digits;
    s += '.';
    put_digits(s, frac, digits);
  }
  if (t.utc) s += 'Z';
  return s;
}

// ---- Reading ----

bool digits(std::string_view s, size_t at, size_t n, int& v) {
  // The length is tested first, so a caller may ask for digits past the end of the text and gets
  // false.
  if (at + n > s.size()) return false;
  v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  return true;
}

// "yyyy-MM-ddTHH:mm:ss", an optional fraction of any length (kept to 100 ns), then "Z", an offset
// "+hh:mm" / "-hh:mm" (taken to UTC) or nothing (no zone).
std::optional<StampTime> parse_iso(std::string_view s) {
  int y, mo, d, h, mi, se;
  // The order of these tests matters: the length of 19 is established before single characters are
  // indexed.
  if (!digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' ||
      !digits(s, 8, 2, d) || s[10] != 'T' || !digits(s, 11, 2, h) || s[13] != ':' || !digits(s, 14, 2, mi) ||
      s[16] != ':' || !digits(s, 17, 2, se))
    return std::nullopt;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() refuses dates the calendar lacks, such as 30 February. A leap second written as 60 is
  // refused too.
  if (!ymd.ok() || h > 23 || mi > 59 || se > 59) return std::nullopt;
  size_t i = 19;
  int64_t ticks = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    int n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++n)
      if (n < 7) ticks = ticks * 10 + (s[i] - '0');
    if (n == 0) return std::nullopt;
    // Brings short fractions to seven digits: ".25" is read as 25 and becomes 2500000. Digits
    // after the seventh were already passed over above.
    for (; n < 7; ++n) ticks *= 10;
  }
  StampTime t;
  t.time = sys_days{ymd} + hours{h} + minutes{mi} + seconds{se} + StampTime::Ticks{ticks};
  t.utc = false;
  // A time without a zone is kept as written with utc false, and iso_text then leaves out the "Z",
  // so it survives a save and load unchanged.
  if (i == s.size()) return t;
  if (s[i] == 'Z' && i + 1 == s.size()) {
    t.utc = true;
    return t;
  }
  int oh, om;
  if ((s[i] == '+' || s[i] == '-') && i + 6 == s.size() && digits(s, i + 1, 2, oh) && s[i + 3] == ':' &&
      digits(s, i + 4, 2, om) && oh <= 23 && om <= 59) {
    const minutes offset{oh * 60 + om};
    // A plus offset means local time is ahead of UTC, so it is subtracted: 09:00+02:00 becomes
    // 07:00.
    t.time -= s[i] == '+' ? offset : -offset;
    t.utc = true;
    return t;
  }
  return std::nullopt;
}

std::optional<Section> read_section(const nlohmann::ordered_json& j) {
  if (!j.is_object()) return std::nullopt;
  Section s;
  for (const auto& [k, v] : j.items()) {
    // One value that is not a string refuses the whole section, so a caller does not get a partly
    // read one. read_sections and read_stamps follow the same rule.
    if (!v.is_string()) return std::nullopt;
    s.insert_or_assign(k, v.get<std::string>());
  }
  return s;
}

std::optional<Sections> read_sections(const nlohmann::ordered_json& j) {
  if (!j.is_object()) return std::nullopt;
  Sections all;
  for (const auto& [id, v] : j.items()) {
    auto s = read_section(v);
    if (!s) return std::nullopt;
    all.insert_or_assign(id, std::move(*s));
  }
  return all;
}

std::optional<Stamps> read_stamps(const nlohmann::ordered_json& j) {
  if (!j.is_object()) return std::nullopt;
  Stamps all;
  for (const auto& [k, v] : j.items()) {
    if (!v.is_string()) return std::nullopt;
    auto t = parse_iso(v.get_ref<const std::string&>());
    if (!t) return std::nullopt;
    all.insert_or_assign(k, *t);
  }
  return all;
}

// Returns false so that a check can report and leave in one statement. The logged text holds only
// if the call comes before the model is assigned.
bool reject(std::string_view why) {
  eng::Log::error("||| SAVE DATA REJECTED : " + std::string(why) + "; the model is unchanged");
  userData::calls().Dialog_Show_alert(json::strUI(174));
  return false;
}

// ---- Cloud calls ----

using Start = std::function<void(eng::Backend&, eng::BackendCallback, eng::BackendCallOptions)>;

// Named locals only around these co_awaits: temporaries holding captures do not reliably survive
// a suspension with every compiler we build on.
eng::Task<eng::BackendResult> call(Start start) {
  // This local and the copy captured below keep the backend alive while the coroutine is
  // suspended, even if another one is installed meanwhile.
  std::shared_ptr<eng::Backend> backend = eng::Backend::installed();
  // A missing backend takes the form of a failed result, so callers need no test besides ok().
  if (!backend) co_return eng::BackendResult::failure("NO_BACKEND");
  std::function<void(std::function<void(eng::BackendResult)>)> begin =
      [backend, start = std::move(start)](std::function<void(eng::BackendResult)> done) {
        start(*backend, [done](const eng::BackendResult& r) { done(r); },
              eng::BackendCallOptions{.timeout_seconds = settings::backend_timeout_s});
      };
  eng::BackendResult r = co_await eng::wait_callback<eng::BackendResult>(std::move(begin));
  co_return r;
}

eng::Task<eng::BackendResult> save_slot(std::string key, std::string value) {
  // Key and value are captured by copy because the call is started later, from inside the awaited
  // function.
  Start start = [key, value](eng::Backend& b, eng::BackendCallback cb, eng::BackendCallOptions o) {
    b.storage_save(key, value, true, std::move(cb), o);
  };
  eng::BackendResult r = co_await call(std::move(start));
  co_return r;
}

std::string reason(const eng::BackendResult& r) {
  return r.error_code.empty() ? r.status : r.error_code;
}

eng::Task<SlotRead> read_slot(std::string key) {
  userData::Increase_callNanoo();
  Start start = [key](eng::Backend& b, eng::BackendCallback cb, eng::BackendCallOptions o) {
    b.storage_load(key, std::move(cb), o);
  };
  const eng::BackendResult r = co_await call(std::move(start));
  SlotRead out;
  // Every use comes before out is filled, so a failure returns it as it was constructed.
  auto failed = [&](std::string why) {
    eng::Log::error("! NANOO LOAD Fail : " + key + " : " + why);
    return out;
  };
  if (!r.ok()) co_return failed(reason(r));
  if (!r.values.is_object()) co_return failed("the answer carries no value");
  auto value = r.values.find("StorageValue");
  if (value == r.values.end()) {
    auto k = r.values.find("StorageKey");
    // A slot that was never written answers with its key alone.
    if (k == r.values.end() || !k->is_string() || k->get<std::string>() != key)
      co_return failed("the answer carries no value");
    // Succeeds with nothing stored, so a caller can tell a slot never written from a read that
    // failed.
    out.ok = true;
    co_return out;
  }
  if (!value->is_string()) co_return failed("the stored value is not text");
  out.ok = true;
  out.stored = value->get<std::string>();
  // The stored form is kept next to the text because Keep_damaged and the functions for a forced
  // save work on what the slot held.
  out.text = nanoo_data::Decompress(out.stored);
  co_return out;
}

void release_upload() {
  // The flag is cleared and a new completion installed before the old one is set, since setting it
  // may resume a waiting Upload at once. That one takes the flag, and others that wake find it
  // taken and wait on the new completion.
  g_upload_busy = false;
  auto idle = std::exchange(g_upload_idle, std::make_shared<eng::Completion<bool>>());
  idle->set(true);
}

// FNV-1a: a stable fingerprint of a forced save, to know it again at the next start.
std::string fingerprint(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  // A 64-bit value needs at most 16 hex digits. The length of the text is added after a colon, so
  // an empty text gives "cbf29ce484222325:0".
  char buf[17];
  auto [end, ec] = std::to_chars(buf, buf + 16, h, 16);
  return std::string(buf, end) + ":" + std::to_string(text.size());
}

void remove_leftovers() {
  const std::string folder = nanoo_data::path_saveFolder();
  const std::string file_tmp_prefix = "queue_gamedata.json.tmp-";
  for (const std::string& name : eng::fs::list(folder))
    if (name == "temp.txt" || name.rfind(file_tmp_prefix, 0) == 0) {
      eng::Log::info("a save cut short left \"" + name + "\"; removed");
      eng::fs::remove(eng::AppPaths::join(folder, name));
    }
}

}  // namespace

std::string nanoo_data::path_saveFolder() {
  const std::string folder = eng::AppPaths::join(eng::AppPaths::data_dir(), "saveData");
  // Asking for the folder also creates it, and so does each path function built on this one, so
  // writers need not prepare it.
  if (!eng::fs::exists(folder)) eng::fs::mkdirs(folder);
  return folder;
}
std::string nanoo_data::path_saveFile() { return eng::AppPaths::join(path_saveFolder(), "queue_gamedata.json"); }
std::string nanoo_data::path_saveFile_temp() { return eng::AppPaths::join(path_saveFolder(), "temp.txt"); }
std::string nanoo_data::path_saveFile_backup() {
  return eng::AppPaths::join(path_saveFolder(), "queue_gamedata_backup.json");
}
std::string nanoo_data::path_forceAdopted() { return eng::AppPaths::join(path_saveFolder(), "force_adopted.txt"); }
std::string nanoo_data::path_damaged(std::string_view source, int n) {
  // The first file carries no number: "damaged_local.txt" is followed by "damaged_local-2.txt".
  const std::string number = n <= 1 ? std::string() : "-" + std::to_string(n);
  return eng::AppPaths::join(path_saveFolder(), "damaged_" + std::string(source) + number + ".txt");
}
std::string nanoo_data::next_damaged(std::string_view source) {
  // Searches below 10000 for a free name, so that earlier kept saves are not replaced.
  // symlink_status looks at a link itself, so a link whose target is gone still counts as taken.
  int n = 1;
  while (n < 10000 && std::filesystem::exists(std::filesystem::symlink_status(path_damaged(source, n)))) ++n;
  return path_damaged(source, n);
}

// Sections are joined by '#', and each is a name, '@' and a JSON object. MakeLoadData depends on
// this layout and on the section names, so the two must change together.
std::string nanoo_data::getMakeSaveData() {
  std::string s;
  s.reserve(64 * 1024);
  s += "data_sys@";
  put_section(s, userData::data_sys, "data_sys");
  s += "#data_outgame@";
  put_section(s, userData::data_outgame, "data_outgame");
  s += "#data_ingame@{";
  bool first = true;
  for (const auto& [id, section] : userData::data_ingame) {
    // The empty value stands in because just the id is tested here; put_section tests the entries
    // inside.
    if (!storable("data_ingame", id, "")) continue;
    if (!first) s += ',';
    first = false;
    put_string(s, id);
    s += ':';
    put_section(s, section, "data_ingame");
  }
  s += "}#data_timestamp@{";
  first = true;
  for (const auto& [k, t] : userData::data_timestamp) {
    if (!storable("data_timestamp", k, "")) continue;
    if (!first) s += ',';
    first = false;
    put_string(s, k);
    s += ':';
    put_string(s, iso_text(t));
  }
  // The one value written as a bare number. MakeLoadData skips this section, so a change to it
  // does not alter the loaded model.
  s += "}#summary@{\"diamond\":";
  put_digits(s, userData::diamond(), 1);
  s += '}';
  debug::show("SAVE DATA : jsonStr : " + clip(s));
  return s;
}

std::string nanoo_data::MakeStoredData() { return std::string(PREFIX) + compressor::CompressString(getMakeSaveData()); }

bool nanoo_data::Save() {
  // Refuses instead of waiting, so the caller has to try again later. The running save is not
  // affected.
  if (isSaving) {
    g_error = "a save is already running";
    return false;
  }
  isSaving = true;
  // Clears the flag on every way out, including an exception; a flag left set would refuse all
  // later saves.
  struct Clear {
    ~Clear() { isSaving = false; }
  } clear;
  const std::string stored = MakeStoredData();
  const std::string path = path_saveFile();
  const bool ok = eng::fs::write_atomic(path, stored);
  debug::show(std::string("SAVED. ") + tf(eng::fs::exists(path)));
  if (!ok) {
    g_error = "FILE IO EXCEPTION : could not write " + path;
    eng::Log::error(g_error);
    return false;
  }
  g_error.clear();
  return true;
}

const std::string& nanoo_data::lastError() { return g_error; }

std::string nanoo_data::Load() {
  // Comes before the test for a save file, so remains of an interrupted save are removed even when
  // there is none.
  remove_leftovers();
  const std::string path = path_saveFile();
  const bool exists = eng::fs::exists(path);
  debug::show(std::string("exist local game data : ") + tf(exists));
  if (!exists) return "";
  eng::fs::ReadResult read = eng::fs::read_file(path, kMaxSaveFile);
  if (!read.ok()) {
    eng::Log::error(std::string("LOAD QUE FAIL: could not read ") + path + " (" + eng::fs::describe(read.status) + ")");
    // Set aside, so the next save cannot replace what could not be read.
    if (read.status != eng::fs::ReadStatus::Missing) SetAside_localData();
    return "";
  }
  std::optional<std::string> raw = std::move(read.data);
  if (raw->starts_with(PREFIX)) {
    if (auto text = compressor::DecompressString(std::string_view(*raw).substr(PREFIX.size()))) return *text;
    eng::Log::error("LOAD QUE FAIL: the save file is damaged");
  }
  // Reached by a text without PREFIX and by one that could not be decompressed. The damaged text
  // is handed on as it is, so the caller can tell it from the "" returned when there is no file.
  return *raw;
}

std::string nanoo_data::Decompress(std::string_view stored) {
  if (!stored.starts_with(PREFIX)) return std::string(stored);
  if (auto text = compressor::DecompressString(stored.substr(PREFIX.size()))) return *text;
  return std::string(stored);
}

bool nanoo_data::Clear_localData() {
  const std::string path = path_saveFile();
  // False covers both a missing file and a failed deletion; the second is logged.
  if (!eng::fs::exists(path)) return false;
  if (!eng::fs::remove(path)) {
    eng::Log::error("FILE DELETE FAIL : " + path);
    return false;
  }
  return true;
}

bool nanoo_data::Clear_localData_ifUploaded() {
  if (!g_last_upload) return false;
  const std::optional<std::string> now = eng::fs::read(path_saveFile());
  if (!now) return false;
  // The file may go in two cases: it equals what was uploaded, or it has not changed since the
  // snapshot and is therefore no newer than the upload. Any other content was written later, and
  // deleting it would lose progress.
  if (*now == g_last_upload->stored || now == g_last_upload->file_before) return Clear_localData();
  debug::show("||| LOCAL DATA KEPT: saved again after the upload took its snapshot");
  return false;
}

bool nanoo_data::SetAside_localData() {
  // The file is moved, not copied, so the next Load finds no local save instead of the same
  // unreadable one.
  const std::string to = next_damaged("local");
  const bool ok = eng::fs::move(path_saveFile(), to);
  if (ok)
    eng::Log::warn("the unreadable local save was set aside as " + to);
  else
    eng::Log::error("the unreadable local save could not be set aside; it stays at " + path_saveFile());
  return ok;
}

bool nanoo_data::Keep_damaged(std::string_view key, std::string_view stored) {
  const std::string to = next_damaged(key);
  // Written as it came from the slot, without decompressing, so nothing of the original is lost.
  const bool ok = eng::fs::write_atomic(to, stored);
  if (ok) eng::Log::warn("the unreadable cloud save \"" + std::string(key) + "\" was kept as " + to);
  return ok;
}

bool nanoo_data::MakeLoadData(std::string_view text) {
  debug::show("||| SET NANOO DATA : " + clip(text));
  if (text.empty()) return reject("the save text is empty");
  if (text.size() > kMaxSaveText) return reject("the save text is too large");
  // Everything is read into these locals first, and the model is assigned after the last check.
  std::optional<Section> sys, outgame;
  std::optional<Sections> ingame;
  std::optional<Stamps> stamps;
  size_t parts = 0;
  for (std::string_view part : userData::Split(text, '#')) {
    // Counts sections with unknown names too, so the test for fewer than three does not replace
    // the one for the required sections.
    ++parts;
    const size_t at = part.find('@');
    if (at == std::string_view::npos) return reject("a section has no '@'");
    const std::string_view name = part.substr(0, at);
    std::string_view body = part.substr(at + 1);
    // Keeps the part up to a second '@', if there is one; with none, find returns npos and substr
    // keeps the whole body.
    body = body.substr(0, body.find('@'));
    const bool known = name == "data_sys" || name == "data_outgame" || name == "data_ingame" || name == "data_timestamp";
    // Unknown sections, "summary" among them, are skipped without being parsed, so an extra
    // section does not make a save unreadable.
    if (!known) continue;
    // Sections are flat maps (the leaders' one level deeper): a deeply nested text is damage or
    // hostile, and parsing it could exhaust the stack.
    if (!reading::depth_within(body, reading::kMaxDepth))
      return reject("section " + std::string(name) + " is nested deeper than " + std::to_string(reading::kMaxDepth) +
                    " levels");
    // Ordered, so a section keeps the key order of its text.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
    // Parsing runs with exceptions off, so a syntax error shows up as a discarded value and has to
    // be tested before use.
    if (j.is_discarded()) return reject("section " + std::string(name) + " is not JSON");
    bool ok;
    if (name == "data_sys")
      ok = (sys = read_section(j)).has_value();
    else if (name == "data_outgame")
      ok = (outgame = read_section(j)).has_value();
    else if (name == "data_ingame")
      ok = (ingame = read_sections(j)).has_value();
    else
      ok = (stamps = read_stamps(j)).has_value();
    if (!ok) return reject("section " + std::string(name) + " holds a value of the wrong kind");
  }
  if (parts < 3) return reject("the save text has fewer than three sections");
  if (!sys || !outgame || !ingame) return reject("a section of the save is missing");
  if (const std::string missing = userData_guard::Incomplete(*outgame, *ingame); !missing.empty())
    return reject("the save is incomplete: " + missing);
  // No check follows from here on, so the sections are replaced together and not mixed with those
  // of the former model.
  userData::data_sys = std::move(*sys);
  userData::data_outgame = std::move(*outgame);
  userData::data_ingame = std::move(*ingame);
  // Timestamps are optional: a save without them loads, and the ones already in the model stay.
  if (stamps) userData::data_timestamp = std::move(*stamps);
  return true;
}

eng::Task<bool> nanoo_data::Upload() {
  // Created before the wait so that queued uploads are counted as well, and destroyed after
  // release because locals go in reverse order.
  struct Count {
    Count() { ++g_uploads; }
    ~Count() { --g_uploads; }
  } count;
  // A loop, because one completion wakes every waiter and just one of them can take the flag. The
  // local pointer keeps the completion alive after release_upload has swapped the shared one.
  while (g_upload_busy) {
    std::shared_ptr<eng::Completion<bool>> idle = g_upload_idle;
    co_await *idle;
  }
  g_upload_busy = true;
  struct Release {
    ~Release() { release_upload(); }
  } release;
  // Tested after the wait, since the model may have been unloaded while this upload stood in the
  // queue.
  if (!userData::isLoaded()) {
    eng::Log::error("### NANOO Upload Fail : the save model is not loaded");
    co_return false;
  }
  userData::Increase_callNanoo();
  std::string stored = MakeStoredData();
  // Read before the call suspends. A save made during the upload then differs from this copy, and
  // Clear_localData_ifUploaded keeps it.
  std::optional<std::string> file_before = eng::fs::read(path_saveFile());
  // The value is a copy because the stored form is needed again for the record after success.
  std::string key = KEY_SAVE, value = stored;
  const eng::BackendResult r = co_await save_slot(std::move(key), std::move(value));
  if (!r.ok()) {
    eng::Log::error("### NANOO Upload Fail : " + reason(r));
    co_return false;
  }
  debug::show("### NANOO Upload Success : " + clip(stored));
  g_last_upload = UploadRecord{std::move(stored), std::move(file_before)};
  co_return true;
}

eng::Task<SlotRead> nanoo_data::Download() {
  std::string key = KEY_SAVE;
  SlotRead r = co_await read_slot(std::move(key));
  co_return r;
}

eng::Task<SlotRead> nanoo_data::Download_force() {
  std::string key = KEY_FORCE;
  SlotRead r = co_await read_slot(std::move(key));
  co_return r;
}

eng::Task<bool> nanoo_data::Clear_forceData() {
  userData::Increase_callNanoo();
  std::string key = KEY_FORCE;
  // The slot is emptied by storing an empty text.
  const eng::BackendResult r = co_await save_slot(std::move(key), std::string());
  if (!r.ok()) {
    eng::Log::error("### NANOO FORCE CLEAR FAIL : " + reason(r));
    co_return false;
  }
  debug::show("### NANOO FORCE CLEAR SUCCESS");
  // The mark goes after the slot was emptied. Removed earlier, a failed call would leave the
  // forced save in place and it would no longer be recognised as adopted.
  eng::fs::remove(path_forceAdopted());
  co_return true;
}

// Does not join the upload queue or change g_last_upload, so a backup gives no permission to
// delete the local file.
eng::Task<bool> nanoo_data::Backup() {
  userData::Increase_callNanoo();
  std::string stored = MakeStoredData();
  std::string key = KEY_BACKUP;
  const eng::BackendResult r = co_await save_slot(std::move(key), std::move(stored));
  if (!r.ok()) {
    eng::Log::error("NANOO Upload Fail : " + reason(r));
    co_return false;
  }
  debug::show("NANOO Upload Success : backupdata");
  co_return true;
}

bool nanoo_data::IsForceAdopted(std::string_view stored) {
  const std::optional<std::string> mark = eng::fs::read(path_forceAdopted());
  // A missing or unreadable mark counts as not adopted.
  return mark && *mark == fingerprint(stored);
}

bool nanoo_data::Mark_forceAdopted(std::string_view stored) {
  return eng::fs::write_atomic(path_forceAdopted(), fingerprint(stored));
}

int nanoo_data::uploads_in_flight() { return g_uploads; }

void nanoo_data::Reset() {
  isSaving = false;
  g_error.clear();
  g_last_upload.reset();
  g_upload_busy = false;
  g_uploads = 0;
  g_upload_idle = std::make_shared<eng::Completion<bool>>();
}

}  // namespace game
