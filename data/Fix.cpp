/*
 * Repairs saved data in place: one method fills in a missing key, the other moves research start
 * times and leaves a flag in the prefs so that it does not move them again.
 */
#include "data/Fix.h"

#include "data/userData.h"
#include "kit/tool.h"
#include "platform/io/prefs.h"

namespace game {

void Fix::Set_20241011() {
  if (!userData::data_sys.contains("account_type")) userData::data_sys.emplace("account_type", "");
}

void Fix::Set_20250308() {
  if (eng::prefs().has("fix_20250308")) return;
  for (const char* leader : {"0", "1", "2"}) {
    auto it = userData::data_ingame.find(leader);
    if (it == userData::data_ingame.end()) continue;
    for (const char* slot : {"tech_0", "tech_1", "tech_2"}) {
      auto v = it->second.find(slot);
      if (v == it->second.end()) continue;
      const std::string& text = v->second;
      if (text.empty() || text == "lock" || text.starts_with("reward.")) continue;
      const size_t dot = text.find('.');
      if (dot == std::string::npos) continue;
      const DateTime start = tool::StrToDateTime(std::string_view(text).substr(dot + 1));
      // Keeps the part before the first dot and puts the date after it 48 hours back. The new text
      // is built in full before SetValue, because `text` refers to the stored value being
      // replaced.
      const std::string moved = text.substr(0, dot) + "." + tool::DateTimeToStr(start - std::chrono::hours(48));
      userData::SetValue(it->second, slot, moved);
    }
  }
  // Set even when no slot was moved, so researches started later are left alone.
  eng::prefs().set_int("fix_20250308", 1);
}

}  // namespace game
