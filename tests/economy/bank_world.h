// The lobby's headless world with the bank's helpers: the server clock moved by hand, a wallet
// that can answer late, and deposits made the way the detail screen makes them.
#pragma once
#include <chrono>

#include "data/Resource.h"
#include "data/userData.h"
#include "economy/Bank.h"
#include "kit/time.h"
#include "tests/lobby/windows_world.h"

namespace test {

class BankWorld : public LobbyWorld {
 public:
  using LobbyWorld::LobbyWorld;

  // The server clock at `t`, held there (frames add their few milliseconds).
  static void set_now(game::DateTime t) {
    game::time::checkedTime = t;
    game::time::offset = 0;
  }
  static void advance(std::chrono::seconds s) { set_now(game::time::now() + s); }

  // Every wallet call answers `frames` frames late, until `on_time`.
  void answer_late(int frames = 6) {
    for (auto call : {eng::BackendCall::WalletGetAll, eng::BackendCall::WalletGet, eng::BackendCall::WalletSet})
      fake->set_reply(call, eng::FakeReply::delegate().after_frames(frames));
  }
  void on_time() {
    for (auto call : {eng::BackendCall::WalletGetAll, eng::BackendCall::WalletGet, eng::BackendCall::WalletSet})
      fake->clear_reply(call);
  }

  int gems() { return finish(game::Resource::getValue("GEM")); }
  int bank_gems() { return finish(game::Resource::getValue("GEM_BANK")); }

  // Opens the bank, the term's detail screen, sets the amount and confirms.
  void deposit(int amount, int day) {
    finish(game::Bank::Show());
    game::Bank::Press_detail(day);
    game::Bank::Set_slider(amount);
    finish(game::Bank::Press_confirm_deposit());
  }
};

}  // namespace test
