/*
 * Collects pointer, key, text and wheel input in static state, which end_frame empties once the
 * frame has run. The pointer position and the held flag outlive the frame, and reset clears those
 * too.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>

namespace eng {

void Input::push_pointer(const PointerEvent& e) {
  pointer_.push_back(e);
  position_ = e.screen;
  if (e.kind == PointerEvent::Kind::Down) {
    held_ = true;
    pressed_this_frame_ = true;
    // A new press cancels a release noted earlier in the frame: Down, Up, Down leaves the pointer
    // held after end_frame.
    release_pending_ = false;
  }
  if (e.kind == PointerEvent::Kind::Up) {
    if (pressed_this_frame_) release_pending_ = true;
    else held_ = false;
  }
}

void Input::push_key(const std::string& name) { keys_.push_back(name); }

const std::vector<std::string>& Input::key_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n{"escape", "backquote", "return", "backspace", "tab",
                               "left",   "right",     "up",     "down"};
    for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
    n.emplace_back("space");
    return n;
  }();
  return names;
}

std::string Input::key_name(const std::string& name) {
  std::string lower = name;
  // std::tolower is undefined for negative values other than EOF, so the char goes through
  // unsigned char first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto& names = key_names();
  return std::find(names.begin(), names.end(), lower) != names.end() ? lower : std::string();
}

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
  // end_frame drops the held flag only when a release is pending.
  held_ = false;
  position_ = {};
}

}  // namespace eng
