// The game loop: the back key's choice, the one-second tick, the saves on leaving the app and the
// upload on pause that never deletes a newer local save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"
#include "shell/Ingame.h"
#include "shell/states.h"
#include "tests/support/fresh_game.h"
#include "tests/support/temp_dir.h"

namespace {

using game::BackKeyAction;
using game::Ingame;
using game::states;

TEST(BackKey, TheChoiceFollowsTheWindowListTheTutorialAndTheConsole) {
  using L = std::vector<std::string>;
  const BackKeyAction nothing{};
  const BackKeyAction setting{BackKeyAction::OpenSetting, ""};
  auto close = [](const char* key) { return BackKeyAction{BackKeyAction::CloseWindow, key}; };
  struct Case {
    L opened;
    bool listeners, tutorialClear, console;
    BackKeyAction want;
  } cases[] = {
      {{}, true, true, false, setting},
      {{"lobby"}, true, true, false, setting},
      {{"lobby", "setting"}, true, true, false, close("setting")},
      {{"shop", "quest"}, true, true, false, close("quest")},
      {{"quest", "shop"}, true, true, false, close("quest")},
      {{"lobby", "shop"}, false, true, false, setting},  // nothing listens to OnHideWindowsAll
      {{"title"}, true, true, false, nothing},
      {{"dialog"}, true, true, false, nothing},
      {{"lobby", "dialog"}, true, true, false, nothing},
      {{"result", "upgrade"}, true, true, false, close("upgrade")},
      {{"result"}, true, true, false, close("result")},
      {{"produce_camp", "produce_unit"}, true, true, false, close("produce_unit")},
      {{"MY_RESEARCH", "upgradeList", "RESEARCH_LIST", "MAP_LIST"}, true, true, false, close("MAP_LIST")},
      {{"MY_RESEARCH", "upgradeList"}, true, true, false, close("upgradeList")},
      {{"shop", "MY_RESEARCH"}, true, true, false, close("MY_RESEARCH")},
      {{}, true, false, false, nothing},           // during the tutorial
      {{"setting"}, true, false, false, nothing},  // during the tutorial
      {{"lobby"}, true, true, true, nothing},      // the console takes typed input
      {{"setting"}, true, true, true, nothing},
  };
  for (const auto& c : cases) {
    std::string list;
    for (auto& k : c.opened) list += k + " ";
    EXPECT_EQ(Ingame::ChooseBackKeyAction(c.opened, c.listeners, c.tutorialClear, c.console), c.want)
        << "[" << list << "] listeners " << c.listeners << " tutorial " << c.tutorialClear << " console " << c.console;
  }
}

class GameLoop : public testing::Test {
 protected:
  void SetUp() override {
    test::fresh_game();
    ASSERT_FALSE(dir_.path().empty());
    eng::AppPaths::set_data_dir(dir_.path());
    sys_ = eng::Scene::main().create("_system");
    states::OnTickSec.add([this] { ++ticks_; });
  }
  void TearDown() override {
    test::fresh_game();
    eng::AppPaths::set_data_dir("");
  }
  eng::GameObject* sys_ = nullptr;
  int ticks_ = 0;
  test::TempDir dir_;
};

TEST_F(GameLoop, ALongFrameGivesOneTickAndTheRemainderCarriesOver) {
  Ingame::Pre();
  ASSERT_TRUE(Ingame::timer);
  test::frames(1, 0);  // the timer starts
  eng::Time::set_time_scale(0);  // ticks count unscaled time

  eng::Scene::main().frame(2.5);
  EXPECT_EQ(ticks_, 1);
  EXPECT_FLOAT_EQ(Ingame::timer->timer, 1.5f);
  eng::Scene::main().frame(0);
  EXPECT_EQ(ticks_, 2);
  EXPECT_FLOAT_EQ(Ingame::timer->timer, 0.5f);
  eng::Scene::main().frame(0);
  EXPECT_EQ(ticks_, 2);
  EXPECT_FLOAT_EQ(Ingame::timer->timer, 0.5f);
  eng::Scene::main().frame(0.5);
  EXPECT_EQ(ticks_, 3);
  EXPECT_FLOAT_EQ(Ingame::timer->timer, 0.0f);
}

TEST_F(GameLoop, SixtyFramesOfASixtiethGiveOneTick) {
  Ingame::Pre();
  test::frames(1, 0);
  test::frames(59);
  EXPECT_EQ(ticks_, 0);
  test::frames(2);
  EXPECT_EQ(ticks_, 1);
}

TEST_F(GameLoop, ThePlayClockLoadsItsDefaultsAndEmptiesOnTheIngameReset) {
  Ingame::Pre();
  states::OnLoad_system.raise();
  EXPECT_EQ(Ingame::timer->timeData,
            (std::map<std::string, int32_t>{{"day", 0}, {"hour", 7}, {"minute", 5}, {"second", 28}}));
  states::OnReset_ingame.raise();
  EXPECT_TRUE(Ingame::timer->timeData.empty());
}

TEST_F(GameLoop, TheLoopRaisesOnUpdateEveryFrameWhetherOrNotTheBackKeyWentDown) {
  sys_->add_component<Ingame>();
  int updates = 0;
  states::OnUpdate.add([&] { ++updates; });
  test::frames(3);
  eng::Input::push_key("escape");
  test::frames(1);
  eng::Input::end_frame();
  EXPECT_EQ(updates, 4);
}

class LeavingTheApp : public GameLoop {
 protected:
  void SetUp() override {
    GameLoop::SetUp();
    auto& c = Ingame::calls();
    c.que_resource_Save = [this] { calls_.push_back("queue"); };
    c.userData_Save = [this] { calls_.push_back("model"); };
    c.nanoo_data_Upload = [this] { return Upload(); };
    sys_->add_component<Ingame>();
  }

