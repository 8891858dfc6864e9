/*
 * Runs coroutine tasks, waits and timers against a scene stepped by hand at 60 frames a second. A
 * task runs at once up to its first wait, and from there scene.frame moves it on, along with
 * callbacks queued by other threads. The clock, scheduler and dispatch queue are shared by the
 * whole process, so the fixture resets them before each test. Lambdas that capture are kept in
 * named variables: a coroutine reaches its captures through the lambda object, which must
 * therefore outlive every suspension.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/task.h"
#include "platform/core/time.h"

namespace {

constexpr double kStep = 1.0 / 60;

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Time::reset();
    eng::Scheduler::reset();
    eng::Dispatch::clear();
  }
  // A test may leave the time scale changed or at zero, which would slow or freeze scaled waits in
  // whatever runs next.
  void TearDown() override { eng::Time::reset(); }
  // Frames until `done` holds, capped.
  int run_until(const std::function<bool()>& done, int cap = 100000) {
    int frames = 0;
    // The condition is read before each frame, so one that already holds gives 0. If it never
    // holds, the cap is returned and the caller's check fails, where the test would otherwise
    // hang.
    while (!done() && frames < cap) {
      scene.frame(kStep);
      ++frames;
    }
    return frames;
  }
  eng::Scene scene;
};

// Never suspends, so it is finished by the time the call returns. v is copied into the coroutine,
// but log is a reference and has to outlive it.
eng::Task<int> immediate(int v, std::vector<std::string>& log) {
  log.push_back("body");
  co_return v;
}

TEST_F(TaskTest, ATaskStartsEagerlyAndAFinishedOneContinuesInline) {
  std::vector<std::string> log;
  auto outer = [&]() -> eng::Task<int> {
    log.push_back("outer");
    int v = co_await immediate(7, log);
    log.push_back("after");
    co_return v + 1;
  };
  auto t = outer();
  // No frame has run: awaiting a finished task goes straight on in the same call.
  EXPECT_TRUE(t.done());
  EXPECT_EQ(t.result(), 8);
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "body", "after"}));
}

TEST_F(TaskTest, NextFrameResumesInTheTimerPhaseOfTheFollowingFrame) {
  int stage = 0;
  auto t_body = [&]() -> eng::Task<void> {
    stage = 1;
    co_await eng::next_frame();
    stage = 2;
  };
  auto t = t_body();
  EXPECT_EQ(stage, 1);
  scene.frame(kStep);
  EXPECT_EQ(stage, 2);
  EXPECT_TRUE(t.done());
}

TEST_F(TaskTest, ScaledAndUnscaledWaitsFollowTheTimeScale) {
  struct Case {
    float scale;
    int scaled_frames;    // frames for a 1 s scaled wait at 60 fps
    int unscaled_frames;  // frames for a 1 s unscaled wait
  } cases[] = {{0.1f, 600, 60}, {1.0f, 60, 60}, {2.0f, 30, 60}};
  // A scaled second lasts 1 / scale real seconds: at 0.1 that is 10 s or 600 frames, at 2 half a
  // second or 30 frames. The unscaled wait takes 60 frames each time. One frame either way allows
  // for rounding in the summed steps.
  for (auto& c : cases) {
    eng::Time::reset();
    eng::Time::set_time_scale(c.scale);
    bool scaled_done = false, unscaled_done = false;
    auto a_body = [&]() -> eng::Task<void> {
      co_await eng::wait_seconds(1.0);
      scaled_done = true;
    };
  auto a = a_body();
    auto b_body = [&]() -> eng::Task<void> {
      co_await eng::wait_seconds_unscaled(1.0);
      unscaled_done = true;
    };
  auto b = b_body();
    const int scaled = run_until([&] { return scaled_done; });
    eng::Time::reset();
    eng::Time::set_time_scale(c.scale);
    // At scale 0.1 the first unscaled wait ended long before the scaled one and left this set;
    // without clearing it the second count would come out as 0.
    unscaled_done = false;
    auto b2_body = [&]() -> eng::Task<void> {
      co_await eng::wait_seconds_unscaled(1.0);
      unscaled_done = true;
    };
  auto b2 = b2_body();
    const int unscaled = run_until([&] { return unscaled_done; });
    b.cancel();
    EXPECT_NEAR(scaled, c.scaled_frames, 1) << "scale " << c.scale;
    EXPECT_NEAR(unscaled, c.unscaled_frames, 1) << "scale " << c.scale;
  }
}

TEST_F(TaskTest, ScaleZeroFreezesScaledWaitsButNotUnscaledOnes) {
  eng::Time::set_time_scale(0);
  bool scaled = false, unscaled = false;
  auto a_body = [&]() -> eng::Task<void> {
    co_await eng::wait_seconds(0.5);
    scaled = true;
  };
  auto a = a_body();
  auto b_body = [&]() -> eng::Task<void> {
    co_await eng::wait_seconds_unscaled(0.5);
    unscaled = true;
  };
  auto b = b_body();
  // 120 frames are 2 s, four times the wait, so the scaled one is held by the zero scale and not
  // by too few frames.
  for (int i = 0; i < 120; ++i) scene.frame(kStep);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(unscaled);
  a.cancel();
}

TEST_F(TaskTest, WaitUntilResumesTheFrameTheConditionHolds) {
  int counter = 0;
  bool done = false;
  auto t_body = [&]() -> eng::Task<void> {
    co_await eng::wait_until([&] { return counter >= 3; });
    done = true;
  };
  auto t = t_body();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(done);
    // Raised before the frame, so the third frame already sees 3 and must resume the task itself,
    // not one frame later.
    ++counter;
    scene.frame(kStep);
  }
  EXPECT_TRUE(done);
}

TEST_F(TaskTest, ACallbackFromAForeignThreadResumesOnTheMainThread) {
  bool resumed_on_main = false;
  int value = 0;
  std::thread worker;
  auto t_body = [&]() -> eng::Task<void> {
    value = co_await eng::wait_callback<int>([&](std::function<void(int)> done) {
      worker = std::thread([done] { done(42); });
    });
    resumed_on_main = eng::Dispatch::is_main_thread();
  };
  auto t = t_body();
  // After the join the callback has surely been called, so the 0 below shows that its answer is
  // queued and was not delivered on the worker thread.
  worker.join();
  EXPECT_EQ(value, 0) << "nothing resumes before the main loop runs the dispatch queue";
  scene.frame(kStep);
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(resumed_on_main);
}

TEST_F(TaskTest, ACallbackThatNeverAnswersTimesOut) {
  // The outer optional tells whether the wait has ended, the inner one whether an answer came. A
  // timeout sets the outer and leaves the inner empty.
  std::optional<std::optional<int>> got;
  auto t_body = [&]() -> eng::Task<void> {
    got = co_await eng::wait_callback_for<int>(2.0, [](std::function<void(int)>) {});
  };
  auto t = t_body();
  const int frames = run_until([&] { return got.has_value(); });
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->has_value());
  EXPECT_NEAR(frames, 120, 1);
}

struct Owner : eng::Component {
  int* progress;
  explicit Owner(int* p) : progress(p) {}
  void Start() override {
    // The loop has no end of its own, so only the component's end can stop it. The pointer is
    // passed as a parameter, which is copied into the coroutine, because this lambda is a
    // temporary and captures would be gone after the first wait.
    start([](int* p) -> eng::Task<void> {
      for (;;) {
        co_await eng::next_frame();
        ++*p;
      }
    }(progress));
  }
};

TEST_F(TaskTest, TasksOwnedByAComponentEndWithIt) {
  int progress = 0;
  auto* o = scene.create("o");
  o->add_component<Owner>(&progress);
  for (int i = 0; i < 5; ++i) scene.frame(kStep);
  const int before = progress;
  EXPECT_GT(before, 0);
  scene.destroy(o);
  for (int i = 0; i < 5; ++i) scene.frame(kStep);
  // The object may play out the frame it is destroyed in, which allows one more step.
  EXPECT_LE(progress, before + 1);
  EXPECT_EQ(eng::Scheduler::waiting(), 0u);
}

TEST_F(TaskTest, TasksAndTimersStayWithTheirComponentWhenAnotherTakesItsPlace) {
  // The heap hands a freed slot to the next component of its size: the newcomer starts with
  // none of the tasks or timers of the one that was there.
  int first = 0, second = 0, first_timer = 0, second_timer = 0;
  auto* o = scene.create("o");
  auto* a = o->add_component<Owner>(&first);
  a->invoke(0.5, [&] { ++first_timer; });
  scene.frame(kStep);
  scene.destroy(a);
  // The destroy takes effect in this frame, so the count is read after it and the slot is free for
  // the next component.
  scene.frame(kStep);
  const int first_before = first;
  auto* b = o->add_component<Owner>(&second);
  b->invoke(0.2, [&] { ++second_timer; });
  for (int i = 0; i < 60; ++i) scene.frame(kStep);
  EXPECT_EQ(first, first_before);
  EXPECT_EQ(first_timer, 0);
  // 60 frames are 1 s, five times the 0.2 s delay: invoke fires once and does not repeat. The 0.5
  // s timer of the first component would have come due in that time too.
  EXPECT_EQ(second_timer, 1);
  EXPECT_GT(second, 50);
  // Its own jobs end with it, and the next one there starts clean again.
  b->invoke(0.2, [&] { ++second_timer; });
  scene.destroy(b);
  scene.frame(kStep);
  auto* c = o->add_component<Owner>(&first);
  for (int i = 0; i < 30; ++i) scene.frame(kStep);
  EXPECT_EQ(second_timer, 1);
  EXPECT_GT(first, first_before);
  scene.destroy(c);
  scene.frame(kStep);
  EXPECT_EQ(eng::Scheduler::waiting(), 0u);
}

TEST_F(TaskTest, CancellingAnOuterTaskCancelsTheTaskItAwaits) {
  bool inner_finished = false, outer_finished = false;
  auto inner = [&]() -> eng::Task<void> {
    co_await eng::wait_seconds(1);
    inner_finished = true;
  };
  auto outer = [&]() -> eng::Task<void> {
    co_await inner();
    outer_finished = true;
  };
  auto t = outer();
  scene.frame(kStep);
  t.cancel();
  // Twice the inner wait of 1 s, so a task that had survived the cancel would have finished by
  // now.
  for (int i = 0; i < 120; ++i) scene.frame(kStep);
  EXPECT_FALSE(inner_finished);
  EXPECT_FALSE(outer_finished);
}

TEST_F(TaskTest, AnExceptionInAnUnawaitedTaskIsLogged) {
  // An older line with the same text would otherwise satisfy the check.
  eng::Log::clear_history();
  eng::spawn([]() -> eng::Task<void> {
    co_await eng::next_frame();
    throw std::runtime_error("boom in the background");
  }());
  scene.frame(kStep);
  EXPECT_TRUE(eng::Log::seen("boom in the background"));
}

TEST_F(TaskTest, AnAwaitedExceptionReachesTheAwaiter) {
  std::string caught;
  auto t_body = [&]() -> eng::Task<void> {
    try {
      co_await []() -> eng::Task<int> {
        throw std::runtime_error("inner");
        // Never reached, but a co_return is what makes this lambda a coroutine. Without it the
        // throw would leave an ordinary call and not pass through a task.
        co_return 1;
      }();
    } catch (const std::exception& e) {
      caught = e.what();
    }
  };
  auto t = t_body();
  EXPECT_EQ(caught, "inner");
}

TEST_F(TaskTest, RepeatingTimersFireOnTheirInterval) {
  int fired = 0;
  auto e = eng::call_every(0.5, [&] { ++fired; });
  for (int i = 0; i < 60; ++i) scene.frame(kStep);
  // Over 1 s the timer fires at 0.5 and 1.0. After it is cancelled, another second must add
  // nothing.
  EXPECT_EQ(fired, 2);
  e->cancelled = true;
  for (int i = 0; i < 60; ++i) scene.frame(kStep);
  EXPECT_EQ(fired, 2);
}

}  // namespace
