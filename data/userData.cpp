#include "data/userData.h"

#include <algorithm>
#include <charconv>

#include "data/Fix.h"
#include "data/json_leader.h"
#include "data/nanoo_data.h"
#include "data/prefs.h"
#include "data/userData_defaultValues.h"
#include "data/userData_guard.h"
#include "data/userData_spend.h"
#include "data/userData_que_resource.h"
#include "kit/Dialog.h"
#include "kit/Waiting.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "platform/app/app.h"
#include "platform/core/log.h"

namespace game {
namespace {

userData_calls g_calls = userData_calls::defaults();
// What the composition root installed; Reset returns to it.
userData_calls g_installed = userData_calls::defaults();


// Waits between reads of a player's slot that could not be read, in unscaled seconds.
double retry_delay(int failures) { return std::min(30.0, 2.0 * (1 << std::min(failures - 1, 4))); }

void mark_tutorial_done() {
  if (!userData::data_outgame.contains("IS_TUTORIAL")) userData::data_outgame.emplace("IS_TUTORIAL", "1");
}

// Branch 1: a save the operator placed in the forced slot. True when it was adopted.
eng::Task<bool> adopt_forced() {
  const SlotRead forced = co_await nanoo_data::Download_force();
  if (!forced.ok) {
    debug::show("! the forced slot could not be read; going on with the local file");
    co_return false;
  }
  if (forced.text.empty()) co_return false;
  if (nanoo_data::IsForceAdopted(forced.stored)) {
    // Adopted at an earlier start whose clear failed: adopting it again would undo the progress
    // made since. Only the clear is tried again.
    debug::show("! the forced save was adopted before; clearing its slot again");
    eng::spawn(nanoo_data::Clear_forceData());
    co_return false;
  }
  if (!nanoo_data::MakeLoadData(forced.text)) {
    // Kept once, then marked handled and cleared, so it is not rejected again at every start.
    if (nanoo_data::Keep_damaged(nanoo_data::KEY_FORCE, forced.stored) && nanoo_data::Mark_forceAdopted(forced.stored))
      eng::spawn(nanoo_data::Clear_forceData());
    else
      eng::Log::error("the rejected forced save could not be kept aside; it stays in its slot");
    co_return false;
  }
  userData::set_loaded(true);
  mark_tutorial_done();
  // The adoption is recorded only once the adopted save is durable somewhere other than the
  // forced slot: a start killed before that finds the slot full and unmarked and adopts it again.
  bool recorded = false;
  if (userData::Save()) recorded = nanoo_data::Mark_forceAdopted(forced.stored);
  const bool uploaded = co_await nanoo_data::Upload();
  if (!recorded && uploaded) recorded = nanoo_data::Mark_forceAdopted(forced.stored);
  if (!recorded) {
    eng::Log::error("the adopted forced save could not be made durable or recorded; it stays in its slot");
    co_return true;
  }
  eng::spawn(nanoo_data::Clear_forceData());
  co_return true;
}

// Branch 2: the local file, which holds every change since the last successful upload.
eng::Task<bool> adopt_local() {
  const std::string local = nanoo_data::Load();
  if (local.empty()) co_return false;
  if (!nanoo_data::MakeLoadData(local)) {
    // Kept out of the way rather than overwritten by the next save.
    nanoo_data::SetAside_localData();
    co_return false;
  }
  userData::set_loaded(true);
  if (co_await nanoo_data::Upload())
    debug::show(nanoo_data::Clear_localData_ifUploaded() ? "||| LOCAL DATA DELETE" : "||| LOCAL DATA DELETE FAIL");
  co_return true;
}

void make_new_save() {
  userData::data_outgame = userData_outgame::getDefault();
  userData::data_ingame = Sections{{"0", userData_defaultValues::getLeaderDefaultData()}};
  userData::Set_leaderSpec("0");
  userData::data_timestamp = Stamps{};
  userData::set_loaded(true);
}

}  // namespace

userData_calls userData_calls::defaults() {
  return userData_calls{
      .Waiting_Show = [](const std::string& text) { Waiting::Show(text); },
      .Waiting_Hide = &Waiting::Hide,
      .que_resource_Load = &userData_que_resource::Load,
      .que_resource_Upload = &userData_que_resource::Upload,
      .Dialog_Show_alert = [](const std::string& text) { Dialog::Show_alert(text); },
      .nanoo_rank_Post_playtime = [] {},
  };
}

userData_calls& userData::calls() { return g_calls; }
void userData::install_calls(userData_calls c) {
  g_installed = c;
  g_calls = std::move(c);
}

void userData::Load_sys() {
  if (prefs::Is(KEY_DATA_SYS)) {
    data_sys.clear();
    for (auto& [k, v] : prefs::Get_dicString_string(KEY_DATA_SYS)) data_sys.insert_or_assign(k, std::move(v));
  } else {
    data_sys = userData_sys::getSysDefaultData();
  }
  Fix::Set_20241011();
  userData_sys::FixData();
  userData_sys::FixData1();
  userData_sys::Fix20250210();
  // The window waits for the display's refresh only when the player's setting says so.
  eng::App::set_vsync(userData_sys::isVsync());
}

eng::Task<void> userData::Load() {
  g_calls.Waiting_Show("Loading\nPlease wait.");
  // Before the queue: its changes were made on top of the migrated balances.
  co_await Retry_legacyWallet();
  co_await g_calls.que_resource_Load();
  co_await g_calls.que_resource_Upload();
  bool migrated = false;
  if (prefs::Is(KEY_DATA_OUTGAME)) migrated = co_await Load_legacy();
  if (!migrated) co_await Load_nanoo();
  // Whatever the source, values no play can reach never pay out or lock the game.
  if (loaded_) {
    // A spend a kill left between the save and the queue gets its effect or is dropped; the
    // values it writes are checked with the rest.
    userData_spend::Reconcile();
    userData_guard::Clamp();
  }
  g_calls.Waiting_Hide();
}

eng::Task<void> userData::Load_nanoo() {
  bool adopted = co_await adopt_forced();
  if (!adopted) adopted = co_await adopt_local();
  if (!adopted) {
    for (int failures = 0;;) {
      const SlotRead cloud = co_await nanoo_data::Download();
      if (cloud.ok) {
        if (!cloud.text.empty()) {
          if (nanoo_data::MakeLoadData(cloud.text)) {
            set_loaded(true);
            mark_tutorial_done();
            adopted = true;
          } else {
            // Start afresh without uploading; the unreadable copy is kept for support.
            nanoo_data::Keep_damaged(nanoo_data::KEY_SAVE, cloud.stored);
            make_new_save();
            adopted = true;
          }
        }
        break;
      }
      ++failures;
      const double wait = retry_delay(failures);
      eng::Log::warn("the player's cloud save could not be read (" + std::to_string(failures) +
                     " times); nothing is created or uploaded until it can be; next try in " +
                     std::to_string(static_cast<int>(wait)) + " s");
      co_await eng::wait_seconds_unscaled(wait);
    }
  }
  if (!adopted) {
    make_new_save();
    co_await nanoo_data::Upload();
  }
  if (!data_outgame.contains("COUNT_CALL_NANOO")) data_outgame.emplace("COUNT_CALL_NANOO", "0");
}

void userData::Set_leaderSpec(const std::string& leaderId) {
  auto section = data_ingame.find(leaderId);
  const Record* row = json_leader::data().find(leaderId);
  if (section == data_ingame.end() || !row) return;
  for (const auto& [column, value] : *row) {
    if (column.find("buff") == std::string::npos || !value || value->empty() || *value == "0") continue;
    SetValue(section->second, column, *value);
  }
}

bool userData::Save() {
  if (!loaded_) {
    eng::Log::warn("userData.Save skipped: the save model is not loaded yet");
    return false;
  }
  if (nanoo_data::Save()) return true;
  eng::Log::error("userData.Save failed: " + nanoo_data::lastError() +
                  "; the model stays in memory and the next save tries again");
  return false;
}

int userData::get_callNanoo() {
  auto it = data_outgame.find("COUNT_CALL_NANOO");
  return it == data_outgame.end() ? 0 : tool::ToInt(it->second);
}

void userData::Increase_callNanoo() {
  auto it = data_outgame.find("COUNT_CALL_NANOO");
  if (it != data_outgame.end()) it->second = tool::StrN(tool::ToInt(it->second) + 1);
}

eng::Task<StampTime> userData::GetDateTimeStamp(std::string key) {
  auto it = data_timestamp.find(key);
  co_return it == data_timestamp.end() ? StampTime::min() : it->second;
}

bool userData::IsStorable(std::string_view text) { return text.find_first_of("#@") == std::string_view::npos; }

bool userData::SetValue(Section& section, std::string_view key, std::string_view value) {
  if (!IsStorable(key) || !IsStorable(value)) {
    eng::Log::error("save model: refused \"" + std::string(key) + "\" = \"" + std::string(value) +
                    "\": '#' and '@' cannot be stored");
    return false;
  }
  auto it = section.find(key);
  if (it == section.end())
    section.emplace(std::string(key), std::string(value));
  else
    it->second.assign(value);
  return true;
}

std::vector<std::string_view> userData::Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::optional<int> userData::ParseInt(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<std::vector<int>> userData::IntsStrict(std::string_view text, char sep) {
  std::vector<int> ids;
  for (std::string_view part : Split(text, sep)) {
    auto v = ParseInt(part);
    if (!v) return std::nullopt;
    ids.push_back(*v);
  }
  return ids;
}

std::vector<int> userData::IntsLoose(std::string_view text, char sep, bool skipEmpty) {
  std::vector<int> ids;
  if (text.empty()) return ids;
  for (std::string_view part : Split(text, sep)) {
    if (skipEmpty && part.empty()) continue;
    ids.push_back(tool::ToInt(part));
  }
  return ids;
}

std::string userData::JoinInts(const std::vector<int>& ids, char sep) {
  std::string s;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) s += sep;
    s += tool::StrN(ids[i]);
  }
  return s;
}

std::string userData::account_type() {
  auto it = data_sys.find("account_type");
  return it == data_sys.end() ? std::string() : it->second;
}

void userData::Reset() {
  data_sys.clear();
  data_outgame.clear();
  data_ingame.clear();
  data_timestamp.clear();
  loaded_ = false;
  g_calls = g_installed;
}

}  // namespace game
