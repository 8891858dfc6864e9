/*
 * Plays animator states on a small window and checks the values written to scale, alpha, position
 * and colour after a known number of frames. WindowRig builds the window, layout and icon,
 * configures the animator from JSON and records the name of each state that ends. Tests then call
 * play and step the UI scene, where at normal time scale and speed one frame is 1/60 s, so 15
 * frames are 0.25 s. The last test checks the easing curves on their own, without a scene.
 */
#include "platform/ui/animator.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "tests/support/ui_scene.h"

namespace {

using eng::GameObject;
using nlohmann::json;

// A window with a "layout" child: "show" pops the layout in over 0.5 s, then "idle" loops a pulse.
const json kWindowAnimator = json::parse(R"({
  "type": "Animator",
  "states": {
    "show": {
      "next": "idle",
      "tweens": [
        {"property": "scale", "target": "layout", "from": [0.5, 0.5], "to": [1, 1], "duration": 0.5},
        {"property": "alpha", "from": 0, "to": 1, "duration": 0.25, "ease": "out_quad"},
        {"property": "position", "target": "layout", "from": [0, -100], "to": [0, 0], "duration": 0.25, "delay": 0.25},
        {"property": "color", "target": "layout/icon", "to": "#FF000080", "duration": 0.5}
      ]
    },
    "idle": {"loop": true, "tweens": [{"property": "scale", "target": "layout", "from": [1, 1], "to": [1.2, 1.2], "duration": 1}]},
    "hide": {"tweens": [{"property": "alpha", "to": 0, "duration": 0.2}]}
  }
})");

// Holds plain pointers into the scene, so the UiScene must outlive the rig. Tests declare the
// scene first, which destroys it last.
struct WindowRig {
  test::UiScene& ui;
  GameObject* window;
  GameObject* layout;
  eng::CanvasGroup* group;
  eng::Image* icon;
  eng::Animator* anim;
  std::vector<std::string> ended;

  explicit WindowRig(test::UiScene& s, json props = kWindowAnimator) : ui(s) {
    // The animator is configured within the batch, so its states are known before the batch ends.
    // The bad-data test relies on a default state having started by the time this constructor
    // returns.
    ui.scene.begin_batch();
    window = ui.fill("window");
    group = window->add_component<eng::CanvasGroup>();
    layout = ui.node("layout", {0, 0, 400, 400}, window);
    icon = ui.node("icon", {0, 0, 64, 64}, layout)->add_component<eng::Image>();
    anim = window->add_component<eng::Animator>();
    anim->configure(props);
    ui.scene.end_batch();
    // The handler captures this, so the rig must stay at its address while the animator can still
    // raise events; a copy would leave the handler writing to the old one.
    anim->on_state_end.add([this](const std::string& s) { ended.push_back(s); });
  }
};

TEST(Animator, AStateTweensItsTargetsOverTime) {
  test::UiScene ui;
  WindowRig w(ui);
  ASSERT_TRUE(w.anim->play("show"));
  // The first frame applies at once.
  EXPECT_FLOAT_EQ(w.layout->transform().scale.x, 0.5f);
  // play itself writes the starting values, before any frame has run. A delayed tween also puts
  // its "from" in place at once, so the position is already -100 although it moves only after 0.25
  // s.
  EXPECT_FLOAT_EQ(w.group->alpha, 0);
  EXPECT_FLOAT_EQ(w.layout->rect()->anchored_position.y, -100);
  // This tween has no "from", so the icon keeps its own white as the starting colour.
  EXPECT_EQ(w.icon->color, (eng::Color{1, 1, 1, 1}));

  ui.frames(15);  // 0.25 s
  // Half of 0.5 s has passed, so the scale is half-way from 0.5 to 1, which is 0.75. The icon's
  // green is likewise half-way from 1 to 0.
  EXPECT_NEAR(w.layout->transform().scale.x, 0.75f, 1e-4);
  EXPECT_NEAR(w.group->alpha, 1, 1e-4);
  EXPECT_NEAR(w.layout->rect()->anchored_position.y, -100, 1e-3);  // its delay has just run out
  EXPECT_NEAR(w.icon->color.g, 0.5f, 1e-3);

  ui.frames(6);  // 0.35 s: out_quad alpha is done; position 40% of the way
  // 0.35 s less the 0.25 s delay leaves 0.1 s of a 0.25 s tween, or 0.4. From -100 to 0 that gives
  // -60.
  EXPECT_NEAR(w.layout->rect()->anchored_position.y, -60, 1e-2);
  EXPECT_TRUE(w.ended.empty());
  EXPECT_EQ(w.anim->current_state(), "show");
}

