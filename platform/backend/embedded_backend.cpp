// The embedded backend: the SDK calls answered from the local store.
#include "platform/backend/embedded_backend.h"

#include <cctype>

#include "platform/backend/embedded_store.h"

namespace eng {

// Passes the backend calls on to an EmbeddedStore and hands what it returns to reply. A guest
// sign-in finds or creates the account of this install and keeps its id in account_; the other
// calls go through as_account, which gives that id to the store operation or answers kNotSignedIn,
// so the sign-in has to come first. country_from_locale supplies the sign-in's country by walking
// the parts of the locale name between "_" and "-".
std::string country_from_locale(std::string_view locale) {
  // The encoding goes first because it can hold a separator itself: uncut, "ko_KR.UTF-8" would
  // split into "KR.UTF" and "8", and no region would be found.
  size_t end = locale.find_first_of(".@");
  if (end != std::string_view::npos) locale = locale.substr(0, end);
  // The region is the two-letter part after the language, past any script: "zh_Hant_TW" gives "TW".
  std::string out;
  size_t start = locale.find_first_of("_-");
  while (start != std::string_view::npos) {
    const size_t next = locale.find_first_of("_-", start + 1);
    const std::string_view part = locale.substr(start + 1, next == std::string_view::npos ? next : next - start - 1);
    // A numeric region such as the one in "es_419" fails this test and leaves the result empty.
    // The casts matter because isalpha is undefined for a negative char.
    if (part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])) &&
        std::isalpha(static_cast<unsigned char>(part[1]))) {
      out = {static_cast<char>(std::toupper(static_cast<unsigned char>(part[0]))),
             static_cast<char>(std::toupper(static_cast<unsigned char>(part[1])))};
    }
    start = next;
  }
  return out;
}

// options_ is declared before store_ and so is initialized first; the store has to read options_,
// since the parameter has already been moved from.
EmbeddedBackend::EmbeddedBackend(EmbeddedBackendOptions options)
    : options_(std::move(options)),
      store_(std::make_unique<EmbeddedStore>(
          EmbeddedStoreOptions{.db_path = options_.db_path, .busy_timeout_ms = options_.busy_timeout_ms})) {}

// Defined here because the header only forward-declares EmbeddedStore, and unique_ptr needs the
// complete type to delete it.
EmbeddedBackend::~EmbeddedBackend() = default;

bool EmbeddedBackend::store_ok() const { return store_->ok(); }
const std::string& EmbeddedBackend::set_aside_path() const { return store_->set_aside_path(); }

template <class Op>
void EmbeddedBackend::as_account(const Reply& reply, Op&& op) {
  // Without an account the operation is not run at all, so the store is left untouched.
  if (!account_) {
    reply(BackendResult::failure(backend_error::kNotSignedIn));
    return;
  }
  reply(op(*account_));
}

// Signing in again with the same install name finds the same account. When it fails, account_
// keeps the value it had before the call.
void EmbeddedBackend::do_sign_in_guest(Reply reply) {
  auto account = store_->install_account(options_.install, country_from_locale(options_.locale));
  if (!account) {
    // A missing account has two causes: the store is open but the lookup failed, or the store is
    // down. ok() tells them apart.
    reply(BackendResult::failure(store_->ok() ? backend_error::kStoreFailed : backend_error::kStoreUnavailable));
    return;
  }
  account_ = account->id;
  reply(store_->sign_in(*account));
}

void EmbeddedBackend::do_storage_save(const std::string& key, const std::string& value, bool is_private, Reply reply) {
  as_account(reply, [&](std::int64_t a) { return store_->storage_save(a, key, value, is_private); });
}

void EmbeddedBackend::do_storage_load(const std::string& key, Reply reply) {
  as_account(reply, [&](std::int64_t a) { return store_->storage_load(a, key); });
}

void EmbeddedBackend::do_wallet_get(const std::string& currency_code, Reply reply) {
  as_account(reply, [&](std::int64_t a) { return store_->wallet_get(a, currency_code); });
}

void EmbeddedBackend::do_wallet_get_all(Reply reply) {
  as_account(reply, [&](std::int64_t a) { return store_->wallet_get_all(a); });
}

void EmbeddedBackend::do_wallet_set(const std::vector<WalletItem>& items, Reply reply) {
  as_account(reply, [&](std::int64_t a) { return store_->wallet_set(a, items); });
}

void EmbeddedBackend::do_wallet_charge(const std::vector<WalletItem>& items, Reply reply) {
  as_account(reply, [&](std::int64_t a) { return store_->wallet_charge(a, items); });
}

void EmbeddedBackend::do_wallet_subtract(const std::string& currency_code, std::int64_t amount, Reply reply) {
  as_account(reply, [&](std::int64_t a) { return store_->wallet_subtract(a, currency_code, amount); });
}

void EmbeddedBackend::do_wallet_init(Reply reply) {
  as_account(reply, [&](std::int64_t a) { return store_->wallet_init(a); });
}

// The flag is ignored because the store looks for another owner on each put: a name held by
// another account is refused whatever the caller passed.
void EmbeddedBackend::do_nickname_put(const std::string& nickname, bool /*check_exists*/, Reply reply) {
  as_account(reply, [&](std::int64_t a) { return store_->nickname_put(a, nickname); });
}

void EmbeddedBackend::do_nickname_get(Reply reply) {
  as_account(reply, [&](std::int64_t a) { return store_->nickname_get(a); });
}

// The id is not needed for the lookup, but going through as_account keeps the sign-in requirement.
// The leaderboard range and show calls do the same.
void EmbeddedBackend::do_nickname_exists(const std::string& nickname, Reply reply) {
  as_account(reply, [&](std::int64_t) { return store_->nickname_exists(nickname); });
}

void EmbeddedBackend::do_coupon_use(const std::string& coupon_code, Reply reply) {
  as_account(reply, [&](std::int64_t a) { return store_->coupon_use(a, coupon_code); });
}

void EmbeddedBackend::do_leaderboard_record(const std::string& board_id, const std::string& record_id, double score,
                                            const std::string& extra_data, Reply reply) {
  as_account(reply, [&](std::int64_t a) { return store_->leaderboard_record(a, board_id, record_id, score, extra_data); });
}

void EmbeddedBackend::do_leaderboard_range(const std::string& board_id, int range_start, int range_end, Reply reply) {
  as_account(reply, [&](std::int64_t) { return store_->leaderboard_range(board_id, range_start, range_end); });
}

void EmbeddedBackend::do_leaderboard_show(const std::string& board_id, const std::string& record_id, Reply reply) {
  as_account(reply, [&](std::int64_t) { return store_->leaderboard_show(board_id, record_id); });
}

void EmbeddedBackend::do_leaderboard_delete(const std::string& board_id, const std::string& record_id, Reply reply) {
  as_account(reply, [&](std::int64_t a) { return store_->leaderboard_delete(a, board_id, record_id); });
}

}  // namespace eng
