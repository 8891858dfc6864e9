// The research list window: the researches open to the focused leader, grouped into soldier,
// camp and other researches; a row the player can afford opens the research confirmation.
#pragma once
#include <vector>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng

namespace game {

class Lobby_tech_list {
 public:
  static constexpr const char* key_RESEARCH_LIST = "RESEARCH_LIST";
  static constexpr const char* kRowTemplate = "prefab/ui/lobby_tech_row";

  static inline eng::Ref<eng::GameObject> tr;
  static inline eng::Ref<eng::GameObject> trContent;
  static inline eng::Ref<eng::GameObject> objItem;
  static inline eng::Ref<eng::GameObject> obj_tEmpty;
  // The slot the window was opened for.
  static inline int selectedSlotId = 0;
  static inline eng::Ref<eng::Label> t_title, t_desc, t_close;

  // Start-up: binds the window, closes with OnHideWindowsAll, hidden.
  static void Pre();
  // Opens the window for slot `id`.
  static void Show(int id);
  static void SetUI();
  static void SetUI_objItems();
  static void Press_close();
  static void OnHide();
  static bool isOpen();
  static void Reset();

 private:
  static bool bind();
};

// One row of the list.
class Lobby_tech_list_item : public eng::Component {
 public:
  int techId = 0;
  eng::Image* img_icon = nullptr;
  eng::Image* img_bg = nullptr;
  eng::Label* t_name = nullptr;
  eng::Label* t_time = nullptr;
  eng::Label* t_price = nullptr;
  eng::Label* t_effect = nullptr;
  bool isPress = false;

  void Init(int id);
  void SetUI();
  eng::Task<void> Press();
  void OnDestroy() override;
  const char* type_name() const override { return "Lobby_tech_list_item"; }

 private:
  eng::Button* button_ = nullptr;
  int click_id_ = 0;
};

}  // namespace game
