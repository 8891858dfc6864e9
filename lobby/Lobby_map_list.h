// The lobby's map card and the maps list: one button per map that has both a template button and
// a table row, marked locked, open or cleared, the selected one with a selector.
#pragma once
#include <map>
#include <string>

#include "lobby/Lobby_map.h"
#include "platform/core/object.h"

namespace eng {
class Label;
}  // namespace eng

namespace game {

class Lobby_map_list_item : public eng::Component {
 public:
  std::string sId;

  void Init(const std::string& key);
  void SetUI();
  void Press();
  void Hide_selector();
  void OnDestroy() override;
  const char* type_name() const override { return "Lobby_map_list_item"; }
};

class Lobby_map_list {
 public:
  static constexpr const char* key_MAP_LIST = "MAP_LIST";

  static inline eng::Ref<eng::GameObject> tr, trContent;
  static inline std::map<std::string, eng::Ref<eng::GameObject>> trItemMainPool, trItemInstantPool;
  static inline eng::Ref<eng::Label> t_title, t_desc, t_close;

  static void Pre();
  // One item per template button whose name the map table has and whose battle map exists; the
  // other buttons stay hidden.
  static void Make_items();
  static void Show();
  static void SetUI();
  static void Press_close();
  static void Hide();
  static void OnHide();
  static void Reset();
};

}  // namespace game