TEST(Animator, TheEndOfAStateIsAnnouncedOnceAndItsNextStatePlays) {
  test::UiScene ui;
  WindowRig w(ui);
  w.anim->play("show");
  // The state lasts as long as its latest tween: the position's 0.25 s delay plus 0.25 s, and the
  // scale's 0.5 s, both end at frame 30. After 29 frames nothing may have been announced.
  ui.frames(29);
  EXPECT_TRUE(w.ended.empty());
  ui.frame();
  EXPECT_EQ(w.ended, std::vector<std::string>{"show"});
  EXPECT_EQ(w.anim->current_state(), "idle");
  EXPECT_FLOAT_EQ(w.icon->color.r, 1);
  // The final colour #FF000080 has alpha 0x80, which is 128 of 255. The last frame must land on
  // the end values before the next state takes over.
  EXPECT_NEAR(w.icon->color.a, 128 / 255.0f, 1e-4);
  ui.frames(150);  // a looping state never ends
  EXPECT_EQ(w.ended.size(), 1u);
  EXPECT_TRUE(w.anim->is_playing());
  EXPECT_NEAR(w.layout->transform().scale.x, 1 + 0.2f * 0.5f, 1e-3);  // 2.5 s in: half-way through a pass
}

TEST(Animator, ScaledTimeEndsSoonerAtDoubleSpeedUnlessTheAnimatorRunsUnscaled) {
  struct Case {
    float time_scale;
    bool unscaled;
    int frames_to_end;
  };
  // The state needs 0.5 s, or 30 frames at scale 1. Scale 2 halves that to 15 and 0.5 doubles it
  // to 60, while an unscaled animator needs 30 frames whatever the scale.
  const Case cases[] = {{1, false, 30}, {2, false, 15}, {2, true, 30}, {0.5f, false, 60}};
  for (const Case& c : cases) {
    test::UiScene ui;
    WindowRig w(ui);
    eng::Time::set_time_scale(c.time_scale);
    w.anim->unscaled_time = c.unscaled;
    w.anim->play("show");
    // Stops one frame short, so the checks on both sides pin the end to an exact frame.
    ui.frames(c.frames_to_end - 1);
    EXPECT_TRUE(w.ended.empty()) << "scale " << c.time_scale << " unscaled " << c.unscaled;
    ui.frame();
    EXPECT_EQ(w.ended, std::vector<std::string>{"show"}) << "scale " << c.time_scale << " unscaled " << c.unscaled;
  }
}

TEST(Animator, AHandlerThatPlaysAnotherStateOverridesNext) {
  test::UiScene ui;
  WindowRig w(ui);
  // Runs after the rig's own handler has been added, and calls play from inside the end event. The
  // state chosen here must win over the "next": "idle" in the data.
  w.anim->on_state_end.add([&](const std::string& s) {
    if (s == "show") w.anim->play("hide");
  });
  w.anim->play("show");
  ui.frames(30);
  EXPECT_EQ(w.anim->current_state(), "hide");
  // "hide" lasts 0.2 s, which is 12 frames. It has no next state, so the animator stops but still
  // reports "hide" as its current state.
  ui.frames(12);
  EXPECT_EQ(w.ended, (std::vector<std::string>{"show", "hide"}));
  EXPECT_FLOAT_EQ(w.group->alpha, 0);
  EXPECT_FALSE(w.anim->is_playing());
  EXPECT_EQ(w.anim->current_state(), "hide");
}

TEST(Animator, ATweenWithoutFromStartsWhereItsTargetIs) {
  test::UiScene ui;
  WindowRig w(ui);
  w.group->alpha = 0.6f;
  w.anim->play("hide");
  // The fade starts from the 0.6 set by hand, so half-way to 0 is 0.3. Starting from 1 would give
  // 0.5.
  ui.frames(6);  // half of 0.2 s
  EXPECT_NEAR(w.group->alpha, 0.3f, 1e-4);
}

TEST(Animator, SpeedZeroHoldsAndReplayingRestarts) {
  test::UiScene ui;
  WindowRig w(ui);
  w.anim->play("show");
  ui.frames(15);
  w.anim->speed = 0;
  // A full second passes, twice the state's length, yet the scale stays at its 0.25 s value and no
  // end is announced.
  ui.frames(60);
  EXPECT_NEAR(w.layout->transform().scale.x, 0.75f, 1e-4);
  EXPECT_TRUE(w.ended.empty());
  w.anim->speed = 1;
  // Playing the state that is already current starts it over: the scale returns to its "from" of
  // 0.5 and the state time to 0.
  w.anim->play("show");
  EXPECT_FLOAT_EQ(w.layout->transform().scale.x, 0.5f);
  EXPECT_DOUBLE_EQ(w.anim->state_time(), 0);
}