  eng::Task<bool> Upload() {
    calls_.push_back("upload");
    gates_.emplace_back();
    eng::Completion<bool> gate = gates_.back();
    co_return co_await gate;
  }
  void Finish(size_t i, bool ok) {
    gates_.at(i).set(ok);
    test::frames(2);
  }
  std::string path() const { return Ingame::calls().nanoo_data_path_saveFile(); }
  void WriteLocal(const std::string& text) {
    eng::fs::mkdirs(eng::AppPaths::join(dir_.path(), "saveData"));
    ASSERT_TRUE(eng::fs::write_atomic(path(), text));
  }

  std::vector<std::string> calls_;
  std::vector<eng::Completion<bool>> gates_;
};

TEST_F(LeavingTheApp, NothingIsSavedBeforeThePlayerLeavesTheTitle) {
  eng::App::on_focus.raise(false);
  eng::App::on_pause.raise(true);
  eng::App::on_quit.raise();
  EXPECT_TRUE(calls_.empty());
}

TEST_F(LeavingTheApp, FocusLossPauseAndQuitSaveTheQueueThenTheModel) {
  using L = std::vector<std::string>;
  struct Case {
    const char* event;
    std::function<void()> raise;
    L want;
  } cases[] = {
      {"focus lost", [] { eng::App::on_focus.raise(false); }, {"queue", "model"}},
      {"focus gained", [] { eng::App::on_focus.raise(true); }, {}},
      {"paused", [] { eng::App::on_pause.raise(true); }, {"queue", "model", "upload"}},
      {"resumed", [] { eng::App::on_pause.raise(false); }, {}},
      {"quit", [] { eng::App::on_quit.raise(); }, {"queue", "model"}},
  };
  states::isPlay = true;
  for (const auto& c : cases) {
    calls_.clear();
    c.raise();
    EXPECT_EQ(calls_, c.want) << c.event;
    for (auto& g : gates_) g.set(false);
    test::frames(2);
  }
}

TEST_F(LeavingTheApp, ASuccessfulUploadDeletesTheLocalSaveItCarried) {
  states::isPlay = true;
  WriteLocal("save 1");
  eng::App::on_pause.raise(true);
  ASSERT_EQ(gates_.size(), 1u);
  Finish(0, true);
  EXPECT_FALSE(eng::fs::exists(path()));
  EXPECT_TRUE(eng::Log::seen("----------- is upload : True"));
  EXPECT_TRUE(eng::Log::seen("||| LOCAL DATA DELETE"));
}

TEST_F(LeavingTheApp, AFailedUploadKeepsTheLocalSave) {
  states::isPlay = true;
  WriteLocal("save 1");
  eng::App::on_pause.raise(true);
  Finish(0, false);
  EXPECT_EQ(eng::fs::read(path()), "save 1");
  EXPECT_TRUE(eng::Log::seen("----------- is upload : False"));
}

TEST_F(LeavingTheApp, ASaveWrittenWhileTheUploadRunsSurvivesIt) {
  states::isPlay = true;
  WriteLocal("save 1");
  eng::App::on_pause.raise(true);
  WriteLocal("save 2, newer");  // the player played on and the game saved again
  Finish(0, true);
  EXPECT_EQ(eng::fs::read(path()), "save 2, newer");
  EXPECT_TRUE(eng::Log::seen("||| LOCAL DATA KEPT"));
}

TEST_F(LeavingTheApp, UploadsNeverOverlapAndWaitingOnesCollapseIntoOne) {
  states::isPlay = true;
  WriteLocal("save 1");
  eng::App::on_pause.raise(true);
  eng::App::on_pause.raise(true);
  eng::App::on_pause.raise(true);
  test::frames(3);
  EXPECT_EQ(gates_.size(), 1u);
  EXPECT_EQ(Ingame::uploads_in_flight(), 1);

  Finish(0, false);
  // The waiting upload starts once the first has ended; the third request was covered by it.
  ASSERT_EQ(gates_.size(), 2u);
  Finish(1, true);
  test::frames(3);
  EXPECT_EQ(gates_.size(), 2u);
  EXPECT_EQ(Ingame::uploads_in_flight(), 0);
  EXPECT_FALSE(eng::fs::exists(path()));
}

}  // namespace
