// The whole start-up, headless: the real game binary against a real table host, and the same run in
// this process to watch the state hub and the open-window list at each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>

#include "kit/Waiting.h"
#include "kit/states.h"
#include "kit/v.h"
#include "platform/app/app.h"
#include "platform/core/scene.h"
#include "platform/ui/label.h"
#include "shell/Title.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

// Game time the script leaves the chain to reach the title. The downloads and the clock's
// request take wall time, and a headless frame takes far less than its 1/60 s.
constexpr const char* kChainWait = "240";

std::string version_text() { return "v" + eng::App::version() + "e"; }

TEST(StartUp, TheGameBinaryGoesFromTheSplashOverHttpTablesAndSignInToTheTitleAndOnToTheLobby) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  // A player whose phone speaks Korean: the title's notice must come from the language table.
  const std::string notice = test::shipped_ui_text("110", "str_kr");
  ASSERT_FALSE(notice.empty());
  ASSERT_NE(notice, test::shipped_ui_text("110", "str_en"));

  const std::string shot = dir.file("title.png");
  ASSERT_TRUE(test::write_script(
      "startup.script",
      {{"CHAIN_WAIT", kChainWait}, {"VERSION", version_text()}, {"NOTICE", notice}, {"SHOT", shot}},
      dir.file("startup.script")));
  const std::string data = dir.file("data");
  ASSERT_TRUE(test::agree_privacy(data));
  const test::ChildRun run = test::run_game_binary(
      {"--headless", "--seed", "11", "--data-dir", data, "--table-host", host.base_url(), "--clock-host",
       "https://example.com/", "--script", dir.file("startup.script")},
      {{"LANG", "ko_KR.UTF-8"}, {"https_proxy", host.base_url()}}, dir.path());
  ASSERT_EQ(run.exit_code, 0) << "the game's log:\n" << run.err;

  // The five tables came over HTTP, each size query before its download, and were cached.
  EXPECT_EQ(host.table_requests(), test::expected_table_requests());
  for (const char* key : {"wave", "strs", "news", "wave_units", "language"})
    EXPECT_TRUE(std::filesystem::exists(data + "/" + key + ".json")) << key;
  // The clock's request went through the proxy, failed, and the device clock stood in.
  EXPECT_GE(host.tunnel_requests(), 1);
  EXPECT_NE(run.err.find("TIME. FAIL. DEVICE TIME"), std::string::npos);
  // Each step of the chain ran once: the parser handed over to the title's sign-in a single time.
  for (const char* line : {"READY", "# GUEST SIGN IN.", "check : Preparing complete.", "Ingame ready."})
    EXPECT_EQ(test::occurrences(run.err, line), 1) << line;
  EXPECT_NE(run.err.find("screenshot written: " + shot), std::string::npos);
  test::expect_drawn(shot);
  if (const char* keep = std::getenv("GAME_KEEP_SCREENSHOTS"))
    std::filesystem::copy_file(shot, std::string(keep) + "/startup_title.png",
                               std::filesystem::copy_options::overwrite_existing);
}

// What the state hub and the screen hold at the end of a frame.
struct Step {
  std::string scene;
  std::vector<std::string> windows;
  bool splash = false;
  bool overlay = false;
  std::string overlay_text;
  bool title = false;
  int presses = 0;
  bool playing = false;
  bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Step& s) {
  os << "{scene \"" << s.scene << "\", windows [";
  for (size_t i = 0; i < s.windows.size(); ++i) os << (i ? ", " : "") << '"' << s.windows[i] << '"';
  os << "]" << (s.splash ? ", splash" : "") << (s.overlay ? ", overlay \"" + s.overlay_text + "\"" : "")
     << (s.title ? ", title" : "") << ", presses " << s.presses << (s.playing ? ", playing" : "") << "}";
  return os;
}

// Records each new state of the hub at the end of a frame.
struct HubWatch : eng::Component {
  static inline std::vector<Step>* steps = nullptr;
  void LateUpdate() override {
    Step s;
    s.scene = game::states::stateScene;
    s.windows = game::states::openedWindows;
    eng::GameObject* ui = game::v::trUI();
    eng::GameObject* splash = ui ? ui->find("splash") : nullptr;
    s.splash = splash && splash->active_in_hierarchy() && !splash->pending_destroy();
    if (eng::GameObject* o = game::Waiting::ob.get(); o && o->active_in_hierarchy()) {
      s.overlay = true;
      eng::GameObject* t = o->find("t_desc");
      if (auto* label = t ? t->get_component<eng::Label>() : nullptr) s.overlay_text = label->text();
    }
    s.title = static_cast<bool>(game::Title::ob);
    s.presses = game::Title::clicktimes;
    s.playing = game::states::isPlay;
    if (steps && (steps->empty() || !(steps->back() == s))) steps->push_back(s);
  }
};

TEST(StartUp, InTheGameTheHubIsPreparingAndTheWindowListFollowsEachStepToTheLobby) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  ASSERT_TRUE(test::write_script("startup.script",
                                 {{"CHAIN_WAIT", "30"},
                                  {"VERSION", version_text()},
                                  {"NOTICE", test::shipped_ui_text("110", "str_en")},
                                  {"SHOT", dir.file("title.png")}},
                                 dir.file("startup.script")));
  ASSERT_TRUE(test::agree_privacy(dir.file("data")));
  std::vector<Step> steps;
  HubWatch::steps = &steps;
  const test::InProcessRun run = test::run_game_in_process(dir.file("data"), dir.file("startup.script"), host,
                                                           [](eng::GameObject& o) { o.add_component<HubWatch>(); });
  HubWatch::steps = nullptr;
  ASSERT_EQ(run.exit_code, 0) << "a script step failed; the log:\n" << run.log;

  // The splash alone; the busy overlay of the sign-in and the load; the title, first with the
  // splash still behind it for a moment; one press that changes nothing on screen; the second,
  // which leaves for the lobby and starts play.
  const std::vector<Step> expected = {
      {"", {}, true, false, "", false, 0, false},  // the splash's first frame, before it starts the chain
      {"preparing", {}, true, false, "", false, 0, false},
      {"preparing", {}, true, true, "Wait Please...", false, 0, false},
      {"preparing", {"title"}, true, false, "", true, 0, false},
      {"preparing", {"title"}, false, false, "", true, 0, false},
      {"preparing", {"title"}, false, false, "", true, 1, false},
      // The lobby draws itself for the selected leader (its balances are read) before its key goes in.
      {"lobby", {}, false, false, "", false, 2, true},
      {"lobby", {"lobby"}, false, false, "", false, 2, true},
  };
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(host.table_requests(), test::expected_table_requests());
  EXPECT_EQ(test::occurrences(run.log, "# GUEST SIGN IN."), 1);
  // The hub's clock read our server's "date" header.
  EXPECT_NE(run.log.find(std::string("TIME. SUCCESS. GMT TIME : ") + test::TableServer::kClockDate), std::string::npos)
      << run.log;
}

}  // namespace
