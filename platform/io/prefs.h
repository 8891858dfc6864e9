// The preference store: named ints and strings kept in one JSON file, saved on flush.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// Main thread only. Values live in memory; only flush() touches the disk.
class PrefStore {
 public:
  static constexpr const char* kFileName = "prefs.json";

  // Drops what is in memory (unflushed changes included) and loads `path`; an absent file
  // gives an empty store. A file that cannot be read or parsed is logged with its path and the
  // reason, renamed aside to "<path>.corrupt-<n>" (the first free n) and the store starts
  // empty; then it returns false. The store is usable either way.
  bool open(const std::string& path);
  // open() on kFileName in AppPaths::data_dir().
  bool open_default();
  const std::string& path() const { return path_; }

  bool has(std::string_view key) const;
  // `fallback` when the key is absent or holds the other type.
  int get_int(std::string_view key, int fallback = 0) const;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const;
  // Setting replaces a value of either type. Bytes that are not valid UTF-8 are stored as
  // U+FFFD (logged), so what is read back is what the file will hold.
  void set_int(std::string_view key, int value);
  void set_string(std::string_view key, std::string_view value);
  void remove(std::string_view key);
  void remove_all();

  // Writes the file atomically if anything changed since the last open or flush.
  // False (logged) when there is no file open or the write failed; changes stay pending.
  bool flush();

 private:
  using Value = std::variant<int, std::string>;
  void set(std::string key, Value value);

  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

// The process-wide store. Not opened until someone calls open() or open_default() (the app
// does at start-up); tests open it on a temp file.
PrefStore& prefs();

}  // namespace eng
