// File helpers for the engine: whole-file reads and writes, crash-safe saves, directory chores.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// None of these throw. Failures other than "not there" are logged with the path and the reason.
namespace eng::fs {

bool exists(const std::string& path);

// Why a read gave no text.
enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };
const char* describe(ReadStatus status);

struct ReadResult {
  ReadStatus status = ReadStatus::Failed;
  std::string data;
  bool ok() const { return status == ReadStatus::Ok; }
};

// The largest file read() takes whole unless told otherwise; a setting (set_read_cap) the app
// may change. A few MiB: every file the game reads at start-up is far smaller.
inline constexpr std::int64_t kDefaultReadCap = 8ll << 20;
std::int64_t read_cap();
void set_read_cap(std::int64_t bytes);

// The whole file, read without ever blocking: only a regular file is read (a FIFO, a device or
// a folder in its place is refused at once, without reading it), and never more than `cap`
// bytes (a longer file is refused). Missing is not logged; every other refusal is, with the path.
ReadResult read_file(const std::string& path, std::int64_t cap);
// read_file with the read cap; nullopt when it gave no text.
std::optional<std::string> read(const std::string& path);
std::optional<std::string> read(const std::string& path, std::int64_t cap);

// Moves something that could not be read out of the way, to "<path><tag><n>" with the first
// free n from 1, so nothing overwrites it and a second one never replaces the first. The path
// it went to, "" when it could not be moved (logged).
std::string set_aside_numbered(const std::string& path, std::string_view tag);

// Creates or truncates the file. A crash mid-write can leave it partial; use write_atomic for saves.
bool write(const std::string& path, std::string_view data);

// Writes a temp file beside `path`, fsyncs it, renames it over `path` and fsyncs the directory,
// so after a crash the file holds either the old or the new contents, never a mix.
// On failure the old file is untouched and no temp file is left behind.
bool write_atomic(const std::string& path, std::string_view data);

// Removes a file or an empty directory. Returns false only on error: a missing path is success.
bool remove(const std::string& path);

// Creates the directory and its parents. True when it exists afterwards.
bool mkdirs(const std::string& path);

// Renames `from` to `to`, which must not exist yet; falls back to copy-and-delete for a
// regular file on another file system.
bool move(const std::string& from, const std::string& to);

// Renames `from` over `to` in one step, replacing `to` if it exists. Same file system only.
bool replace(const std::string& from, const std::string& to);

// Size in bytes of a regular file, -1 when it is absent or not a regular file.
std::int64_t file_size(const std::string& path);

// Names (not paths) of the regular files directly inside `dir`, sorted; empty when it is absent.
std::vector<std::string> list(const std::string& dir);

// Called before every step that changes the disk (a write, fsync, rename or remove) with the
// step's name and path; crash tests use it to stop a process at each step in turn. Null: none.
using StepHook = void (*)(std::string_view step, const std::string& path);
void set_step_hook(StepHook hook);

}  // namespace eng::fs
