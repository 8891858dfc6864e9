// The default backend: the service embedded in the game, over one SQLite file in the app data folder.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend/backend.h"

namespace eng {

class EmbeddedStore;
struct BackendAccount;

// The store's file name inside the app data folder; the game and the operator commands share it.
inline constexpr std::string_view kBackendDbFileName = "backend.sqlite";
// The install name of the game on this machine; the operator commands act on its account.
inline constexpr std::string_view kBackendInstall = "device";

// The two-letter region of a locale name ("ko_KR.UTF-8" and "en-US" give "KR" and "US"), upper-cased;
// "" when the name carries none ("C", "POSIX", "en").
std::string country_from_locale(std::string_view locale);

struct EmbeddedBackendOptions {
  std::string db_path;
  // The system locale; a new account takes its country from it.
  std::string locale;
  // Which install of the store this client is. An install has one guest account; a second name
  // in the same file is a second device, which is how tests get a second account.
  std::string install = std::string(kBackendInstall);
  int busy_timeout_ms = 3000;
};

// Every call but the sign-in needs a signed-in account and fails with "NOT_SIGNED_IN" before it.
// The work runs inside the call; the answer still arrives through the dispatch queue.
class EmbeddedBackend : public Backend {
 public:
  explicit EmbeddedBackend(EmbeddedBackendOptions options);
  ~EmbeddedBackend() override;

  // False while the store is down (see EmbeddedStore); calls then fail with "STORE_UNAVAILABLE"
  // and a later call tries the open again.
  bool store_ok() const;
  const std::string& db_path() const { return options_.db_path; }
  // Where an unusable file found at open was moved, "" when none was.
  const std::string& set_aside_path() const;

 protected:
  void do_sign_in_guest(Reply reply) override;
  void do_storage_save(const std::string& key, const std::string& value, bool is_private, Reply reply) override;
  void do_storage_load(const std::string& key, Reply reply) override;
  void do_wallet_get(const std::string& currency_code, Reply reply) override;
  void do_wallet_get_all(Reply reply) override;
  void do_wallet_set(const std::vector<WalletItem>& items, Reply reply) override;
  void do_wallet_charge(const std::vector<WalletItem>& items, Reply reply) override;
  void do_wallet_subtract(const std::string& currency_code, std::int64_t amount, Reply reply) override;
  void do_wallet_init(Reply reply) override;
  void do_nickname_put(const std::string& nickname, bool check_exists, Reply reply) override;
  void do_nickname_get(Reply reply) override;
  void do_nickname_exists(const std::string& nickname, Reply reply) override;
  void do_coupon_use(const std::string& coupon_code, Reply reply) override;
  void do_leaderboard_record(const std::string& board_id, const std::string& record_id, double score,
                             const std::string& extra_data, Reply reply) override;
  void do_leaderboard_range(const std::string& board_id, int range_start, int range_end, Reply reply) override;
  void do_leaderboard_show(const std::string& board_id, const std::string& record_id, Reply reply) override;
  void do_leaderboard_delete(const std::string& board_id, const std::string& record_id, Reply reply) override;

 private:
  // Runs `op` for the signed-in account, or answers "NOT_SIGNED_IN".
  template <class Op>
  void as_account(const Reply& reply, Op&& op);

  EmbeddedBackendOptions options_;
  std::unique_ptr<EmbeddedStore> store_;
  std::optional<std::int64_t> account_;
};

}  // namespace eng
