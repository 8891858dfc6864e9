// The game loop: the back key's choice, the one-second tick, the saves on leaving the app and the
// upload on pause, through the real save upload, that never deletes a newer local save.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/nanoo_data.h"
#include "data/userData.h"
#include "kit/states.h"
#include "platform/app/app.h"
#include "platform/backend/embedded_backend.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"
#include "shell/Ingame.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fresh_game.h"
#include "tests/support/temp_dir.h"

namespace {

using game::BackKeyAction;
using game::Ingame;
using game::states;

// The choice is made from plain arguments, so no window has to exist. An unfinished tutorial or an
// active console gives nothing whatever is open, and so does a title or dialog in the list.
// Otherwise a closable window is closed, and with none the settings open.
TEST(BackKey, TheChoiceFollowsTheWindowListTheTutorialAndTheConsole) {
  using L = std::vector<std::string>;
  const BackKeyAction nothing{};
  const BackKeyAction setting{BackKeyAction::OpenSetting, ""};
  auto close = [](const char* key) { return BackKeyAction{BackKeyAction::CloseWindow, key}; };
  struct Case {
    // The order in `opened` does not decide alone: {"shop", "quest"} and {"quest", "shop"} both
    // close "quest", so there is a fixed priority between windows. A change that simply closes the
    // last one opened would fail the second of these.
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
    // The list is spelled out only for the failure message, since the cases have no names of their
    // own.
    std::string list;
    for (auto& k : c.opened) list += k + " ";
    EXPECT_EQ(Ingame::ChooseBackKeyAction(c.opened, c.listeners, c.tutorialClear, c.console), c.want)
        << "[" << list << "] listeners " << c.listeners << " tutorial " << c.tutorialClear << " console " << c.console;
  }
}

// Shared ground for the loop tests: a fresh game, a data directory of its own and a counter on the
// one-second tick. Game state is static, so it is made fresh both before and after each test.
// Ingame is not added here; derived fixtures and tests do so once their own preparations are in
// place.
class GameLoop : public testing::Test {
 protected:
  void SetUp() override {
    test::fresh_game();
    ASSERT_FALSE(dir_.path().empty());
    eng::AppPaths::set_data_dir(dir_.path());
    sys_ = eng::Scene::main().create("_system");
    // The handler captures this fixture, so it is valid only while the fixture lives.
    states::OnTickSec.add([this] { ++ticks_; });
  }
  void TearDown() override {
    test::fresh_game();
    eng::AppPaths::set_data_dir("");
  }
  eng::GameObject* sys_ = nullptr;
  int ticks_ = 0;
  // As a member it outlives TearDown, so the directory is still there while the game is reset and
  // the data path is given back.
  test::TempDir dir_;
};

// Each frame gives at most one tick and takes one second off the timer, however much has piled up.
// From 2.5 the first frame leaves 1.5, an empty frame ticks again and leaves 0.5, the next has too
// little, and adding 0.5 reaches exactly 1 and ticks down to 0. Time is therefore delayed, not
// lost.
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

// After 59 steps the timer holds about 0.983, so there is no tick yet. Two more steps are run, not
// one, because sixty rounded sixtieths may add up to slightly less than 1, while 61 of them are
// clearly past it.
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
  // The reset leaves an empty map and not the defaults, so a key such as "hour" is absent until
  // OnLoad_system is raised again.
  states::OnReset_ingame.raise();
  EXPECT_TRUE(Ingame::timer->timeData.empty());
}

// The key is pushed before the fourth frame so that this frame sees it. The count of 3 + 1 shows
// that handling the back key does not cut the update short.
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

// The saves on leaving the app, with the upload replaced by a recorder.
class LeavingTheApp : public GameLoop {
 protected:
  // Replaces the save and upload entry points with recorders. calls() hands back a reference, so
  // the assignments reach the table that Ingame uses, and they are made before the component is
  // added, so that it never runs with the real ones.
  void SetUp() override {
    GameLoop::SetUp();
    auto& c = Ingame::calls();
    c.que_resource_Save = [this] { calls_.push_back("queue"); };
    c.userData_Save = [this] { calls_.push_back("model"); };
    c.nanoo_data_Upload = [this] { return Upload(); };
    sys_->add_component<Ingame>();
  }

  // Records the call, then waits until the test sets the gate. The local copy lives in the
  // coroutine itself, so a later upload that makes gates_ grow cannot move what this one is
  // waiting on; setting the element in gates_ still answers it.
  eng::Task<bool> Upload() {
    calls_.push_back("upload");
    gates_.emplace_back();
    eng::Completion<bool> gate = gates_.back();
    co_return co_await gate;
  }

