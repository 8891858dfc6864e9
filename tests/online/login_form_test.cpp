// The login dialog's form over the real scene and template: bound and hidden at start-up, its
// fields, its checks in order and the notices of the error codes.
#include <gtest/gtest.h>

#include "kit/Dialog_notice.h"
#include "online/Dialog_login.h"
#include "online/Dialog_login_inputs.h"
#include "online/nanoo.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "tests/lobby/windows_world.h"

namespace {

using game::Dialog_login;
using game::Dialog_notice;
using game::InputText_email;
using test::LobbyWorld;

// Gives an empty string when no notice is shown, so a test can expect "" for no notice. isShow is
// asked first because a hidden notice may still hold its last text.
std::string notice_title() { return Dialog_notice::isShow() && Dialog_notice::t_title ? Dialog_notice::t_title->text() : ""; }
std::string notice_text() { return Dialog_notice::isShow() && Dialog_notice::t_desc ? Dialog_notice::t_desc->text() : ""; }

// Types `text` into the field and ends editing, as the player would.
void enter(game::InputText* field, const std::string& text) {
  // A failure here leaves only this helper, and the calling test goes on.
  ASSERT_TRUE(field && field->input);
  field->input->set_text(text);
  // Hands over what the field kept and not the text passed in, since the field may have refused
  // part of it, as it does beyond 30 characters.
  field->ValueChanged_complete(field->input->text());
}

class LoginForm : public testing::Test {
 protected:
  void SetUp() override {
    // A new save comes before the binding, so nothing remembered from another test is on the form.
    LobbyWorld::new_save();
    Dialog_login::Pre();
  }
  LobbyWorld w;
};

TEST_F(LoginForm, StartUpBindsTheFieldsAndHidesTheDialog) {
  ASSERT_TRUE(Dialog_login::tr);
  EXPECT_FALSE(Dialog_login::tr->active_self());
  ASSERT_TRUE(Dialog_login::inputEmail && Dialog_login::inputPassword && Dialog_login::inputPassword2);
  EXPECT_EQ(Dialog_login::inputEmail->t_Placeholder->text(), "E-MAIL");
  EXPECT_EQ(Dialog_login::inputPassword2->t_Placeholder->text(), "PASSWORD");
  // The two fields accept different sets of characters, and the password's is the larger.
  EXPECT_EQ(Dialog_login::inputEmail->allowedStrs.size(), 65u);
  EXPECT_EQ(Dialog_login::inputPassword->allowedStrs.size(), 91u);
  // Five characters too many are cut off; the text is not rejected as a whole.
  Dialog_login::inputEmail->input->set_text(std::string(35, 'a'));
  EXPECT_EQ(Dialog_login::inputEmail->input->text().size(), 30u) << "more than 30 characters are refused";

  // A second binding finds the components already there and keeps references to them.
  auto* before = Dialog_login::inputPassword.get();
  // Reset followed by Pre plays a second start-up. The same pointer afterwards shows that no
  // second component was added to the object.
  Dialog_login::Reset();
  Dialog_login::Pre();
  EXPECT_EQ(Dialog_login::inputPassword.get(), before);
}

TEST_F(LoginForm, TheEmailFieldKeepsOnlyAnAddressAndThePasswordIsNeverShownInClear) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"", false},        {"a@b.c", true},   {"name@host", false}, {"a b@c.d", false},
               {"a@b@c.d", false}, {"x.y@mail.example.org", true}, {"@b.c", false}, {"a@.c", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(InputText_email::IsValidEmail(c.text), c.valid) << c.text;
    enter(Dialog_login::inputEmail.get(), c.text);
    EXPECT_EQ(Dialog_login::inputEmail->strInput, c.valid ? c.text : "") << c.text;
  }
  // Called while typing is still going on: the placeholder shows one star for each of the six
  // characters.
  Dialog_login::inputPassword->ValueChanged_ing("s3cret");
  EXPECT_EQ(Dialog_login::inputPassword->t_Placeholder->text(), "******");
}

