// Running the system's own command-line tools from a test.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace test {

// The command's exit status, or -1 when it did not exit normally.
inline int run_shell(const std::string& command) {
  int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `text` as one single-quoted shell word.
inline std::string shell_quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace test
