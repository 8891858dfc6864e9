// The start-up chain run headless against recording stand-ins, the first-launch preference wipe
// and the state hub's views.
#include <gtest/gtest.h>

#include <filesystem>

#include <stdexcept>
#include <string>
#include <vector>

#include "battle/ScreenScroll.h"
#include "battle/ScreenZoom.h"
#include "devtools/cheat.h"
#include "economy/tovel.h"
#include "kit/SafeAreaHandler.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/settings.h"
#include "kit/states.h"
#include "kit/time.h"
#include "kit/v.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/io/app_paths.h"
#include "platform/io/prefs.h"
#include "shell/Ingame.h"
#include "shell/firebase.h"
#include "shell/states_startup.h"
#include "tests/support/fresh_game.h"
#include "tests/support/instant_startup.h"
#include "tests/support/local_http_server.h"
#include "tests/support/temp_dir.h"

namespace {

using game::states;
using test::Trace;

// The name goes into the trace before the real step is awaited, so a step that suspends for some
// frames still keeps its place in the order. The name and the function are taken by value because
// a coroutine copies its parameters into its frame, while a reference could dangle after the first
// suspension. The trace is only pointed to and must outlive the task.
eng::Task<void> call_through(Trace* trace, std::string name, std::function<eng::Task<void>()> real) {
  trace->push_back(std::move(name));
  co_await real();
}

// The whole chain, as the stand-ins see it when everything works.
const Trace kFullChain = {
    "firebase.Init", "anal.Pre", "time.Check", "nanoo.Pre", "userData.Load_sys", "Dialog.Pre",
    "states_versionChecker.isAllowed", "json.get_online", "Title.Pre", "Dialog_login.Show",
    // states.Prepare, started by the sign-in
    "Shop.Pre", "ads.Pre", "Tutorial.Pre", "userData.Load", "anal_amplitude.Init", "Black.Pre", "Setting.Pre",
    "Resource.Pre", "Sound.Pre", "Quest.Pre", "Result.Pre", "Lobby.Pre", "Fund.Pre", "Pass.Pre", "Ingame.Pre",
    "MyResearch.Pre", "Updates.Pre", "Toast.Pre", "Rank.Pre", "Bank_input.Pre",
    // states.Begin
    "cheat.Init", "Title.Login_complete"};

// Copies the full chain up to and including the given name: "nanoo.Pre" yields firebase.Init,
// anal.Pre, time.Check and nanoo.Pre. A name that is not in the chain never triggers the break and
// yields the whole chain, so a misspelt name turns an expected stop into an expected full run.
Trace prefix_until(const std::string& last) {
  Trace out;
  for (const auto& s : kFullChain) {
    out.push_back(s);
    if (s == last) break;
  }
  return out;
}

class StartupChain : public testing::Test {
 protected:
  void SetUp() override {
    test::fresh_game();
    ASSERT_FALSE(dir_.path().empty());
    eng::AppPaths::set_data_dir(dir_.path());
    eng::prefs().open(dir_.file("prefs.json"));
    // The scene roots the chain touches.
    eng::Scene& scene = eng::Scene::main();
    eng::GameObject* canvas = scene.create("canvas");
    scene.create("ui", canvas);
    scene.create("_system");
    scene.create("ingame");
    trace.clear();
    sign_in_error = false;
    notice_action = {};
    RecordEverything();
  }
  void TearDown() override {
    test::fresh_game();
    // The data folder is a process-wide setting, while the temporary folder belongs to this
    // fixture, so the path must not outlast it.
    eng::AppPaths::set_data_dir("");
  }

  // Every call of the chain goes into the trace, and each stand-in hands on to the next step as
  // the real service does.
  void RecordEverything() {
    test::instant_startup(&trace);
    auto& c = states::calls();
    // The button's action is kept, not run, so a test decides when the player presses OK. The
    // title and description become part of the trace entry, which lets a plain trace comparison
    // check the wording too.
    c.Dialog_notice_Show_back_submit = [this](const std::string& title, const std::string& desc,
                                              std::function<void()> action) {
      trace.push_back("Dialog_notice.Show_back_submit(" + title + ", " + desc + ")");
      notice_action = std::move(action);
    };
    // Sign-in runs inside this call, before the task is returned, so Title.Pre and
    // Dialog_login.Show directly follow json.get_online in the trace and Prepare starts while
    // Ready is still on this step.
    c.json_get_online = [this] {
      trace.push_back("json.get_online");
      SignIn();
      return test::record_async(nullptr, "");
    };
  }

