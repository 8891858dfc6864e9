/*
 * Lets the player type a deposit amount on a keypad instead of moving the bank's slider. Keys edit
 * the text in selected_strNum, SetUI_num redraws it after each change, and a submitted number goes
 * to Bank::Set_slider. The upper limit comes from Bank::gem_current, so that must have been read
 * first.
 */
#include "economy/Bank_input.h"

#include <algorithm>

#include "data/json.h"
#include "economy/Bank.h"
#include "kit/Toast.h"
#include "kit/debug.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/ui/label.h"

namespace game {
namespace {

bool g_missing_reported = false;

// With 750 gems the limit is 750, with 5000 it is 2000. With 60 it falls below the minimum of 100,
// and isAllowed then rejects every number.
int max_allowed() { return std::min(Bank::gem_current, Bank::max_deposit); }

}  // namespace

bool Bank_input::Bind() {
  if (tr) return true;
  eng::GameObject* root = v::trUI();
  eng::GameObject* w = root ? root->find("window/keypad") : nullptr;
  if (!w) {
    if (!g_missing_reported) eng::Log::error("Bank_input: no window \"window/keypad\" under the UI root");
    g_missing_reported = true;
    return false;
  }
  tr = w->ref();
  trKeys = ui::node_ref(w, "layout/keys");
  t_num = ui::label_ref(w, "layout/num/t");
  ui::wire(w, "btn_close", &Press_close);
  ui::wire(w, "layout/btns/btn_close", &Press_close);
  ui::wire(w, "layout/btns/btn_submit", &Press_submit);
  if (eng::GameObject* keys = trKeys.get()) {
    ui::wire(keys, "del", &Press_del);
    for (int digit = 0; digit <= 9; ++digit) ui::wire(keys, tool::StrN(digit), [digit] { Press_num(digit); });
  }
  return true;
}

void Bank_input::Pre() {
  if (!Bind()) return;
  tr->set_active(false);
}

void Bank_input::Show() {
  if (!Bind()) return;
  selected_strNum = "0";
  SetUI_num();
  std::string desc = Bank::Replace(json::strUI(346), "{min}", tool::Set_yellow(tool::StrN(Bank::min_deposit)));
  desc = Bank::Replace(desc, "{max}", tool::Set_yellow(tool::StrN(max_allowed())));
  ui::set_label(tr.get(), "layout/t_desc", desc);
  tool::ShowLayout(tr.get());
}

void Bank_input::Hide() {
  selected_strNum = "0";
  if (tr) tool::HideLayout(tr.get());
}

// Closing drops the typed number and leaves the slider as it was.
void Bank_input::Press_close() { Hide(); }

void Bank_input::Press_num(int num) {
  if (num < 0 || num > 9) return;
  const char digit = static_cast<char>('0' + num);
  // A lone "0" stands for no input, so the first digit replaces it: 5 gives "5", not "05".
  if (selected_strNum == "0") selected_strNum = std::string(1, digit);
  else if (static_cast<int>(selected_strNum.size()) < kMaxDigits) selected_strNum += digit;
  SetUI_num();
}

void Bank_input::Press_del() {
  if (selected_strNum == "0") return;
  selected_strNum.pop_back();
  // The text is never left empty, so Number always has a digit to read: "15" becomes "1", then
  // "0".
  if (selected_strNum.empty()) selected_strNum = "0";
  SetUI_num();
}

int Bank_input::Number() { return tool::ToInt(selected_strNum); }

bool Bank_input::isAllowed(int n) { return n >= Bank::min_deposit && n <= max_allowed(); }

void Bank_input::SetUI_num() {
  const int n = Number();
  debug::show(" :::::::::::::: target gem : " + tool::StrN(n));
  const std::string text = tool::StrN(n);
  if (eng::Label* t = t_num.get()) tool::SetLabel(t, isAllowed(n) ? text : "<color=red>" + text + "</color>");
}

void Bank_input::Press_submit() {
  const int n = Number();
  // A refused number keeps the keypad open for correction.
  if (!isAllowed(n)) {
    Toast::Show(json::strUI(347), "negative");
    return;
  }
  Bank::Set_slider(n);
  Hide();
}

void Bank_input::Reset() {
  g_missing_reported = false;
  tr = trKeys = {};
  t_num = {};
  selected_strNum = "0";
}

}  // namespace game
