// The leader info window: the focused leader's 17 stats with their levels and locks, a tip per stat,
// and what the next leader level pays. Read-only; upgrades are bought in the stat upgrade list.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace eng {
class Label;
}

namespace game {

class Lobby_leader_info {
 public:
  static constexpr const char* key = "leaderInfo";

  static inline eng::Ref<eng::GameObject> tr, trContent, trItems, trTip;
  static inline eng::Ref<eng::Label> t_title, t_desc, t_close, t_noty, t_nextLevel, t_nextLevelGem, t_nextLevelIdea;

  // The stat keys in the order of the window's rows, with the text that describes each.
  struct Stat {
    const char* key;
    int desc;
  };
  static const Stat kStats[17];

  static void Pre();
  static void Show();
  static void SetUI();
  static void Press_item(const std::string& type);
  // The first level of the level reward table whose "upgrade" is `type`; "" when none.
  static std::string GetLevelId(std::string_view type);
  // The name the stat's row shows (its upgrade item's name), so the tip is titled as the row it
  // opens from; the stat's own text when no leader item raises it.
  static std::string StatName(std::string_view type);
  static void Press_tip();
  static void Press_close();
  static void OnHide();
  static void Reset();
};

}  // namespace game
