/*
 * Posts scores and counters to the backend leaderboards, reads rankings back and fills Rank's
 * caches at start-up. Requests whose answer matters go through call, which turns the SDK callback
 * into an awaited result; deletes go through remove, which does not wait for the service. Records
 * are filed under nanoo::nickname, so the nickname has to be settled before a post. Load takes the
 * lists from the store first and then has Rank fetch what is empty or stale.
 */
#include "online/nanoo_rank.h"

#include <cmath>
#include <functional>
#include <memory>

#include "data/TimeManager_stamp.h"
#include "data/iap.h"
#include "data/userData.h"
#include "kit/debug.h"
#include "kit/settings.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "online/Rank.h"
#include "online/Rank_nickname.h"
#include "online/nanoo.h"
#include "platform/backend/backend.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/io/prefs.h"

namespace game {
namespace {

using Call = std::function<void(eng::Backend&, eng::BackendCallback, eng::BackendCallOptions)>;

// One SDK call with the backend time-out, awaited; a missing client answers as a failure.
eng::Task<eng::BackendResult> call(Call fn) {
  std::shared_ptr<eng::Backend> backend = eng::Backend::installed();
  if (!backend) co_return eng::BackendResult::failure("NO_BACKEND");
  eng::Completion<eng::BackendResult> answer;
  fn(*backend, [answer](const eng::BackendResult& r) mutable { answer.set(r); },
     {.timeout_seconds = settings::backend_timeout_s});
  co_return co_await answer;
}

void log_error(const eng::BackendResult& r) { debug::show("! ERROR CODE : " + r.error_code); }

eng::Task<bool> record(std::string board, std::string recordId, double score, std::string extra) {
  // The lambda refers to this coroutine's parameters, which stay valid because the frame is
  // suspended here until the answer is in.
  eng::BackendResult r = co_await call([&](eng::Backend& b, eng::BackendCallback done, eng::BackendCallOptions o) {
    b.leaderboard_record(board, recordId, score, extra, std::move(done), o);
  });
  if (!r.ok()) log_error(r);
  co_return r.ok();
}

// A counter's post: counts the call, skips while the value is not above its floor.
eng::Task<bool> post_counter(const char* board, std::int64_t value, std::int64_t floor) {
  // Counted before the floor test, so a skipped post also raises the number that Post_call sends.
  userData::Increase_callNanoo();
  if (value <= floor) co_return false;
  const bool ok = co_await record(board, nanoo::nickname(), static_cast<double>(value), "");
  if (ok) debug::show("! SUCCESS. POST DIA USAGE");
  co_return ok;
}

// A member as text whatever its JSON type; "" when absent.
std::string member(const nlohmann::ordered_json& o, const char* name) {
  if (!o.is_object() || !o.contains(name)) return "";
  return nanoo::value_text(o[name]);
}

std::string score_member(const nlohmann::ordered_json& o) {
  // Only a JSON number is accepted; a score sent as the text "120" would give "0".
  if (o.is_object() && o.contains("Score") && o["Score"].is_number()) return nanoo_rank::ScoreText(o["Score"].get<double>());
  return "0";
}

std::optional<int> rank_member(const nlohmann::ordered_json& o) {
  // Refuses a missing rank, a text such as "3" and a fraction type such as 3.0.
  if (!o.is_object() || !o.contains("Rank") || !o["Rank"].is_number_integer()) return std::nullopt;
  const auto rank = o["Rank"].get<std::int64_t>();
  // Tested while still 64 bits wide: 4294967297 cut down to 32 bits would otherwise pass as rank
  // 1.
  if (rank < 1 || rank > 1'000'000'000) return std::nullopt;
  return static_cast<int>(rank);
}

// Each of the four keys is present, with "" or "0" for a missing member. The rank is left out:
// GetRank_total uses it as the map key, and GetRank_personal adds it to the record.
nanoo_rank::Record record_of(const nlohmann::ordered_json& o) {
  return {{"RotationCount", member(o, "RotationCount")},
          {"RecordId", member(o, "RecordId")},
          {"Score", score_member(o)},
          {"ExtraData", member(o, "ExtraData")}};
}

// The task ends on the next frame whether or not the service has answered. The callback captures
// nothing, so a late answer depends on no object that may be gone by then.
eng::Task<void> remove(const char* board, std::string recordId) {
  if (std::shared_ptr<eng::Backend> backend = eng::Backend::installed())
    backend->leaderboard_delete(
        board, recordId, [](const eng::BackendResult& r) { eng::Log::info(r.ok() ? "Success" : "Fail"); },
        {.timeout_seconds = settings::backend_timeout_s});
  co_await eng::next_frame();
}

}  // namespace

// Halves round away from zero, so 1234.5 gives "1235". NaN and infinity are caught first because
// llround has no defined result for them.
std::string nanoo_rank::ScoreText(double score) {
  if (!std::isfinite(score)) return "0";
  return std::to_string(std::llround(score));
}

// Rank_ui::SetUI_row splits this text at "_" and reads the parts by position, so order and
// separator must match there. Leader 3, average age -1200 and no known country give "3_-1200_-".
std::string nanoo_rank::ExtraData_main() {
  return tool::StrN(userData::selectedLeaderId()) + "_" + tool::StrN(Rank::calls().averageAge()) + "_" +
         nanoo::userCountry();
}

// Applies no test of its own to the score; Load goes through Rank::SendScore instead of calling
// this directly.
eng::Task<bool> nanoo_rank::Post_score(std::int64_t score) {
  userData::Increase_callNanoo();
  // Kept in a local, so the success line names the id that was posted even if the nickname changes
  // during the wait.
  const std::string recordId = nanoo::nickname();
  const bool ok = co_await record(Rank::key_leaderboard, recordId, static_cast<double>(score), ExtraData_main());
  if (ok) debug::show("! SUCCESS. POST SCORE : " + recordId + " . " + std::to_string(score));
  co_return ok;
}

eng::Task<bool> nanoo_rank::Post_call() {
  // Raised first, so the posted count includes this very call.
  userData::Increase_callNanoo();
  co_return co_await record(Rank::key_calls, nanoo::nickname(), static_cast<double>(userData::get_callNanoo()), "");
}

// Not a coroutine itself: the counter is read at the moment of the call, and post_counter's task
// is handed back.
eng::Task<bool> nanoo_rank::Post_dia_usage() {
  return post_counter(Rank::key_leaderboard_dia_usage, iap::dia_usage(), 0);
}
eng::Task<bool> nanoo_rank::Post_dia_acquisition() {
  // The floor is exclusive: a total of 10 is skipped, 11 is sent.
  return post_counter(Rank::key_leaderboard_dia_acquisition, iap::dia_acquisition(), 10);
}
eng::Task<bool> nanoo_rank::Post_playtime() {
  return post_counter(Rank::key_leaderboard_playtime, userData::playtime(), 0);
}

// An empty optional means the request failed, an empty map that the service answered without a
// usable item, so a caller can tell the two apart.
eng::Task<std::optional<nanoo_rank::Top>> nanoo_rank::GetRank_total(int maxCount) {
  userData::Increase_callNanoo();
  eng::BackendResult r = co_await call([&](eng::Backend& b, eng::BackendCallback done, eng::BackendCallOptions o) {
    b.leaderboard_range(Rank::key_leaderboard, 0, maxCount, std::move(done), o);
  });
  if (!r.ok() || !r.has_values()) {
    log_error(r);
    co_return std::nullopt;
  }
  debug::show("! SUCCESS. GET RANK TOTAL");
  Top top;
  // An item without a valid rank is dropped, since the rank is the key that orders the map.
  if (r.values.contains("Items") && r.values["Items"].is_array())
    for (const auto& item : r.values["Items"])
      // A repeated rank keeps the first record the answer gave for it.
      if (std::optional<int> rank = rank_member(item)) top.emplace(*rank, record_of(item));
  co_return top;
}

// Has three outcomes: the record, an empty Record when the player has none on the board, and an
// empty optional when the request failed. Rank_ui::RankText shows "-" for the empty Record.
eng::Task<std::optional<nanoo_rank::Record>> nanoo_rank::GetRank_personal() {
  userData::Increase_callNanoo();
  const std::string recordId = nanoo::nickname();
  eng::BackendResult r = co_await call([&](eng::Backend& b, eng::BackendCallback done, eng::BackendCallOptions o) {
    b.leaderboard_show(Rank::key_leaderboard, recordId, std::move(done), o);
  });
  // Must stand before the general failure test, which would log the missing record as an error and
  // report a failed request.
  if (!r.ok() && r.error_code == eng::backend_error::kRecordNotFound) co_return Record{};
  if (!r.ok() || !r.has_values()) {
    log_error(r);
    co_return std::nullopt;
  }
  debug::show("! SUCCESS. GET RANK PERSONAL");
  Record own = record_of(r.values);
  // Without a valid rank the key stays absent, which RankText shows as "".
  if (std::optional<int> rank = rank_member(r.values)) own["Rank"] = tool::StrN(*rank);
  co_return own;
}

eng::Task<void> nanoo_rank::Remove_player_fromLeaderboard(std::string recordId) {
  return remove(Rank::key_leaderboard, std::move(recordId));
}
eng::Task<void> nanoo_rank::Remove_player_fromLeaderboard_dia_acquisition(std::string recordId) {
  return remove(Rank::key_leaderboard_dia_acquisition, std::move(recordId));
}
eng::Task<void> nanoo_rank::Remove_player_fromLeaderboard_dia_usage(std::string recordId) {
  return remove(Rank::key_leaderboard_dia_usage, std::move(recordId));
}
eng::Task<void> nanoo_rank::Remove_player_fromLeaderboard_playtime(std::string recordId) {
  return remove(Rank::key_leaderboard_playtime, std::move(recordId));
}

// Each step waits a frame, so the deletes are spread over several frames. The board that Post_call
// writes to is not among them.
eng::Task<void> nanoo_rank::Remove_player(std::string recordId) {
  co_await Remove_player_fromLeaderboard(recordId);
  co_await Remove_player_fromLeaderboard_dia_acquisition(recordId);
  co_await Remove_player_fromLeaderboard_dia_usage(recordId);
  co_await Remove_player_fromLeaderboard_playtime(recordId);
  co_await eng::next_frame();
}

eng::Task<void> nanoo_rank::Init() { co_await Load(); }

eng::Task<void> nanoo_rank::Load() {
  // The caches are plain JSON text in the store, outside the typed encodings.
  eng::PrefStore& store = eng::prefs();
  if (store.has(Rank::KEY_DATA_TOTAL)) Rank::data_total = Rank::ParseTotal(store.get_string(Rank::KEY_DATA_TOTAL));
  // This key alone decides whether the first posts are made; the total list's key plays no part.
  if (store.has(Rank::KEY_DATA_PERSONAL)) {
    Rank::data_personal = Rank::ParsePersonal(store.get_string(Rank::KEY_DATA_PERSONAL));
  } else {
    // First run on this store. Only a real best goes to the main board, through the same gates as
    // every other post: a 0 would overwrite the player's record.
    const std::int64_t best = Rank::highScore();
    if (best > 0) co_await Rank::SendScore(best);
    // The counters need no test here, as post_counter skips values that are not above their floor.
    co_await Post_dia_usage();
    co_await Post_dia_acquisition();
    co_await Post_playtime();
  }
  debug::show("#* NANOO RANK LOAD COMPLETE");

  // The store keeps the lists across launches; older than the refresh period they are fetched
  // again, and a failed fetch keeps them.
  const bool stale = TimeManager_stamp::isFinish(Rank::STAMP, static_cast<float>(Rank::cooltime));
  // An empty list is fetched even within the refresh period.
  if (Rank::data_total.empty() || stale) {
    const bool fetched = co_await Rank::Get_totalRank();
    // Reached only after a successful fetch, so a failed one does not count as a refresh.
    if (fetched) TimeManager_stamp::Check(Rank::STAMP);
  }
  // Relies on `stale` as computed before the stamp was touched; asking again here could report a
  // fresh stamp and skip the personal list.
  if (Rank::data_personal.empty() || stale) co_await Rank::Get_personalRank();

  // Each look-up may find nothing, and the component is added only where it is missing, so a
  // repeated Load does not attach a second one.
  if (eng::GameObject* ui = v::trUI())
    if (eng::GameObject* field = ui->find("window/rank/layout/nickname"))
      if (!field->get_component<Rank_nickname>()) field->add_component<Rank_nickname>();
}

}  // namespace game
