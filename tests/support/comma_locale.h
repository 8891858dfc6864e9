// A C locale with a decimal comma for tests of locale-free number handling.
#pragma once
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/shell.h"

namespace test {

// Makes "de_DE.UTF-8" the C locale; whether it could. A system without it gets one generated into
// the build folder, once for all the test processes of a build: localedef takes seconds.
inline bool set_comma_c_locale() {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
  const std::filesystem::path dir = std::filesystem::path(GAME_TEST_SCRATCH_DIR) / "locales";
  const std::filesystem::path locale = dir / "de_DE.UTF-8";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Processes started side by side wait for the first to make it; the lock goes with its holder.
  const int lock = ::open((dir / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  if (!std::filesystem::exists(locale / "LC_NUMERIC", ec)) {
    // Made aside and renamed into place, so a run killed halfway leaves no half locale.
    std::string aside = (dir / ".making-XXXXXX").string();
    if (::mkdtemp(aside.data())) {
      const std::filesystem::path made = std::filesystem::path(aside) / "de_DE.UTF-8";
      if (run_shell("localedef -i de_DE -f UTF-8 " + shell_quote(made.string()) + " >/dev/null 2>&1") == 0)
        std::filesystem::rename(made, locale, ec);
      std::filesystem::remove_all(aside, ec);
    }
  }
  if (lock >= 0) ::close(lock);
  if (!std::filesystem::exists(locale / "LC_NUMERIC", ec)) return false;
  ::setenv("LOCPATH", dir.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

}  // namespace test