TEST(Animator, AlphaTweensAGraphicWhenThereIsNoCanvasGroup) {
  test::UiScene ui;
  WindowRig w(ui, json::parse(R"({"states": {"fade": {"tweens": [
      {"property": "alpha", "target": "layout/icon", "from": 1, "to": 0, "duration": 0.1}]}}})"));
  w.anim->play("fade");
  ui.frames(6);
  EXPECT_NEAR(w.icon->color.a, 0, 1e-4);
  // The window's group must stay untouched: the tween's target is the icon, which has no group of
  // its own, so its colour's alpha is used instead.
  EXPECT_FLOAT_EQ(w.group->alpha, 1);
}

// A linear fade over 1 s in 4 steps: the alpha holds each level for a quarter second and takes
// only the five values 1, 0.75, 0.5, 0.25, 0; the same fade without steps moves every frame.
TEST(Animator, ASteppedTweenMovesInEqualStepsAndHoldsBetweenThem) {
  test::UiScene ui;
  WindowRig w(ui, json::parse(R"({"states": {"fade": {"tweens": [
      {"property": "alpha", "target": "layout/icon", "from": 1, "to": 0, "duration": 1, "steps": 4}]}}})"));
  ASSERT_TRUE(w.anim->play("fade"));
  // Begins with the value play has set and grows only when the alpha changes, so five entries mean
  // four jumps in 60 frames. Quarters are exact in binary, which is why the lists can be compared
  // without a tolerance.
  std::vector<float> seen{w.icon->color.a};
  for (int i = 0; i < 60; ++i) {
    ui.frames(1);
    if (w.icon->color.a != seen.back()) seen.push_back(w.icon->color.a);
  }
  EXPECT_EQ(seen, (std::vector<float>{1, 0.75f, 0.5f, 0.25f, 0}));

  WindowRig smooth(ui, json::parse(R"({"states": {"fade": {"tweens": [
      {"property": "alpha", "target": "layout/icon", "from": 1, "to": 0, "duration": 1}]}}})"));
  ASSERT_TRUE(smooth.anim->play("fade"));
  const float before = smooth.icon->color.a;
  // One frame of a 1 s fade takes off 1/60, leaving about 0.983. The stepped fade would still be
  // at 1 here.
  ui.frames(1);
  EXPECT_LT(smooth.icon->color.a, before);
  EXPECT_GT(smooth.icon->color.a, 0.9f);
}

TEST(Animator, BadStateDataIsLoggedAndSkipped) {
  test::UiScene ui;
  // Must come before the rig is built, because the messages checked below are logged during its
  // construction.
  eng::Log::clear_history();
  WindowRig w(ui, json::parse(R"({"default_state": "spin", "states": {
      "spin": {"loop": true, "tweens": [{"property": "rotation", "to": 1, "duration": 1},
                                         {"property": "scale", "to": "big", "duration": 1},
                                         {"property": "scale", "target": "nowhere", "to": [2, 2], "duration": 1}]},
      "broken": 7}})"));
  EXPECT_TRUE(eng::Log::seen("unknown tween property 'rotation'"));
  EXPECT_TRUE(eng::Log::seen("needs a valid 'to'"));
  EXPECT_TRUE(eng::Log::seen("state 'broken' should be an object"));
  EXPECT_TRUE(eng::Log::seen("tween target 'nowhere' not found"));  // the default state played on enable
  // "spin" survives although each of its three tweens is faulty, since a bad tween is dropped
  // without dropping its state. "broken" is not even an object, so it is skipped as a whole.
  EXPECT_EQ(w.anim->current_state(), "spin");
  EXPECT_FALSE(w.anim->play("missing"));
  EXPECT_TRUE(eng::Log::seen("no state 'missing'"));
  ui.frames(3);
}

