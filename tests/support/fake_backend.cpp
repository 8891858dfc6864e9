// The scriptable backend double.
#include "tests/support/fake_backend.h"

#include "platform/core/dispatch.h"

namespace eng {

using json = nlohmann::ordered_json;

// Records each backend call and answers it as the test has arranged. The do_ overrides pack their
// arguments as JSON and pass them to handle, together with a closure that can repeat the call on
// the delegate. handle picks a reply plan, and deliver applies its edits and either sends the
// result at once or parks it in held_. Parked results leave only through pump, which advances the
// frame counter and the manual clock, so a test with delayed replies has to keep pumping.
FakeReply FakeReply::delegate() { return FakeReply{}; }

FakeReply FakeReply::success(json values) { return answer(BackendResult::success(std::move(values))); }

FakeReply FakeReply::failure(std::string code) { return answer(BackendResult::failure(code)); }

FakeReply FakeReply::answer(BackendResult result) {
  FakeReply r;
  r.kind = Kind::Answer;
  r.result = std::move(result);
  return r;
}

FakeReply FakeReply::never() {
  FakeReply r;
  r.kind = Kind::Never;
  return r;
}

// The modifiers return a reference to the object they are called on. When chained on a factory's
// temporary, the result must be copied or passed on within the same expression, since the
// reference dangles afterwards. A frame delay and a seconds delay can be combined, and then both
// must have passed.
FakeReply& FakeReply::after_frames(int frames) {
  delay_frames = frames;
  return *this;
}

FakeReply& FakeReply::after_seconds(double seconds) {
  delay_seconds = seconds;
  return *this;
}

FakeReply& FakeReply::from_foreign_thread() {
  foreign_thread = true;
  return *this;
}

FakeReply& FakeReply::edit(std::function<void(BackendResult&)> fn) {
  edits.push_back(std::move(fn));
  return *this;
}

FakeReply& FakeReply::without_values() {
  return edit([](BackendResult& r) {
    r.values = nullptr;
    r.raw.clear();
  });
}

// Removing a name that is absent changes nothing in the map, and a map that is not an object is
// left as it is.
FakeReply& FakeReply::without_member(std::string name) {
  return edit([name](BackendResult& r) {
    if (r.values.is_object()) r.values.erase(name);
    r.raw = r.values.is_null() ? "" : backend_json_text(r.values);
  });
}

// A null or non-object map is replaced by an empty object first, so the order of edits matters:
// without_values() then with_member() yields one member, while the reverse yields null.
FakeReply& FakeReply::with_member(std::string name, json value) {
  return edit([name, value](BackendResult& r) {
    if (!r.values.is_object()) r.values = json::object();
    r.values[name] = value;
    r.raw = backend_json_text(r.values);
  });
}

FakeBackend::FakeBackend(std::shared_ptr<Backend> delegate) : delegate_(std::move(delegate)) {
  // The closure shares ownership of the clock value instead of capturing this, so reading the time
  // does not depend on the double's lifetime.
  set_clock([clock = clock_] { return *clock; });
}

// Delegate answers that arrive later see this flag through their own shared copy and are dropped.
// Replies still held are destroyed unsent.
FakeBackend::~FakeBackend() { *alive_ = false; }

void FakeBackend::script(BackendCall call, FakeReply reply) { scripted_[call].push_back(std::move(reply)); }
void FakeBackend::set_reply(BackendCall call, FakeReply reply) { standing_[call] = std::move(reply); }
void FakeBackend::clear_reply(BackendCall call) { standing_.erase(call); }
void FakeBackend::set_default(FakeReply reply) { default_ = std::move(reply); }

int FakeBackend::count(BackendCall call) const {
  int n = 0;
  for (const auto& c : calls_) n += c.call == call;
  return n;
}

FakeBackend::CallRecord FakeBackend::last(BackendCall call) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->call == call) return *it;
  return {call, nullptr};
}

std::vector<std::thread::id> FakeBackend::delivery_threads() const {
  // Foreign replies append to this list from a worker thread, so the copy is taken under the same
  // lock.
  std::lock_guard lock(delivery_mutex_);
  return delivery_threads_;
}

void FakeBackend::pump(int frames, double dt) {
  for (int i = 0; i < frames; ++i) {
    // Time moves before the due check: a reply with after_frames(3) to a call made at frame 10
    // goes out in the pump step that reaches frame 13.
    ++frame_;
    *clock_ += dt;
    // Due entries are moved out before any is sent, because a reply may make another call that
    // adds to held_ and would invalidate the iterators. They go out in the order they were held,
    // not by due time.
    std::vector<Held> due;
    for (auto it = held_.begin(); it != held_.end();) {
      if (frame_ >= it->due_frame && *clock_ >= it->due_time) {
        due.push_back(std::move(*it));
        it = held_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& h : due) send(h.foreign, std::move(h.reply), std::move(h.result));
    // Runs after the sends, so work that the replies put on the dispatch queue can still run in
    // this frame.
    Dispatch::run_pending();
  }
}

bool FakeBackend::pump_until(const std::function<bool()>& done, int max_frames, double dt) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    pump(1, dt);
  }
  // Checks once more so that a condition met by the last frame counts; with max_frames of 0 this
  // is the only check.
  return done();
}

