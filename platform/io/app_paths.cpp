#include "platform/io/app_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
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
    if (!ec) absolute = abs.lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  }
  std::lock_guard lock(g_mutex);
  g_override = absolute;
  g_resolved.clear();
}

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
