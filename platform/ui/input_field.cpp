/*
 * Holds one line of text and mirrors it into a label, with a placeholder enabled while the text is
 * empty. The setters and typing all go through apply, which cuts to the limit, drops unchanged
 * text, refreshes the label and then may raise the change event. Focus is one pointer in the UI
 * system, not a flag here, and typing and the caret do nothing without it.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_props.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/utf8.h"

namespace eng {

namespace {
// Typed text without control characters: the field holds one line.
std::string printable(std::string_view s) {
  // Works on bytes. Those of multi-byte UTF-8 characters are 0x80 or above and pass thanks to the
  // unsigned cast; as signed chars they would be negative and get dropped.
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out.push_back(c);
  return out;
}
}  // namespace

std::string InputField::limited(std::string t) const {
  if (character_limit > 0) t.resize(utf8::offset_of(t, static_cast<size_t>(character_limit)));
  return t;
}

void InputField::apply(std::string t, bool notify) {
  t = limited(std::move(t));
  // Compared after the cut, so adding to a full field raises no event.
  if (t == text_) return;
  text_ = std::move(t);
  // The label is updated first, so a listener finds field and label in agreement.
  refresh();
  if (notify) on_value_changed.raise(text_);
}

void InputField::set_text(std::string t) { apply(std::move(t), true); }
void InputField::set_text_without_notify(std::string t) { apply(std::move(t), false); }

bool InputField::focused() const { return UiSystem::focused_field() == this; }

void InputField::activate() {
  if (focused() || !active_and_enabled() || !is_interactable()) return;
  UiSystem::set_focus(this);
  focus_time_ = Time::unscaled_time();
}

void InputField::deactivate() {
  if (!focused()) return;
  // Focus is cleared before the event, so a listener that calls deactivate again does not raise it
  // twice.
  UiSystem::set_focus(nullptr);
  on_end_edit.raise(text_);
}

// The cast holds because label_ is filled only by set_text_label, which takes a Label.
Label* InputField::text_label() const { return static_cast<Label*>(label_.get()); }

void InputField::set_text_label(Label* l) {
  label_ = l ? l->ref_as<Component>() : Ref<Component>();
  if (l) l->set_rich_text(false);
  refresh();
}

void InputField::set_placeholder(Graphic* g) {
  placeholder_ = g ? g->ref_as<Component>() : Ref<Component>();
  refresh();
}

void InputField::refresh() {
  if (Label* l = text_label()) {
    if (content_type == ContentType::Password)
      l->set_text(std::string(utf8::count(text_), '*'));
    else
      l->set_text(text_);
  }
  if (Component* p = placeholder_.get()) p->set_enabled(text_.empty());
}

void InputField::process_typing() {
  if (!focused()) return;
  // A field can stop being interactable while focused; editing then ends with the text so far, and
  // this frame's input is ignored.
  if (!active_and_enabled() || !is_interactable()) {
    deactivate();
    return;
  }
  std::string t = text_;
  if (const std::string& typed = Input::text(); !typed.empty()) {
    std::string add = printable(typed);
    if (character_limit > 0) {
      // Only the typed part is cut: a limit of 5 with 3 code points present takes 2 more.
      const size_t have = utf8::count(t);
      const size_t room = have >= size_t(character_limit) ? 0 : size_t(character_limit) - have;
      add.resize(utf8::offset_of(add, room));
    }
    t += add;
  }
  // Runs after this frame's typed text is added, so it removes the newest code point, with all its
  // bytes.
  if (Input::key_down("backspace") && !t.empty()) t.resize(utf8::last_start(t));
  // Applied before return is handled, so on_end_edit carries this frame's typing.
  apply(std::move(t), true);
  if (Input::key_down("return")) deactivate();
}

void InputField::draw_caret(Renderer& r, float alpha) {
  if (!focused()) return;
  // Visible in the first half of each second since focus: 2.3 s draws, 2.7 s does not.
  if (std::fmod(Time::unscaled_time() - focus_time_, 1.0) >= 0.5) return;
  Label* l = text_label();
  if (!l || !l->active_and_enabled()) return;
  const Rect& px = l->drawn_rect();
  const TextLayout& lay = l->layout();
  const float h = lay.caret_height;
  // With no lines, the caret's own height is taken off by the alignment fraction: at 0.5 and
  // height 20 it moves up 10.
  const float y = px.y + l->drawn_offset_y() + (lay.lines == 0 ? -h * align_y_from_top(l->alignment()) : 0) + lay.caret.y;
  Color c = l->color;
  c.a *= alpha;
  r.fill_rect({px.x + lay.caret.x, y, std::max(1.0f, h * 0.08f), h}, c);
}

void InputField::configure(const nlohmann::json& j) {
  Selectable::configure(j);
  props::read(j, "character_limit", character_limit, *this);
  if (character_limit < 0) character_limit = 0;
  static constexpr props::Named<ContentType> kTypes[] = {{"standard", ContentType::Standard},
                                                          {"password", ContentType::Password}};
  props::read_enum(j, "content_type", content_type, kTypes, *this);
  props::read(j, "text_label", label_path_, *this);
  props::read(j, "placeholder", placeholder_path_, *this);
  // Read after the limit, so the text is cut to the new one.
  std::string t = text_;
  props::read(j, "text", t, *this);
  set_text_without_notify(std::move(t));
}

void InputField::Awake() {
  // A label already set in code wins over the path.
  if (!label_) {
    if (GameObject* o = game_object().find(label_path_))
      if (auto* l = o->get_component<Label>()) set_text_label(l);
  }
  if (!placeholder_) {
    if (GameObject* o = game_object().find(placeholder_path_))
      if (auto* g = o->get_component<Graphic>()) set_placeholder(g);
  }
  refresh();
}

void InputField::OnDisable() { deactivate(); }

}  // namespace eng
