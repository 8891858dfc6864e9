/*
 * Repairs the loaded save data in memory, with a version test choosing which repairs run. A
 * one-time repair first looks for its flag, then reads id lists through userData, edits copies,
 * stores them back and sets the flag last. Most repairs work through userData's list accessors,
 * while the final one walks the stored section of each leader.
 */
#include "data/userData_patch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/json_unit.h"
#include "data/prefs.h"
#include "data/userData.h"
#include "kit/debug.h"
#include "kit/tool.h"
#include "platform/app/app.h"
#include "platform/io/prefs.h"

namespace game {
namespace {

bool has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Whether the repair's flag is set; the platform store's has-key test.
bool done(std::string_view flag) { return eng::prefs().has(flag); }
// The value 1 carries no meaning here, since done() tests only that the key exists.
void mark_int(std::string_view flag) { eng::prefs().set_int(flag, 1); }

// Parts of a version text: digits only; anything else makes the whole text read as "0".
std::vector<std::string> version_parts(std::string_view text) {
  // Starting with one empty part gives the first digit a place to go. Empty text, or a stray point
  // as in "1.", leaves an empty part and so reads as "0".
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '.') {
      parts.emplace_back();
    } else if (c >= '0' && c <= '9') {
      parts.back().push_back(c);
    } else {
      return {"0"};
    }
  }
  for (auto& p : parts)
    if (p.empty()) return {"0"};
  return parts;
}

// -1, 0 or 1 for two digit strings read as whole numbers.
int compare_whole(const std::string& a, const std::string& b) {
  // Without leading zeros the longer string is the larger number, and equal lengths compare as
  // text. "007" against "12" becomes "7" against "12", so it is smaller. Nothing is converted to
  // an integer, so long parts cannot overflow.
  auto strip = [](const std::string& s) {
    size_t i = s.find_first_not_of('0');
    return i == std::string::npos ? std::string() : s.substr(i);
  };
  const std::string x = strip(a), y = strip(b);
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  return x < y ? -1 : x > y ? 1 : 0;
}

// The same for digit strings read as decimal fractions (after a point).
int compare_fraction(std::string a, std::string b) {
  const size_t n = std::max(a.size(), b.size());
  // Zeros added on the right keep a fraction's value and make text order match numeric order: "80"
  // against "8074" becomes "8000" against "8074".
  a.resize(n, '0');
  b.resize(n, '0');
  return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

bool userData_patch::VersionBelow(std::string_view version, std::string_view than) {
  const auto a = version_parts(version), b = version_parts(than);
  const size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // A missing part counts as "0", so "1" and "1.0" are equal and neither is below the other.
    const std::string x = i < a.size() ? a[i] : "0", y = i < b.size() ? b[i] : "0";
    const int c = i == 1 ? compare_fraction(x, y) : compare_whole(x, y);
    if (c != 0) return c < 0;
  }
  return false;
}

void userData_patch::Patch_ingame() {
  // Unreadable version text counts as 0 and therefore takes this branch.
  if (VersionBelow(eng::App::version(), "0.8074")) {
    FixData5();
    FixData240221();
    FixData240223();
    FixDate240321();
  } else {
    // None of these names is a flag tested by a repair here, so removing them makes no repair run
    // again.
    for (const char* old : {"fixData6", "fixData7", "FixData240319", "FixData240320", "FixData240327"})
      if (eng::prefs().has(old)) eng::prefs().remove(old);
  }
  FixDataAlways();
  Fix240408();
}

void userData_patch::FixData5() {
  if (done("fixData5")) return;
  std::vector<int> units = userData::myUnitIds();
  // Cheapest first; the stable sort keeps units of equal price in their existing order.
  std::stable_sort(units.begin(), units.end(), [](int a, int b) { return json_unit::price(a) < json_unit::price(b); });
  userData::set_myUnitIds(units);
  prefs::Set_bool("fixData5", true);
}

void userData_patch::FixData240221() {
  if (done("FixData240221")) return;
  auto drop = [](std::vector<int> ids) {
    std::erase_if(ids, [](int id) { return id == 20 || id == 22 || id == 28 || id == 531 || id == 532 || id == 533; });
    return ids;
  };
  userData::set_myTechIds(drop(userData::myTechIds()));
  userData::set_unlockedTechIds(drop(userData::unlockedTechIds()));
  userData::set_myTechRewardedIds(drop(userData::myTechRewardedIds()));
  mark_int("FixData240221");
}

namespace {
// Unlocks `opens` when the focused leader owns `a` and `b`; an owned id is never offered again.
void unlock_after(int a, int b, int opens) {
  const std::vector<int> owned = userData::myTechIds();
  std::vector<int> unlocked = userData::unlockedTechIds();
  // The membership tests make repeated calls harmless: with 30 and 58 owned, 157 is appended once,
  // and a later call finds it already there.
  if (has(owned, a) && has(owned, b) && !has(unlocked, opens) && !has(owned, opens)) unlocked.push_back(opens);
  userData::set_unlockedTechIds(unlocked);
}
}  // namespace

void userData_patch::FixData240223() {
  if (done("FixData240223")) return;
  unlock_after(30, 58, 157);
  mark_int("FixData240223");
}

void userData_patch::FixDate240321() {
  if (done("FixDate240321")) return;
  unlock_after(64, 65, 126);
  mark_int("FixDate240321");
}

void userData_patch::FixDataAlways() {
  unlock_after(109, 68, 66);
  // Read after unlock_after has stored its list, because the write below replaces the whole list.
  const std::vector<int> owned = userData::myTechIds();
  std::vector<int> unlocked = userData::unlockedTechIds();
  if (has(owned, 66)) std::erase(unlocked, 66);
  userData::set_unlockedTechIds(unlocked);
}

void userData_patch::Fix240408() {
  if (done("Fix240408")) return;
  for (int leader : userData::myLeaderIds()) {
    auto it = userData::data_ingame.find(tool::StrN(leader));
    if (it == userData::data_ingame.end()) continue;
    Section& s = it->second;
    auto tech = s.find("myTechIds");
    // A leader with no owned techs cannot meet any pair below, so the section stays untouched.
    if (tech == s.end() || tech->second.empty()) continue;
    const std::vector<int> owned = userData::IntsLoose(tech->second, '.', true);
    auto un = s.find("unlockedTechIds");
    std::vector<int> unlocked = un == s.end() ? std::vector<int>{} : userData::IntsLoose(un->second, '.', true);
    // An opened id joins only the unlocked list, never the owned one, so one rule's result cannot
    // satisfy another rule's pair.
    for (auto [a, b, opens] : {std::tuple{118, 119, 120}, std::tuple{64, 65, 126}, std::tuple{68, 109, 66}})
      if (has(owned, a) && has(owned, b) && !has(unlocked, opens) && !has(owned, opens)) unlocked.push_back(opens);
    userData::SetValue(s, "unlockedTechIds", userData::JoinInts(unlocked, '.'));
  }
  prefs::Set_int("Fix240408", 1);
}

}  // namespace game
