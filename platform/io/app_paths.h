// Where the game keeps its files: the app data folder and path joining.
#pragma once
#include <string>
#include <string_view>

namespace eng {

class AppPaths {
 public:
  // The app data folder: the override from set_data_dir, else $XDG_DATA_HOME/korveland, else
  // ~/.local/share/korveland. Created on first use; a failure to create it is logged.
  static std::string data_dir();
  // Overrides the folder (from --data-dir). A relative dir is made absolute now, so a later
  // change of working directory does not move it. An empty dir restores the default.
  static void set_data_dir(const std::string& dir);
  // Why `dir` cannot serve as the data folder, "" when it can. It is created when missing; then
  // it must be a folder (not a file or a device), writable (a file is made and removed), and
  // short enough that every file the game keeps in it (the backend store's set-aside copies
  // included) stays within the longest path the store accepts.
  static std::string check_data_dir(const std::string& dir);
  static constexpr size_t kMaxDataDirLength = 400;
  // `a` and `b` with exactly one slash between them; either may be empty.
  static std::string join(std::string_view a, std::string_view b);
};

}  // namespace eng
