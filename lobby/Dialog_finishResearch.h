// The research speed-up dialog: a running research moved on by time steps paid in gems or time
// tickets, or finished at once for gems at a price that follows the time left.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "kit/tool.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng

namespace game {

// What the dialog calls of services built elsewhere; tests swap in recorders.
struct finishResearch_calls {
  // The slot logic's completion of a running research (leader, slot, research id); false when the
  // slot no longer ran that research.
  std::function<eng::Task<bool>(int, int, int)> Lobby_tech_Complete;
  // The developer console's cheat mode: a finish then spends nothing.
  std::function<bool()> cheat_isCheat;
  std::function<void()> Setting_Show;

  static finishResearch_calls defaults();
};

// Feeds the live refresh while the dialog is open, so the price and time shown always belong to
// this opening; at most one refresh is in flight.
class Dialog_finishResearch_live : public eng::Component {
 public:
  void Update() override;
  const char* type_name() const override { return "Dialog_finishResearch_live"; }

 private:
  bool busy_ = false;
  eng::Task<void> Refresh();
};

class Dialog_finishResearch {
 public:
  static constexpr const char* key = "dialog_finishResearch";
  static constexpr int kTicketKey = 5000;

  static inline eng::Ref<eng::GameObject> tr;
  static inline bool isFinishTech = false;
  static inline int selectedSlotId = 0;
  static inline int selectedTechId = 0;
  // The leader whose slot the dialog was opened for; a press acts only while it is still focused.
  static inline int selectedLeaderId = 0;
  static inline std::map<int, eng::Ref<eng::Button>> btns;
  static inline eng::Ref<eng::Button> btn_finish, btn_cancel, btn_ad;
  static inline eng::Ref<eng::Label> t_title, t_desc, t_remainTime;
  static inline eng::Ref<eng::Image> img_icon;
  static inline int targetReduceSec = 0;
  // Busy flag of the finish, and the one flag all time buttons share.
  static inline bool isFinish = false;
  static inline bool isPress_time = false;

  static void Pre();
  // Opens the dialog for the research `techId` running in `slotId`; not awaited by its callers.
  static void Show(int slotId, int techId);
  static eng::Task<void> Open(int slotId, int techId);

  // The selected slot's running research as (id, start), or nullopt when the slot holds no
  // running research.
  struct Running {
    int techId;
    DateTime start;
  };
  static std::optional<Running> running_in_slot(int slotId);
  // Whole seconds until the research in the selected slot is due, as its slot button counts them,
  // truncated toward zero; 0 or less once due.
  static int remainSec();
  // The finish-now price for `sec` seconds left: the weight setting times the seconds, truncated.
  static int PriceFor(int sec);

  static eng::Task<void> Set_priceLive(std::string p);
  static eng::Task<void> Set_btns();
  static void Set_btnTime(int m);
  static eng::Task<void> Set_resource();
  static void Set_btnAd(int count_timeTicket);

  // A time step: `min` minutes for min * 30 gems, or (min > 4999) 5 minutes for one ticket.
  static eng::Task<void> Press_btnTime(int min);
  static eng::Task<void> Press_finish();
  static void Press_close();
  static void Press_setting();
  static void OnHide();

  // True while a finish of `slotId` of `leaderId` is being paid and completed; the slot's own
  // timer leaves that slot alone meanwhile.
  static bool isFinishing(int leaderId, int slotId);

  static finishResearch_calls& calls();
  // The composition root adds the calls into other layers; Reset returns to them.
  static void install_calls(finishResearch_calls c);
  static void Reset();

 private:
  static void Arrange_btns();
};

}  // namespace game
