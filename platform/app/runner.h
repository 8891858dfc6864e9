// The game's entry: command-line flags, the window or headless backend, and the frame loop.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct RunOptions {
  bool headless = false;
  double seconds = -1;  // game time to run, then quit; <0 runs until quit
  std::string data_dir;
  std::optional<uint64_t> seed;
  std::string screenshot;  // PNG of the last frame
  std::string script;
  std::string scene = "scene/main";
  bool verbose = false;  // every log line on the terminal, not only warnings and errors
  int view_width = 720;  // headless output size; the view is letterboxed inside it as in a window
  int view_height = 1280;
  std::vector<std::string> extra_roots;  // searched before the assets (tests' fixtures)
};

// Parses the game's flags. Returns nullopt with `error` set for an unknown or malformed flag.
// Flags the engine doesn't know but the game declares in `game_settings` ("table-host") are
// stored with App::set_setting.
std::optional<RunOptions> parse_run_args(const std::vector<std::string>& args,
                                         const std::vector<std::string>& game_settings, std::string& error);

// The input layer's name of an SDL key code ("escape", "backquote", "comma", "a", ...); "" for a
// key the game does not use.
std::string key_name_of(int sdl_keycode);

// Runs the game until quit, the time limit or the script's end. `boot` runs once the engine is up,
// before the first scene is built (the game registers its components there).
// Returns the process exit code: non-zero when a script step failed.
int run_game(const RunOptions& opts, const std::function<void()>& boot);

}  // namespace eng
