// The lobby's map card: the focused map's thumbnail and name, and its best wave or the cleared mark.
#pragma once
#include <string>

#include "platform/core/object.h"

namespace eng {
class Image;
class Label;
}  // namespace eng

namespace game {

class Lobby_map {
 public:
  static inline eng::Ref<eng::GameObject> trCard;
  static inline eng::Ref<eng::Image> imgMap;
  static inline eng::Ref<eng::Label> t_name, t_max, t_present, t_maxWave_label;

  // Binds the card under the lobby window (when the lobby has one), then prepares the list.
  static void Pre();
  static void SetUI();
  // Opens the list and plays "click".
  static void Press_map();
  // Makes map `sId` the selected map (saved with the next save) and the card's map.
  static void Set_selectedMapId(const std::string& sId);
  static void Reset();
};

}  // namespace game
