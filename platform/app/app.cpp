/*
 * Answers the game's questions to the desktop: language from the locale variables, links through a
 * spawned opener, time from a replaceable clock, and named launch settings. All state is static
 * and taken without a lock. An override set on the class wins over the environment or the system
 * clock until reset() clears it.
 */
#include "platform/app/app.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

namespace eng {

std::string App::system_language() {
  if (!language_override_.empty()) return language_override_;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // Unset, empty, "C" and "POSIX" name no language, so the next variable gets its turn.
    if (!v || !*v || std::string(v) == "C" || std::string(v) == "POSIX") continue;
    // "zh_Hant_TW.UTF-8@euro" -> "zh-hant-tw": the encoding and modifier are dropped.
    std::string tag;
    for (const char* p = v; *p && *p != '.' && *p != '@'; ++p) {
      // std::isalpha is undefined for negative values, which a plain char can hold.
      const unsigned char c = static_cast<unsigned char>(*p);
      if (std::isalpha(c)) tag += static_cast<char>(std::tolower(c));
      else if (c == '_' || c == '-') tag += '-';
      else break;
    }
    if (tag.size() >= 2 && std::isalpha(static_cast<unsigned char>(tag[1]))) return tag;
  }
  return "en";
}

bool App::open_url(const std::string& url) {
  const bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
  if (!allowed) {
    Log::warn("open_url refused a link that is not http(s) or mailto");
    return false;
  }
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) {
      Log::warn("open_url refused a link with control characters");
      return false;
    }
  // Recorded before the headless branch and the spawn, so it holds the last accepted link even if
  // no opener starts.
  last_url_ = url;
  if (headless_) {
    Log::info("open_url (headless): " + url);
    return true;
  }
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    Log::warn("open_url: xdg-open is not available");
    return false;
  }
  // Reap without blocking the frame; xdg-open returns at once.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  // True means the opener process was started; its exit status is discarded.
  return true;
}

std::chrono::system_clock::time_point App::now() {
  return clock_ ? clock_() : std::chrono::system_clock::now();
}

std::string App::setting(const std::string& key) {
  auto it = settings_.find(key);
  return it == settings_.end() ? "" : it->second;
}

void App::set_setting(const std::string& key, std::string value) { settings_[key] = std::move(value); }

// Version, headless mode, run-in-background and the launch settings survive a reset.
void App::reset() {
  on_focus.clear();
  on_pause.clear();
  on_quit.clear();
  language_override_.clear();
  last_url_.clear();
  reachable_ = true;
  quit_requested_ = false;
  target_fps_ = 60;
  vsync_ = false;
  clock_ = nullptr;
}

}  // namespace eng