FakeReply FakeBackend::next_reply(BackendCall call) {
  auto q = scripted_.find(call);
  // A used-up queue stays in the map as an empty entry, hence the second test before falling back
  // to the standing reply.
  if (q != scripted_.end() && !q->second.empty()) {
    FakeReply r = std::move(q->second.front());
    q->second.pop_front();
    return r;
  }
  auto s = standing_.find(call);
  if (s != standing_.end()) return s->second;
  return default_;
}

void FakeBackend::handle(BackendCall call, json args, Forward forward, Reply reply) {
  // Recorded before a reply is chosen or sent, so a callback that runs inside this call already
  // finds it in calls().
  calls_.push_back({call, std::move(args)});
  FakeReply how = next_reply(call);
  // Delays count from the call, not from the delegate's answer: with after_frames(5) and a
  // delegate that answers two frames later, the result is held for three more.
  int call_frame = frame_;
  double call_time = *clock_;
  switch (how.kind) {
    case FakeReply::Kind::Never:
      return;
    case FakeReply::Kind::Answer:
      deliver(how, call_frame, call_time, std::move(reply), how.result);
      return;
    case FakeReply::Kind::Delegate:
      if (!delegate_) {
        // This failure takes the same path as other answers, so the plan's edits and delays apply
        // to it too.
        deliver(how, call_frame, call_time, std::move(reply), BackendResult::failure("NOT_SCRIPTED"));
        return;
      }
      // The delegate may answer after this object is gone, so the closure owns copies of all it
      // needs and checks alive before touching this.
      forward(*delegate_, [this, alive = alive_, how, call_frame, call_time, reply](const BackendResult& r) {
        if (*alive) deliver(how, call_frame, call_time, reply, r);
      });
      return;
  }
}

void FakeBackend::deliver(const FakeReply& how, int call_frame, double call_time, Reply reply, BackendResult result) {
  // Edits run when the answer becomes available, before any holding, so a held result is already
  // in its final form.
  for (const auto& e : how.edits) e(result);
  int due_frame = call_frame + how.delay_frames;
  double due_time = call_time + how.delay_seconds;
  // Without a delay, or when a slow delegate has already used it up, the reply runs right here,
  // possibly before the backend call has returned to its caller.
  if ((how.delay_frames > 0 || how.delay_seconds > 0) && (frame_ < due_frame || *clock_ < due_time)) {
    held_.push_back({due_frame, due_time, how.foreign_thread, std::move(reply), std::move(result)});
    return;
  }
  send(how.foreign_thread, std::move(reply), std::move(result));
}

void FakeBackend::send(bool foreign, Reply reply, BackendResult result) {
  // The lock ends with this lambda and is not held while the reply runs; a reply that makes
  // another call can re-enter send, and the mutex is not recursive.
  auto record = [this] {
    std::lock_guard lock(delivery_mutex_);
    delivery_threads_.push_back(std::this_thread::get_id());
  };
  if (!foreign) {
    record();
    reply(std::move(result));
    return;
  }
  // Joined at once: the answer comes from another thread, yet the test stays deterministic.
  std::thread worker([record, reply = std::move(reply), result = std::move(result)]() mutable {
    record();
    reply(std::move(result));
  });
  // The calling thread is blocked until the reply returns, so a reply that waits for this thread
  // to pump or dispatch would hang.
  worker.join();
}

namespace {

json items_json(const std::vector<WalletItem>& items) {
  // Starting from an explicit array makes an empty item list record as [] instead of null.
  json a = json::array();
  for (const auto& i : items) a.push_back({{"currency_code", i.currency_code}, {"currency_amount", i.currency_amount}});
  return a;
}

}  // namespace

void FakeBackend::do_sign_in_guest(Reply reply) {
  // Calls without arguments record an empty object, which keeps them distinct from the null args
  // that last() returns for a call never made.
  handle(BackendCall::SignInGuest, json::object(), [](Backend& b, BackendCallback cb) { b.sign_in_guest(cb); },
         std::move(reply));
}

void FakeBackend::do_storage_save(const std::string& key, const std::string& value, bool is_private, Reply reply) {
  handle(BackendCall::StorageSave, {{"key", key}, {"value", value}, {"is_private", is_private}},
         [=](Backend& b, BackendCallback cb) { b.storage_save(key, value, is_private, cb); }, std::move(reply));
}

void FakeBackend::do_storage_load(const std::string& key, Reply reply) {
  // The double braces around a single name and value make nlohmann build an object with one
  // member.
  handle(BackendCall::StorageLoad, {{"key", key}}, [=](Backend& b, BackendCallback cb) { b.storage_load(key, cb); },
         std::move(reply));
}

