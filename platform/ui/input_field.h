// A one-line text input: focus on tap, typed text and backspace, a character limit, end-edit.
#pragma once
#include <string>

#include "platform/core/event.h"
#include "platform/render/renderer.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_element.h"

namespace eng {

class Label;
class Graphic;

enum class ContentType : uint8_t { Standard, Password };

class InputField : public Selectable {
 public:
  // Raised with the new text after each change, typed or set.
  Event<const std::string&> on_value_changed;
  // Raised with the text when editing ends: return, a tap elsewhere, or the field going inactive.
  Event<const std::string&> on_end_edit;

  // Code points; 0 is no limit. Typing past it is refused; set_text cuts to it.
  int character_limit = 0;
  // Password shows one '*' per code point.
  ContentType content_type = ContentType::Standard;

  const std::string& text() const { return text_; }
  void set_text(std::string t);
  void set_text_without_notify(std::string t);

  bool focused() const;
  // Starts editing (as a tap does) when the field is interactable.
  void activate();
  // Ends editing and raises on_end_edit; nothing when not focused.
  void deactivate();

  // The label that shows the text (default child "Text") and the graphic shown while it is empty
  // (default child "Placeholder").
  void set_text_label(Label* l);
  void set_placeholder(Graphic* g);
  Label* text_label() const;

  // Applies this frame's typed text, backspace and return. The UI system calls it while focused.
  void process_typing();
  // Draws the blinking caret after the text while focused.
  void draw_caret(Renderer& r, float alpha);

  uint32_t pointer_events() const override { return Down; }
  void on_pointer_down(const PointerData&) override { activate(); }

  // Keys: text, character_limit, content_type ("standard", "password"), text_label and
  // placeholder (paths below this node), interactable.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const final { return ui_type_name(UiKind::InputField); }
  void Awake() override;
  void OnDisable() override;

 private:
  std::string limited(std::string t) const;
  void apply(std::string t, bool notify);
  void refresh();

  std::string text_;
  std::string label_path_ = "Text", placeholder_path_ = "Placeholder";
  Ref<Component> label_, placeholder_;
  double focus_time_ = 0;
};

}  // namespace eng
