/*
 * Takes a nickname from a text input, filters it and starts the change. Start binds the input and
 * subscribes with this as the key, which OnDestroy needs to remove the listeners. A finished edit
 * passes through Filter to ChangeNickname and back into the field, while the placeholder is drawn
 * from nanoo::nickname().
 */
#include "online/Rank_nickname.h"

#include "online/nanoo.h"
#include "online/nanoo_nickname.h"
#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/utf8.h"

namespace game {

// The cut comes after the removals, so removed characters do not count towards the limit: "a_b c"
// becomes "abc". It falls on a character boundary, so a multi-byte character is not split.
std::string Rank_nickname::Filter(std::string str) {
  for (const std::string& key : exceptKeys)
    for (size_t at = str.find(key); at != std::string::npos; at = str.find(key, at)) str.erase(at, key.size());
  return str.substr(0, eng::utf8::offset_of(str, kMaxLength));
}

void Rank_nickname::Start() {
  eng::InputField* field = game_object().get_component<eng::InputField>();
  if (!field) {
    eng::Log::warn("Rank_nickname: \"" + game_object().path() + "\" has no text input");
    return;
  }
  input = field->ref_as<eng::InputField>();
  field->character_limit = kMaxLength;
  if (eng::GameObject* p = game_object().find("Placeholder"))
    if (auto* l = p->get_component<eng::Label>()) t_Placeholder = l->ref_as<eng::Label>();
  eng::Ref<Rank_nickname> self = ref_as<Rank_nickname>();
  field->on_end_edit.add(
      [self](const std::string& s) {
        if (Rank_nickname* me = self.get()) me->ValueChanged_complete(s);
      },
      this);
  field->on_value_changed.add(
      [self](const std::string& s) {
        if (Rank_nickname* me = self.get()) me->ValueChanged_ing(s);
      },
      this);
  SetUI();
}

void Rank_nickname::OnDestroy() {
  if (eng::InputField* field = input.get()) {
    field->on_end_edit.remove_key(this);
    field->on_value_changed.remove_key(this);
  }
}

void Rank_nickname::SetUI() {
  if (eng::Label* l = t_Placeholder.get()) {
    // The nickname may have come from anywhere: drawn as typed.
    l->set_rich_text(false);
    const std::string name = nanoo::nickname();
    // An open id given at sign-in is longer than any typed name; the field shows what it holds.
    l->set_text(name.substr(0, eng::utf8::offset_of(name, kMaxLength)));
  }
}

void Rank_nickname::SetTemp() {
  const std::string name = nanoo::nickname();
  // Keeps the name in use as the edit goes on, not the text being typed.
  temp_nickname = name.empty() ? "unknown" : name;
}

void Rank_nickname::ValueChanged_ing(const std::string&) { SetTemp(); }

void Rank_nickname::ValueChanged_complete(std::string str) {
  if (!str.empty()) {
    str = Filter(std::move(str));
    // The change is not awaited, so SetUI below may still draw the previous name.
    if (!str.empty()) eng::spawn(nanoo_nickname::ChangeNickname(str));
  }
  // Written without notifying, or the field would report the write as another change and call
  // ValueChanged_ing.
  if (eng::InputField* field = input.get()) field->set_text_without_notify(str);
  SetUI();
}

}  // namespace game
