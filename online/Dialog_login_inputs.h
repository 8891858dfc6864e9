// The login form's text inputs: the e-mail field, which keeps only a well-formed address, and the
// password fields. Each sits on a node with an input field and a "Placeholder" label.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace eng {
class InputField;
class Label;
}  // namespace eng

namespace game {

class InputText : public eng::Component {
 public:
  static constexpr int kCharacterLimit = 30;

  eng::Ref<eng::Label> t_Placeholder;
  eng::Ref<eng::InputField> input;
  bool isBlock = false;
  bool isInputing = false;
  // The accepted text; "" until editing ends with something the field keeps.
  std::string strInput;
  std::vector<std::string> allowedStrs;

  // Takes the node's field (30 characters at most) and placeholder, listens to it, then Init.
  void Pre();
  // The placeholder's word, and both texts empty.
  void Init();
  void ValueChanged_ing(const std::string& text);
  virtual void ValueChanged_complete(const std::string& text);
  void SetBlock(bool b);
  void Press_block();

 protected:
  virtual const char* placeholder() const = 0;
  // What the placeholder shows of the text being typed.
  virtual std::string shown(const std::string& text) const { return text; }
};

class InputText_email : public InputText {
 public:
  InputText_email();
  // One "@", no white space, and a dot after the "@" with a character on each side.
  static bool IsValidEmail(std::string_view text);
  void ValueChanged_complete(const std::string& text) override;
  const char* type_name() const override { return "InputText_email"; }

 protected:
  const char* placeholder() const override { return "E-MAIL"; }
};

class InputText_password : public InputText {
 public:
  InputText_password();
  const char* type_name() const override { return "InputText_password"; }

 protected:
  const char* placeholder() const override { return "PASSWORD"; }
  // A password is never drawn in clear: the placeholder shows one mark a character.
  std::string shown(const std::string& text) const override;
};

}  // namespace game
