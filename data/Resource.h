// The currency API: balances read, paid and spent through the pending queue, and the counters of the HUD and shop.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Label;
}

namespace game {

struct Spend;

// What the currency API calls of services built elsewhere. The defaults do nothing (or read 0)
// until those services exist; tests swap in recorders.
struct Resource_calls {
  // Redraws the leader panel's idea-piece bar; started, not awaited.
  std::function<void()> Lobby_leader_SetUI_ideaPiece;
  // Lights the fund button's badge when a fund step can be claimed.
  std::function<void()> Fund_Check_new;
  std::function<bool()> userData_Save;
  // The battle's coins, its population and the population the selected camp allows.
  std::function<int()> StageManager_coin;
  std::function<int()> StageManager_population;
  std::function<int()> StageManager_population_cap;

  static Resource_calls defaults();
};

// Balances are never held here: each read is the wallet's part plus the pending amount.
class Resource {
 public:
  // The HUD's resource bar "window/hud/resource" and its parts, and the shop's labels; bound by Pre.
  static inline eng::Ref<eng::GameObject> tr, objDiamond, objCoin, objIdea, objPopulation, trTimeTicket;
  static inline eng::Ref<eng::Label> t_gem, t_coin, t_diamond, t_idea, t_population, t_timeTicket;
  static inline eng::Ref<eng::Label> t_gemShop, t_diamondShop, t_timeTicketShop, t_ideaShop;

  // The currency keys of the API (those of the queue).
  static bool isKey(std::string_view key);

  // The current balance. An unknown key reads 0 with a log line. While the wallet cannot be read
  // this is the pending amount alone, never more than the player has.
  static eng::Task<int> getValue(std::string resource_key);
  // Pays `amount`. Each full 100 idea pieces become an idea at once; pieces paid while another
  // payment is converting are converted once. False (logged, nothing queued) for an unknown key
  // or a negative amount.
  static eng::Task<bool> Increase(std::string resource_key, int amount);
  // Spends `amount`: refused (false, logged, nothing queued) when the balance is short, the key is
  // unknown or the amount negative. Spent ideas count toward the fund and save the model.
  static eng::Task<bool> Decrease(std::string resource_key, int amount);

  // Spends `spend.amount` of `spend.key` and pays its rewards and its effect on the save, all or
  // nothing across a kill (userData_spend): refused (false, logged, nothing queued or changed)
  // when the balance is short, a key or amount is not taken, the effect's values no longer read
  // as expected or the save cannot be written.
  static eng::Task<bool> Spend(game::Spend spend);

  // Which counters the bar shows (lobby or battle) and the account currencies in their labels.
  static eng::Task<void> SetUI();
  static eng::Task<void> SetUI_gem(int gem_current);
  static eng::Task<void> SetUI_diamond(int diamond_current);
  static eng::Task<void> SetUI_timeTicket();
  // Reads the gems and writes their labels; started, not awaited.
  static void SetUI_gem_current();
  static void SetUI_coin();
  static void SetUI_population();

  // Finds the labels under the UI root; a missing node is logged once and its label stays unset.
  static void Pre();

  // The K format: 1000 or more as floor(value / 100) / 10 in single precision with one decimal
  // and "K" (12345 gives "12.3K"); smaller values as the plain integer.
  static std::string StrK(int value);

  static Resource_calls& calls();
  // The composition root adds the calls into the layers above; Reset returns to them.
  static void install_calls(Resource_calls c);
  static void Reset();
};

}  // namespace game
