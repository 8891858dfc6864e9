// Shared pieces of the whole-game start-up runs: the table host, the game binary as a child
// process, and the script templates.
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/Tutorial.h"
#include "kit/settings.h"
#include "online/Dialog_privacy.h"
#include "platform/app/app.h"
#include "platform/app/runner.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/io/prefs.h"
#include "shell/states_startup.h"
#include "tests/support/fresh_game.h"
#include "tests/support/local_http_server.h"
#include "tests/support/log_capture.h"

extern char** environ;

namespace game {
void boot();
}

namespace test {

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// How many times `needle` occurs in `text`.
inline int occurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

// The shipped design tables over real HTTP. Doubles as the HTTPS proxy of the game's clock
// request: it answers the tunnel request with an error at once, so the clock falls back to the
// device clock without reaching outside the machine.
class TableServer {
 public:
  struct Seen {
    std::string method;
    std::string path;
  };

  TableServer() {
    server_.server().Get(R"(/(\d+_\w+\.json))", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      const std::string body = read_text(std::string(GAME_ASSETS_DIR) + "/tables/" + std::string(req.matches[1]));
      if (body.empty()) {
        res.status = 404;
        return;
      }
      res.set_content(body, "application/json");
    });
    server_.server().Get("/clock", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_header("Date", kClockDate);
      res.set_content("", "text/plain");
    });
    server_.server().set_error_handler([this](const httplib::Request& req, httplib::Response&) { record(req); });
  }

  // What "/clock" answers in its "date" header.
  static constexpr const char* kClockDate = "Tue, 15 Dec 2026 10:00:00 GMT";

  bool start() { return server_.start(); }
  std::string base_url() const { return server_.base_url(); }
  std::string clock_url() const { return server_.url("/clock"); }

  std::vector<Seen> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  // "HEAD /8390_wave.json" and the like, in arrival order; the clock's requests left out.
  std::vector<std::string> table_requests() const {
    std::vector<std::string> out;
    for (const auto& s : seen())
      if (s.method != "CONNECT" && s.path != "/clock") out.push_back(s.method + " " + s.path);
    return out;
  }
  int tunnel_requests() const {
    int n = 0;
    for (const auto& s : seen()) n += s.method == "CONNECT";
    return n;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    seen_.clear();
  }

 private:
  void record(const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    seen_.push_back({req.method, req.path});
  }

  LocalHttpServer server_;
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
};

// The HEAD then GET of each of the five files, in the order the game fetches them.
inline std::vector<std::string> expected_table_requests() {
  std::vector<std::string> out;
  for (const char* key : {"wave", "strs", "news", "wave_units", "language"}) {
    out.push_back(std::string("HEAD /8390_") + key + ".json");
    out.push_back(std::string("GET /8390_") + key + ".json");
  }
  return out;
}

// A UI text of the shipped language table in one language ("str_en", "str_kr", ...).
inline std::string shipped_ui_text(const std::string& id, const std::string& column) {
  const auto j = nlohmann::json::parse(read_text(std::string(GAME_ASSETS_DIR) + "/tables/8390_language.json"),
                                       nullptr, false);
  if (j.is_discarded() || !j.contains("ui")) return "";
  for (const auto& row : j["ui"])
    if (row.value("id", "") == id) return row.value(column, "");
  return "";
}

