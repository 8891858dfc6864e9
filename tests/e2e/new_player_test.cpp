// A new player's road, headless and in a real window under a virtual display: the title, the
// tutorial, the first battle played on to the clear of map 0 (the whole-game run's first half, read
// from whole_game_clear.script up to the lobby after the clear), then the research that battle paid
// for: the player enters the battle with no ideas and buys Stone Tools with the clear's idea.
// Screenshots are kept beside the test binary (screenshots/new_player_*.png).
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "kit/states.h"
#include "platform/app/script.h"
#include "platform/ui/label.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kIdeas = "**/window/hud/resource/idea/t";

// The whole-game clear up to the lobby after it, then the research bought with what it paid.
std::string new_player_script(const std::string& shots, const std::string& chain_wait) {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/tests/e2e/whole_game_clear.script");
  std::ostringstream out;
  bool reached = false;
  int start_taps = 0;
  for (std::string line; std::getline(in, line);) {
    for (size_t at = line.find("@SHOT@"); at != std::string::npos; at = line.find("@SHOT@"))
      line.replace(at, 6, shots);
    for (size_t at = line.find("@CHAIN_WAIT@"); at != std::string::npos; at = line.find("@CHAIN_WAIT@"))
      line.replace(at, 12, chain_wait);
    out << line << "\n";
    // A first start asks for the privacy agreement before the lobby: the player ticks and confirms.
    if (line.rfind("tap **/window/title/layout/btns/btn_start", 0) == 0 && ++start_taps == 2)
      out << "wait-active **/dialog_privacy/layout/privacy/btn_check_privacy 5\n"
          << "tap **/dialog_privacy/layout/privacy/btn_check_privacy\n"
          << "wait 0.2\n"
          << "tap **/dialog_privacy/layout/btns/btn_ok\n"
          << "wait-gone **/dialog_privacy 5\n";
    if (line.find("_13_lobby_after_clear.png") != std::string::npos) {
      reached = true;
      break;
    }
  }
  if (!reached) return "";
  out << "# The research the first battle paid for: the clear's idea buys Stone Tools.\n"
      << "expect-text " << kIdeas << " 1\n"
      << "tap **/window/lobby/layout/tech/btnTech_0\n"
      << "wait-active **/window/lobby_tech/layout/scrollView/viewport/content/other/1 5\n"
      << "wait 1\n"
      << "screenshot " << shots << "_20_research_list.png\n"
      << "tap **/window/lobby_tech/layout/scrollView/viewport/content/other/1\n"
      << "wait-active **/dialog/layout/btns/btn_buy 5\n"
      << "wait 0.5\n"
      << "tap **/dialog/layout/btns/btn_buy\n"
      << "wait-active **/window/lobby/layout/tech/btnTech_0/progress 5\n"
      << "wait 1\n"
      << "expect-text " << kIdeas << " 0\n"
      << "screenshot " << shots << "_21_research_bought.png\n";
  return out.str();
}

std::string kept(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// The ideas the lobby showed last before the first battle started (the battle hides the counter).
struct BattleStartIdeas : eng::Component {
  static inline std::string seen;
  std::string last;
  void LateUpdate() override {
    if (!seen.empty()) return;
    if (game::states::stateScene == "battle") {
      seen = last.empty() ? "never read" : last;
      return;
    }
    eng::GameObject* t = eng::find_script_path(kIdeas);
    if (const eng::Label* l = t ? t->get_component<eng::Label>() : nullptr) last = l->text();
  }
};

TEST(NewPlayer, TheFirstBattleAfterTheTutorialPaysForTheNextResearch) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::string shots = kept("new_player");
  const std::string script = new_player_script(shots, "30");
  ASSERT_FALSE(script.empty()) << "whole_game_clear.script no longer reaches the lobby after the clear";
  std::ofstream(dir.file("new_player.script")) << script;
  BattleStartIdeas::seen.clear();
  const test::InProcessRun run = test::run_game_in_process(
      dir.file("data"), dir.file("new_player.script"), host, [](eng::GameObject& o) { o.add_component<BattleStartIdeas>(); });
  ASSERT_EQ(run.exit_code, 0) << run.log.substr(run.log.size() > 20000 ? run.log.size() - 20000 : 0);
  EXPECT_EQ(BattleStartIdeas::seen, "0") << "the tutorial leaves no ideas: the research is the battle's";
  test::expect_drawn(shots + "_21_research_bought.png");
}

// A private X display for the run, or none when Xvfb is not installed.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    for (const char* at : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
      if (access(at, X_OK) == 0) binary_ = at;
    if (binary_.empty()) return;
    for (int n = 90 + getpid() % 50; n < 190 && pid_ < 0; ++n) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
          std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        continue;
      const std::string name = ":" + std::to_string(n);
      std::vector<std::string> args = {binary_, name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t files;
      posix_spawn_file_actions_init(&files);
      posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
      pid_t pid = -1;
      const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&files);
      if (spawned != 0) continue;
      // Up once its socket is there; a display taken meanwhile makes it exit.
      for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
          pid_ = pid;
          name_ = name;
          break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (pid_ < 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    }
  }
  ~VirtualDisplay() {
    if (pid_ < 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool installed() const { return !binary_.empty(); }
  const std::string& name() const { return name_; }

 private:
  std::string binary_, name_;
  pid_t pid_ = -1;
};

TEST(NewPlayerWindow, TheSameRoadInARealWindowUnderAVirtualDisplay) {
  VirtualDisplay display;
  if (!display.installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no window to run in";
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::string shots = kept("new_player_window");
  // Wall-clock seconds here: long enough for the start-up chain under the sanitizers.
  const std::string script = new_player_script(shots, "15");
  ASSERT_FALSE(script.empty());
  std::ofstream(dir.file("new_player.script")) << script;
  // The window at wall-clock pace: the tutorial's research and the battle take their real time.
  const test::ChildRun run = test::run_game_binary(
      {"--seed", "11", "--data-dir", dir.file("data"), "--table-host", host.base_url(), "--clock-host",
       host.clock_url(), "--script", dir.file("new_player.script")},
      {{"DISPLAY", display.name()}, {"SDL_VIDEODRIVER", "x11"}, {"https_proxy", host.base_url()}}, dir.path(),
      std::chrono::seconds(900));
  ASSERT_EQ(run.exit_code, 0) << run.err.substr(run.err.size() > 20000 ? run.err.size() - 20000 : 0);
  for (const char* shot : {"_02_lobby.png", "_04_battle_start.png", "_12_result_clear.png", "_21_research_bought.png"})
    EXPECT_TRUE(std::filesystem::exists(shots + shot)) << shots + shot;
}

}  // namespace
