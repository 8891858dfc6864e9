// One research slot button of the lobby: its four looks, the per-frame timer of a running slot,
// the completion when it is due, the collection of a finished one, and the tap.
#pragma once
#include <vector>

#include "kit/tool.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng

namespace game {

class Lobby_tech_item : public eng::Component {
 public:
  eng::Image* progressBar = nullptr;
  // The per-frame timer works only while set.
  bool isProgress = false;
  int slotId = 0;
  eng::Label* t_time = nullptr;
  eng::Image* icon = nullptr;
  eng::Image* img_bg = nullptr;
  eng::Label* t_name = nullptr;
  eng::Label* t_price = nullptr;
  eng::GameObject* obj_lock = nullptr;
  eng::GameObject* obj_progress = nullptr;
  eng::GameObject* obj_empty = nullptr;
  bool isPress = false;
  bool isProcessingComplete = false;
  // Pending completion marks: this slot's number at most once.
  std::vector<int> que_complete;
  bool isProcessingUI = false;

  // Binds the button to slot `s`, finds its widgets and wires the tap.
  void Pre(int s);
  // Restarts the timer when the focused leader is owned and the slot runs, then redraws.
  void Resume();
  // Draws the look of the slot's state; a leader that is not owned gets the locked look.
  void SetUI();
  // The running slot's bar, time and finish price for `s` seconds left.
  eng::Task<void> SetUI_progress(float s);
  // Completes the due research once, however many frames ask for it meanwhile.
  eng::Task<void> Complete();
  eng::Task<void> CheckQue();
  // The tap: the research list, the collection, the speed-up dialog or the slot unlock.
  eng::Task<void> Press();
  // Collects the finished research of this slot for the leader focused at the tap.
  eng::Task<void> Reward();

  // The running slot's research and timing for the focused leader.
  int techId() const;
  float targetTime() const;
  // Whole seconds left (truncated), 0 for a slot that does not run.
  int remainingSec() const;
  // Fractional seconds left, 0 for a slot that does not run.
  float remainingMilliSec() const;
  // The finish-now price of the time left.
  int price_complete() const;

  void Update() override;
  void OnDestroy() override;
  const char* type_name() const override { return "Lobby_tech_item"; }

 private:
  eng::Button* button_ = nullptr;
  int click_id_ = 0;
};

}  // namespace game
