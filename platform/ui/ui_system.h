// The UI event system and drawing: pointer routing to the topmost raycast target, and the canvas walk.
#pragma once
#include <optional>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_layout.h"

namespace eng {

class Canvas;
class InputField;

class UiSystem {
 public:
  // Routes this frame's Input pointer events and wheel to UI components, then feeds the focused
  // input field its typed text. Layouts are rebuilt first when there is pointer input. Call at the
  // start of each frame.
  static void dispatch_input();
  // Rebuilds layouts, then draws every enabled root canvas in tree order: per node its graphic,
  // then its children, under canvas group alpha and mask clips.
  static void render(Renderer& r);

  // The topmost raycast target under a point in output pixels, or null. Later siblings lie on top;
  // inactive nodes, disabled graphics and subtrees of a canvas group that doesn't block raycasts are
  // passed over, and masks clip what their children can take.
  static GameObject* hit_test(Vec2 screen);
  // A node's rect in output pixels ((x, y) its top-left corner), after a layout rebuild; empty when
  // the node is not under a canvas.
  static Rect screen_rect(const GameObject* o);

  // Frame and rect of a node in canvas units (y up), from its canvas down; false / nullopt when it
  // is not under a canvas. The canvas is the topmost one above the node. No layout rebuild.
  static bool resolve(const GameObject* o, NodeFrame& out, Canvas** canvas = nullptr);
  static std::optional<Rect> world_rect(const GameObject* o);
  // A point in output pixels in the canvas units of the node's canvas.
  static std::optional<Vec2> screen_to_canvas(const GameObject* o, Vec2 screen);

  // The input field being edited, or null. While there is one, the backend should collect text input.
  static InputField* focused_field();
  static bool text_input_active() { return focused_field() != nullptr; }
  // Moves focus without raising end-edit; InputField::activate/deactivate are the public way.
  static void set_focus(InputField* f);

  // Drops pointer presses and focus (a fresh game, tests).
  static void reset();

  // Registries kept by the components themselves while they are enabled.
  static void add_canvas(Canvas* c);
  static void remove_canvas(Canvas* c);
  static void add_layout(Component* c);
  static void remove_layout(Component* c);
  static const std::vector<Component*>& layouts();
};

// Adds every toolkit component to ComponentRegistry under its template name.
void register_ui_components();

}  // namespace eng
