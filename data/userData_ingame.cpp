/*
 * Gives typed access to the focused leader's section of the loaded save, where each value is kept
 * as text. Reads go through text(), which falls back to the leader defaults, and writes go through
 * put(), which drops them when the leader has no section. Both look the section up again on each
 * call, so changing focused_leaderId redirects them at once. Owned units and camps also depend on
 * the account's leader list, and the two collection lists ignore the focus and use section "0".
 */
#include "data/userData_ingame.h"

#include <algorithm>

#include "data/userData.h"
#include "data/userData_defaultValues.h"

namespace game {
namespace {

// Built on the first call and kept for the rest of the run, so the reference stays valid and the
// defaults are not rebuilt for each lookup.
const Section& defaults() {
  static const Section d = userData_defaultValues::getLeaderDefaultData();
  return d;
}

std::string default_of(std::string_view key) {
  auto it = defaults().find(key);
  return it == defaults().end() ? std::string() : it->second;
}

// The focused section's text, or the leader default when the section or the key is missing.
std::string text(std::string_view key) {
  // Only a missing key leads to the default. A key stored as "" is returned as "", which lets a
  // list be emptied on purpose.
  if (const Section* s = userData_ingame::focused()) {
    auto it = s->find(key);
    if (it != s->end()) return it->second;
  }
  return default_of(key);
}

// A setter cannot create a leader's section: it must exist before the first write, or the value is
// lost without a sign.
void put(std::string_view key, std::string_view value) {
  if (Section* s = userData_ingame::focused()) userData::SetValue(*s, key, value);
}

// Ownership comes from the account's leader list, not from the presence of a section, so the two
// can differ.
bool focused_is_owned() {
  const std::vector<int> owned = userData::myLeaderIds();
  return std::find(owned.begin(), owned.end(), userData_ingame::focused_leaderId) != owned.end();
}

// One unreadable part discards the whole list: "499.x" with fallback 499 reads as [499]. An owned
// leader without a section gets the list in the leader defaults.
std::vector<int> owned_list(std::string_view key, int fallback) {
  if (!focused_is_owned()) return {fallback};
  return userData::IntsStrict(text(key), '.').value_or(std::vector<int>{fallback});
}

// The [] lookup inserts the section when it is missing, so even a read through here can change the
// model.
Section& section0() { return userData::data_ingame["0"]; }

std::vector<int> collection(std::string_view key) {
  Section& s = section0();
  auto it = s.find(key);
  if (it == s.end()) it = s.emplace(std::string(key), "").first;
  return userData::IntsLoose(it->second, '.', false);
}

// An id already held leaves the stored text untouched. Otherwise the list is rewritten with the id
// at its end: "3.5" plus 7 becomes "3.5.7".
void add_to_collection(std::string_view key, int itemId) {
  std::vector<int> ids = collection(key);
  if (std::find(ids.begin(), ids.end(), itemId) != ids.end()) return;
  ids.push_back(itemId);
  userData::SetValue(section0(), key, userData::JoinInts(ids, '.'));
}

}  // namespace

// Uses find rather than [], so asking about a leader never adds one. The pointer leads into the
// model itself and must not be kept across a reload of data_ingame.
Section* userData_ingame::focused() {
  auto it = userData::data_ingame.find(tool::StrN(userData_ingame::focused_leaderId));
  return it == userData::data_ingame.end() ? nullptr : &it->second;
}

int userData_ingame::levelID_leader() { return tool::ToInt(text("levelId")); }
// Level, experience and ceiling are independent texts: setting the level neither resets the
// experience nor recomputes exp_max.
void userData_ingame::set_levelID_leader(int v) { put("levelId", tool::StrN(v)); }
int userData_ingame::exp_leader() { return tool::ToInt(text("exp")); }
void userData_ingame::set_exp_leader(int v) { put("exp", tool::StrN(v)); }
int userData_ingame::exp_max_leader() { return tool::ToInt(text("exp_max")); }
void userData_ingame::set_exp_max_leader(int v) { put("exp_max", tool::StrN(v)); }

std::vector<int> userData_ingame::unlocked_upgrade_itemIds() {
  // Tested first because text() would otherwise answer with the leader default instead of an empty
  // list.
  if (!focused()) return {};
  return userData::IntsLoose(text("unlocked_upgrade_itemIds"), '.', false);
}
void userData_ingame::set_unlocked_upgrade_itemIds(const std::vector<int>& ids) {
  put("unlocked_upgrade_itemIds", userData::JoinInts(ids, '.'));
}

std::string userData_ingame::tech_0() { return text("tech_0"); }
void userData_ingame::set_tech_0(std::string_view slot) { put("tech_0", slot); }
std::string userData_ingame::tech_1() { return text("tech_1"); }
void userData_ingame::set_tech_1(std::string_view slot) { put("tech_1", slot); }
std::string userData_ingame::tech_2() { return text("tech_2"); }
void userData_ingame::set_tech_2(std::string_view slot) { put("tech_2", slot); }
// The slot number is not checked: one with no stored or default key reads as "". Nor is the record
// of opened slots consulted, so the text alone does not tell whether a slot is open.
std::string userData_ingame::tech(int slotId) { return text("tech_" + tool::StrN(slotId)); }

std::vector<int> userData_ingame::myUnitIds() { return owned_list("myUnitIds", 499); }
void userData_ingame::set_myUnitIds(const std::vector<int>& ids) { put("myUnitIds", userData::JoinInts(ids, '.')); }
std::vector<int> userData_ingame::myBaseIds() { return owned_list("myBaseIds", 1000); }
void userData_ingame::set_myBaseIds(const std::vector<int>& ids) { put("myBaseIds", userData::JoinInts(ids, '.')); }

std::vector<int> userData_ingame::myTechIds() {
  if (!focused()) return {};
  return userData::IntsLoose(text("myTechIds"), '.', true);
}
void userData_ingame::set_myTechIds(const std::vector<int>& ids) { put("myTechIds", userData::JoinInts(ids, '.')); }
// Has no section test, unlike myTechIds, so a leader without a section reads the default list
// here.
std::vector<int> userData_ingame::myTechRewardedIds() { return userData::IntsLoose(text("myTechRewardedIds"), '.', true); }
void userData_ingame::set_myTechRewardedIds(const std::vector<int>& ids) {
  put("myTechRewardedIds", userData::JoinInts(ids, '.'));
}

std::vector<int> userData_ingame::unlockedTechIds() {
  if (!focused()) return {};
  const std::string t = text("unlockedTechIds");
  // Keeps "" away from the strict parse, whose failure would turn it into [0]. So "" gives [],
  // "3.4" gives [3, 4] and "3.x" gives [0].
  if (t.empty()) return {};
  return userData::IntsStrict(t, '.').value_or(std::vector<int>{0});
}
void userData_ingame::set_unlockedTechIds(const std::vector<int>& ids) {
  put("unlockedTechIds", userData::JoinInts(ids, '.'));
}

// Reads the section directly instead of through text(), so a missing stat is 0 even if the leader
// defaults hold a value for it.
int userData_ingame::buff(std::string_view key) {
  const Section* s = focused();
  if (!s) return 0;
  auto it = s->find(key);
  return it == s->end() ? 0 : tool::ToInt(it->second);
}
void userData_ingame::set_buff(std::string_view key, int level) { put(key, tool::StrN(level)); }

std::vector<int> userData_ingame::GetSoldierIds_rewarded_collection() {
  return collection("SOLDIER_IDS_REWARDED_COLLECTION");
}
void userData_ingame::AddSoldierId_rewarded_collection(int itemId) {
  add_to_collection("SOLDIER_IDS_REWARDED_COLLECTION", itemId);
}
std::vector<int> userData_ingame::GetCampIds_rewarded_collection() { return collection("CAMP_IDS_REWARDED_COLLECTION"); }
void userData_ingame::AddCampId_rewarded_collection(int itemId) {
  add_to_collection("CAMP_IDS_REWARDED_COLLECTION", itemId);
}

}  // namespace game
