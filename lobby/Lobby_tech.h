// The research slots: three per leader, locked, free, running or finished (values in
// lobby/tech_slot.h); starting, completing and opening them, and the tree walk that opens the next
// researches. Every operation takes the leader it acts for when it starts and writes only that
// leader's section, whoever the lobby focuses while it waits.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "kit/tool.h"
#include "lobby/tech_slot.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

class Lobby_tech_item;

class Lobby_tech {
 public:
  using SlotState = TechSlot::State;

  // "layout/tech" under the lobby window, holding "btnTech_0" to "btnTech_2".
  static inline eng::Ref<eng::GameObject> tr;

  // The background sprite of a research icon, by the research's effect text; first match wins.
  // Every drawing of a research icon takes its background from here.
  static std::string Background(std::string_view effect);
  // The state a slot value stands for.
  static SlotState State(std::string_view value) { return TechSlot::parse(value).state; }
  // The research time in seconds for the focused leader: the table time, 0.25 % shorter per
  // research-speed level, never below 0.
  static float TargetTime(int researchId);
  // Seconds left of a running slot of the focused leader, by the server clock; 0 or less once due.
  // A start time that does not read is repaired once to now (logged, saved).
  static double RemainingSeconds(int slotId);

  // Start-up: the three slot buttons and the research list.
  static void Pre();
  // Redraws the three slots and restarts the timers of those that run.
  static void SetUI();
  // Stops the three timers (battle start).
  static void Pause();
  // The slot button of `slotId`, or null.
  static Lobby_tech_item* Item(int slotId);

  // Starts `techId` in the slot the research list was opened for. Does not pay.
  static eng::Task<void> Research(int techId);
  static eng::Task<void> Research(int leaderId, int slotId, int techId);
  // Turns a running slot into its finished state and applies the completion: the researched
  // list, the tree walk, the quests, the idea pieces. A slot that no longer runs `researchId`
  // (already completed by another caller) is left alone: false.
  static eng::Task<bool> Complete(int slotId, int researchId);
  static eng::Task<bool> Complete(int leaderId, int slotId, int researchId);
  // Steps of the completion, on the focused leader.
  static void AddId_toMyResearch(int researchId);
  static void RemoveId_fromUnlockedIds(int researchId);
  // Opens the successors of `researchId` whose prerequisites are all researched; shows the
  // unlock popup with those it opened.
  static void Unlock_research(int researchId);
  // Opens a locked slot: spends the gems first and frees the slot only when the spend went
  // through. False when it was refused.
  // Spends `price` ideas and starts `techId` in the free slot `slotId` of the leader, with the
  // start's idea pieces: all or nothing, also across a kill. False, nothing spent, when the slot is
  // not free or the ideas are short.
  static eng::Task<bool> Buy(int leaderId, int slotId, int techId, int price);
  static eng::Task<bool> UnlockSlot(int slotId, int price);
  static eng::Task<bool> UnlockSlot(int leaderId, int slotId, int price);

  // Research ids of the slots that hold one (running or finished).
  static std::vector<int> researchingTechIds();
  static bool isUsingSlot(int slotId);

  static void Reset();
};

}  // namespace game
