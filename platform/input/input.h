// Input state for one frame: the pointer, keys and typed text. The backend feeds it; scripts inject.
#pragma once
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace eng {

struct PointerEvent {
  enum class Kind { Down, Up, Move } kind;
  Vec2 screen;  // pixels, y down, in the window's output
  int id = 0;   // 0 mouse, 1+ fingers
};

class Input {
 public:
  // Queued by the backend (or a script) and consumed by the UI event system in this frame.
  static void push_pointer(const PointerEvent& e);
  static const std::vector<PointerEvent>& pointer_events() { return pointer_; }
  static Vec2 pointer_position() { return position_; }
  // Whether the primary pointer is down. A press released within the frame it began (a quick
  // click on a slow frame, a scripted tap) still counts as held for that frame and lets go when
  // the frame ends, so whatever polls the pointer once a frame sees the press and its release.
  static bool pointer_held() { return held_; }

  // Keys by name: "escape", "backquote", "return", "backspace", "tab", "left", "right", "up", "down",
  // "a".."z", "0".."9", "space", "comma", "minus", "period", "equals".
  static void push_key(const std::string& name);
  // The key names above, in that order.
  static const std::vector<std::string>& key_names();
  // The known name `name` stands for, matched without regard to case; "" when it names no key.
  static std::string key_name(const std::string& name);
  static bool key_down(const std::string& name);  // pressed this frame
  // The keys pressed this frame, in the order they went down.
  static const std::vector<std::string>& keys() { return keys_; }
  // Mouse wheel steps this frame (positive is up/away).
  static void push_wheel(float steps) { wheel_ += steps; }
  static float wheel() { return wheel_; }

  static void push_text(const std::string& utf8) { text_ += utf8; }
  static const std::string& text() { return text_; }

  // Called by the frame loop after the frame has run.
  static void end_frame();
  static void reset();

 private:
  static inline std::vector<PointerEvent> pointer_;
  static inline std::vector<std::string> keys_;
  static inline std::string text_;
  static inline Vec2 position_;
  static inline bool held_ = false;
  static inline bool pressed_this_frame_ = false;
  static inline bool release_pending_ = false;
  static inline float wheel_ = 0;
};

}  // namespace eng
