/*
 * Each line passes through write(), which clips it, prints it, appends it to the file, stores it
 * in a bounded history and then passes it to the subscribers. One mutex guards the settings, file,
 * history and handler table, and the helpers ending in _locked expect it held. Handlers run
 * outside that mutex, directly on the main thread or through Dispatch from another.
 */
#include "platform/core/log.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>

#include "platform/core/dispatch.h"

namespace eng {
namespace {
std::mutex g_mutex;
std::map<int, LogHandler> g_handlers;
int g_next_id = 1;
FILE* g_file = nullptr;
std::string g_file_path;
long g_file_size = 0;
long g_file_limit = Log::kDefaultFileLimit;
bool g_stderr = true;
bool g_terminal_all = true;
std::deque<std::string> g_history;
constexpr size_t kHistoryLines = 20000;

const char* kind_prefix(LogKind kind) {
  switch (kind) {
    case LogKind::Warning: return "W ";
    case LogKind::Error: return "E ";
    case LogKind::Exception: return "X ";
    case LogKind::Assert: return "A ";
    default: return "  ";
  }
}

std::string clipped(std::string_view text) {
  if (text.size() <= Log::kMaxLineBytes) return std::string(text);
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut backs up until the first
  // dropped byte starts one. With a three-byte character at 4095 to 4097, cut goes from 4096 to
  // 4095 and the whole character is dropped.
  size_t cut = Log::kMaxLineBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Under g_mutex.
void open_file_locked() {
  g_file = nullptr;
  if (g_file_path.empty()) return;
  // Opening a FIFO for writing would wait for a reader forever.
  struct stat st {};
  if (::stat(g_file_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // Printed directly, since Log::write() would lock g_mutex a second time.
    std::fprintf(stderr, "E the log file %s is not a regular file; not logging to it\n", g_file_path.c_str());
    return;
  }
  g_file = std::fopen(g_file_path.c_str(), "a");
  g_file_size = g_file ? std::ftell(g_file) : 0;
  // ftell returns -1 on failure; counting then starts from zero.
  if (g_file_size < 0) g_file_size = 0;
}

// Under g_mutex: starts a new file once this one is past the limit.
void rotate_if_full_locked() {
  // Checked before a line is written, so the last line may carry the file past the limit.
  if (!g_file || g_file_size < g_file_limit) return;
  std::fclose(g_file);
  g_file = nullptr;
  std::rename(g_file_path.c_str(), (g_file_path + ".1").c_str());
  open_file_locked();
}

void notify(const std::string& text, const std::string& stack, LogKind kind) {
  std::map<int, LogHandler> snapshot;
  {
    std::lock_guard lock(g_mutex);
    // Handlers run from a copy, so one may log, subscribe or unsubscribe without deadlocking.
    snapshot = g_handlers;
  }
  for (auto& [id, handler] : snapshot) handler(text, stack, kind);
}
}  // namespace

void Log::write(LogKind kind, std::string_view text, std::string_view stack) {
  std::string line = clipped(text);
  {
    std::lock_guard lock(g_mutex);
    if (g_stderr && g_terminal_all) {
      std::fprintf(stderr, "%s%s\n", kind_prefix(kind), line.c_str());
    } else if (g_stderr && kind != LogKind::Log) {
      std::fprintf(stderr, "%s%s\n", kind_prefix(kind), plain(line).c_str());
    }
    rotate_if_full_locked();
    if (g_file) {
      const int n = std::fprintf(g_file, "%s%s\n", kind_prefix(kind), line.c_str());
      std::fflush(g_file);
      if (n > 0) g_file_size += n;
    }
    g_history.push_back(line);
    if (g_history.size() > kHistoryLines) g_history.pop_front();
    if (g_handlers.empty()) return;
  }
  std::string st(stack);
  if (Dispatch::is_main_thread()) {
    notify(line, st, kind);
  } else {
    // The lambda owns its strings, because the caller's views may be gone when it runs. Handlers
    // are looked up at that time, not now.
    Dispatch::post([line, st, kind] { notify(line, st, kind); });
  }
}

int Log::subscribe(LogHandler handler) {
  std::lock_guard lock(g_mutex);
  g_handlers[g_next_id] = std::move(handler);
  return g_next_id++;
}

void Log::unsubscribe(int id) {
  std::lock_guard lock(g_mutex);
  g_handlers.erase(id);
}

void Log::set_file(const std::string& path) {
  std::lock_guard lock(g_mutex);
  if (g_file) std::fclose(g_file);
  g_file_path = path;
  open_file_locked();
  rotate_if_full_locked();
}

void Log::set_file_limit(long bytes) {
  std::lock_guard lock(g_mutex);
  // Zero or a negative value restores the default.
  g_file_limit = bytes > 0 ? bytes : kDefaultFileLimit;
}

void Log::set_stderr(bool on) {
  std::lock_guard lock(g_mutex);
  g_stderr = on;
}

void Log::set_terminal_all(bool all) {
  std::lock_guard lock(g_mutex);
  g_terminal_all = all;
}

// For example, "a <b>c</b> < d" becomes "a c < d": the last '<' has no '>' after it and is kept.
std::string Log::plain(std::string_view text) {
  static constexpr std::string_view kTags[] = {"b", "i", "u", "s", "color", "size", "sup", "sub", "mark", "font", "material"};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
        tag = tag.substr(0, tag.find('='));
        bool known = false;
        for (std::string_view k : kTags) known = known || tag == k;
        if (known) {
          // The loop's own increment then steps past the '>'.
          i = close;
          continue;
        }
      }
    }
    // For an unknown tag only the '<' is copied here and the scan goes on inside it, so "<x<b>"
    // gives "<x".
    out += text[i];
  }
  return out;
}

bool Log::seen(std::string_view needle) {
  std::lock_guard lock(g_mutex);
  // Searches the newest kHistoryLines lines as clipped, so text beyond the cut is not found.
  for (const auto& line : g_history)
    if (line.find(needle) != std::string::npos) return true;
  return false;
}

void Log::clear_history() {
  std::lock_guard lock(g_mutex);
  g_history.clear();
}

void assert_fail(const char* expr, const char* file, int line) {
  // write() flushes the log file before returning, so the line is handed to the system before the
  // abort.
  Log::write(LogKind::Assert, std::string("assertion failed: ") + expr + " at " + file + ":" + std::to_string(line));
  std::abort();
}

}  // namespace eng
