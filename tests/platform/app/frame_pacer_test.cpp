// The window's frame pacing with an injected clock, and which frames it presents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/frame_pacer.h"
#include "platform/render/frame_recorder.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/ui_scene.h"

namespace {

using eng::FrameActivity;
using eng::FramePacer;

// A clock that moves only when slept on or told to.
struct FakeClock {
  double t = 100;
  std::vector<double> sleeps;
  // Both lambdas capture `this`, so the clock must outlive the pacer and stay where it is; each
  // test declares it first. A sleep moves `t` by exactly the time asked, with no overshoot to
  // allow for.
  FramePacer::Clock clock() {
    return {[this] { return t; },
            [this](double s) {
              sleeps.push_back(s);
              t += s;
            }};
  }
};

TEST(FramePacer, PresentsThatReturnAtOnceArePacedToTheTargetRate) {
  FakeClock c;
  FramePacer pacer(c.clock());
  pacer.set_target_rate(60);
  for (int i = 0; i < 120; ++i) {
    c.t += 0.002;  // the frame's own work; the present returns at once (vsync not in effect)
    pacer.wait_for_next_frame();
  }
  // 120 frames at 60 a second take two seconds, not the quarter second their work took.
  EXPECT_NEAR(c.t - 100, 2.0, 1.0 / 60 + 1e-9);
  ASSERT_EQ(c.sleeps.size(), 120u);
  // A 16.67 ms frame less 2 ms of work leaves a sleep of about 14.67 ms. The first sleep is left
  // out because no earlier wait sets its deadline; the one-frame tolerance on the total covers it.
  for (size_t i = 1; i < c.sleeps.size(); ++i) EXPECT_NEAR(c.sleeps[i], 1.0 / 60 - 0.002, 1e-9) << i;
}

TEST(FramePacer, ASlowFrameIsNotMadeUpForByRushingTheFramesAfterIt) {
  FakeClock c;
  FramePacer pacer(c.clock());
  pacer.set_target_rate(30);
  pacer.wait_for_next_frame();
  // Half a second is 15 frames at this rate. A pacer holding to its old schedule would let the
  // next waits through without sleeping until it caught up.
  c.t += 0.5;  // a stall
  pacer.wait_for_next_frame();
  // Only the waits after the stall count. No work is done between them, so each sleep must be a
  // whole 1/30 s.
  c.sleeps.clear();
  for (int i = 0; i < 5; ++i) pacer.wait_for_next_frame();
  for (double s : c.sleeps) EXPECT_NEAR(s, 1.0 / 30, 1e-9);
}

TEST(FramePacer, ARateOfZeroLeavesPacingToThePresent) {
  FakeClock c;
  FramePacer pacer(c.clock());
  pacer.set_target_rate(0);
  for (int i = 0; i < 10; ++i) pacer.wait_for_next_frame();
  EXPECT_TRUE(c.sleeps.empty());
}

TEST(FramePacer, AFrameIsPresentedWhenItChangedOrTookInput) {
  struct Case {
    FrameActivity activity;
    bool presented;
  };
  // The rows cover the four combinations of two flags, and the expected value is their OR.
  const Case cases[] = {
      {{false, false}, false},
      {{true, false}, true},
      {{false, true}, true},
      {{true, true}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FramePacer::should_present(c.activity), c.presented) << c.activity.drawn_changed << c.activity.input;
}

// A target that counts presents and remembers the area each frame redrew.
class Target : public test::RecordingRenderer {
 public:
  std::vector<eng::Rect> damages;
  int presents = 0;
  // Passes on to begin_frame as for a whole frame and keeps the area, so damages.size() counts the
  // partial frames begun and damages.back() is the latest.
  void begin_partial_frame(eng::Color clear, const eng::Rect& damage) override {
    begin_frame(clear);
    damages.push_back(damage);
  }
  void end_frame() override { ++presents; }
};

struct Window {
  test::UiScene ui;
  Target target;
  // Declared after `target` because members are built in order and this one is handed `target` at
  // construction.
  eng::WindowFrames frames{target};
  eng::Label* label = nullptr;

  Window() {
    eng::GameObject* l = ui.node("count", {100, 100, 200, 40});
    label = l->add_component<eng::Label>();
    label->set_text("Gems 10");
    // The panel spans y 600 to 800 and the label 100 to 140, so the two never overlap and a redraw
    // around the label can leave the panel alone.
    ui.node("panel", {0, 600, 720, 200})->add_component<eng::Image>()->color = {0.2f, 0.3f, 0.1f, 1};
  }
  // One frame of the loop: update, then the window's draw and present.
  bool frame(bool input = false) {
    ui.frame();
    // The callback draws into whichever renderer it is given rather than naming `target`, so
    // WindowFrames decides where the drawing goes. The result says whether the frame was
    // presented.
    return frames.frame({0, 0, 0, 1}, [](eng::Renderer& r) { eng::UiSystem::render(r); }, input);
  }
};

TEST(WindowFrames, AnUnchangedFrameIsNeitherDrawnNorPresented) {
  Window w;
  EXPECT_TRUE(w.frame()) << "the first frame is drawn whole";
  ASSERT_EQ(w.target.damages.size(), 1u);
  EXPECT_EQ(w.target.damages[0].w, 720);
  EXPECT_EQ(w.target.damages[0].h, 1280);
  EXPECT_FALSE(w.target.ops.empty());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(w.frame()) << i;
  EXPECT_EQ(w.target.presents, 1);
  EXPECT_EQ(w.frames.presents(), 1);
}

TEST(WindowFrames, AChangedLabelRedrawsOnlyAroundItself) {
  Window w;
  w.frame();
  // This frame changes nothing and adds no damage, which is why the label's redraw below is entry
  // 1 and not entry 2.
  w.frame();
  w.label->set_text("Gems 11");
  EXPECT_TRUE(w.frame());
  ASSERT_EQ(w.target.damages.size(), 2u);
  const eng::Rect d = w.target.damages[1];
  EXPECT_GT(d.w, 0);
  // The limit is 46,080 square pixels. The label covers 200 x 40 = 8,000, which leaves room for a
  // margin, while redrawing the panel as well (144,000) would fail.
  EXPECT_LT(d.w * d.h, 720.0f * 1280 / 20) << "a small part of the screen";
  // The label's rect (y down: 1280 - 100 - 40 .. 1280 - 100) lies inside the damage.
  EXPECT_LE(d.x, 100);
  EXPECT_LE(d.y, 1140);
  EXPECT_GE(d.y + d.h, 1180);
  EXPECT_NE(w.target.all_text().find("Gems 11"), std::string::npos);
  EXPECT_FALSE(w.frame()) << "and the frame after it changed nothing again";
}

TEST(WindowFrames, InputPresentsAFrameThatLooksTheSame) {
  Window w;
  w.frame();
  EXPECT_FALSE(w.frame());
  EXPECT_TRUE(w.frame(true));
  EXPECT_EQ(w.target.presents, 2);
  EXPECT_EQ(w.target.damages.back().w, 0) << "nothing is redrawn, the kept frame is shown again";
}

// An alpha tween on a small image: `from` == `to` steps without changing what is drawn.
eng::Animator* pulse(Window& w, float from, float to) {
  eng::GameObject* o = w.ui.node("pulse", {0, 0, 10, 10});
  o->add_component<eng::Image>()->color = {1, 1, 1, 1};
  auto* anim = o->add_component<eng::Animator>();
  eng::AnimState s;
  s.name = "idle";
  s.loop = true;
  eng::Tween t;
  t.property = eng::TweenProperty::Alpha;
  // Alpha is a single number, so only the first element of `from` and `to` is filled in.
  t.from[0] = from;
  t.to[0] = to;
  t.has_from = true;
  t.duration = 1;
  s.tweens.push_back(t);
  s.duration = 1;
  anim->add_state(s);
  return anim;
}

TEST(WindowFrames, AnAnimatorThatChangesWhatIsDrawnPresentsOnlyAroundItsNode) {
  Window w;
  eng::Animator* anim = pulse(w, 1, 0.2f);
  w.frame();
  ASSERT_TRUE(anim->play("idle"));
  // The result of the first frame after play() is not checked; the movement is asserted on the
  // frame after it.
  w.frame();
  EXPECT_TRUE(w.frame()) << "the alpha moved";
  const eng::Rect d = w.target.damages.back();
  EXPECT_GT(d.w, 0);
  // The node covers 10 x 10 = 100 square pixels, so a limit of 1,600 allows a margin but not a
  // redraw of the label or panel.
  EXPECT_LT(d.w * d.h, 40.0f * 40) << "only the pulsing image's corner is redrawn";
  anim->stop();
  // One unchecked frame lets any last change from stopping go out, and the next one must then be
  // still.
  w.frame();
  EXPECT_FALSE(w.frame());
}

TEST(WindowFrames, AnAnimatorStepThatDrawsTheSamePresentsNothing) {
  Window w;
  eng::Animator* anim = pulse(w, 1, 1);
  w.frame();
  EXPECT_FALSE(w.frame());
  ASSERT_TRUE(anim->play("idle"));
  // The animator is running, since play() succeeded, yet alpha goes from 1 to 1. Presenting must
  // therefore follow what is drawn and not whether an animator stepped.
  const int before = w.target.presents;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(w.frame()) << i;
  EXPECT_EQ(w.target.presents, before);
}

}  // namespace
