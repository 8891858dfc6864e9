// The layout and window protocol: the open-window list, the 0.2 s hide in game time, its
// cancelling by a re-show or a second hide, at slowed, normal and doubled time scales.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/SelfHider_window.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "platform/app/screen.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/rect_layout.h"
#include "tests/support/fresh_game.h"

namespace {

using game::states;
using game::tool;
using L = std::vector<std::string>;

// Exercises showing and hiding of windows by running real scene frames and then checking the
// open-window list, the node's layout and the presence of the pending-hide component. Each test
// runs at three time scales. Setup resets the game, sets the scale and builds a hidden "shop"
// window, so a test shows it before hiding it. Waits are written in game seconds and converted to
// frames, which lets the same expectations hold at every scale.
class Windows : public testing::TestWithParam<float> {
 protected:
  void SetUp() override {
    test::fresh_game();
    // Must follow the reset, which also resets the engine's time.
    eng::Time::set_time_scale(GetParam());
    node_ = make_window("shop");
  }
  void TearDown() override { test::fresh_game(); }

  eng::GameObject* make_window(const char* name) {
    eng::GameObject* w = eng::Scene::main().create(name);
    w->ensure_rect().fill();
    tool::HideLayout(w);
    return w;
  }
  // Frames of 1/60 s of real time covering `game_seconds` at this test's time scale.
  static int frames_for(double game_seconds) { return static_cast<int>(std::ceil(game_seconds / GetParam() * 60)); }

  bool shown(eng::GameObject* w) const {
    return w->active_self() && eng::offset_min(*w->rect()) == eng::Vec2{0, 0} &&
           eng::offset_max(*w->rect()) == eng::Vec2{0, 0};
  }
  bool parked(eng::GameObject* w) const {
    // Moving both offsets by the same amount shifts the stretched rect sideways without changing
    // its size.
    const eng::Vec2 far{-200.0f * eng::Screen::width(), 0};
    return !w->active_self() && eng::offset_min(*w->rect()) == far && eng::offset_max(*w->rect()) == far;
  }
  bool hide_pending(eng::GameObject* w) const { return w->get_component<game::SelfHider_window>() != nullptr; }

  eng::GameObject* node_ = nullptr;
};

TEST_P(Windows, ShowPutsTheKeyOnTopOnceAndTheNodeOnScreen) {
  states::openedWindows = {"lobby"};
  tool::ShowWindow("shop", node_);
  tool::ShowWindow("shop", node_);
  EXPECT_EQ(states::openedWindows, (L{"lobby", "shop"}));
  EXPECT_TRUE(shown(node_));
}

TEST_P(Windows, HideDropsTheKeyAtOnceAndTheNodeAfterTwoTenthsOfGameTime) {
  tool::ShowWindow("shop", node_);
  test::frames(1);
  tool::HideWindow("shop", node_);
  EXPECT_TRUE(states::openedWindows.empty());
  EXPECT_TRUE(node_->active_self());
  EXPECT_TRUE(hide_pending(node_));

  // Stops two frames short of the deadline (118, 10 or 4 frames); the four frames after it end two
  // past it, so the hide is bracketed from both sides.
  test::frames(frames_for(0.2) - 2);
  EXPECT_TRUE(node_->active_self()) << "hidden too early";
  test::frames(4);
  EXPECT_TRUE(parked(node_));
  EXPECT_FALSE(hide_pending(node_));
}

TEST_P(Windows, ReShowingWithinTheHideCancelsItAndTheWindowStays) {
  tool::ShowWindow("shop", node_);
  // Puts another key above "shop", so the final order proves that the hide removed the key and the
  // re-show appended it again.
  states::openedWindows.push_back("quest");
  tool::HideWindow("shop", node_);
  test::frames(frames_for(0.1));
  tool::ShowWindow("shop", node_);
  EXPECT_EQ(states::openedWindows, (L{"quest", "shop"}));
  test::frames(frames_for(1.0));
  EXPECT_TRUE(shown(node_));
  EXPECT_FALSE(hide_pending(node_));
}

TEST_P(Windows, ASecondHideWithinTheFirstCancelsItAndLeavesTheNodeOnScreen) {
  tool::ShowWindow("shop", node_);
  tool::HideWindow("shop", node_);
  test::frames(1);
  // The second hide arrives while the first is pending; the expectations pin that the node then
  // stays on screen although its key is gone.
  tool::HideWindow("shop", node_);
  test::frames(frames_for(1.0));
  EXPECT_TRUE(states::openedWindows.empty());
  EXPECT_TRUE(shown(node_));
  EXPECT_FALSE(hide_pending(node_));
}

TEST_P(Windows, HidingAWindowWhoseKeyIsNotListedStillHidesTheNode) {
  tool::ShowLayout(node_);
  states::openedWindows = {"lobby"};
  tool::HideWindow("shop", node_);
  EXPECT_EQ(states::openedWindows, (L{"lobby"}));
  test::frames(frames_for(0.2) + 2);
  EXPECT_TRUE(parked(node_));
}

TEST_P(Windows, TheWaveBannersKeyLeavesWithTheBanner) {
  eng::GameObject* wave = make_window("wave");
  tool::ShowLayout(wave);
  states::openedWindows = {"wave"};
  wave->add_component<game::SelfHider_window>()->Init(0.2f);
  test::frames(frames_for(0.2) + 2);
  EXPECT_TRUE(parked(wave));
  EXPECT_TRUE(states::openedWindows.empty());

  tool::ShowLayout(wave);
  states::openedWindows = {"wave"};
  // Two game seconds cannot elapse in the single frame run below, so the outcome comes from
  // HideNow and not from the timer.
  wave->add_component<game::SelfHider_window>()->Init(2);
  wave->get_component<game::SelfHider_window>()->HideNow();
  test::frames(1);
  EXPECT_TRUE(states::openedWindows.empty());
  EXPECT_TRUE(shown(wave));
  EXPECT_FALSE(hide_pending(wave));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, Windows, testing::Values(0.1f, 1.0f, 2.0f),
                         [](const testing::TestParamInfo<float>& info) {
                           // Comparing floats exactly works because the parameter is the same 0.1f
                           // literal; the explicit std::string gives the whole conditional one
                           // return type.
                           return info.param == 0.1f ? std::string("Slowed") : info.param == 1.0f ? "Normal" : "Double";
                         });

}  // namespace
