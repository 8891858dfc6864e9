// Pointer events as UI components receive them, and the interface a component implements to get them.
#pragma once
#include <cstdint>

#include "platform/core/types.h"

namespace eng {

struct PointerData {
  int id = 0;              // 0 mouse, 1+ fingers
  Vec2 position;           // output pixels, y down
  Vec2 press_position;     // where the pointer went down
  Vec2 delta;              // since the previous event of this pointer
  float wheel = 0;         // wheel steps, positive up
};

// A component that takes pointer events. Each event goes to the nearest object, from the one hit
// upwards, with an active component whose pointer_events() includes it, and there to every such
// component in component order (a button and a hold-to-repeat component on one node both hear it).
class PointerHandler {
 public:
  enum : uint32_t {
    Down = 1,
    Up = 2,
    Click = 4,
    Drag = 8,
    Scroll = 16,
    // Dragging starts at the first move instead of past the drag threshold (sliders).
    ImmediateDrag = 32,
  };
  virtual ~PointerHandler() = default;
  virtual uint32_t pointer_events() const = 0;

  virtual void on_pointer_down(const PointerData&) {}
  // To the object that got the down, when the pointer lifts or a drag elsewhere takes it over.
  virtual void on_pointer_up(const PointerData&) {}
  // Up over the same object that got the down, without a drag in between.
  virtual void on_pointer_click(const PointerData&) {}
  virtual void on_begin_drag(const PointerData&) {}
  virtual void on_drag(const PointerData&) {}
  virtual void on_end_drag(const PointerData&) {}
  virtual void on_scroll(const PointerData&) {}
};

}  // namespace eng
