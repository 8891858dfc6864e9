// The one-time migration of a save that an older version kept in the preference store.
#include <string>

#include "data/Fix.h"
#include "data/nanoo_data.h"
#include "data/nanoo_resource.h"
#include "data/prefs.h"
#include "data/userData.h"
#include "data/userData_guard.h"
#include "data/userData_defaultValues.h"
#include "data/userData_outgame.h"
#include "data/userData_patch.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/tool.h"
#include "platform/io/prefs.h"

namespace game {
namespace {

constexpr const char* kWalletPending = "legacy_wallet_pending";

int read_int(const Section& s, const char* key) {
  auto it = s.find(key);
  return it == s.end() ? 0 : tool::ToInt(it->second);
}

void delete_legacy_keys() {
  eng::PrefStore& store = eng::prefs();
  for (const char* key : {userData::KEY_DATA_SYS, userData::KEY_DATA_OUTGAME, userData::KEY_DATA_INGAME,
                          userData::KEY_DATA_TIMESTAMP})
    if (store.has(key)) store.remove(key);
  store.flush();
}

// Sets the wallet to the migrated balances; until that succeeds the amounts wait in the store.
eng::Task<void> put_wallet(std::map<std::string, int32_t> amounts) {
  nanoo_resource::Amounts list(amounts.begin(), amounts.end());
  if (co_await nanoo_resource::PutAll(list)) {
    if (prefs::Is(kWalletPending)) prefs::Del(kWalletPending);
  } else {
    prefs::Set_dicString_int(kWalletPending, amounts);
    debug::show("legacy: the migrated balances could not reach the wallet; retried at the next start");
  }
  eng::prefs().flush();
}

}  // namespace

eng::Task<void> userData::Retry_legacyWallet() {
  if (!prefs::Is(kWalletPending)) co_return;
  co_await put_wallet(prefs::Get_dicString_int(kWalletPending));
}

eng::Task<bool> userData::Load_legacy() {
  debug::show("legacy: migrating the save kept in the preference store");
  data_outgame.clear();
  for (auto& [k, v] : prefs::Get_dicString_string(KEY_DATA_OUTGAME)) data_outgame.insert_or_assign(k, std::move(v));
  // The marker this build writes says nothing of the player's tutorial: only one that the older
  // version wrote does.
  if (Tutorial::hadLegacyMarker) data_outgame.insert_or_assign("IS_TUTORIAL", "1");
  if (prefs::Is(KEY_DATA_INGAME)) {
    data_ingame.clear();
    for (auto& [leader, pairs] : prefs::Get_dicString_dicStringString(KEY_DATA_INGAME)) {
      Section section;
      for (auto& [k, v] : pairs) section.insert_or_assign(k, std::move(v));
      data_ingame.emplace(leader, std::move(section));
    }
  }
  userData_patch::Patch_ingame();
  Fix::Set_20250308();
  // The older version kept no record of opened research slots: each open one counts as opened.
  for (auto& [leader, section] : data_ingame) userData_guard::Record_openedSlots(section, "leader " + leader);
  // An older version read a key it had not stored as its default; the migrated save stores it, so
  // it is complete when read back.
  for (auto& [leader, section] : data_ingame)
    for (const auto& [k, v] : userData_defaultValues::getLeaderDefaultData())
      if (!section.contains(k)) section.insert_or_assign(k, v);
  if (!data_ingame.empty() && !data_outgame.contains("MAPS"))
    data_outgame.insert_or_assign("MAPS", userData_outgame::getDefault().at("MAPS"));
  if (prefs::Is(KEY_DATA_TIMESTAMP)) {
    data_timestamp.clear();
    for (const auto& [k, t] : prefs::Get_dicString_dateTime(KEY_DATA_TIMESTAMP))
      data_timestamp.insert_or_assign(k, StampTime::from(t));
  }
  if (data_ingame.empty()) {
    // Without leader data there is nothing to keep: the usual sources decide.
    delete_legacy_keys();
    co_return false;
  }
  set_loaded(true);
  // The legacy copy goes only once the migrated model is on disk, so a crash here loses nothing.
  if (!Save()) {
    debug::show("legacy: the migrated save could not be written; the legacy copy is kept");
    co_return true;
  }
  std::map<std::string, int32_t> amounts{{"DIAMOND", read_int(data_sys, "DIAMOND")},
                                         {"GEM", read_int(data_outgame, "GEM")},
                                         {"IDEA", read_int(data_outgame, "IDEA")},
                                         {"IDEA_PIECE", read_int(data_outgame, "IDEA_PIECE")}};
  prefs::Set_dicString_int(kWalletPending, amounts);
  delete_legacy_keys();
  co_await put_wallet(std::move(amounts));
  co_await nanoo_data::Upload();
  co_return true;
}

}  // namespace game
