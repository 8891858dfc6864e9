// The reward popup queue on the real popup nodes: one popup at a time in the order asked for, two
// frames between popups, closing on a tap or after 2.2 s of game time, and nothing blocked by a type
// that has no popup.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/FxQueueManager.h"
#include "kit/Fx_rewardResource.h"
#include "platform/core/time.h"
#include "tests/kit/dialogs/game_ui.h"

namespace {

using game::Fx;
using game::FxQueueManager;

struct Shown {
  std::string node;
  std::string value;
  int64_t first_frame, last_frame;
};

class RewardQueue : public testing::TestWithParam<float> {
 protected:
  void SetUp() override {
    eng::Time::set_time_scale(GetParam());
    layer = game::Fx_rewardResource::layer();
    ASSERT_NE(layer, nullptr);
  }

  // The popup node on screen now, or null.
  eng::GameObject* visible() const {
    eng::GameObject* found = nullptr;
    for (auto& c : layer->children())
      if (c->active_self()) {
        EXPECT_EQ(found, nullptr) << "two popups on screen";
        found = c.get();
      }
    return found;
  }
  int popups_alive() const {
    return static_cast<int>(game::v::trSystem()->get_components<game::Fx_rewardResource>().size());
  }

  // Runs frames, recording each popup's span, until the queue has run dry.
  std::vector<Shown> run(int max_frames = 4000, bool tap_each = false) {
    std::vector<Shown> out;
    for (int i = 0; i < max_frames; ++i) {
      ui.frame();
      EXPECT_LE(popups_alive(), 1);
      eng::GameObject* v = visible();
      const int64_t f = eng::Time::frame_count();
      if (v) {
        if (out.empty() || out.back().last_frame != f - 1 || out.back().node != v->name())
          out.push_back({v->name(), test::GameUi::text(v, "layout/t_value"), f, f});
        else
          out.back().last_frame = f;
        if (tap_each) ui.tap(v->find("layout/btn"));
      }
      if (!FxQueueManager::_inst->_processing) break;
    }
    return out;
  }

  test::GameUi ui;
  eng::GameObject* layer = nullptr;
};

// Requests in one step, as a cleared map's rewards come.
void feed() {
  Fx::Show_rewardResource("gem", 10);
  Fx::Show_rewardResource("IDEA", 5);
  Fx::Show_rewardResource("TIME_TICKET", 1);
  Fx::Show_rewardResource("coin", 7);
  Fx::Show_rewardResource("gem", 0);
  Fx::Show_rewardResource("diamond", 3);
}

TEST_P(RewardQueue, PopupsFollowInOrderEachFor2Point2SecondsOfGameTimeWithTwoFramesBetween) {
  feed();
  EXPECT_TRUE(FxQueueManager::_inst->_processing);
  const std::vector<Shown> shown = run();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].node, "fx_rewardResource_gem");
  EXPECT_EQ(shown[0].value, "+10");
  EXPECT_EQ(shown[1].node, "fx_rewardResource_idea");
  EXPECT_EQ(shown[1].value, "+5");
  EXPECT_EQ(shown[2].node, "fx_rewardResource_diamond");
  EXPECT_EQ(shown[2].value, "+3");

  // 2.2 s of game time at this speed, in frames of 1/60 s of real time; the first frame counts
  // the popup's opening step.
  const double frames_up = 2.2 / GetParam() * 60;
  for (const Shown& s : shown) {
    const double span = static_cast<double>(s.last_frame - s.first_frame + 1);
    EXPECT_GE(span, std::floor(frames_up)) << s.node;
    EXPECT_LE(span, std::ceil(frames_up) + 1) << s.node;
  }
  // Between two popups: the frame the first closes in, then two frames.
  EXPECT_EQ(shown[1].first_frame - shown[0].last_frame - 1, 1 + 2) << "frames between gem and idea";
  // The ticket and the unknown type take their places, each closing as soon as it opens.
  EXPECT_EQ(shown[2].first_frame - shown[1].last_frame - 1, 3 * (1 + 2)) << "frames between idea and diamond";
  EXPECT_FALSE(FxQueueManager::_inst->_processing);
  EXPECT_EQ(visible(), nullptr);
}

TEST_P(RewardQueue, ATapClosesAPopupAtOnceAndTheNextOpensTwoFramesLater) {
  Fx::Show_rewardResource("gem", 10);
  Fx::Show_rewardResource("diamond", 3);
  const std::vector<Shown> shown = run(4000, true);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].last_frame, shown[0].first_frame);
  EXPECT_EQ(shown[1].first_frame - shown[0].last_frame - 1, 3) << "the tap's frame, then two";
}

TEST_P(RewardQueue, ARequestWhileTheQueueRunsWaitsBehindAndNoSecondRoutineStarts) {
  Fx::Show_rewardResource("gem", 10);
  ui.frames(20);
  Fx::Show_rewardResource("idea", 4);
  Fx::Show_rewardResource("gem", 2);
  EXPECT_EQ(FxQueueManager::_inst->_queue.size(), 2u);
  const std::vector<Shown> shown = run();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].value, "+4");
  EXPECT_EQ(shown[2].value, "+2");
}

TEST_P(RewardQueue, AmountsOfZeroOrLessQueueNothingAndStartNoRoutine) {
  Fx::Show_rewardResource("gem", 0);
  Fx::Show_rewardResource("diamond", -5);
  EXPECT_FALSE(FxQueueManager::_inst);
  ui.frames(3);
  EXPECT_EQ(visible(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BattleSpeeds, RewardQueue, testing::Values(1.0f, 2.0f));

}  // namespace