// Only the first failed check is told. Empty e-mail or password comes first, then a missing
// repeat, then a repeat that differs, and last the missing agreement. For instance, pw against px
// without the agreement reports the mismatch.
TEST_F(LoginForm, CommitChecksTheFieldsInOrder) {
  struct Case {
    bool signUp;
    const char *email, *password, *password2;
    bool agreed;
    int title, text;  // 0: no notice
  } cases[] = {
      {false, "", "pw", "", false, 4310, 4311},         {false, "a@b.c", "", "", false, 4310, 4311},
      {false, "a@b.c", "pw", "", false, 0, 0},          {true, "a@b.c", "pw", "", false, 4310, 4312},
      {true, "a@b.c", "pw", "px", false, 4306, 4307},   {true, "a@b.c", "pw", "pw", true, 0, 0},
      {true, "a@b.c", "pw", "pw", false, 1, 4313},
  };
  for (const auto& c : cases) {
    // A notice left by the previous case would otherwise be read as the result of this one.
    Dialog_notice::Hide();
    // The mode is chosen before the fields are filled. Opening sign-up also has to clear the
    // agreement tick: the sixth case sets it, and the last one expects it to be missing.
    if (c.signUp)
      Dialog_login::Press_signUp();
    else
      Dialog_login::Press_signIn();
    enter(Dialog_login::inputEmail.get(), c.email);
    enter(Dialog_login::inputPassword.get(), c.password);
    enter(Dialog_login::inputPassword2.get(), c.password2);
    // This press is a toggle, so it gives the agreement only from the unticked state.
    if (c.agreed) Dialog_login::Press_checkAgreePrivacy();
    Dialog_login::Press_commit();
    const std::string what = std::string(c.signUp ? "sign-up " : "sign-in ") + c.email + "/" + c.password + "/" + c.password2;
    EXPECT_EQ(notice_title(), c.title ? game::json::strUI(c.title) : "") << what;
    EXPECT_EQ(notice_text(), c.text ? game::json::strUI(c.text) : "") << what;
    // The flag must be down after each commit, whether the form was refused or passed, or the next
    // case could not commit.
    EXPECT_FALSE(Dialog_login::isProcess);
  }
}

TEST_F(LoginForm, ErrorCodesShowTheirNotices) {
  struct Case {
    const char* code;
    // A pair of zeros marks a code that this method answers with no notice.
    int title, text;
  } cases[] = {{"30007", 5046, 5047}, {"30004", 4013, 5049}, {"10008", 4302, 4303},
               {"30000", 4304, 4305}, {"30001", 4306, 4307}, {"70002", 0, 0}};
  for (const auto& c : cases) {
    Dialog_notice::Hide();
    Dialog_login::CheckErrorCode(c.code);
    EXPECT_EQ(notice_title(), c.title ? game::json::strUI(c.title) : "") << c.code;
    EXPECT_EQ(notice_text(), c.text ? game::json::strUI(c.text) : "") << c.code;
  }
  Dialog_notice::Hide();
  // A code outside the table still gets a notice. Its text is a template, so the code must appear
  // in it and no ## marker may be left.
  Dialog_login::CheckErrorCode("12345");
  EXPECT_NE(notice_text().find("12345"), std::string::npos);
  EXPECT_EQ(notice_text().find("##"), std::string::npos);
}

TEST_F(LoginForm, TheFormsGuestSignInNeverStartsUpTwice) {
  int prepares = 0;
  // The preparation is replaced by a counter, so the start-up is counted without being run.
  Dialog_login::calls().states_Prepare = [&] { ++prepares; };
  Dialog_login::Show("title");
  // Show leads to the first start-up without any press on the form.
  ASSERT_TRUE(w.frames_until([&] { return prepares > 0; }));
  // The form is brought up by hand after that start-up, so the guest press arrives when the player
  // is already signed in.
  Dialog_login::tr->set_active(true);
  w.finish(Dialog_login::Press_guest_checked());
  // Extra frames let a delayed second start-up show itself before the count is checked.
  w.frames(5);
  EXPECT_EQ(prepares, 1);
  EXPECT_FALSE(Dialog_login::tr->active_self()) << "the form closes";
  EXPECT_TRUE(game::nanoo::isLogin);
}

TEST_F(LoginForm, TheCheckBoxesToggleTheirMarks) {
  Dialog_login::Press_signUp();
  // Each box has separate on and off objects, so a toggle has to switch both; checking one would
  // miss a box showing two marks.
  eng::GameObject* agree = Dialog_login::trCheckboxPrivacy.get();
  EXPECT_TRUE(LobbyWorld::active(agree, "btn_agree/icon/off"));
  Dialog_login::Press_checkAgreePrivacy();
  EXPECT_TRUE(LobbyWorld::active(agree, "btn_agree/icon/on"));
  EXPECT_FALSE(LobbyWorld::active(agree, "btn_agree/icon/off"));
  Dialog_login::Press_checkAutoLogin();
  // The choice is read through the same query the game uses, besides the mark on screen.
  EXPECT_TRUE(Dialog_login::is_auto_login());
  EXPECT_TRUE(LobbyWorld::active(Dialog_login::trCheckboxAutoLogin.get(), "btn_check/icon/on"));
  Dialog_login::Press_checkAutoLogin();
  EXPECT_FALSE(Dialog_login::is_auto_login());
}

}  // namespace