void FakeBackend::do_wallet_get(const std::string& currency_code, Reply reply) {
  handle(BackendCall::WalletGet, {{"currency_code", currency_code}},
         [=](Backend& b, BackendCallback cb) { b.wallet_get(currency_code, cb); }, std::move(reply));
}

void FakeBackend::do_wallet_get_all(Reply reply) {
  handle(BackendCall::WalletGetAll, json::object(), [](Backend& b, BackendCallback cb) { b.wallet_get_all(cb); },
         std::move(reply));
}

void FakeBackend::do_wallet_set(const std::vector<WalletItem>& items, Reply reply) {
  handle(BackendCall::WalletSet, {{"items", items_json(items)}},
         [=](Backend& b, BackendCallback cb) { b.wallet_set(items, cb); }, std::move(reply));
}

void FakeBackend::do_wallet_charge(const std::vector<WalletItem>& items, Reply reply) {
  handle(BackendCall::WalletCharge, {{"items", items_json(items)}},
         [=](Backend& b, BackendCallback cb) { b.wallet_charge(items, cb); }, std::move(reply));
}

void FakeBackend::do_wallet_subtract(const std::string& currency_code, std::int64_t amount, Reply reply) {
  handle(BackendCall::WalletSubtract, {{"currency_code", currency_code}, {"amount", amount}},
         [=](Backend& b, BackendCallback cb) { b.wallet_subtract(currency_code, amount, cb); }, std::move(reply));
}

void FakeBackend::do_wallet_init(Reply reply) {
  handle(BackendCall::WalletInit, json::object(), [](Backend& b, BackendCallback cb) { b.wallet_init(cb); },
         std::move(reply));
}

void FakeBackend::do_nickname_put(const std::string& nickname, bool check_exists, Reply reply) {
  handle(BackendCall::NicknamePut, {{"nickname", nickname}, {"check_exists", check_exists}},
         [=](Backend& b, BackendCallback cb) { b.nickname_put(nickname, check_exists, cb); }, std::move(reply));
}

void FakeBackend::do_nickname_get(Reply reply) {
  handle(BackendCall::NicknameGet, json::object(), [](Backend& b, BackendCallback cb) { b.nickname_get(cb); },
         std::move(reply));
}

void FakeBackend::do_nickname_exists(const std::string& nickname, Reply reply) {
  handle(BackendCall::NicknameExists, {{"nickname", nickname}},
         [=](Backend& b, BackendCallback cb) { b.nickname_exists(nickname, cb); }, std::move(reply));
}

void FakeBackend::do_coupon_use(const std::string& coupon_code, Reply reply) {
  handle(BackendCall::CouponUse, {{"coupon_code", coupon_code}},
         [=](Backend& b, BackendCallback cb) { b.coupon_use(coupon_code, cb); }, std::move(reply));
}

void FakeBackend::do_leaderboard_record(const std::string& board_id, const std::string& record_id, double score,
                                        const std::string& extra_data, Reply reply) {
  // Extra data is recorded as the string that was passed, not parsed, so tests compare it as text.
  handle(BackendCall::LeaderboardRecord,
         {{"board_id", board_id}, {"record_id", record_id}, {"score", score}, {"extra_data", extra_data}},
         [=](Backend& b, BackendCallback cb) { b.leaderboard_record(board_id, record_id, score, extra_data, cb); },
         std::move(reply));
}

void FakeBackend::do_leaderboard_range(const std::string& board_id, int range_start, int range_end, Reply reply) {
  handle(BackendCall::LeaderboardRange, {{"board_id", board_id}, {"range_start", range_start}, {"range_end", range_end}},
         [=](Backend& b, BackendCallback cb) { b.leaderboard_range(board_id, range_start, range_end, cb); },
         std::move(reply));
}

void FakeBackend::do_leaderboard_show(const std::string& board_id, const std::string& record_id, Reply reply) {
  handle(BackendCall::LeaderboardShow, {{"board_id", board_id}, {"record_id", record_id}},
         [=](Backend& b, BackendCallback cb) { b.leaderboard_show(board_id, record_id, cb); }, std::move(reply));
}

void FakeBackend::do_leaderboard_delete(const std::string& board_id, const std::string& record_id, Reply reply) {
  handle(BackendCall::LeaderboardDelete, {{"board_id", board_id}, {"record_id", record_id}},
         [=](Backend& b, BackendCallback cb) { b.leaderboard_delete(board_id, record_id, cb); }, std::move(reply));
}

std::optional<BackendResult> run_backend_call(const std::function<void(BackendCallback)>& start, int max_runs) {
  // Shared with the callback, so an answer that arrives after this function has given up still
  // writes to live storage.
  auto out = std::make_shared<std::optional<BackendResult>>();
  start([out](const BackendResult& r) { *out = r; });
  // A synchronous answer skips the loop entirely. No clock advances here, so a reply that
  // FakeBackend holds for a delay is not released by these runs.
  for (int i = 0; i < max_runs && !*out; ++i) Dispatch::run_pending();
  return *out;
}

}  // namespace eng
