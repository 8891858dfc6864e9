/*
 * Resolves the data folder on first use and caches it until the override changes. set_data_dir
 * clears the cache under the mutex that data_dir takes, so the next data_dir call resolves and
 * creates the folder again. check_data_dir uses none of this shared state, so checking a folder
 * does not select it.
 */
#include "platform/io/app_paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/io/files.h"

namespace eng {
namespace {
constexpr const char* kAppName = "korveland";

std::mutex g_mutex;
std::string g_override;
std::string g_resolved;  // empty until first use after each change

std::string home_dir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // getpwuid returns static storage, so the name is copied into the result at once; data_dir holds
  // g_mutex meanwhile.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return ".";
}

std::string default_dir() {
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return AppPaths::join(xdg, kAppName);
  return AppPaths::join(AppPaths::join(home_dir(), ".local/share"), kAppName);
}
}  // namespace

std::string AppPaths::data_dir() {
  std::lock_guard lock(g_mutex);
  if (g_resolved.empty()) {
    std::string dir = g_override.empty() ? default_dir() : g_override;
    // The path is cached even if this fails, so creation is not tried again until set_data_dir is
    // called.
    fs::mkdirs(dir);
    g_resolved = dir;
  }
  return g_resolved;
}

void AppPaths::set_data_dir(const std::string& dir) {
  std::string absolute = dir;
  if (!dir.empty()) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(dir, ec);
    // From "/srv", "data/../save/" becomes "/srv/save/" here and "/srv/save" after the loop. If
    // absolute() fails, the path stays as given.
    if (!ec) absolute = abs.lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  }
  std::lock_guard lock(g_mutex);
  g_override = absolute;
  g_resolved.clear();
}

std::string AppPaths::check_data_dir(const std::string& dir) {
  namespace stdfs = std::filesystem;
  std::error_code ec;
  std::string abs = stdfs::absolute(dir, ec).lexically_normal().string();
  if (ec) abs = dir;
  if (abs.size() > kMaxDataDirLength)
    return "the data folder's path is " + std::to_string(abs.size()) + " characters long, more than the " +
           std::to_string(kMaxDataDirLength) + " the game can use: " + dir;
  for (const auto& part : stdfs::path(abs))
    if (part.string().size() > 200) return "a name in the data folder's path is too long: " + dir;
  // stat follows symbolic links, so a link to a folder passes as a folder.
  struct stat st {};
  if (::stat(abs.c_str(), &st) != 0) {
    stdfs::create_directories(abs, ec);
    if (ec) return "the data folder cannot be created: " + dir + ": " + ec.message();
    // Fills st for the folder test below, as the first stat failed.
    if (::stat(abs.c_str(), &st) != 0) return "the data folder cannot be created: " + dir;
  }
  if (!S_ISDIR(st.st_mode)) return "the data folder is not a folder: " + dir;
  // access() says yes to root on a read-only mount; a real file says the truth.
  std::string probe = join(abs, ".write-test-" + std::to_string(::getpid()));
  // O_EXCL refuses a name already in use, so the probe neither opens nor later removes a file that
  // was there before.
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return "the data folder cannot be written: " + dir + ": " + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return "";
}

// A lone "/" in a is kept, so "/" and "/x" give "/x", while "a//" and "//b" give "a/b".
std::string AppPaths::join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  while (a.size() > 1 && a.back() == '/') a.remove_suffix(1);
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  std::string out(a);
  if (out.back() != '/') out += '/';
  out += b;
  return out;
}

}  // namespace eng
