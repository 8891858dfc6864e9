// The game-backend service SDK: account, cloud storage, wallet, nicknames, coupons, leaderboards.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

namespace detail {
struct BackendShared;
}

// The status of every successful answer; anything else is a failure.
inline constexpr std::string_view kBackendSuccess = "SUCCESS";
// The status this layer gives the failures it makes itself (time-outs, refusals of the store).
inline constexpr std::string_view kBackendFailure = "FAILURE";

// Error codes the layer and the embedded service answer with. A failure's value map carries the
// same text under "ErrorCode".
namespace backend_error {
inline constexpr std::string_view kTimeout = "TIMEOUT";
inline constexpr std::string_view kNotSignedIn = "NOT_SIGNED_IN";
inline constexpr std::string_view kStoreFailed = "STORE_FAILED";
// The store cannot be reached for now (full disk, lock held, unreadable file); nothing was changed.
inline constexpr std::string_view kStoreUnavailable = "STORE_UNAVAILABLE";
inline constexpr std::string_view kValueTooLarge = "VALUE_TOO_LARGE";
inline constexpr std::string_view kNicknameTaken = "NICKNAME_TAKEN";
inline constexpr std::string_view kNicknameInvalid = "NICKNAME_INVALID";
inline constexpr std::string_view kCurrencyUnknown = "CURRENCY_UNKNOWN";
inline constexpr std::string_view kBalanceNegative = "BALANCE_NEGATIVE";
inline constexpr std::string_view kAmountInvalid = "AMOUNT_INVALID";
inline constexpr std::string_view kCouponUnknown = "COUPON_UNKNOWN";
inline constexpr std::string_view kCouponUsed = "COUPON_USED";
inline constexpr std::string_view kRecordNotFound = "RECORD_NOT_FOUND";
inline constexpr std::string_view kRecordNotOwned = "RECORD_NOT_OWNED";
inline constexpr std::string_view kScoreInvalid = "SCORE_INVALID";
inline constexpr std::string_view kRangeInvalid = "RANGE_INVALID";
}  // namespace backend_error

// One answer. `values` is the answer's value map: a JSON object, or null when the answer carries
// none (callers must expect that, and members of unexpected types, from any implementation).
struct BackendResult {
  std::string status;
  std::string error_code;
  std::string raw;
  nlohmann::ordered_json values;

  bool ok() const { return status == kBackendSuccess; }
  bool has_values() const { return values.is_object(); }

  // A success whose raw text is the dump of `values`.
  static BackendResult success(nlohmann::ordered_json values);
  // A failure with status kBackendFailure and the value map {"ErrorCode": code}.
  static BackendResult failure(std::string_view error_code);
};

// The raw text of a value map. Never throws: text that is not UTF-8 is written with replacement
// characters (the value map itself keeps the bytes as given).
std::string backend_json_text(const nlohmann::ordered_json& values);

// Runs exactly once, on the main thread, never inside the call that was given it.
using BackendCallback = std::function<void(const BackendResult&)>;

struct BackendCallOptions {
  // Seconds of the backend's clock after which an unanswered call fails with "TIMEOUT";
  // 0 or less waits forever. An answer that arrives later is dropped.
  double timeout_seconds = 0;
};

// A wallet entry as the set and charge calls carry it.
struct WalletItem {
  std::string currency_code;
  std::int64_t currency_amount = 0;
};

// The wallet's currency codes, in the order the operator listing uses.
inline constexpr std::string_view kWalletCodes[] = {"GE", "GD", "DI", "DD", "ID", "IP", "TT"};

enum class BackendCall {
  SignInGuest,
  StorageSave,
  StorageLoad,
  WalletGet,
  WalletGetAll,
  WalletSet,
  WalletCharge,
  WalletSubtract,
  WalletInit,
  NicknamePut,
  NicknameGet,
  NicknameExists,
  CouponUse,
  LeaderboardRecord,
  LeaderboardRange,
  LeaderboardShow,
  LeaderboardDelete,
};
// "sign_in_guest", "storage_save", ...: the name the log uses for the call.
std::string_view backend_call_name(BackendCall call);

// The SDK client. The public calls guarantee the callback contract for every implementation:
// each answer is posted through eng::Dispatch, a second answer is dropped, and a time-out fails
// the call. Implementations override the do_ hooks and may answer from any thread, at any time,
// inline or later; answer values never reach the log, only the call, status and error code.
//
// Answers on success (value map members):
//   sign_in_guest:      "openID", "nickname" ("unknown" until one is set), "country" (when known)
//   storage_save:       "StorageKey"
//   storage_load:       "StorageKey", "StorageValue" (absent when the slot was never written)
//   wallet_get:         "currency", "amount"
//   wallet_get_all:     "items": [{"currency", "amount"}] for every currency the wallet holds
//   wallet_set/charge/init: "Items": [{"currency_code", "currency_amount"}] balances now stored
//   wallet_subtract:    "currency", "amount" (the balance after subtracting)
//   nickname_put/get:   "nickname"
//   nickname_exists:    "status": "EXISTS" or "NOT_EXISTS"
//   coupon_use:         "Items": [{"ItemCode" (text), "ItemCount" (number)}]
//   leaderboard_record: "RecordId", "Score"
//   leaderboard_range:  "Items": [{"Rank", "RotationCount", "RecordId", "Score", "ExtraData"}]
//   leaderboard_show:   "Rank", "RotationCount", "RecordId", "Score", "ExtraData"
//   leaderboard_delete: "RecordId"
// On failure the value map is {"ErrorCode": error_code} unless an implementation says otherwise.
class Backend {
 public:
  using Clock = std::function<double()>;
  // May be called from any thread, more than once; only the first call counts.
  using Reply = std::function<void(BackendResult)>;

