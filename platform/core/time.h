// Frame time: scaled and unscaled delta, the global time scale and the frame count.
#pragma once
#include <cstdint>

namespace eng {

class Time {
 public:
  static float delta_time() { return static_cast<float>(delta_ * scale_); }
  static float unscaled_delta_time() { return static_cast<float>(delta_); }
  static double time() { return time_; }
  static double unscaled_time() { return unscaled_time_; }
  static float time_scale() { return scale_; }
  // Negative scales are clamped to 0: time never runs backwards.
  static void set_time_scale(float s) { scale_ = s < 0 ? 0 : s; }
  static int64_t frame_count() { return frames_; }

  // Called by the frame loop at the start of each frame with the unscaled step.
  static void advance(double unscaled_dt) {
    if (unscaled_dt < 0) unscaled_dt = 0;
    delta_ = unscaled_dt;
    unscaled_time_ += unscaled_dt;
    time_ += unscaled_dt * scale_;
    ++frames_;
  }
  static void reset() {
    delta_ = 0;
    time_ = unscaled_time_ = 0;
    scale_ = 1;
    frames_ = 0;
  }

 private:
  static inline double delta_ = 0;
  static inline double time_ = 0;
  static inline double unscaled_time_ = 0;
  static inline float scale_ = 1;
  static inline int64_t frames_ = 0;
};

}  // namespace eng