  std::vector<std::string> calls_;
  std::vector<eng::Completion<bool>> gates_;
};

// states::isPlay is not set here, in contrast to the next test, and that flag is what holds the
// saves back: all three leaving events must then do nothing.
TEST_F(LeavingTheApp, NothingIsSavedBeforeThePlayerLeavesTheTitle) {
  eng::App::on_focus.raise(false);
  eng::App::on_pause.raise(true);
  eng::App::on_quit.raise();
  EXPECT_TRUE(calls_.empty());
}

// The queue goes first so that its resources are in the model by the time the model is saved. Only
// a pause uploads; focus loss and quitting save locally, and the returning events, focus gained
// and resumed, do nothing.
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
    // Answers the upload that the paused case left waiting, and the frames let it finish, so it
    // does not stay in flight behind the events that follow.
    for (auto& g : gates_) g.set(false);
    test::frames(2);
  }
}

// The embedded service behind a double that holds every slot save until the test lets it
// through (to the service) or fails it.
class GatedSaves : public eng::FakeBackend {
 public:
  using eng::FakeBackend::FakeBackend;
  // Holds its own copies of the strings, because the references passed to do_storage_save need not
  // outlive that call, while a held save waits for later frames.
  struct Held {
    std::string key, value;
    bool is_private;
    Reply reply;
  };
  std::vector<Held> held;

  // Answers the oldest held save.
  void release(bool ok) {
    ASSERT_FALSE(held.empty());
    // The entry is moved out before it is erased, and erased before the service is called, so a
    // new save arriving during the reply is appended to a list that no longer holds this one.
    Held h = std::move(held.front());
    held.erase(held.begin());
    // A failure is scripted on the double and then passes through the same call as a success, so
    // both outcomes reach the caller by the same way and both are counted.
    if (!ok) script(eng::BackendCall::StorageSave, eng::FakeReply::failure("NETWORK"));
    // The qualified name skips the override below; a plain call would put the save back in the
    // held list.
    eng::FakeBackend::do_storage_save(h.key, h.value, h.is_private, std::move(h.reply));
  }

 protected:
  void do_storage_save(const std::string& key, const std::string& value, bool is_private, Reply reply) override {
    held.push_back({key, value, is_private, std::move(reply)});
  }
};

// The upload on pause through the real nanoo_data and the embedded service.
class PauseUpload : public GameLoop {
 protected:
  // Builds the chain from the inside out: the embedded service with its database in the temporary
  // directory, a guest signed in on it directly, then the gate around it, installed as the game's
  // backend. Ingame comes last, when the model is loaded and isPlay is set, so its first pause can
  // upload.
  void SetUp() override {
    GameLoop::SetUp();
    real_ = std::make_shared<eng::EmbeddedBackend>(
        eng::EmbeddedBackendOptions{.db_path = eng::AppPaths::join(dir_.path(), "backend.sqlite"), .locale = "en_US"});
    auto signed_in = eng::run_backend_call([&](eng::BackendCallback cb) { real_->sign_in_guest(cb); });
    ASSERT_TRUE(signed_in && signed_in->ok());
    gate_ = std::make_shared<GatedSaves>(real_);
    eng::Backend::install(gate_);
    // The local file is written by the test itself.
    Ingame::calls().que_resource_Save = [] {};
    Ingame::calls().userData_Save = [] {};
    Model("v1");
    states::isPlay = true;
    sys_->add_component<Ingame>();
  }
  // Reverse of the set-up: the game is reset while the backend is still installed, and only then
  // is the backend taken away.
  void TearDown() override {
    GameLoop::TearDown();
    eng::Backend::install(nullptr);
  }

  // Fills the three parts of the model by hand. SOURCE is only a marker that travels with the
  // save, so Cloud() can tell which version arrived.
  static void Model(const std::string& source) {
    game::userData::data_sys = {{"LANGUAGE", "en"}};
    game::userData::data_outgame = {{"SOURCE", source}};
    game::userData::data_ingame = {{"0", {{"levelId", "3"}}}};
    game::userData::set_loaded(true);
  }
  // The reply alone does not finish an upload: the waiting coroutine needs frames to resume, deal
  // with the local file and let the next upload begin.
  void Release(bool ok) {
    gate_->release(ok);
    test::frames(3);
  }
  std::string path() const { return game::nanoo_data::path_saveFile(); }
  void WriteLocal(const std::string& text) { ASSERT_TRUE(eng::fs::write_atomic(path(), text)); }
  // The SOURCE of the model held in the cloud slot; "<none>" when the slot was never written.
  std::string Cloud() {
    // Asks the real service and not the gate, so the answer is what was stored and the gate's own
    // list and counts stay untouched.
    auto r = eng::run_backend_call([&](eng::BackendCallback cb) { real_->storage_load(game::nanoo_data::KEY_SAVE, cb); });
    if (!r || !r->ok() || !r->values.contains("StorageValue")) return "<none>";
    const std::string text = game::nanoo_data::Decompress(r->values["StorageValue"].get<std::string>());
    // The searched text is 10 characters long, so the value starts at `at` + 10 and runs to the
    // next quote: for "SOURCE":"v1" that gives two characters, v1. A save without the marker gives
    // "?", which no test expects.
    const size_t at = text.find("\"SOURCE\":\"");
    if (at == std::string::npos) return "?";
    return text.substr(at + 10, text.find('"', at + 10) - at - 10);
  }

