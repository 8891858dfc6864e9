// The game's first scene headless over a real embedded wallet behind the scriptable backend double:
// the shipped tables, a loaded new save for leader 0, the server clock held still, and helpers that
// run frames the way the frame loop does (the double's replies, then one scene frame).
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "data/json.h"
#include "data/userData.h"
#include "data/userData_defaultValues.h"
#include "data/userData_outgame.h"
#include "data/userData_sys.h"
#include "kit/time.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/io/files.h"
#include "platform/res/resources.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "shell/gameStarter.h"
#include "shell/register_components.h"
#include "tests/data/currency/currency_world.h"
#include "tests/support/first_scene.h"
#include "tests/support/utc.h"

namespace test {

class LobbyWorld : public CurrencyWorld {
 public:
  explicit LobbyWorld(std::string dir = {}) : CurrencyWorld(std::move(dir)) {
    eng::Audio::reset();
    eng::UiSystem::reset();
    eng::Resources::set_roots({GAME_ASSETS_DIR});
    boot_first_scene({.ui_input = true});
    EXPECT_TRUE(load_table("strs"));
    EXPECT_TRUE(load_table("language"));
    game::time::checkedTime = kNow;
    game::time::offset = 0;
  }
  ~LobbyWorld() {
    eng::UiSystem::reset();
    eng::Scene::main().set_input_phase(nullptr);
    eng::Audio::reset();
  }

  static constexpr game::DateTime kNow = game::DateTime{} + std::chrono::seconds(1798761600);  // 2027-01-01

  static bool load_table(const std::string& key) {
    std::optional<std::string> text = eng::fs::read(std::string(GAME_ASSETS_DIR) + "/tables/8390_" + key + ".json");
    return text && game::json::ParseFile(key, *text);
  }

  // A new account with leader 0 owned and focused, as a first start makes it; loaded, so it saves.
  static void new_save() {
    game::userData::data_sys = game::userData_sys::getSysDefaultData();
    game::userData::data_sys["LANGUAGE"] = "en";
    game::userData::data_outgame = game::userData_outgame::getDefault();
    game::userData::data_ingame = {{"0", game::userData_defaultValues::getLeaderDefaultData()}};
    game::userData::set_loaded(true);
    game::Lobby::focused_leaderId = 0;
  }
  // Owns leader `id` with a fresh section.
  static void add_leader(int id) {
    auto ids = game::userData::myLeaderIds();
    ids.push_back(id);
    game::userData::set_myLeaderIds(ids);
    game::userData::data_ingame[game::tool::StrN(id)] = game::userData_defaultValues::getLeaderDefaultData();
  }

  // One frame: the double's due replies, then the scene's frame and the end of input.
  void frame(double dt = 1.0 / 60) {
    fake->pump(1, 0);
    eng::Scene::main().frame(dt);
    eng::Input::end_frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  bool frames_until(const std::function<bool()>& done, int max_frames = 600) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  template <class T>
  T finish(eng::Task<T> task, int max_frames = 600) {
    bool done = frames_until([&] { return task.done(); }, max_frames);
    EXPECT_TRUE(done) << "the task did not end";
    if constexpr (std::is_void_v<T>) {
      if (done) task.result();
    } else {
      if (!done) return T{};
      return task.result();
    }
  }

  // A finger down and up on the centre of `o`, routed in one frame.
  void tap(const eng::GameObject* o) {
    ASSERT_NE(o, nullptr);
    const eng::Vec2 p = eng::UiSystem::screen_rect(o).center();
    eng::Input::push_pointer({eng::PointerEvent::Kind::Down, p, 1});
    eng::Input::push_pointer({eng::PointerEvent::Kind::Up, p, 1});
    frame();
  }
  static eng::GameObject* hit(const eng::GameObject* o) {
    return eng::UiSystem::hit_test(eng::UiSystem::screen_rect(o).center());
  }

  static eng::GameObject* ui(const std::string& path) {
    eng::GameObject* root = game::v::trUI();
    return root ? root->find(path) : nullptr;
  }
  static std::string text(eng::GameObject* from, const std::string& path) {
    eng::Label* l = game::v::label_at(from, path);
    return l ? l->text() : "<no label at " + path + ">";
  }
  static bool active(eng::GameObject* from, const std::string& path) {
    eng::GameObject* o = from ? from->find(path) : nullptr;
    return o && o->active_self();
  }
  // Whether the node is on screen: active in the hierarchy.
  static bool shown(eng::GameObject* from, const std::string& path) {
    eng::GameObject* o = from ? from->find(path) : nullptr;
    return o && o->active_in_hierarchy();
  }
};

}  // namespace test
