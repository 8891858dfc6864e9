// The game's first scene headless, without its boot component: the real UI templates under the real
// roots, pointer input routed to the UI, and helpers to run frames and tap nodes.
#pragma once
#include <string>

#include "data/json.h"
#include "kit/v.h"
#include "platform/app/screen.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/io/files.h"
#include "platform/res/resources.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "shell/gameStarter.h"
#include "shell/register_components.h"
#include "tests/support/first_scene.h"
#include "tests/support/fresh_game.h"

namespace test {

class GameUi {
 public:
  GameUi() {
    fresh_game();
    eng::Audio::reset();
    eng::UiSystem::reset();
    eng::Resources::set_roots({GAME_ASSETS_DIR});
    boot_first_scene({.ui_input = true});
  }
  ~GameUi() {
    fresh_game();
    eng::UiSystem::reset();
    eng::Scene::main().set_input_phase(nullptr);
    eng::Audio::reset();
  }
  GameUi(const GameUi&) = delete;
  GameUi& operator=(const GameUi&) = delete;

  // The shipped language table, so labels read their real texts.
  static bool load_language() {
    std::optional<std::string> text = eng::fs::read(std::string(GAME_ASSETS_DIR) + "/tables/8390_language.json");
    return text && game::json::ParseFile("language", *text);
  }

  // The node at `path` below the UI root, or null.
  static eng::GameObject* ui(const std::string& path) {
    eng::GameObject* root = game::v::trUI();
    return root ? root->find(path) : nullptr;
  }
  static std::string text(eng::GameObject* from, const std::string& path) {
    eng::Label* l = game::v::label_at(from, path);
    return l ? l->text() : "<no label at " + path + ">";
  }

  void frame(double dt = 1.0 / 60) {
    eng::Scene::main().frame(dt);
    eng::Input::end_frame();
  }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  // A finger down and up on the centre of `o`, routed in one frame.
  void tap(const eng::GameObject* o) {
    const eng::Vec2 p = eng::UiSystem::screen_rect(o).center();
    eng::Input::push_pointer({eng::PointerEvent::Kind::Down, p, 1});
    eng::Input::push_pointer({eng::PointerEvent::Kind::Up, p, 1});
    frame();
  }
  // What a touch at the centre of `o` would reach first.
  static eng::GameObject* hit(const eng::GameObject* o) {
    return eng::UiSystem::hit_test(eng::UiSystem::screen_rect(o).center());
  }
};

}  // namespace test
