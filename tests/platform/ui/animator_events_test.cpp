#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/ui/animator.h"
#include "tests/support/ui_scene.h"

namespace {

using nlohmann::json;

// A soldier's attack: the shot at 0.3 s, the state ends at 0.5 s; a looping run with a footstep
// at 0 and 0.25 of a 0.5 s turn; a bullet's death returns it to the pool at 0.2 s.
const json kUnit = json::parse(R"({
  "type": "Animator",
  "states": {
    "attack": {"duration": 0.5, "next": "idle", "events": [{"time": 0.3, "name": "shot"}]},
    "idle": {"loop": true, "duration": 1},
    "run": {"loop": true, "duration": 0.5, "events": [{"time": 0.25, "name": "step_r"}, {"time": 0, "name": "step_l"}]},
    "die": {"events": [{"time": 0.2, "name": "pool"}]}
  }
})");

struct Rig {
  test::UiScene ui;
  eng::Animator* anim = nullptr;
  std::vector<std::pair<double, std::string>> fired;  // (game time, name)
  Rig() {
    anim = ui.scene.create("unit")->add_component<eng::Animator>();
    anim->configure(kUnit);
    anim->on_event.add([this](const std::string& n) { fired.push_back({eng::Time::time(), n}); });
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& f : fired) out.push_back(f.second);
    return out;
  }
};

TEST(AnimatorEvents, FireOnceWhenTheStatePassesTheirTime) {
  Rig r;
  ASSERT_TRUE(r.anim->play("attack"));
  r.ui.frames(17);  // 0.283 s
  EXPECT_TRUE(r.fired.empty());
  r.ui.frames(1);  // 0.3 s
  ASSERT_EQ(r.names(), (std::vector<std::string>{"shot"}));
  EXPECT_NEAR(r.fired[0].first, 0.3, 1e-6);
  r.ui.frames(60);  // through the end into the looping idle
  EXPECT_EQ(r.names(), (std::vector<std::string>{"shot"}));
  EXPECT_EQ(r.anim->current_state(), "idle");
}

TEST(AnimatorEvents, FireAtTheSameStateTimeAtSpeed2AndUnderAScaledClock) {
  struct Case {
    const char* what;
    float speed, scale;
    double want_time;  // game time of the shot
  };
  const Case cases[] = {{"speed 2", 2, 1, 0.15}, {"time scale 2", 1, 2, 0.3}, {"both", 2, 2, 0.15}};
  for (const Case& c : cases) {
    Rig r;
    r.anim->speed = c.speed;
    eng::Time::set_time_scale(c.scale);
    r.anim->play("attack");
    r.ui.frames(30);
    ASSERT_EQ(r.names(), (std::vector<std::string>{"shot"})) << c.what;
    EXPECT_NEAR(r.fired[0].first, c.want_time, 1.0 / 60 * c.scale / 2 + 1e-6) << c.what;
    eng::Time::set_time_scale(1);
  }
}

TEST(AnimatorEvents, ALoopRaisesItsEventsOnEveryTurnAndAStartEventAtPlay) {
  Rig r;
  r.anim->play("run");
  EXPECT_EQ(r.names(), (std::vector<std::string>{"step_l"}));
  r.ui.frames(60);  // two turns
  EXPECT_EQ(r.names(), (std::vector<std::string>{"step_l", "step_r", "step_l", "step_r", "step_l"}));
  r.anim->speed = 0;  // the battle's pause
  r.ui.frames(60);
  EXPECT_EQ(r.fired.size(), 5u);
}

TEST(AnimatorEvents, AStateThatEndsBeforeItsEventStillReachesIt) {
  Rig r;
  r.anim->play("die");  // no tweens: the event's time sets the length
  r.ui.frames(11);
  EXPECT_TRUE(r.fired.empty());
  r.ui.frames(2);
  EXPECT_EQ(r.names(), (std::vector<std::string>{"pool"}));
  EXPECT_FALSE(r.anim->is_playing());
}

TEST(AnimatorEvents, AHandlerThatPlaysAnotherStateStopsTheRestOfTheOld) {
  Rig r;
  r.anim->on_event.add([&](const std::string& n) {
    if (n == "shot") r.anim->play("die");
  });
  r.anim->play("attack");
  r.ui.frames(60);
  EXPECT_EQ(r.names(), (std::vector<std::string>{"shot", "pool"}));
  EXPECT_EQ(r.anim->current_state(), "die");
}

}  // namespace
