// The game binary: `game [flags]` plays; `game backend --data-dir DIR CMD...` runs an operator command.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/app/runner.h"
#include "platform/backend/embedded_backend.h"
#include "platform/backend/operator_commands.h"
#include "platform/io/app_paths.h"

namespace game {
// Defined in app/boot.cpp and declared here by hand, so the two signatures must be kept alike.
// main passes it on as a function and doesn't call it itself.
void boot();
}

namespace {

const char* kUsage =
    "usage: game [--headless] [--seconds S] [--data-dir DIR] [--seed N] [--screenshot FILE]\n"
    "            [--script FILE] [--table-host URL] [--clock-host URL] [--verbose]\n"
    "       game backend [--data-dir DIR] COMMAND [ARGS...]\n";

// What `--help` adds to the usage: each flag and the operator commands in a line or two.
const char* kHelp =
    "\n"
    "  --headless         no window: a fixed step of 1/60 s, no wall clock (same seed and inputs,\n"
    "                     same run); without --seconds or --script it stops after 10 s\n"
    "  --seconds S        run S seconds of game time, then quit\n"
    "  --data-dir DIR     the app data folder (default $XDG_DATA_HOME/korveland, else\n"
    "                     ~/.local/share/korveland); the log file game.log is written there\n"
    "  --seed N           seeds the random source\n"
    "  --screenshot FILE  a PNG of the last frame, software-rendered\n"
    "  --script FILE      plain-text steps, one a line: wait, tap, key, screenshot, resize,\n"
    "                     expect-*, wait-*, repeat-until-* ... end (see the README)\n"
    "  --table-host URL   where the design tables are downloaded from\n"
    "  --clock-host URL   the page whose \"date\" header sets the server clock (default: none,\n"
    "                     the device clock)\n"
    "  --verbose          every log line on the terminal too (by default only warnings and\n"
    "                     errors; game.log always keeps every line)\n"
    "  --help, -h         this text\n"
    "\n"
    "Operator commands act on the embedded backend's store (backend.sqlite in the data folder):\n";

// `args` arrives without the leading "backend". Usage and folder errors return 2; otherwise the
// command's own result becomes the exit code.
int backend_main(std::vector<std::string> args) {
  std::string dir;
  // The flag counts only in first place and with a value after it: `--data-dir d X` leaves `X`,
  // while a lone `--data-dir` stays in the list and is passed on as the command.
  if (args.size() >= 2 && args[0] == "--data-dir") {
    dir = args[1];
    eng::AppPaths::set_data_dir(dir);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) {
    std::cerr << kUsage << eng::backend_command_usage();
    return 2;
  }
  // An empty answer means the folder can be used; any other text is the reason it can't, printed
  // as it is.
  if (std::string why = eng::AppPaths::check_data_dir(dir.empty() ? eng::AppPaths::data_dir() : dir); !why.empty()) {
    std::cerr << why << "\n";
    return 2;
  }
  // Built from the same folder call and file name as in boot(), so commands work on the store the
  // game opens. The folder has to be set before this line.
  const std::string db = eng::AppPaths::join(eng::AppPaths::data_dir(), eng::kBackendDbFileName);
  return eng::run_backend_command(db, args, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Only the first word selects the operator mode; "backend" after another flag goes to the run
  // flags' parser.
  const bool backend = !args.empty() && args[0] == "backend";
  // --help anywhere asks for the usage, whatever else is on the line.
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      // The order matters: kHelp ends with the heading that the operator commands are printed
      // under. Asked-for help goes to stdout with 0, errors go to stderr with 2.
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      std::fputs(eng::backend_command_usage().c_str(), stdout);
      return 0;
    }
  if (backend) return backend_main({args.begin() + 1, args.end()});
  std::string error;
  auto opts = eng::parse_run_args(args, {"table-host", "clock-host"}, error);
  if (!opts) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), kUsage);
    return 2;
  }
  return eng::run_game(*opts, game::boot);
}