  std::shared_ptr<eng::EmbeddedBackend> real_;
  std::shared_ptr<GatedSaves> gate_;
};

TEST_F(PauseUpload, ASuccessfulUploadDeletesTheLocalSaveItCarried) {
  WriteLocal("save 1");
  eng::App::on_pause.raise(true);
  test::frames(1);
  // One frame is enough to start the upload and bring its save to the gate; the assertion also
  // guards release(), which needs a held entry.
  ASSERT_EQ(gate_->held.size(), 1u);
  Release(true);
  EXPECT_EQ(Cloud(), "v1");
  EXPECT_FALSE(eng::fs::exists(path()));
  EXPECT_TRUE(eng::Log::seen("----------- is upload : True"));
  EXPECT_TRUE(eng::Log::seen("||| LOCAL DATA DELETE"));
}

// The local file is the only copy when the upload fails, so it must stay with its text unchanged
// and no deletion may be logged.
TEST_F(PauseUpload, AFailedUploadKeepsTheLocalSave) {
  WriteLocal("save 1");
  eng::App::on_pause.raise(true);
  test::frames(1);
  Release(false);
  EXPECT_EQ(Cloud(), "<none>");
  EXPECT_EQ(eng::fs::read(path()), "save 1");
  EXPECT_TRUE(eng::Log::seen("----------- is upload : False"));
  EXPECT_FALSE(eng::Log::seen("||| LOCAL DATA DELETE"));
}

TEST_F(PauseUpload, ASaveWrittenWhileTheUploadRunsSurvivesIt) {
  WriteLocal("save 1");
  eng::App::on_pause.raise(true);
  test::frames(1);
  ASSERT_EQ(gate_->held.size(), 1u) << "the upload has taken its snapshot and is in flight";
  WriteLocal("save 2, newer");  // the player played on and the game saved again
  Release(true);
  EXPECT_TRUE(eng::Log::seen("----------- is upload : True"));
  // The upload carried the state before this write, so its success says nothing about the newer
  // text; deleting the file now would lose progress.
  EXPECT_EQ(eng::fs::read(path()), "save 2, newer");
  EXPECT_TRUE(eng::Log::seen("||| LOCAL DATA KEPT"));
}

// Three pauses give three uploads that run one after another. The first carries v1 and fails; the
// second takes its snapshot only after that, so it carries v2 although it was requested before the
// model changed. Saves at the service go 1, 1, 1, 0 while the uploads in flight go 3, 2, and
// finally 0.
TEST_F(PauseUpload, UploadsNeverOverlapAndEachSendsTheModelAsItIsWhenItsTurnComes) {
  WriteLocal("save 1");
  eng::App::on_pause.raise(true);
  eng::App::on_pause.raise(true);
  eng::App::on_pause.raise(true);
  test::frames(3);
  EXPECT_EQ(gate_->held.size(), 1u) << "one save at the service at a time";
  EXPECT_EQ(Ingame::uploads_in_flight(), 3);
  Model("v2");  // played on while the first was in flight

  Release(false);
  ASSERT_EQ(gate_->held.size(), 1u) << "the next starts once the first has ended";
  EXPECT_EQ(Ingame::uploads_in_flight(), 2);
  Release(true);
  EXPECT_EQ(Cloud(), "v2");
  ASSERT_EQ(gate_->held.size(), 1u);
  Release(true);
  EXPECT_TRUE(gate_->held.empty());
  EXPECT_EQ(Ingame::uploads_in_flight(), 0);
  EXPECT_EQ(gate_->count(eng::BackendCall::StorageSave), 3);
  // The local file was not rewritten in between, so a successful upload may delete it, even after
  // an earlier one failed.
  EXPECT_FALSE(eng::fs::exists(path()));
}

}  // namespace