TEST(Animator, AStoppedAnimatorLeavesTheFrameLoopAndWritesNothingUntilItPlaysAgain) {
  test::UiScene ui;
  WindowRig w(ui);
  EXPECT_FALSE(w.anim->processing()) << "nothing played yet";
  w.anim->play("hide");
  EXPECT_TRUE(w.anim->processing());
  // One frame more than the 12 that 0.2 s takes, so the end has been handled for certain.
  ui.frames(13);
  EXPECT_EQ(w.ended, std::vector<std::string>{"hide"});
  EXPECT_FALSE(w.anim->is_playing());
  EXPECT_FALSE(w.anim->processing());
  w.group->alpha = 0.7f;  // set by hand after the end: a stopped animator leaves it
  ui.frames(5);
  EXPECT_FLOAT_EQ(w.group->alpha, 0.7f);
  w.anim->play("idle");
  EXPECT_TRUE(w.anim->processing());
  ui.frames(30);
  EXPECT_NEAR(w.layout->transform().scale.x, 1.1f, 1e-3);
  // stop leaves the target at the value it has reached and does not jump to either end: the scale
  // stays at 1.1, half-way from 1 to 1.2.
  w.anim->stop();
  EXPECT_FALSE(w.anim->processing());
  ui.frames(30);
  EXPECT_NEAR(w.layout->transform().scale.x, 1.1f, 1e-3);
}

TEST(Animator, ATweenWhoseTargetIsDestroyedWhilePlayingIsSkippedAndTheOthersGoOn) {
  // Three tweens (few enough to be stepped from the animator's own copy), one on a target that
  // goes away mid-state; the sanitizer build catches any write to the freed node.
  const json props = json::parse(R"({
    "type": "Animator",
    "states": {"pulse": {"loop": true, "tweens": [
      {"property": "scale", "target": "layout", "from": [1, 1], "to": [2, 2], "duration": 1},
      {"property": "color", "target": "layout/icon", "from": "#FFFFFFFF", "to": "#000000FF", "duration": 1},
      {"property": "alpha", "from": 1, "to": 0, "duration": 1}
    ]}}
  })");
  test::UiScene ui;
  WindowRig w(ui, props);
  w.anim->play("pulse");
  ui.frames(15);
  EXPECT_NEAR(w.layout->transform().scale.x, 1.25f, 1e-3);
  // From here on w.layout and w.icon point to destroyed objects and must not be used; the test
  // finds nodes through the window instead.
  ui.scene.destroy(w.layout);  // the icon goes with it
  ui.frames(15);
  EXPECT_EQ(w.window->find("layout"), nullptr);
  // 30 frames of a 1 s fade from 1 give 0.5, the value it would have with all three targets alive.
  // Losing two of them neither stops nor delays the remaining tween.
  EXPECT_NEAR(w.group->alpha, 0.5f, 1e-3);
  EXPECT_TRUE(w.anim->is_playing());
  // A new node of the same name is not the bound target: the state binds again when played.
  GameObject* again = ui.node("layout", {0, 0, 10, 10}, w.window);
  ui.node("icon", {0, 0, 8, 8}, again)->add_component<eng::Image>();
  ui.frames(6);
  // The running state still refers to the node it found when it was played, so a replacement with
  // the same name keeps its own scale of 1.
  EXPECT_FLOAT_EQ(again->transform().scale.x, 1);
  w.anim->play("pulse");
  ui.frames(30);
  // Playing again looks the target up afresh and restarts the time, so 30 frames take the new node
  // half-way from 1 to 2.
  EXPECT_NEAR(again->transform().scale.x, 1.5f, 1e-3);
}

TEST(Easing, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
  struct Case {
    const char* name;
    float half;
  };
  // The middle value tells the curves apart: in_quad gives 0.5 squared, 0.25, and out_quad mirrors
  // it to 0.75. The two "back" curves leave the range 0 to 1 on the way, so code using an eased
  // value can't assume it lies between them.
  const Case cases[] = {{"linear", 0.5f},     {"in_quad", 0.25f},    {"out_quad", 0.75f},    {"in_out_quad", 0.5f},
                        {"in_cubic", 0.125f}, {"out_cubic", 0.875f}, {"in_out_cubic", 0.5f}, {"in_back", -0.0876975f},
                        {"out_back", 1.0876975f}, {"in_sine", 0.2928932f}, {"out_sine", 0.7071068f}, {"in_out_sine", 0.5f}};
  for (const Case& c : cases) {
    eng::Ease e;
    ASSERT_TRUE(eng::parse_ease(c.name, e)) << c.name;
    EXPECT_NEAR(eng::ease(e, 0), 0, 1e-6) << c.name;
    EXPECT_NEAR(eng::ease(e, 1), 1, 1e-6) << c.name;
    EXPECT_NEAR(eng::ease(e, 0.5f), c.half, 1e-5) << c.name;
  }
  eng::Ease e;
  // An unknown name is reported through the return value, not replaced by a default curve with
  // success claimed.
  EXPECT_FALSE(eng::parse_ease("bouncy", e));
}

}  // namespace
