/*
 * Takes the text typed into the login form and keeps an accepted copy in strInput. Pre hooks the
 * node's field: each change redraws the placeholder through shown, and the end of editing passes
 * the text to ValueChanged_complete, which a subclass may make stricter. Press_commit of the
 * dialog reads strInput, not the field.
 */
#include "online/Dialog_login_inputs.h"

#include <regex>

#include "data/json.h"
#include "kit/Toast.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/utf8.h"

namespace game {
namespace {

std::vector<std::string> base_allowed() {
  std::vector<std::string> out;
  for (char c : std::string("qwertyuiopasdfghjklzxcvbnm")) out.emplace_back(1, c);
  for (char c : std::string("QWERTYUIOPASDFGHJKLZXCVBNM")) out.emplace_back(1, c);
  for (char c : std::string("1234567890-_@")) out.emplace_back(1, c);
  return out;
}

}  // namespace

void InputText::Pre() {
  eng::GameObject* me = &game_object();
  if (auto* f = me->get_component<eng::InputField>()) {
    f->character_limit = kCharacterLimit;
    input = f->ref_as<eng::InputField>();
    // The listeners hold a reference rather than the bare pointer, so an event arriving after this
    // component has gone does nothing.
    eng::Ref<InputText> self = ref_as<InputText>();
    f->on_end_edit.add([self](const std::string& t) {
      if (InputText* i = self.get()) i->ValueChanged_complete(t);
    });
    f->on_value_changed.add([self](const std::string& t) {
      if (InputText* i = self.get()) i->ValueChanged_ing(t);
    });
  }
  if (eng::GameObject* p = me->find("Placeholder"))
    if (auto* l = p->get_component<eng::Label>()) {
      // The placeholder repeats what the player types, so tags such as "<b>" must be drawn as
      // plain characters.
      l->set_rich_text(false);
      t_Placeholder = l->ref_as<eng::Label>();
    }
  Init();
}

void InputText::Init() {
  if (eng::Label* l = t_Placeholder.get()) l->set_text(placeholder());
  strInput.clear();
  // Set without notifying, since ValueChanged_ing would replace the placeholder's word with the
  // empty text.
  if (eng::InputField* f = input.get()) f->set_text_without_notify("");
}

void InputText::ValueChanged_ing(const std::string& text) {
  isInputing = true;
  if (eng::Label* l = t_Placeholder.get()) l->set_text(shown(text));
}

void InputText::ValueChanged_complete(const std::string& text) { strInput = text; }

void InputText::SetBlock(bool b) {
  isBlock = b;
  if (eng::InputField* f = input.get()) f->interactable = !b;
}

void InputText::Press_block() { Toast::Show(json::strUI(4010), "negative"); }

InputText_email::InputText_email() { allowedStrs = base_allowed(); }

bool InputText_email::IsValidEmail(std::string_view text) {
  if (text.empty()) return false;
  static const std::regex kEmail(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
  return std::regex_match(text.begin(), text.end(), kEmail);
}

void InputText_email::ValueChanged_complete(const std::string& text) {
  if (IsValidEmail(text))
    strInput = text;
  else
    Init();
}

InputText_password::InputText_password() {
  allowedStrs = base_allowed();
  for (const char* s : {"!", "#", "$", "%", "^", "&", "*", "(", ")", "=", "+", "[", "]", "{", "}", "~", "|", "`", ":",
                        ";", ".", ",", "<", ">", "/", "?"})
    allowedStrs.emplace_back(s);
}

std::string InputText_password::shown(const std::string& text) const {
  // Counts characters rather than bytes, so "é" gives one mark.
  return std::string(eng::utf8::count(text), '*');
}

}  // namespace game
