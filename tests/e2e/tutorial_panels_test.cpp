// Every tutorial panel in the whole game, headless: each of the 18 steps is reached and ended by the
// button it asks for, and while its panel is up the arrow's tip lies on or next to that button, on
// screen, and the box leaves the button (and the rows the text speaks of) uncovered and tappable.
// Screenshots of every step are kept beside the test binary (screenshots/tutorial_steps/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/Tutorial.h"
#include "platform/app/screen.h"
#include "platform/app/script.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

struct Step {
  int id;
  const char* button;              // what the step asks for and its arrow points at; null: none
  std::vector<const char*> keep;   // more that the box must leave uncovered
};

const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {0, "**/window/lobby/layout/tech/btnTech_0", {}},
      {1, "**/window/lobby_tech/layout/scrollView/viewport/content/other/0", {}},
      {2, "**/dialog/layout/btns/btn_buy", {}},
      {3, "**/window/lobby/layout/tech/btnTech_0", {}},  // the running research's bar
      {4, "**/window/lobby/layout/tech/btnTech_0", {}},
      {5, "**/window/lobby/layout/leader/btn_myResearch", {}},
      {6, "**/window/lobby/layout/btns/btn_upgradeLeader", {}},
      {7, "**/window/lobby_upgrade/layout/scrollView/viewport/content/3",
       {"**/window/lobby_upgrade/layout/scrollView/viewport/content/0"}},
      {8, "**/window/lobby/layout/leader/btn_info", {}},
      {9, "**/window/lobby/layout/btns/btn_conquest", {}},
      {10, "**/window/hud/battle/btn_produce_unit", {}},
      {11, "**/window/hud/battle/btn_produce_camp", {}},
      {12, "**/window/hud/battle/btn_upgrade", {}},
      {13, "**/window/hud/battle/btn_selectAll", {}},
      {14, "**/window/hud/battle/btn_holdAll", {}},
      {15, "**/window/hud/battle/btn_backHome", {}},
      {16, nullptr, {"**/window/hud/battle/btn_selectAll", "**/window/hud/battle/btn_produce_unit"}},
      {17, nullptr, {"**/window/hud/battle/btn_produce_unit", "**/window/hud/battle/btn_upgrade"}},
  };
  return all;
}

