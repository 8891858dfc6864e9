// The nickname field of the ranking window: filters what is typed and starts the change.
#pragma once
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/pointer.h"

namespace eng {
class InputField;
class Label;
}  // namespace eng

namespace game {

class Rank_nickname : public eng::Component, public eng::PointerHandler {
 public:
  // The longest nickname the field takes, in characters; names from the boards are cut to it too.
  static constexpr int kMaxLength = 12;
  // Removed from a typed name in this order: the characters first, so a blocked word broken up by
  // them is joined and then removed. Case-sensitive.
  static inline const std::vector<std::string> exceptKeys = {
      "`", "~", "_", "'", "$", "!", "@", "#", "%", "^", "&", "*", "(", ")", "-", "+", "=", "[", "]", "{",
      "}", ":", ";", ",", ".", "/", "?", " ", "fuck", "shit", "cunt"};

  eng::Ref<eng::InputField> input;
  eng::Ref<eng::Label> t_Placeholder;
  std::string temp_nickname;

  // Binds the field and its placeholder, listens to its edits, shows the current nickname.
  void Start() override;
  void OnDestroy() override;

  void SetUI();
  void SetTemp();
  void ValueChanged_ing(const std::string& str);
  // The end of an edit: an empty text changes nothing; otherwise the filtered name is asked for
  // (when anything is left of it) and put back into the field.
  void ValueChanged_complete(std::string str);

  // The typed text without the blocked strings, cut to kMaxLength characters.
  static std::string Filter(std::string str);

  uint32_t pointer_events() const override { return Click; }
  void on_pointer_click(const eng::PointerData&) override { SetTemp(); }

  const char* type_name() const override { return "Rank_nickname"; }
};

}  // namespace game
