// The leader panel of the lobby: portrait, name, effect, level and experience bar, idea-piece bar
// and tip, technology age, and paging between the owned leaders.
#pragma once
#include <vector>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Image;
class Label;
}  // namespace eng

namespace game {

class Lobby_leader {
 public:
  static constexpr const char* kPortraitTemplate = "prefab/leader/";

  // Handles: the panel's refreshes wait on the wallet, and the window may be gone when they resume.
  static inline eng::Ref<eng::Label> t_name, t_effectLabel, t_effect, t_age, t_level;
  static inline eng::Ref<eng::Image> img_barExp, img_barIdeaPiece;
  // Index into the owned leaders of the page shown; changed only by paging.
  static inline int pageId = 0;
  static inline bool isPress_previous = false;
  static inline bool isPress_next = false;
  static inline std::vector<eng::Ref<eng::GameObject>> objPool_leader;

  // From Lobby.Pre: binds the panel, wires its buttons, prepares the upgrade list, the leader info
  // window and the speech bubble, and makes the selected leader's portrait.
  static void Pre();
  static eng::Task<void> SetUI();
  // The idea-piece bar: the way to the next idea.
  static eng::Task<void> SetUI_ideaPiece();
  static void Press_idea_piece();
  static void Hide_tip_ideaPiece();
  static eng::Task<void> Press_next();
  static eng::Task<void> Press_previous();
  static void MakePortrait();
  static void ResetPortrait();
  static void Check_dirBtn();
  // The age label, and the age quests.
  static void SetUI_age();
  // The mean age of the focused leader's five most advanced researches; -5500 with none.
  static int averageAge();
  // The age of one research's "age" text ("BC 3000" is -3000, "AD 500" is 500, anything else 0).
  static int Age(std::string_view text);

  static void Reset();

 private:
  static eng::Task<void> Page(int step);
};

// The speech bubble over the portrait with a random hint.
class Lobby_leader_speech {
 public:
  static inline eng::Ref<eng::GameObject> tr;
  static inline eng::Ref<eng::Label> t_speech;
  static inline int selectedId = -1;

  static void Pre();
  // The first tip after the lobby opens: the next soldiers to research.
  static void Check_first();
  static void SetUI(int targetId);
  // A random tip from 0 to 7 other than the last one.
  static void SetUI();
  static void Show();
  static void Hide();
  static void Reset();
};

}  // namespace game
