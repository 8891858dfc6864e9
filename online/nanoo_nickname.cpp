/*
 * Sets the nickname on the service and in nanoo::userInfo, and moves the leaderboard records when
 * it changes. Records are filed under the nickname, so it acts as an identity and not just as a
 * label. SetNickname and GetNickname reduce an SDK answer to a pair through name_answer.
 * Check_unique belongs to the sign-in step, ChangeNickname to later changes, with isChanging as
 * its lock.
 */
#include "online/nanoo_nickname.h"

#include "kit/debug.h"
#include "kit/settings.h"
#include "online/Rank.h"
#include "online/nanoo.h"
#include "online/nanoo_rank.h"
#include "platform/backend/backend.h"
#include "platform/core/log.h"

namespace game {

namespace {

// A success without a "nickname" member gives (true, ""), which ChangeNickname reads as the name
// taken just as it was sent.
std::pair<bool, std::string> name_answer(const eng::BackendResult& result) {
  const bool members = result.has_values() && !result.values.empty();
  if (result.ok())
    return {true, members && result.values.contains("nickname") ? nanoo::value_text(result.values["nickname"])
                                                                  : std::string()};
  if (members && result.values.contains("ErrorCode")) return {false, nanoo::value_text(result.values["ErrorCode"])};
  return {false, "fail"};
}

// Clears the change's guard however the change ends.
struct ChangeGuard {
  ChangeGuard() { nanoo_nickname::isChanging = true; }
  ~ChangeGuard() { nanoo_nickname::isChanging = false; }
  // A copy's destructor would clear the flag while the change is still running.
  ChangeGuard(const ChangeGuard&) = delete;
  ChangeGuard& operator=(const ChangeGuard&) = delete;
};

}  // namespace

// The name is taken by value, so it lives in the coroutine's frame for as long as the call waits.
eng::Task<std::pair<bool, std::string>> nanoo_nickname::SetNickname(std::string newNickname) {
  std::shared_ptr<eng::Backend> backend = eng::Backend::installed();
  if (!backend) {
    eng::Log::warn("nickname put: no game-backend client is installed");
    co_return std::pair<bool, std::string>{false, "fail"};
  }
  eng::Completion<std::pair<bool, std::string>> answer;
  backend->nickname_put(
      newNickname, true,
      [answer](const eng::BackendResult& result) mutable { answer.set(name_answer(result)); },
      {.timeout_seconds = settings::backend_timeout_s});
  co_return co_await answer;
}

eng::Task<void> nanoo_nickname::Check_unique() {
  // "unknown" is what nanoo::nickname returns for a missing key, so an account whose sign-in
  // brought a nickname leaves here.
  if (nanoo::nickname() != "unknown") co_return;
  const std::string openid = nanoo::openid();
  // A refusal changes nothing here: the records are posted under the open id all the same.
  co_await SetNickname(openid);
  nanoo::userInfo["nickname"] = openid;
}

eng::Task<bool> nanoo_nickname::ChangeNickname(std::string newNickname) {
  if (newNickname.empty()) co_return false;
  // The flag stays set across all the waits below, so a call arriving during one of them ends
  // here.
  if (isChanging) {
    debug::show("! nickname change already running; " + newNickname + " is not sent");
    co_return false;
  }
  ChangeGuard guard;
  // Read before userInfo is overwritten, because the removal below needs the old record id.
  const std::string old = nanoo::nickname();
  auto [ok, taken] = co_await SetNickname(newNickname);
  if (!ok) {
    debug::show("! nickname not changed : " + taken);
    co_return false;
  }
  // A name in the service's answer wins over the one asked for.
  const std::string name = taken.empty() ? newNickname : taken;
  nanoo::userInfo["nickname"] = name;
  // With the same name, going on would post the records and then delete them again, since both ids
  // are equal.
  if (name == old) co_return true;
  // New records first: a failure on the way leaves the old ones rather than none.
  co_await Rank::SendScore(Rank::score());
  co_await nanoo_rank::Post_dia_usage();
  co_await nanoo_rank::Post_dia_acquisition();
  co_await nanoo_rank::Post_playtime();
  // Sends the deletes without waiting for their answers; a failed one is only logged and the
  // change still returns true.
  co_await nanoo_rank::Remove_player(old);
  // Fetched after the posts, so the cached lists can pick up the new name.
  co_await Rank::Get_totalRank();
  co_await Rank::Get_personalRank();
  co_return true;
}

eng::Task<std::pair<bool, std::string>> nanoo_nickname::GetNickname() {
  std::shared_ptr<eng::Backend> backend = eng::Backend::installed();
  if (!backend) co_return std::pair<bool, std::string>{false, "fail"};
  eng::Completion<std::pair<bool, std::string>> answer;
  backend->nickname_get([answer](const eng::BackendResult& result) mutable { answer.set(name_answer(result)); },
                        {.timeout_seconds = settings::backend_timeout_s});
  co_return co_await answer;
}

eng::Task<void> nanoo_nickname::IsDuplicateNickname(std::string nickname) {
  std::shared_ptr<eng::Backend> backend = eng::Backend::installed();
  if (!backend) co_return;
  eng::Completion<eng::BackendResult> answer;
  backend->nickname_exists(nickname, [answer](const eng::BackendResult& result) mutable { answer.set(result); },
                           {.timeout_seconds = settings::backend_timeout_s});
  const eng::BackendResult r = co_await answer;
  const bool members = r.has_values() && !r.values.empty();
  if (r.ok()) {
    const std::string status = members && r.values.contains("status") ? nanoo::value_text(r.values["status"]) : "";
    eng::Log::info(status);
    debug::show(status == "EXISTS" ? "nickname already exists" : "nickname not exists");
    co_return;
  }
  const std::string code = members && r.values.contains("ErrorCode") ? nanoo::value_text(r.values["ErrorCode"]) : "";
  // Gives a member of the refusal as text, or "Fail" when the answer lacks it.
  auto member = [&](const char* name) {
    return members && r.values.contains(name) ? nanoo::value_text(r.values[name]) : std::string("Fail");
  };
  if (code == "30007") eng::Log::info(member("WithdrawalKey"));
  else if (code == "70002" || code == "10008") eng::Log::info(member("BlockKey"));
  else eng::Log::info("Fail");
}

void nanoo_nickname::Reset() { isChanging = false; }

}  // namespace game
