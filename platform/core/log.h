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

  // Opens (appends to) the log file; an empty path closes it. A file that grows past the file
  // limit is renamed to "<path>.1" (replacing the older one) and a new file started.
  static void set_file(const std::string& path);
  static void set_file_limit(long bytes);
  static constexpr long kDefaultFileLimit = 4l << 20;
  // Longer lines are cut to this many bytes (at a character boundary) and end with their size,
  // so a value read from a damaged file cannot swamp the log.
  static constexpr size_t kMaxLineBytes = 4096;
  // Silences stderr, e.g. in benchmarks. Subscribers and the file still get every line.
  static void set_stderr(bool on);
  // With false, stderr gets only warnings and worse, their rich-text markup ("<color=...>")
  // taken out; the file and subscribers still get every line as written. True (the default)
  // writes every line to stderr as it is.
  static void set_terminal_all(bool all);
  // `text` without rich-text tags (<b>, </color>, <size=40>, ...); other '<' stay.
  static std::string plain(std::string_view text);
  // True when a line containing `needle` was written since start (or since clear_history).
  static bool seen(std::string_view needle);
  static void clear_history();
};

// The one handler for programmer errors: logs the expression and its place, then aborts.
[[noreturn]] void assert_fail(const char* expr, const char* file, int line);

}  // namespace eng

#define ENG_ASSERT(cond) ((cond) ? (void)0 : ::eng::assert_fail(#cond, __FILE__, __LINE__))
