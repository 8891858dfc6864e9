// Every screen in every window shape: the whole game in this process at five output sizes, from
// the title through the lobby and a research dialog to the battle HUD, with each screen's main
// buttons checked to lie inside the view and to take a tap at their centre and near their corners
// (nothing drawn over them). The screenshots stay in the build folder (screenshots/shapes/).
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/userData.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "platform/app/screen.h"
#include "platform/app/script.h"
#include "platform/core/time.h"
#include "platform/ui/ui_system.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

struct Screen {
  const char* name;
  const char* anchor;  // the node whose being on screen a while says the screen is up
  std::vector<const char*> buttons;
};

const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = {
      {"title", "**/window/title/layout/btns/btn_start", {"**/window/title/layout/btns/btn_start"}},
      {"lobby",
       "**/window/lobby/layout/btns/btn_conquest",
       {"**/window/lobby/layout/btns/btn_conquest", "**/window/lobby/layout/btns/btn_upgradeLeader",
        "**/window/lobby/layout/btns/btn_map", "**/window/lobby/layout/tech/btnTech_0",
        "**/window/lobby/layout/leader/btn_info", "**/window/hud/resource/btn_setting"}},
      {"dialog", "**/dialog/layout/btns/btn_buy", {"**/dialog/layout/btns/btn_buy"}},
      {"battle",
       "**/window/hud/battle/btn_produce_unit",
       {"**/window/hud/battle/btn_produce_unit", "**/window/hud/battle/btn_produce_camp",
        "**/window/hud/battle/btn_upgrade", "**/window/hud/battle/btn_selectAll",
        "**/window/hud/battle/btn_holdAll", "**/window/hud/battle/btn_backHome",
        "**/window/hud/resource/btn_setting"}},
  };
  return all;
}

bool within(const eng::GameObject* hit, const eng::GameObject* button) {
  for (const eng::GameObject* o = hit; o; o = o->parent())
    if (o == button) return true;
  return false;
}

// "" when the button is wholly in the view and a tap at its centre and near its corners reaches it.
std::string unclipped(const char* path) {
  eng::GameObject* o = eng::find_script_path(path);
  if (!o || !o->active_in_hierarchy()) return std::string(path) + " is not active";
  const eng::Rect r = eng::UiSystem::screen_rect(o);
  const eng::Vec2 at = eng::Screen::origin();
  const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
  const std::string where = " (" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
                            std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)) + " in a view of " +
                            std::to_string(int(w)) + "x" + std::to_string(int(h)) + ")";
  if (r.w < 4 || r.h < 4) return std::string(path) + " has no size" + where;
  if (r.x < at.x - 0.5f || r.y < at.y - 0.5f || r.x + r.w > at.x + w + 0.5f || r.y + r.h > at.y + h + 0.5f)
    return std::string(path) + " reaches outside the view" + where;
  for (const eng::Vec2 f : {eng::Vec2{0.5f, 0.5f}, {0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}}) {
    const eng::Vec2 p{r.x + r.w * f.x, r.y + r.h * f.y};
    eng::GameObject* hit = eng::UiSystem::hit_test(p);
    if (!within(hit, o))
      return std::string(path) + " is covered at (" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) +
             ") by " + (hit ? hit->name() : std::string("nothing")) + where;
  }
  return "";
}

// Checks each screen once it has been up for a second; a returning player, so the tutorial
// leaves the lobby's buttons alone.
struct ShapeWatch : eng::Component {
  static inline std::map<std::string, std::vector<std::string>> problems;  // screen -> what failed
  std::map<std::string, double> seen_since;
  void LateUpdate() override {
    if (game::states::stateScene == "lobby" && !game::Tutorial::isTutorialClear() && game::userData::isLoaded()) {
      game::userData::data_outgame["IS_TUTORIAL"] = "true";
      game::Tutorial::OnHide();
    }
    for (const Screen& s : screens()) {
      if (problems.count(s.name)) continue;
      eng::GameObject* a = eng::find_script_path(s.anchor);
      if (!a || !a->active_in_hierarchy()) {
        seen_since.erase(s.name);
        continue;
      }
      const double now = eng::Time::unscaled_time();
      if (!seen_since.count(s.name)) seen_since[s.name] = now;
      if (now - seen_since[s.name] < 1.0) continue;
      std::vector<std::string>& found = problems[s.name];
      for (const char* b : s.buttons)
        if (std::string why = unclipped(b); !why.empty()) found.push_back(why);
    }
  }
};

struct Shape {
  int w, h;
};

class WindowShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(WindowShapes, EveryScreensMainButtonsAreInTheViewAndUncovered) {
  const Shape shape = GetParam();
  const std::string tag = std::to_string(shape.w) + "x" + std::to_string(shape.h);
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::filesystem::path kept = std::filesystem::current_path() / "screenshots" / "shapes";
  std::filesystem::create_directories(kept);
  std::map<std::string, std::string> values;
  for (const char* s : {"title", "lobby", "dialog", "battle"})
    values[std::string("SHOT_") + s] = (kept / (tag + "_" + s + ".png")).string();
  values["CHAIN_WAIT"] = "30";
  ASSERT_TRUE(test::write_script("window_shapes.script", values, dir.file("shapes.script")));
  ShapeWatch::problems.clear();
  ASSERT_TRUE(test::agree_privacy(dir.file("data")));
  const test::InProcessRun run = test::run_game_in_process(
      dir.file("data"), dir.file("shapes.script"), host, [](eng::GameObject& o) { o.add_component<ShapeWatch>(); },
      shape.w, shape.h);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  for (const Screen& s : screens()) {
    ASSERT_TRUE(ShapeWatch::problems.count(s.name)) << s.name << " was never up at " << tag;
    for (const std::string& why : ShapeWatch::problems[s.name]) ADD_FAILURE() << tag << " " << s.name << ": " << why;
  }
  // The screenshots are of the view: never wider than 9:16, and as tall as the output allows.
  for (const auto& [key, path] : values) {
    if (key == "CHAIN_WAIT") continue;
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << path;
    EXPECT_LE(png->w * 16, png->h * 9 + 16) << path;
    EXPECT_TRUE(png->h == shape.h || png->w == shape.w) << path;
    SDL_FreeSurface(png);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes,
                         ::testing::Values(Shape{270, 480}, Shape{720, 1280}, Shape{621, 1000}, Shape{900, 1000},
                                           Shape{1200, 700}, Shape{480, 1120}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