  // Stands for the title and login dialog. A refused sign-in only adds a warning; Prepare is
  // started either way, which is the behaviour the sign-in case of the table relies on.
  void SignIn() {
    trace.push_back("Title.Pre");
    trace.push_back("Dialog_login.Show");
    if (sign_in_error) eng::Log::warn("guest sign-in refused by the backend");
    states::Prepare();
  }

  // A missing system object counts as "not there", so the check can also be used after a chain
  // that stopped early.
  template <class T>
  bool on_system() {
    eng::GameObject* sys = game::v::trSystem();
    return sys && sys->get_component<T>() != nullptr;
  }
  // Needs both signs: the component on the system object and the line Ingame logs once it is
  // ready.
  bool reached_title() { return on_system<game::Ingame>() && eng::Log::seen("Ingame ready. "); }

  test::TempDir dir_;

 public:
  // Public because the table's lambdas reach these members through a StartupChain reference, and
  // C++ refuses protected access through a base reference even inside a derived test class.
  Trace trace;
  bool sign_in_error = false;
  std::function<void()> notice_action;
};

// One row of the failure table: arrange changes the fresh fixture before the launch, want is the
// exact trace afterwards, and title says whether the chain got as far as the title.
struct FailureCase {
  const char* name;
  std::function<void(StartupChain&)> arrange;
  Trace want;
  bool title;
};

TEST_F(StartupChain, EachFailureModeStopsOrGoesOnAsDesigned) {
  const FailureCase cases[] = {
      {"everything works", [](StartupChain&) {}, kFullChain, true},
      {"the remote configuration fails: the gate uses the built-in 0.82",
       [](StartupChain& t) {
         eng::App::set_version("0.82");
         states::calls().firebase_Init = [&t] {
           t.trace.push_back("firebase.Init");
           eng::Log::warn("Fetch failed: no network");
           states::Ready();
         };
       },
       kFullChain, true},
      {"the version is refused: no tables, no sign-in, no save load, no title",
       [](StartupChain&) { eng::App::set_version("0.81"); },
       [] {
         Trace t = prefix_until("states_versionChecker.isAllowed");
         // The gate is the seventh name of the chain. The notice follows it as the eighth and last
         // entry, in place of json.get_online.
         t.push_back("Dialog_notice.Show_back_submit(UPDATE, Please update the app.)");
         return t;
       }(),
       false},
      {"the backend preparation throws: the chain stops there",
       [](StartupChain& t) {
         states::calls().nanoo_Pre = [&t]() -> eng::Task<void> {
           t.trace.push_back("nanoo.Pre");
           throw std::runtime_error("no backend SDK instance");
           // Never reached, but its presence makes the lambda a coroutine. The exception is then
           // held in the task and surfaces where the chain awaits it; without this line it would
           // fly out of the call itself.
           co_return;
         };
       },
       prefix_until("nanoo.Pre"), false},
      {"the sign-in reports an error: Prepare still runs", [](StartupChain& t) { t.sign_in_error = true; }, kFullChain,
       true},
      {"the save load throws: Prepare ends there and the title never shows",
       [](StartupChain& t) {
         states::calls().userData_Load = [&t]() -> eng::Task<void> {
           t.trace.push_back("userData.Load");
           throw std::runtime_error("save unreadable");
           co_return;
         };
       },
       prefix_until("userData.Load"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest sets the fixture up once per test, not once per row, so each row resets it by
    // hand.
    TearDown();
    SetUp();
    c.arrange(*this);
    states::Pre();
    test::frames(3);

    EXPECT_EQ(trace, c.want);
    // The scene state reads "preparing" in every row, finished or stopped, so it cannot tell
    // whether the title was reached; reached_title does that.
    EXPECT_EQ(states::stateScene, "preparing");
    EXPECT_EQ(reached_title(), c.title);
    // Both running flags must drop even when a step threw, not only at a normal end.
    EXPECT_FALSE(states::ready_running());
    EXPECT_FALSE(states::prepare_running());
    EXPECT_FALSE(states::isPlay);
  }
}

TEST_F(StartupChain, AFailedStepIsLoggedWithItsReason) {
  states::calls().nanoo_Pre = []() -> eng::Task<void> {
    throw std::runtime_error("no backend SDK instance");
    co_return;
  };
  states::Pre();
  EXPECT_TRUE(eng::Log::seen("states.Ready stopped: no backend SDK instance"));
  EXPECT_FALSE(on_system<game::debug>());
}

TEST_F(StartupChain, TheRefusedVersionsNoticeOpensTheStorePageAndTheChainStaysStopped) {
  eng::App::set_version("0.5");
  states::Pre();
  // Calling an empty std::function throws, so the test stops here if no notice was shown.
  ASSERT_TRUE(notice_action);
  notice_action();
  EXPECT_EQ(eng::App::last_opened_url(), game::v::URL_GOOGLE);
  // Gives the chain time to move on, to show that pressing OK opens the page without resuming
  // start-up.
  test::frames(3);
  EXPECT_FALSE(reached_title());
  EXPECT_FALSE(on_system<game::tovel>());
}

TEST_F(StartupChain, AFailedClockReadingFallsBackToTheDeviceClockAndTheChainGoesOn) {
  const auto device = std::chrono::sys_days{std::chrono::year{2025} / 3 / 8} + std::chrono::hours{12};
  // The device clock stands still at noon on 8 March 2025, which is the 20250308120000 expected in
  // the log below.
  eng::App::set_clock([device] { return std::chrono::system_clock::time_point(device); });
  int port;
  {
    // The server is started only to be given a free port. Leaving the block shuts it down, so the
    // request below goes to a local port where nobody listens and fails without any outside
    // network.
    test::LocalHttpServer closed;
    ASSERT_TRUE(closed.start());
    port = closed.port();
  }
  game::settings::clock_url = "http://127.0.0.1:" + std::to_string(port) + "/";
  // The real clock check runs here, wrapped so that its name still lands in the trace and the full
  // chain can be compared unchanged.
  states::calls().time_Check = [this] { return call_through(&trace, "time.Check", &game::time::Check); };

  states::Pre();
  // A real request spans frames, so the test waits for Ready to end instead of counting a fixed
  // number.
  ASSERT_TRUE(test::frames_until([] { return !states::ready_running(); }));
  EXPECT_EQ(trace, kFullChain);
  EXPECT_TRUE(eng::Log::seen("TIME. FAIL. DEVICE TIME : 20250308120000"));
  // The clock's own first reading fails the same way and may land a few frames later.
  EXPECT_GE(game::time::checkedTime, device);
  EXPECT_LT(game::time::checkedTime - device, std::chrono::seconds{5});
  EXPECT_TRUE(game::time::isCorrectTime());
}

TEST_F(StartupChain, AtTheTitleHandOffTheSystemObjectCarriesTheServices) {
  // No window is open while the screens prepare; the title is the first.
  std::vector<std::string> open_while_preparing{"not sampled"};
  // Bank_input.Pre is the last preparation in the chain, so sampling there covers all the screens
  // before it. The binding has to be a reference, or only a copy of the entry would be replaced.
  for (auto& [name, fn] : states::calls().preparations)
    if (name == "Bank_input.Pre") fn = [&open_while_preparing] { open_while_preparing = states::openedWindows; };
  states::Pre();
  test::frames(2);
  ASSERT_TRUE(reached_title());
  EXPECT_TRUE(states::time);
  EXPECT_TRUE(states::debug);
  EXPECT_TRUE(states::tovel);
  EXPECT_TRUE(game::Ingame::timer);
  EXPECT_TRUE(on_system<game::cheat>());
  EXPECT_TRUE(on_system<game::ScreenScroll>());
  EXPECT_TRUE(on_system<game::ScreenZoom>());
  EXPECT_NE(game::v::trUI()->get_component<game::SafeAreaHandler>(), nullptr);
  EXPECT_EQ(eng::App::target_frame_rate(), 60);
  EXPECT_FALSE(eng::App::run_in_background());
  EXPECT_TRUE(open_while_preparing.empty());
  for (const auto& key : states::openedWindows) EXPECT_EQ(key, "title");
}

class PreferenceWipe : public testing::Test {
 protected:
  void SetUp() override {
    test::fresh_game();
    states::calls().firebase_Init = [] {};
    path_ = dir_.file("prefs.json");
  }
  void TearDown() override { test::fresh_game(); }
  // A launch: the store is read from its file, then the chain's first step runs.
  void Launch() {
    test::fresh_game();
    states::calls().firebase_Init = [] {};
    eng::prefs().open(path_);
    states::Pre();
  }
  test::TempDir dir_;
  std::string path_;
};

TEST_F(PreferenceWipe, AStoreWithoutTheMarkerIsEmptiedOnceAndTheMarkerWritten) {
  eng::prefs().open(path_);
  eng::prefs().set_string("STARTPOINT_AD_18", "cooldown");
  eng::prefs().set_int("gdpr_isChecked", 1);
  // Launch reads the store back from its file, so values that were not flushed would not take part
  // in the test.
  eng::prefs().flush();

  Launch();
  EXPECT_FALSE(eng::prefs().has("STARTPOINT_AD_18"));
  EXPECT_FALSE(eng::prefs().has("gdpr_isChecked"));
  EXPECT_TRUE(eng::prefs().has("tutorial_is_tutorial"));

  // What this run keeps in the store outlives the next launch.
  eng::prefs().set_string("STARTPOINT_AD_18", "cooldown");
  eng::prefs().flush();
  Launch();
  EXPECT_EQ(eng::prefs().get_string("STARTPOINT_AD_18"), "cooldown");
}

TEST_F(PreferenceWipe, AStoreWithTheMarkerIsKeptWhole) {
  eng::prefs().open(path_);
  eng::prefs().set_int("tutorial_is_tutorial", 1);
  eng::prefs().set_string("key_data_outgame", "legacy");
  eng::prefs().flush();
  Launch();
  EXPECT_EQ(eng::prefs().get_string("key_data_outgame"), "legacy");
}

TEST_F(PreferenceWipe, DroppingTheMarkerBringsTheWipeBackAtTheNextLaunch) {
  // The first launch finds an empty store and leaves the marker behind; without it the removal
  // below would prove nothing.
  Launch();
  eng::prefs().set_string("rank_highScore", "90");
  eng::prefs().remove("tutorial_is_tutorial");  // the tutorial's reset, or the legacy migration
  eng::prefs().flush();
  Launch();
  EXPECT_FALSE(eng::prefs().has("rank_highScore"));
  EXPECT_TRUE(eng::prefs().has("tutorial_is_tutorial"));
}

TEST_F(PreferenceWipe, AnOlderVersionsSaveIsNeverWipedAndItsOwnTutorialMarkerIsToldApartFromOurs) {
  struct Case {
    const char* name;
    bool legacy_marker;
  };
  for (const Case c : {Case{"the older version finished the tutorial", true}, Case{"it had not", false}}) {
    SCOPED_TRACE(c.name);
    // Both rows share one path, so the file of the first row must go before the second one opens
    // its store.
    std::filesystem::remove(path_);
    eng::prefs().open(path_);
    eng::prefs().set_string("key_data_outgame", "legacy");
    if (c.legacy_marker) eng::prefs().set_int("tutorial_is_tutorial", 1);
    eng::prefs().flush();
    Launch();
    EXPECT_EQ(eng::prefs().get_string("key_data_outgame"), "legacy");
    EXPECT_EQ(game::Tutorial::hadLegacyMarker, c.legacy_marker);
    // A second launch before the migration finished still tells the two apart.
    Launch();
    // Whatever the first launch wrote must not turn the false row into true: the answer still
    // describes the store as the older version left it.
    EXPECT_EQ(game::Tutorial::hadLegacyMarker, c.legacy_marker);
  }
}

class StateHub : public testing::Test {
 protected:
  void SetUp() override { test::fresh_game(); }
  void TearDown() override { test::fresh_game(); }
};

TEST_F(StateHub, TheOpenWindowViewsReadTheList) {
  EXPECT_EQ(states::openedWindow(), "");
  EXPECT_FALSE(states::isWindowOpened());
  EXPECT_FALSE(states::isWindowLefts());
  states::openedWindows = {"lobby", "quest"};
  // The newest window is the last entry of the list.
  EXPECT_EQ(states::openedWindow(), "quest");
  EXPECT_TRUE(states::isOpened("lobby"));
  EXPECT_FALSE(states::isOpened("shop"));
  EXPECT_TRUE(states::isWindowOpened());
}

TEST_F(StateHub, EventsCallSubscribersInOrderAndNothingWithoutThem) {
  states::OnTickSec.raise();
  std::vector<int> order;
  // The subscribers refer to a local vector, so they must be dropped before the test ends; the
  // reset below does that and is checked as well.
  states::OnHideWindowsAll.add([&] { order.push_back(1); });
  states::OnHideWindowsAll.add([&] { order.push_back(2); });
  states::OnHideWindowsAll.raise();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  test::fresh_game();
  EXPECT_TRUE(states::OnHideWindowsAll.empty());
}

TEST_F(StateHub, PauseAndResumeSwitchBattlePlay) {
  states::isIngamePlay = true;
  states::Pause();
  EXPECT_FALSE(states::isIngamePlay);
  states::Resume();
  EXPECT_TRUE(states::isIngamePlay);
}

}  // namespace
