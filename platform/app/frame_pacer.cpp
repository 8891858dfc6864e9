/*
 * Paces the loop against a schedule of due times and filters out frames that need no present.
 * WindowFrames records each frame first, then replays the recording to the target if the drawing
 * changed or input came.
 */
#include "platform/app/frame_pacer.h"

#include <chrono>
#include <thread>

#include "platform/render/frame_recorder.h"

namespace eng {

FramePacer::FramePacer(Clock clock) : clock_(std::move(clock)) {
  if (!clock_.now)
    clock_.now = [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
  if (!clock_.sleep)
    clock_.sleep = [](double s) {
      if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
    };
}

void FramePacer::wait_for_next_frame() {
  const double t = clock_.now();
  if (fps_ <= 0) {
    next_ = t;
    return;
  }
  const double budget = 1.0 / fps_;
  // At 50 fps the budget is 0.02 s. With next_ at 1.00, t = 1.01 sleeps 0.01 to 1.02; t = 1.03
  // restarts there and sleeps to 1.05.
  if (next_ < 0 || t > next_ + budget) next_ = t;  // first frame, or behind by a whole frame
  next_ += budget;
  if (next_ > t) clock_.sleep(next_ - t);
}

WindowFrames::WindowFrames(Renderer& target)
    : target_(target), recorder_(std::make_unique<FrameRecorder>(target)) {}

WindowFrames::~WindowFrames() = default;

void WindowFrames::invalidate() { recorder_->invalidate(); }

bool WindowFrames::frame(Color clear, const std::function<void(Renderer&)>& draw, bool input) {
  // The stored size starts at -1, so the first frame also invalidates.
  if (target_.width() != w_ || target_.height() != h_) {
    recorder_->invalidate();
    w_ = target_.width();
    h_ = target_.height();
  }
  Renderer* previous = Renderer::current();
  Renderer::set_current(recorder_.get());
  recorder_->begin_frame(clear);
  if (draw) draw(*recorder_);
  recorder_->end_frame();
  // Restored before redraw(), which replays to the target itself.
  Renderer::set_current(previous);
  const FrameActivity activity{recorder_->change().changed, input};
  if (!FramePacer::should_present(activity)) return false;
  recorder_->redraw();
  ++presents_;
  return true;
}

}  // namespace eng