std::string text(const eng::Rect& r) {
  return "(" + std::to_string(int(std::lround(r.x))) + "," + std::to_string(int(std::lround(r.y))) + " " +
         std::to_string(int(std::lround(r.w))) + "x" + std::to_string(int(std::lround(r.h))) + ")";
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside_view(const eng::Rect& r) {
  const eng::Vec2 at = eng::Screen::origin();
  const float w = float(eng::Screen::width()), h = float(eng::Screen::height());
  return r.w > 0 && r.h > 0 && r.x >= at.x - 0.5f && r.y >= at.y - 0.5f && r.x + r.w <= at.x + w + 0.5f &&
         r.y + r.h <= at.y + h + 0.5f;
}

float distance(eng::Vec2 p, const eng::Rect& r) {
  const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
  const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
  return std::hypot(dx, dy);
}

// Where the arrow's tip is on screen: the sprite points down at no rotation, its tip 4/64 inside
// its edge; the rotation is counter-clockwise.
eng::Vec2 tip(const eng::GameObject& arrow, const eng::Rect& r) {
  const float a = arrow.world_rotation() * 3.14159265f / 180.0f;
  const eng::Vec2 c = r.center();
  const float reach = r.h * (0.5f - 4.0f / 64.0f);
  // Down on screen is +y; a counter-clockwise turn on screen turns (0, 1) towards +x.
  return {c.x + reach * std::sin(a), c.y + reach * std::cos(a)};
}

bool within(const eng::GameObject* hit, const eng::GameObject* node) {
  for (const eng::GameObject* o = hit; o; o = o->parent())
    if (o == node) return true;
  return false;
}

// The panel's arrow wherever the template put it.
eng::GameObject* find_arrow(eng::GameObject& o) {
  for (const auto& c : o.children()) {
    if (c->name() == "arrow") return c.get();
    if (eng::GameObject* a = find_arrow(*c)) return a;
  }
  return nullptr;
}

// What is wrong with a step's panel as it stands; empty when nothing.
std::vector<std::string> check(const Step& s, eng::GameObject& panel) {
  std::vector<std::string> found;
  eng::GameObject* box = panel.find("mask/textbox");
  eng::GameObject* arrow = find_arrow(panel);
  if (!box) return {"no text box"};
  const eng::Rect box_r = eng::UiSystem::screen_rect(box);
  if (!inside_view(box_r)) found.push_back("the box " + text(box_r) + " reaches outside the view");
  // Nothing is drawn over the box (a window's dimmed backdrop would take the tap).
  if (eng::GameObject* hit = eng::UiSystem::hit_test(box_r.center()); !within(hit, box))
    found.push_back("the box lies under " + (hit ? hit->name() : std::string("nothing")));
  const eng::GameObject* tn = box->find("t");
  const eng::Label* t = tn ? tn->get_component<eng::Label>() : nullptr;
  if (!t || t->text().empty()) found.push_back("the box has no text");
  // In 720-wide view pixels: a tip this close to a button's edge points at it.
  const float near = 12.0f * float(eng::Screen::width()) / 720.0f;
  std::vector<const char*> uncovered = s.keep;
  if (s.button) uncovered.push_back(s.button);
  for (const char* path : uncovered) {
    eng::GameObject* b = eng::find_script_path(path);
    if (!b) {
      found.push_back(std::string(path) + " is not active");
      continue;
    }
    const eng::Rect br = eng::UiSystem::screen_rect(b);
    if (!inside_view(br)) found.push_back(std::string(path) + " " + text(br) + " is not in the view");
    if (overlap(box_r, br)) found.push_back("the box " + text(box_r) + " covers " + path + " " + text(br));
    const eng::Vec2 c = br.center();
    if (eng::GameObject* hit = eng::UiSystem::hit_test(c); !within(hit, b))
      found.push_back(std::string(path) + " does not take a tap at its centre: " + (hit ? hit->name() : "nothing"));
  }
  if (!s.button) {
    if (arrow && arrow->active_in_hierarchy()) found.push_back("an arrow with nothing to point at");
    return found;
  }
  if (!arrow || !arrow->active_in_hierarchy()) {
    found.push_back("no arrow");
    return found;
  }
  eng::GameObject* b = eng::find_script_path(s.button);
  if (!b) return found;
  const eng::Rect br = eng::UiSystem::screen_rect(b), ar = eng::UiSystem::screen_rect(arrow);
  const eng::Vec2 p = tip(*arrow, ar);
  if (!inside_view(ar)) found.push_back("the arrow " + text(ar) + " reaches outside the view");
  if (distance(p, br) > near)
    found.push_back("the arrow's tip (" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ") is " +
                    std::to_string(int(distance(p, br))) + " px from " + s.button + " " + text(br));
  // Pointing at it, not away: the tip is nearer the button than the arrow's tail.
  const eng::Vec2 tail{2 * ar.center().x - p.x, 2 * ar.center().y - p.y};
  if (distance(tail, br) < distance(p, br))
    found.push_back("the arrow " + text(ar) + " points away from " + s.button + " " + text(br));
  return found;
}

// Checks each step's panel on every frame it is up (the last frame before its gate counts, once
// the script has let it settle); enters step 8 in place of step 9 once, as no step leads there.
struct PanelWatch : eng::Component {
  static inline std::map<int, std::vector<std::string>> problems;  // the latest look at each step
  static inline std::vector<int> shown;
  static inline bool entered_8 = false;
  void LateUpdate() override {
    if (game::Tutorial::processId == 9 && !entered_8) {
      entered_8 = true;
      game::Tutorial::Show(8);
    }
    for (const Step& s : steps()) {
      eng::GameObject* p = game::Tutorial::panel(s.id);
      if (!p || !p->active_in_hierarchy()) continue;
      if (shown.empty() || shown.back() != s.id) shown.push_back(s.id);
      problems[s.id] = check(s, *p);
    }
  }
  static void clear() {
    problems.clear();
    shown.clear();
    entered_8 = false;
  }
};

struct Shape {
  int w, h;
};

class TutorialPanels : public ::testing::TestWithParam<Shape> {};

TEST_P(TutorialPanels, EveryStepsArrowPointsAtItsButtonAndTheBoxLeavesItUncovered) {
  const Shape shape = GetParam();
  const std::string tag = std::to_string(shape.w) + "x" + std::to_string(shape.h);
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::filesystem::path kept = std::filesystem::current_path() / "screenshots" / "tutorial_steps";
  std::filesystem::create_directories(kept);
  std::map<std::string, std::string> values;
  for (const Step& s : steps())
    values["SHOT_" + std::to_string(s.id)] = (kept / (tag + "_step_" + std::to_string(s.id) + ".png")).string();
  values["CHAIN_WAIT"] = "30";
  ASSERT_TRUE(test::write_script("tutorial_panels.script", values, dir.file("panels.script")));
  ASSERT_TRUE(test::agree_privacy(dir.file("data")));
  PanelWatch::clear();
  const test::InProcessRun run = test::run_game_in_process(
      dir.file("data"), dir.file("panels.script"), host, [](eng::GameObject& o) { o.add_component<PanelWatch>(); },
      shape.w, shape.h);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  std::vector<int> all;
  for (const Step& s : steps()) all.push_back(s.id);
  EXPECT_EQ(PanelWatch::shown, all) << "every step once, in order";
  for (const Step& s : steps()) {
    SCOPED_TRACE("step " + std::to_string(s.id) + " at " + tag);
    ASSERT_TRUE(PanelWatch::problems.count(s.id)) << "never shown";
    for (const std::string& why : PanelWatch::problems[s.id]) ADD_FAILURE() << why;
    if (shape.w == 720 && shape.h == 1280) test::expect_drawn(values["SHOT_" + std::to_string(s.id)]);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TutorialPanels, ::testing::Values(Shape{720, 1280}, Shape{480, 1120}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