// The script template at tests/e2e/NAME with each "@KEY@" replaced, written to `dest`.
inline bool write_script(const std::string& name, const std::map<std::string, std::string>& values,
                         const std::string& dest) {
  std::string text = read_text(std::string(GAME_SOURCE_DIR) + "/tests/e2e/" + name);
  if (text.empty()) return false;
  for (const auto& [key, value] : values) {
    const std::string mark = "@" + key + "@";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  if (text.find('@') != std::string::npos) return false;  // a placeholder left unfilled
  std::ofstream(dest) << text;
  return static_cast<bool>(std::ifstream(dest));
}

// Makes `data_dir` the folder of a player who agreed to the privacy policy at an earlier start, so
// a run from it goes from the title's start straight to the lobby: its preference store gets the
// agreement and, when it has none, the wipe markers that the first launch writes (without them
// that launch would empty the store). Nothing else of a new folder changes.
inline bool agree_privacy(const std::string& data_dir) {
  std::filesystem::create_directories(data_dir);
  eng::PrefStore store;
  if (!store.open(data_dir + "/" + eng::PrefStore::kFileName)) return false;
  if (!store.has(game::Tutorial::KEY_IS_TUTORIAL)) {
    store.set_int(game::Tutorial::KEY_IS_TUTORIAL, 1);
    store.set_int(game::states_startup::kMarkerByBuild, 1);
  }
  store.set_int(game::Dialog_privacy::kPref, 1);
  return store.flush();
}

struct ChildRun {
  int exit_code = -1;  // -1: killed or did not exit normally
  std::string out;     // stdout
  std::string err;     // stderr: the run's own log lines
};

// The environment of a game run: ours replaces the inherited locale, proxies, sanitizer, SDL and
// display settings, so every run sees the same language, no outside network and no desktop.
inline std::vector<std::string> child_environment(const std::map<std::string, std::string>& set) {
  static const char* kDropped[] = {"LANG", "LANGUAGE", "LC_", "http_proxy", "https_proxy", "HTTP_PROXY",
                                   "HTTPS_PROXY", "ALL_PROXY", "all_proxy", "no_proxy", "NO_PROXY",
                                   "ASAN_OPTIONS", "SDL_", "XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY"};
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    bool drop = false;
    for (const char* d : kDropped) drop = drop || entry.rfind(d, 0) == 0;
    if (!drop) env.push_back(entry);
  }
  std::map<std::string, std::string> all = {{"ASAN_OPTIONS", "detect_leaks=0"},
                                            {"SDL_VIDEODRIVER", "dummy"},
                                            {"SDL_AUDIODRIVER", "dummy"},
                                            {"LANG", "en_US.UTF-8"}};
  for (const auto& [k, v] : set) all[k] = v;
  for (const auto& [k, v] : all) env.push_back(k + "=" + v);
  return env;
}

// Runs the game binary with `args` and waits for it. A run still going after `limit` of wall
// time is killed and reported as exit code -1, so a hang fails the test instead of stalling it.
// A game run gets --verbose (unless `quiet`), so its stderr holds every log line the checks read.
// A `wrapper` (a program and its arguments, such as a tracer) runs the game as its last argument.
inline ChildRun run_game_binary(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                                const std::string& scratch_dir,
                                std::chrono::seconds limit = std::chrono::seconds(180), bool quiet = false,
                                const std::vector<std::string>& wrapper = {}) {
  ChildRun run;
  static int counter = 0;
  const std::string tag = scratch_dir + "/run" + std::to_string(++counter);
  const std::string out_path = tag + ".out", err_path = tag + ".err";

  std::vector<std::string> argv_s = wrapper;
  argv_s.push_back(GAME_BINARY);
  if (!quiet && (args.empty() || args[0] != "backend")) argv_s.push_back("--verbose");
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_s = child_environment(env);
  std::vector<char*> envp;
  for (auto& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    run.err = std::string("could not start ") + GAME_BINARY + ": " + std::strerror(spawned);
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (true) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 || std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (status != -1 && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  run.out = read_text(out_path);
  run.err = read_text(err_path);
  return run;
}

// Sleeps a moment at the end of each frame so the download and clock threads get wall time, as
// a real frame would give them; a headless frame alone takes far less than its 1/60 s.
struct FramePacer : eng::Component {
  void LateUpdate() override { std::this_thread::sleep_for(std::chrono::microseconds(500)); }
};

struct InProcessRun {
  int exit_code = -1;
  std::string log;  // every line the run wrote, one a row
};

// The whole game in this process, as the binary runs it: headless, seed 11, English, the tables
// and the clock from `host`, on a `view_width` by `view_height` screen (or, not `headless`, in the
// window at wall-clock pace). `watch` gets a scene root of its own for components that observe the
// run. `extra_roots` are searched before the assets (a fixture's build configuration). The game's
// and the engine's global state are fresh before and after.
inline InProcessRun run_game_in_process(const std::string& data_dir, const std::string& script, const TableServer& host,
                                        const std::function<void(eng::GameObject& watch)>& watch = {},
                                        int view_width = 720, int view_height = 1280, bool headless = true,
                                        const std::vector<std::string>& extra_roots = {},
                                        const std::string& language = "en") {
  fresh_game();
  InProcessRun run;
  {
    LogCapture log;
    eng::App::set_setting("table-host", host.base_url());
    eng::App::set_system_language(language);
    game::settings::clock_url = host.clock_url();
    eng::RunOptions opts;
    opts.headless = headless;
    opts.data_dir = data_dir;
    opts.script = script;
    opts.seed = 11;
    opts.extra_roots = extra_roots;
    opts.view_width = view_width;
    opts.view_height = view_height;
    run.exit_code = eng::run_game(opts, [&] {
      game::boot();
      eng::GameObject* root = eng::Scene::main().create("e2e_watch");
      root->add_component<FramePacer>();
      if (watch) watch(*root);
    });
    run.log = log.dump();
  }
  fresh_game();
  return run;
}

}  // namespace test
