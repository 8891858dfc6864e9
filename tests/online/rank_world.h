// The lobby's scene over a real embedded store, with the player signed in through the game's own
// sign-in, the preference store on a file in the data folder and the ranking window bound.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "kit/config_sys.h"
#include "online/Rank.h"
#include "online/nanoo.h"
#include "online/nanoo_account_guest.h"
#include "online/nanoo_nickname.h"
#include "platform/app/app.h"
#include "platform/backend/operator_commands.h"
#include "platform/io/prefs.h"
#include "tests/lobby/windows_world.h"

namespace test {

class RankWorld : public LobbyWorld {
 public:
  explicit RankWorld(std::string dir = {}) : LobbyWorld(std::move(dir)) {
    eng::prefs().open(eng::AppPaths::join(this->dir(), "prefs.json"));
    eng::App::set_internet_reachable(true);
    game::config_sys::isCheat = false;
    new_save();
    sign_in();
    game::Rank::Pre();
    fake->clear_calls();
  }
  ~RankWorld() { eng::App::set_internet_reachable(true); }

  // The game's guest sign-in and account step: the user info, and the open id as nickname.
  void sign_in() {
    game::nanoo::userInfo = finish(game::nanoo_account_guest::SignIn());
    finish(game::nanoo_nickname::Check_unique());
  }

  // A board as an operator reads it: one "rank<TAB>id<TAB>score<TAB>extra" line per record.
  std::vector<std::string> board(const std::string& id) const {
    std::ostringstream out, err;
    const int rc = eng::run_backend_command(db_path(), {"board", id}, out, err);
    EXPECT_EQ(rc, 0) << err.str();
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // One record's line as board() gives it.
  static std::string row(int rank, const std::string& id, long long score, const std::string& extra) {
    return std::to_string(rank) + "\t" + id + "\t" + std::to_string(score) + "\t" + extra;
  }
};

}  // namespace test