  Backend();
  virtual ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // The process's installed client, or null when none is installed (tests install doubles).
  static std::shared_ptr<Backend> installed();
  // Installs `backend` (null uninstalls) and returns the previous one.
  static std::shared_ptr<Backend> install(std::shared_ptr<Backend> backend);

  // The clock time-outs are measured on, in seconds: the engine's unscaled time unless set (null
  // restores it), so a time-out follows the frames that ran and headless runs stay deterministic.
  void set_clock(Clock clock);

  void sign_in_guest(BackendCallback done, BackendCallOptions options = {});

  // Every slot belongs to the signed-in account; `is_private` is stored with it.
  void storage_save(const std::string& key, const std::string& value, bool is_private, BackendCallback done,
                    BackendCallOptions options = {});
  void storage_load(const std::string& key, BackendCallback done, BackendCallOptions options = {});

  void wallet_get(const std::string& currency_code, BackendCallback done, BackendCallOptions options = {});
  void wallet_get_all(BackendCallback done, BackendCallOptions options = {});
  // Sets each balance; refused as a whole when any would be negative or a code is unknown.
  void wallet_set(const std::vector<WalletItem>& items, BackendCallback done, BackendCallOptions options = {});
  // Adds each amount to its balance; refused as a whole when any result would be negative.
  void wallet_charge(const std::vector<WalletItem>& items, BackendCallback done, BackendCallOptions options = {});
  void wallet_subtract(const std::string& currency_code, std::int64_t amount, BackendCallback done,
                       BackendCallOptions options = {});
  // Creates the missing balances at 0.
  void wallet_init(BackendCallback done, BackendCallOptions options = {});

  // A nickname held by another account is refused (kNicknameTaken) whatever `check_exists` says.
  void nickname_put(const std::string& nickname, bool check_exists, BackendCallback done,
                    BackendCallOptions options = {});
  void nickname_get(BackendCallback done, BackendCallOptions options = {});
  void nickname_exists(const std::string& nickname, BackendCallback done, BackendCallOptions options = {});

  void coupon_use(const std::string& coupon_code, BackendCallback done, BackendCallOptions options = {});

  void leaderboard_record(const std::string& board_id, const std::string& record_id, double score,
                          const std::string& extra_data, BackendCallback done, BackendCallOptions options = {});
  // Rows [range_start, range_end) of the board, best first; ranks start at 1.
  void leaderboard_range(const std::string& board_id, int range_start, int range_end, BackendCallback done,
                         BackendCallOptions options = {});
  void leaderboard_show(const std::string& board_id, const std::string& record_id, BackendCallback done,
                        BackendCallOptions options = {});
  // Removes the record only when the signed-in account posted it.
  void leaderboard_delete(const std::string& board_id, const std::string& record_id, BackendCallback done,
                          BackendCallOptions options = {});

 protected:
  virtual void do_sign_in_guest(Reply reply) = 0;
  virtual void do_storage_save(const std::string& key, const std::string& value, bool is_private, Reply reply) = 0;
  virtual void do_storage_load(const std::string& key, Reply reply) = 0;
  virtual void do_wallet_get(const std::string& currency_code, Reply reply) = 0;
  virtual void do_wallet_get_all(Reply reply) = 0;
  virtual void do_wallet_set(const std::vector<WalletItem>& items, Reply reply) = 0;
  virtual void do_wallet_charge(const std::vector<WalletItem>& items, Reply reply) = 0;
  virtual void do_wallet_subtract(const std::string& currency_code, std::int64_t amount, Reply reply) = 0;
  virtual void do_wallet_init(Reply reply) = 0;
  virtual void do_nickname_put(const std::string& nickname, bool check_exists, Reply reply) = 0;
  virtual void do_nickname_get(Reply reply) = 0;
  virtual void do_nickname_exists(const std::string& nickname, Reply reply) = 0;
  virtual void do_coupon_use(const std::string& coupon_code, Reply reply) = 0;
  virtual void do_leaderboard_record(const std::string& board_id, const std::string& record_id, double score,
                                     const std::string& extra_data, Reply reply) = 0;
  virtual void do_leaderboard_range(const std::string& board_id, int range_start, int range_end, Reply reply) = 0;
  virtual void do_leaderboard_show(const std::string& board_id, const std::string& record_id, Reply reply) = 0;
  virtual void do_leaderboard_delete(const std::string& board_id, const std::string& record_id, Reply reply) = 0;

 private:
  Reply begin(BackendCall call, BackendCallback done, const BackendCallOptions& options);

  std::shared_ptr<detail::BackendShared> shared_;
};

}  // namespace eng
