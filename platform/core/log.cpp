#include "platform/core/log.h"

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
bool g_stderr = true;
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

void notify(const std::string& text, const std::string& stack, LogKind kind) {
  std::map<int, LogHandler> snapshot;
  {
    std::lock_guard lock(g_mutex);
    snapshot = g_handlers;
  }
  for (auto& [id, handler] : snapshot) handler(text, stack, kind);
}
}  // namespace

void Log::write(LogKind kind, std::string_view text, std::string_view stack) {
  std::string line(text);
  {
    std::lock_guard lock(g_mutex);
    if (g_stderr) std::fprintf(stderr, "%s%s\n", kind_prefix(kind), line.c_str());
    if (g_file) {
      std::fprintf(g_file, "%s%s\n", kind_prefix(kind), line.c_str());
      std::fflush(g_file);
    }
    g_history.push_back(line);
    if (g_history.size() > kHistoryLines) g_history.pop_front();
    if (g_handlers.empty()) return;
  }
  std::string st(stack);
  if (Dispatch::is_main_thread()) {
    notify(line, st, kind);
  } else {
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
  g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::set_stderr(bool on) {
  std::lock_guard lock(g_mutex);
  g_stderr = on;
}

bool Log::seen(std::string_view needle) {
  std::lock_guard lock(g_mutex);
  for (const auto& line : g_history)
    if (line.find(needle) != std::string::npos) return true;
  return false;
}

void Log::clear_history() {
  std::lock_guard lock(g_mutex);
  g_history.clear();
}

void assert_fail(const char* expr, const char* file, int line) {
  Log::write(LogKind::Assert, std::string("assertion failed: ") + expr + " at " + file + ":" + std::to_string(line));
  std::abort();
}

}  // namespace eng
