/*
 * Checks that the pointer's held state follows presses and releases both inside one frame and
 * across several, by feeding events to push_pointer, closing frames with end_frame and asking
 * pointer_held; the state is static, so each test resets it first and last.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace {

using eng::Input;
using eng::PointerEvent;

TEST(PointerHeld, APressReleasedWithinItsFrameIsHeldForThatFrameAndLetsGoWhenItEnds) {
  Input::reset();
  Input::push_pointer({PointerEvent::Kind::Down, {10, 20}, 0});
  Input::push_pointer({PointerEvent::Kind::Up, {10, 20}, 0});
  EXPECT_TRUE(Input::pointer_held()) << "the frame that got the press sees it";
  EXPECT_EQ(Input::pointer_events().size(), 2u);
  Input::end_frame();
  EXPECT_FALSE(Input::pointer_held()) << "the next frame sees the release";
  // The position outlives the frame: end_frame lets go of the press but keeps x at 10.
  EXPECT_EQ(Input::pointer_position().x, 10);
  Input::reset();
}

TEST(PointerHeld, APressHeldAcrossFramesLetsGoInTheFrameOfItsRelease) {
  Input::reset();
  Input::push_pointer({PointerEvent::Kind::Down, {1, 1}, 0});
  Input::end_frame();
  EXPECT_TRUE(Input::pointer_held());
  Input::push_pointer({PointerEvent::Kind::Move, {5, 1}, 0});
  Input::end_frame();
  EXPECT_TRUE(Input::pointer_held());
  Input::push_pointer({PointerEvent::Kind::Up, {5, 1}, 0});
  // The press came in an earlier frame, so the release counts at once instead of waiting for
  // end_frame.
  EXPECT_FALSE(Input::pointer_held());
  Input::end_frame();
  EXPECT_FALSE(Input::pointer_held());
  Input::reset();
}

TEST(PointerHeld, ASecondPressInTheSameFrameKeepsThePointerDown) {
  Input::reset();
  Input::push_pointer({PointerEvent::Kind::Down, {1, 1}, 0});
  Input::push_pointer({PointerEvent::Kind::Up, {1, 1}, 0});
  Input::push_pointer({PointerEvent::Kind::Down, {2, 2}, 0});
  Input::end_frame();
  EXPECT_TRUE(Input::pointer_held()) << "the last event was a press";
  Input::reset();
  EXPECT_FALSE(Input::pointer_held());
}

}  // namespace
