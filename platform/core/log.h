// The platform log bus: every line goes to stderr, the log file and the subscribers.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogKind { Log, Warning, Error, Exception, Assert };

using LogHandler = std::function<void(const std::string& text, const std::string& stack, LogKind kind)>;

class Log {
 public:
  // Thread-safe. Subscribers always run on the main thread: lines written elsewhere are posted.
  static void write(LogKind kind, std::string_view text, std::string_view stack = {});
  static void info(std::string_view text) { write(LogKind::Log, text); }
  static void warn(std::string_view text) { write(LogKind::Warning, text); }
  static void error(std::string_view text) { write(LogKind::Error, text); }

  static int subscribe(LogHandler handler);
  static void unsubscribe(int id);

  // Opens (appends to) the log file; an empty path closes it.
  static void set_file(const std::string& path);
  // Silences stderr, e.g. in benchmarks. Subscribers and the file still get every line.
  static void set_stderr(bool on);
  // True when a line containing `needle` was written since start (or since clear_history).
  static bool seen(std::string_view needle);
  static void clear_history();
};

// The one handler for programmer errors: logs the expression and its place, then aborts.
[[noreturn]] void assert_fail(const char* expr, const char* file, int line);

}  // namespace eng

#define ENG_ASSERT(cond) ((cond) ? (void)0 : ::eng::assert_fail(#cond, __FILE__, __LINE__))
