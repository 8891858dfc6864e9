// The backend call contract: one main-thread answer per call, time-outs, the installed client.
#include "platform/backend/backend.h"

#include <exception>
#include <mutex>

#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace eng {
namespace {

// Wraps each public backend call so that its callback runs at most once, from a dispatched task,
// whatever thread the implementation answers on. A public method has begin() create a CallState
// and a Reply, then hands the Reply to the matching do_ hook. Calling the Reply posts finish(),
// which accepts the first answer and drops later ones. A call with a time-out also gets a watcher
// task that competes for the same finish(). Reply and watcher share ownership of the state, so
// both can outlive the Backend object.
std::mutex g_install_mutex;
std::shared_ptr<Backend> g_installed;

// The default clock for time-outs, and what set_clock() falls back to when given null.
double engine_seconds() { return Time::unscaled_time(); }

// Owned jointly by the Reply and the deadline watcher. `finished` needs no lock because it is read
// and written only inside dispatched tasks.
struct CallState {
  BackendCall call;
  BackendCallback done;
  bool finished = false;
};

// Main thread only: every answer, real or timed out, funnels through here.
void finish(CallState& state, const BackendResult& result) {
  std::string name(backend_call_name(state.call));
  if (state.finished) {
    Log::warn("backend " + name + ": answer after completion dropped (" + result.status + ")");
    return;
  }
  // Set before the callback runs, so another answer handled while the callback is active is
  // dropped instead of calling it twice.
  state.finished = true;
  if (result.ok()) {
    Log::info("backend " + name + ": " + result.status);
  } else if (result.error_code == backend_error::kRecordNotFound) {
    // An absent record is an answer callers expect (a first start has no slot or board entry yet).
    Log::info("backend " + name + ": " + result.status + " " + result.error_code);
  } else {
    Log::warn("backend " + name + ": " + result.status + " " + result.error_code);
  }
  // A caller may pass no callback; the outcome is then only logged.
  if (!state.done) return;
  // Exceptions end here, so a failing callback does not unwind into the dispatcher that runs this
  // task.
  try {
    state.done(result);
  } catch (const std::exception& e) {
    Log::error("backend " + name + ": callback raised: " + e.what());
  } catch (...) {
    Log::error("backend " + name + ": callback raised an unknown error");
  }
}

}  // namespace

namespace detail {
// Kept apart from Backend so that a watcher still queued after the client is destroyed has a valid
// mutex and clock slot to look at.
struct BackendShared {
  std::mutex mutex;
  Backend::Clock clock = engine_seconds;

  // Null once the backend is gone: pending time-outs then fire at once.
  Backend::Clock get_clock() {
    // Hands out a copy, so the clock itself runs without the lock held and may take its time or
    // call set_clock().
    std::lock_guard lock(mutex);
    return clock;
  }
};
}  // namespace detail

