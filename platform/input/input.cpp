#include "platform/input/input.h"

#include <algorithm>

namespace eng {

void Input::push_pointer(const PointerEvent& e) {
  pointer_.push_back(e);
  position_ = e.screen;
  if (e.kind == PointerEvent::Kind::Down) {
    held_ = true;
    pressed_this_frame_ = true;
    release_pending_ = false;
  }
  if (e.kind == PointerEvent::Kind::Up) {
    if (pressed_this_frame_) release_pending_ = true;
    else held_ = false;
  }
}

void Input::push_key(const std::string& name) { keys_.push_back(name); }

bool Input::key_down(const std::string& name) {
  return std::find(keys_.begin(), keys_.end(), name) != keys_.end();
}

void Input::end_frame() {
  if (release_pending_) held_ = false;
  pressed_this_frame_ = release_pending_ = false;
  pointer_.clear();
  keys_.clear();
  text_.clear();
  wheel_ = 0;
}

void Input::reset() {
  end_frame();
  held_ = false;
  position_ = {};
}

}  // namespace eng
