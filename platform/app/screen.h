// The game's view on the output: its size in pixels, where it sits (letterboxed) and its safe area.
#pragma once
#include "platform/core/types.h"

namespace eng {

class Screen {
 public:
  // The game view in output pixels; the UI canvas and the world camera draw inside it.
  static int width() { return w_; }
  static int height() { return h_; }
  // Offset of the view inside the output (letterbox bars), in output pixels.
  static Vec2 origin() { return origin_; }
  // The safe area inside the view, in view pixels (y down, like the view).
  static Rect safe_area() { return safe_.w > 0 ? safe_ : Rect{0, 0, float(w_), float(h_)}; }

  // Set by the backend when the output changes size.
  static void set_view(int w, int h, Vec2 origin) {
    w_ = w;
    h_ = h;
    origin_ = origin;
  }
  static void set_safe_area(Rect r) { safe_ = r; }

 private:
  static inline int w_ = 720;
  static inline int h_ = 1280;
  static inline Vec2 origin_{};
  static inline Rect safe_{};
};

}  // namespace eng