std::string backend_json_text(const nlohmann::ordered_json& values) {
  // -1 writes it all on one line, and false leaves non-ASCII text unescaped. The replace handler
  // matters: the default one throws on bytes that are not UTF-8.
  return values.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

BackendResult BackendResult::success(nlohmann::ordered_json values) {
  BackendResult r;
  r.status = std::string(kBackendSuccess);
  // Must come before the move on the next line, which would leave nothing to dump.
  r.raw = backend_json_text(values);
  r.values = std::move(values);
  return r;
}

BackendResult BackendResult::failure(std::string_view error_code) {
  BackendResult r;
  r.status = std::string(kBackendFailure);
  r.error_code = std::string(error_code);
  r.values = nlohmann::ordered_json::object();
  // The code is stored twice, as a field and in the value map, so readers of either one see the
  // same text.
  r.values["ErrorCode"] = r.error_code;
  r.raw = backend_json_text(r.values);
  return r;
}

std::string_view backend_call_name(BackendCall call) {
  // Without a default label, compilers can warn when a new BackendCall has no name here. The
  // return after the switch covers values outside the enum.
  switch (call) {
    case BackendCall::SignInGuest: return "sign_in_guest";
    case BackendCall::StorageSave: return "storage_save";
    case BackendCall::StorageLoad: return "storage_load";
    case BackendCall::WalletGet: return "wallet_get";
    case BackendCall::WalletGetAll: return "wallet_get_all";
    case BackendCall::WalletSet: return "wallet_set";
    case BackendCall::WalletCharge: return "wallet_charge";
    case BackendCall::WalletSubtract: return "wallet_subtract";
    case BackendCall::WalletInit: return "wallet_init";
    case BackendCall::NicknamePut: return "nickname_put";
    case BackendCall::NicknameGet: return "nickname_get";
    case BackendCall::NicknameExists: return "nickname_exists";
    case BackendCall::CouponUse: return "coupon_use";
    case BackendCall::LeaderboardRecord: return "leaderboard_record";
    case BackendCall::LeaderboardRange: return "leaderboard_range";
    case BackendCall::LeaderboardShow: return "leaderboard_show";
    case BackendCall::LeaderboardDelete: return "leaderboard_delete";
  }
  return "unknown";
}

Backend::Backend() : shared_(std::make_shared<detail::BackendShared>()) {}

// Clearing the clock is the signal to pending watchers: at their next run they fail their calls
// with a time-out. A call started without a time-out has no watcher and still waits for its Reply.
Backend::~Backend() {
  std::lock_guard lock(shared_->mutex);
  shared_->clock = nullptr;
}

std::shared_ptr<Backend> Backend::installed() {
  std::lock_guard lock(g_install_mutex);
  return g_installed;
}

std::shared_ptr<Backend> Backend::install(std::shared_ptr<Backend> backend) {
  std::lock_guard lock(g_install_mutex);
  // After the swap the parameter holds the previous client. Returning it means its destructor, if
  // this was the last owner, does not run under the lock.
  g_installed.swap(backend);
  return backend;
}

void Backend::set_clock(Clock clock) {
  std::lock_guard lock(shared_->mutex);
  // Null is replaced rather than stored, because an empty clock means that the backend is gone.
  // Deadlines already worked out are not converted: they stay readings of the former clock and are
  // compared with the new one.
  shared_->clock = clock ? std::move(clock) : Clock(engine_seconds);
}

namespace {

// Re-posts itself once per dispatch run until the call finished or its deadline passed.
void watch_deadline(std::shared_ptr<detail::BackendShared> shared, std::shared_ptr<CallState> state, double deadline,
                    double timeout);

}  // namespace

// Makes the state for one call and returns the function that answers it. The callback is moved
// into the state, so it lives until the last Reply copy and the watcher are gone.
Backend::Reply Backend::begin(BackendCall call, BackendCallback done, const BackendCallOptions& options) {
  auto state = std::make_shared<CallState>();
  state->call = call;
  state->done = std::move(done);
  // Zero or a negative value starts no watcher, so such a call waits without limit.
  if (options.timeout_seconds > 0) {
    Clock clock = shared_->get_clock();
    double now = clock ? clock() : 0;
    // The deadline is an absolute clock reading: at 12.0 with a time-out of 5 it is 17.0. The
    // plain time-out goes along only for the log text.
    watch_deadline(shared_, state, now + options.timeout_seconds, options.timeout_seconds);
  }
  // Captures the state and not the Backend, so an implementation may answer after the client is
  // destroyed. Posting even an inline answer keeps the callback from running inside the call that
  // was given it.
  return [state](BackendResult result) {
    Dispatch::post([state, result = std::move(result)] { finish(*state, result); });
  };
}

namespace {

void watch_deadline(std::shared_ptr<detail::BackendShared> shared, std::shared_ptr<CallState> state, double deadline,
                    double timeout) {
  Dispatch::post([shared, state, deadline, timeout] {
    // An answered call ends the chain here: nothing is posted again, and the watcher's hold on the
    // state is released.
    if (state->finished) return;
    Backend::Clock clock = shared->get_clock();
    // Strictly below the deadline keeps waiting; with a deadline of 17.0, a reading of 17.0
    // already fails the call. An empty clock skips the wait altogether.
    if (clock && clock() < deadline) {
      watch_deadline(shared, state, deadline, timeout);
      return;
    }
    Log::warn("backend " + std::string(backend_call_name(state->call)) + ": no answer within " +
              std::to_string(timeout) + " s");
    // Goes through finish() like a real answer, so an answer arriving later finds the call
    // finished and is dropped.
    finish(*state, BackendResult::failure(backend_error::kTimeout));
  });
}

}  // namespace

// The pattern for all the public calls below: begin() wraps the callback, and the hook gets only
// the Reply, so an implementation cannot reach the callback directly.
void Backend::sign_in_guest(BackendCallback done, BackendCallOptions options) {
  do_sign_in_guest(begin(BackendCall::SignInGuest, std::move(done), options));
}

// The hook receives the caller's key and value by reference. One that answers after returning must
// copy what it still needs.
void Backend::storage_save(const std::string& key, const std::string& value, bool is_private, BackendCallback done,
                           BackendCallOptions options) {
  do_storage_save(key, value, is_private, begin(BackendCall::StorageSave, std::move(done), options));
}

void Backend::storage_load(const std::string& key, BackendCallback done, BackendCallOptions options) {
  do_storage_load(key, begin(BackendCall::StorageLoad, std::move(done), options));
}

// The code is not compared with kWalletCodes here; refusing an unknown currency is left to the
// hook.
void Backend::wallet_get(const std::string& currency_code, BackendCallback done, BackendCallOptions options) {
  do_wallet_get(currency_code, begin(BackendCall::WalletGet, std::move(done), options));
}

void Backend::wallet_get_all(BackendCallback done, BackendCallOptions options) {
  do_wallet_get_all(begin(BackendCall::WalletGetAll, std::move(done), options));
}

// The list goes to the hook in a single call, which is what lets an implementation refuse it as a
// whole.
void Backend::wallet_set(const std::vector<WalletItem>& items, BackendCallback done, BackendCallOptions options) {
  do_wallet_set(items, begin(BackendCall::WalletSet, std::move(done), options));
}

void Backend::wallet_charge(const std::vector<WalletItem>& items, BackendCallback done, BackendCallOptions options) {
  do_wallet_charge(items, begin(BackendCall::WalletCharge, std::move(done), options));
}

// The amount is passed on unchanged, zero and negative values included, so checking it belongs to
// the hook.
void Backend::wallet_subtract(const std::string& currency_code, std::int64_t amount, BackendCallback done,
                              BackendCallOptions options) {
  do_wallet_subtract(currency_code, amount, begin(BackendCall::WalletSubtract, std::move(done), options));
}

void Backend::wallet_init(BackendCallback done, BackendCallOptions options) {
  do_wallet_init(begin(BackendCall::WalletInit, std::move(done), options));
}

// `check_exists` is only forwarded; nothing here looks the nickname up first.
void Backend::nickname_put(const std::string& nickname, bool check_exists, BackendCallback done,
                           BackendCallOptions options) {
  do_nickname_put(nickname, check_exists, begin(BackendCall::NicknamePut, std::move(done), options));
}

void Backend::nickname_get(BackendCallback done, BackendCallOptions options) {
  do_nickname_get(begin(BackendCall::NicknameGet, std::move(done), options));
}

void Backend::nickname_exists(const std::string& nickname, BackendCallback done, BackendCallOptions options) {
  do_nickname_exists(nickname, begin(BackendCall::NicknameExists, std::move(done), options));
}

void Backend::coupon_use(const std::string& coupon_code, BackendCallback done, BackendCallOptions options) {
  do_coupon_use(coupon_code, begin(BackendCall::CouponUse, std::move(done), options));
}

// The score is not examined, so NaN or infinity reaches the hook as given.
void Backend::leaderboard_record(const std::string& board_id, const std::string& record_id, double score,
                                 const std::string& extra_data, BackendCallback done, BackendCallOptions options) {
  do_leaderboard_record(board_id, record_id, score, extra_data,
                        begin(BackendCall::LeaderboardRecord, std::move(done), options));
}

// The bounds are not checked or reordered here. The end is exclusive, so 0 and 10 ask for ten
// rows.
void Backend::leaderboard_range(const std::string& board_id, int range_start, int range_end, BackendCallback done,
                                BackendCallOptions options) {
  do_leaderboard_range(board_id, range_start, range_end, begin(BackendCall::LeaderboardRange, std::move(done), options));
}

void Backend::leaderboard_show(const std::string& board_id, const std::string& record_id, BackendCallback done,
                               BackendCallOptions options) {
  do_leaderboard_show(board_id, record_id, begin(BackendCall::LeaderboardShow, std::move(done), options));
}

// Who posted the record is not known at this level; the hook has to compare the owner before
// removing it.
void Backend::leaderboard_delete(const std::string& board_id, const std::string& record_id, BackendCallback done,
                                 BackendCallOptions options) {
  do_leaderboard_delete(board_id, record_id, begin(BackendCall::LeaderboardDelete, std::move(done), options));
}

}  // namespace eng
