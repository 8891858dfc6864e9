// The lobby headless in this process: the game's first scene without its boot component, the real
// tables, a fixed server clock, the save model loaded through its real flow from a data folder,
// and the embedded wallet behind the scriptable backend double. A second world over the same folder
// is the next start of the game.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Resource.h"
#include "data/json.h"
#include "data/userData.h"
#include "data/userData_que_resource.h"
#include "kit/Dialog.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "kit/time.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "platform/audio/audio.h"
#include "platform/backend/embedded_backend.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/res/resources.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "shell/gameStarter.h"
#include "shell/register_components.h"
#include "tests/support/fake_backend.h"
#include "tests/support/first_scene.h"
#include "tests/support/fresh_game.h"
#include "tests/support/temp_dir.h"

namespace lobby_test {

using namespace std::chrono;

inline game::DateTime noon() { return game::DateTime{sys_days{year{2026} / 12 / 15} + hours{12}}; }

class LobbyWorld {
 public:
  // `dir` empty: a temp folder of its own; otherwise that folder (a restart over it).
  explicit LobbyWorld(const std::string& dir = {}, bool tutorialDone = true) : dir_(dir.empty() ? own_.path() : dir) {
    test::fresh_game();
    eng::Audio::reset();
    eng::UiSystem::reset();
    eng::Resources::set_roots({GAME_ASSETS_DIR});
    test::boot_first_scene({.ui_input = true});

    eng::fs::mkdirs(dir_);
    eng::AppPaths::set_data_dir(dir_);
    eng::prefs().open(eng::AppPaths::join(dir_, "prefs.json"));
    store = std::make_shared<eng::EmbeddedBackend>(
        eng::EmbeddedBackendOptions{.db_path = eng::AppPaths::join(dir_, eng::kBackendDbFileName), .locale = "en_US"});
    fake = std::make_shared<eng::FakeBackend>(store);
    eng::Backend::install(fake);
    bool signed_in = false;
    fake->sign_in_guest([&](const eng::BackendResult& r) { signed_in = r.ok(); });
    fake->pump_until([&] { return signed_in; });
    EXPECT_TRUE(signed_in);

    for (const char* key : {"strs", "language", "news"}) {
      auto text = eng::fs::read(std::string(GAME_ASSETS_DIR) + "/tables/8390_" + key + ".json");
      EXPECT_TRUE(text && game::json::ParseFile(key, *text)) << key;
    }
    game::json::SetLanguageSource([] { return std::string("en"); });
    game::time::checkedTime = noon();
    game::time::offset = 0;

    game::userData::calls().Waiting_Show = [](const std::string&) {};
    game::userData::calls().Waiting_Hide = [] {};
    game::userData::Load_sys();
    run(game::userData::Load());
    if (tutorialDone) game::userData::data_outgame["IS_TUTORIAL"] = "true";

    game::Dialog::Pre();
    game::Toast::Pre();
    game::Resource::Pre();
    game::Sound::Pre();
    game::Tutorial::Pre();
    game::Lobby::Pre();
    run(game::Lobby::Show());
    fake->clear_calls();
    eng::Audio::clear_history();
  }
  ~LobbyWorld() {
    test::fresh_game();
    eng::Backend::install(nullptr);
    eng::UiSystem::reset();
    eng::Scene::main().set_input_phase(nullptr);
    eng::Audio::reset();
    eng::AppPaths::set_data_dir("");
  }
  LobbyWorld(const LobbyWorld&) = delete;
  LobbyWorld& operator=(const LobbyWorld&) = delete;

  const std::string& dir() const { return dir_; }

  // One frame: the double's clock and answers, then the whole frame loop.
  void frame(double dt = 1.0 / 60) {
    fake->pump(1, dt);
    eng::Scene::main().frame(dt);
    eng::Input::end_frame();
  }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  template <class T>
  T run(eng::Task<T> task, int max_frames = 2000) {
    for (int i = 0; i < max_frames && !task.done(); ++i) frame();
    EXPECT_TRUE(task.done()) << "the task did not end";
    if constexpr (std::is_void_v<T>) {
      if (task.done()) task.result();
    } else {
      if (!task.done()) return T{};
      return task.result();
    }
  }
  // Runs frames until `done` holds; false when it did not within `max_frames`.
  bool until(const std::function<bool()>& done, int max_frames = 2000) {
    for (int i = 0; i < max_frames && !done(); ++i) frame();
    return done();
  }
  // Moves the server clock on.
  static void advance_clock(double seconds) { game::time::offset += static_cast<float>(seconds); }

  // Balances as the game reads them (wallet plus pending).
  int value(const char* key) { return run(game::Resource::getValue(key)); }
  // Sets a balance as the game would read it, whatever was pending.
  void set_balance(const char* key, int amount) {
    const int now = value(key);
    if (amount > now) run(game::Resource::Increase(key, amount - now));
    if (amount < now) run(game::Resource::Decrease(key, now - amount));
    ASSERT_EQ(value(key), amount) << key;
  }

  // Plays of an effect clip since the world was made.
  static int effects(const std::string& clip) {
    int n = 0;
    for (const auto& e : eng::Audio::history()) n += e.call == eng::AudioCall::Effect && e.name == clip;
    return n;
  }

  static eng::GameObject* ui(const std::string& path) {
    eng::GameObject* root = game::v::trUI();
    return root ? root->find(path) : nullptr;
  }
  static std::string text(const std::string& path) {
    eng::Label* l = game::v::label_at(game::v::trUI(), path);
    return l ? l->text() : "<no label at " + path + ">";
  }
  // A finger down and up on the centre of `o`, routed in one frame.
  void tap(const eng::GameObject* o) {
    ASSERT_NE(o, nullptr);
    const eng::Vec2 p = eng::UiSystem::screen_rect(o).center();
    eng::Input::push_pointer({eng::PointerEvent::Kind::Down, p, 1});
    eng::Input::push_pointer({eng::PointerEvent::Kind::Up, p, 1});
    frame();
  }
  void tap(const std::string& path) { tap(ui(path)); }

  // The focused leader's section value.
  static std::string leader_value(int leaderId, const std::string& key) {
    auto s = game::userData::data_ingame.find(std::to_string(leaderId));
    if (s == game::userData::data_ingame.end()) return "<no section>";
    auto it = s->second.find(key);
    return it == s->second.end() ? "<no key>" : it->second;
  }

  std::shared_ptr<eng::EmbeddedBackend> store;
  std::shared_ptr<eng::FakeBackend> fake;

 private:
  test::TempDir own_;
  std::string dir_;
};

}  // namespace lobby_test
