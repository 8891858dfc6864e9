// A scriptable backend double: failures, delays, silence, malformed answers and foreign-thread answers.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/backend.h"

namespace eng {

// What the double does with one call. Build with the factories, then chain the modifiers:
//   FakeReply::failure("30007").after_frames(3).from_foreign_thread()
//   FakeReply::delegate().without_member("openID")
struct FakeReply {
  enum class Kind { Delegate, Answer, Never };
  Kind kind = Kind::Delegate;
  BackendResult result;  // the answer, for Kind::Answer
  int delay_frames = 0;  // counted in pump() frames from the call
  double delay_seconds = 0;  // on the manual clock, from the call
  bool foreign_thread = false;
  std::vector<std::function<void(BackendResult&)>> edits;  // applied in order before delivery

  // The delegate answers (a failure "NOT_SCRIPTED" when the double has none).
  static FakeReply delegate();
  static FakeReply success(nlohmann::ordered_json values);
  // Status "FAILURE", error code `code`, value map {"ErrorCode": code}.
  static FakeReply failure(std::string code);
  // Any answer exactly as given, e.g. a success whose value map is null.
  static FakeReply answer(BackendResult result);
  static FakeReply never();

  FakeReply& after_frames(int frames);
  FakeReply& after_seconds(double seconds);
  FakeReply& from_foreign_thread();
  // Malformed answers: the value map dropped (null), a member dropped, a member replaced (for
  // example by a value of the wrong type). The raw text follows the edited map.
  FakeReply& without_values();
  FakeReply& without_member(std::string name);
  FakeReply& with_member(std::string name, nlohmann::ordered_json value);
  FakeReply& edit(std::function<void(BackendResult&)> fn);
};

// Every call is recorded, then served by, in this order: the next reply queued for its kind
// (script), the standing reply for its kind (set_reply), the standing default (set_default,
// which starts as FakeReply::delegate()). Time-outs and delays run on a manual clock that
// pump() advances; a real EmbeddedBackend can be given as delegate to hold the data.
class FakeBackend : public Backend {
 public:
  struct CallRecord {
    BackendCall call;
    nlohmann::ordered_json args;  // the call's arguments by name, e.g. {"key": ..., "value": ...}
  };

  explicit FakeBackend(std::shared_ptr<Backend> delegate = nullptr);
  ~FakeBackend() override;

  void script(BackendCall call, FakeReply reply);
  void set_reply(BackendCall call, FakeReply reply);
  void clear_reply(BackendCall call);
  void set_default(FakeReply reply);

  const std::vector<CallRecord>& calls() const { return calls_; }
  int count(BackendCall call) const;
  // The last record of `call`; null args when it was never made.
  CallRecord last(BackendCall call) const;
  void clear_calls() { calls_.clear(); }

  double now() const { return *clock_; }
  int frame() const { return frame_; }
  // One frame per step: the clock advances by dt, due replies go out, the dispatch queue runs once.
  void pump(int frames = 1, double dt = 1.0 / 60);
  // Pumps until `done` holds; false when it still does not after max_frames.
  bool pump_until(const std::function<bool()>& done, int max_frames = 600, double dt = 1.0 / 60);
  // Replies held back by a delay and not yet sent.
  int held() const { return static_cast<int>(held_.size()); }
  // Ids of the threads that handed answers to the layer, in delivery order.
  std::vector<std::thread::id> delivery_threads() const;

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
  using Forward = std::function<void(Backend&, BackendCallback)>;
  struct Held {
    int due_frame;
    double due_time;
    bool foreign;
    Reply reply;
    BackendResult result;
  };

  void handle(BackendCall call, nlohmann::ordered_json args, Forward forward, Reply reply);
  FakeReply next_reply(BackendCall call);
  void deliver(const FakeReply& how, int call_frame, double call_time, Reply reply, BackendResult result);
  void send(bool foreign, Reply reply, BackendResult result);

  std::shared_ptr<Backend> delegate_;
  std::shared_ptr<double> clock_ = std::make_shared<double>(0.0);
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int frame_ = 0;
  std::map<BackendCall, std::deque<FakeReply>> scripted_;
  std::map<BackendCall, FakeReply> standing_;
  FakeReply default_ = FakeReply::delegate();
  std::vector<CallRecord> calls_;
  std::vector<Held> held_;
  mutable std::mutex delivery_mutex_;
  std::vector<std::thread::id> delivery_threads_;
};

// Starts a call and runs the dispatch queue until it answers; null when it has not after
// max_runs runs. For the EmbeddedBackend and other backends that answer without a clock.
std::optional<BackendResult> run_backend_call(const std::function<void(BackendCallback)>& start, int max_runs = 50);

}  // namespace eng
