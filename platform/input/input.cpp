#include "platform/input/input.h"

#include <algorithm>

namespace eng {

void Input::push_pointer(const PointerEvent& e) {
  pointer_.push_back(e);
  position_ = e.screen;
  if (e.kind == PointerEvent::Kind::Down) held_ = true;
  if (e.kind == PointerEvent::Kind::Up) held_ = false;
}

void Input::push_key(const std::string& name) { keys_.push_back(name); }

bool Input::key_down(const std::string& name) {
  return std::find(keys_.begin(), keys_.end(), name) != keys_.end();
}

void Input::end_frame() {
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
