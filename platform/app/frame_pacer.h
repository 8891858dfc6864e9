// The window's frame pacing: frames at the target rate whatever the present does (vsync on, off
// or not taking effect), and a present only for frames that show something new.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/types.h"

namespace eng {

// What happened in a frame that may need showing. An animator that stepped without changing
// what is drawn (a finished pose held, a blink between two visible levels) needs no present.
struct FrameActivity {
  bool drawn_changed = false;  // the recorded drawing differs from the last frame's
  bool input = false;          // pointer, key, wheel, text or window events arrived
};

class FramePacer {
 public:
  // Seconds on a monotonic clock, and a sleep of so many seconds. Tests inject both.
  struct Clock {
    std::function<double()> now;
    std::function<void(double)> sleep;
  };
  // The steady clock and the thread's sleep when `clock` leaves them empty.
  explicit FramePacer(Clock clock = {});

  // Frames a second; <= 0 leaves the rate to the present (vsync) alone.
  void set_target_rate(int fps) { fps_ = fps; }
  int target_rate() const { return fps_; }

  static bool should_present(const FrameActivity& a) { return a.drawn_changed || a.input; }

  // Sleeps until the next frame is due. A loop that fell behind (a stall, a slow frame) starts
  // counting again from now instead of rushing frames to catch up.
  void wait_for_next_frame();

  double now() const { return clock_.now(); }

 private:
  Clock clock_;
  int fps_ = 60;
  double next_ = -1;
};

class Renderer;
class FrameRecorder;

// Each window frame is drawn into a recording first; the target draws (only the changed part)
// and presents when FramePacer::should_present says so.
class WindowFrames {
 public:
  explicit WindowFrames(Renderer& target);
  ~WindowFrames();

  // Records the frame `draw` makes (Renderer::current() is the recording meanwhile) and presents
  // it when it changed or `input` arrived. Returns whether it presented.
  bool frame(Color clear, const std::function<void(Renderer&)>& draw, bool input);
  // The next frame is drawn whole (a new window size, an exposed window).
  void invalidate();
  int presents() const { return presents_; }

 private:
  Renderer& target_;
  std::unique_ptr<FrameRecorder> recorder_;
  int presents_ = 0;
  int w_ = -1, h_ = -1;
};

}  // namespace eng
