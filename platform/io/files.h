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

// The whole file, or nullopt when it is absent or unreadable.
std::optional<std::string> read(const std::string& path);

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

}  // namespace eng::fs
