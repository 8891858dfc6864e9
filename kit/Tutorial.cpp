/*
 * Walks the player through numbered panels, with processId as the current step. OnShow resumes at
 * the saved step, Show swaps the visible panel, and a press of a next button goes through
 * Press_textbox to Show_next, which picks the following step and wires its button. Advancing from
 * the last step runs Set_complete. Work in the layers above goes through g_calls, and once
 * isTutorialClear answers true, showing and advancing do nothing.
 */
#include "kit/Tutorial.h"

#include <algorithm>
#include <string>

#include "kit/Dialog.h"
#include "kit/debug.h"
#include "kit/kit_calls.h"
#include "kit/seam.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/io/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game {
namespace {

Seam<tutorial_calls> g_seam;
tutorial_calls& g_calls = g_seam.calls();

void reset() {
  g_seam.reset();
  Tutorial::processId = 0;
  Tutorial::tr = {};
  Tutorial::isProduceUnit = Tutorial::isProduceBase = false;
  Tutorial::isUpgradeAtt = Tutorial::isUpgradeHp = false;
  Tutorial::hadLegacyMarker = false;
  Tutorial::completing_ = false;
}


eng::Button* next_button(int step) {
  eng::GameObject* p = Tutorial::panel(step);
  eng::GameObject* b = p ? p->find("mask/textbox/btn_next") : nullptr;
  return b ? b->get_component<eng::Button>() : nullptr;
}

}  // namespace

tutorial_calls& Tutorial::calls() { return g_calls; }
void Tutorial::install_calls(tutorial_calls c) { g_seam.install(std::move(c)); }
void Tutorial::Reset() { reset(); }

bool Tutorial::isTutorialClear() { return g_calls.isFinishedInSave(); }

// Panels are found by name, the step number as text: panel(3) looks for "3". Null also while the
// layer is not bound.
eng::GameObject* Tutorial::panel(int step) {
  eng::GameObject* layer = tr.get();
  return layer ? layer->find(std::to_string(step)) : nullptr;
}

void Tutorial::Pre() {
  // The address of g_calls serves as the key; removing it first keeps a repeated Pre from
  // registering the handler twice.
  states::OnReset_system.remove_key(&g_calls);
  states::OnReset_system.add(&Tutorial::OnReset_system, &g_calls);
  eng::GameObject* ui = v::trUI();
  eng::GameObject* layer = ui ? ui->find("tutorial") : nullptr;
  if (!layer) eng::Log::warn("Tutorial: no layer \"tutorial\" under the UI root");
  tr = layer ? layer->ref() : eng::Ref<eng::GameObject>{};
  tool::HideLayout(layer);
  processId = 0;
  isProduceUnit = isProduceBase = isUpgradeAtt = isUpgradeHp = false;
  completing_ = false;
  for (int i = 0; i <= kLastStep; ++i)
    if (eng::GameObject* p = panel(i)) p->set_active(false);
}

void Tutorial::OnShow() {
  if (isTutorialClear()) return;
  tool::ShowLayout(tr.get());
  const int step = g_calls.resumeStep();
  if (step != 0) debug::show("Tutorial: resumes at step " + std::to_string(step));
  Show(step);
  // A step entered this way still needs its next button wired, as Show_next would have done.
  if (eng::Button* b = next_button(step)) {
    b->on_click.clear();
    b->on_click.add([step] { Press_textbox(step); });
  }
}

void Tutorial::Show(int id) {
  if (isTutorialClear()) return;
  if (eng::GameObject* p = panel(processId); p && p->active_self()) p->set_active(false);
  // Tested before processId changes, so a direct Show pauses the units when it leaves step 10.
  if (processId == 10) g_calls.Units_PauseMoving();
  processId = id;
  eng::GameObject* p = panel(id);
  if (!p) {
    debug::show("Tutorial: step " + std::to_string(id) + " has no panel");
    return;
  }
  tool::ShowLayout(tr.get());
  p->set_active(true);
  tool::SetLabel(v::label_at(p, "mask/textbox/t"), g_calls.desc(id));
}

void Tutorial::Show_next() {
  if (isTutorialClear()) return;
  // Step 16 still moves on to 17; only an advance from 17 finishes.
  if (processId > 16) {
    eng::spawn(Set_complete());
    return;
  }
  // Hidden here because processId moves before Show runs, and Show hides only the panel that
  // processId names by then.
  if (eng::GameObject* p = panel(processId)) p->set_active(false);
  int next = processId + 1;
  if (next == 8) next = 9;
  // The step moves before Show looks at it, so moving into step 10 this way pauses the units.
  processId = next;
  Show(next);
  if (eng::Button* b = next_button(next)) {
    // One handler per panel: a panel shown twice must not advance twice per press.
    b->on_click.clear();
    b->on_click.add([next] { Press_textbox(next); });
  }
  // True only for step 17, since a processId above 16 has already returned.
  if (next > 16) g_calls.Units_Set_unselectUnitAll();
}

void Tutorial::Press_textbox(int step) {
  if (eng::Button* b = next_button(processId)) b->on_click.clear();
  // A press from a panel that is no longer the current step (a late tap) does nothing.
  if (step != processId) return;
  Show_next();
}

void Tutorial::OnHide() {
  auto& list = states::openedWindows;
  if (auto it = std::find(list.begin(), list.end(), "tutorial"); it != list.end()) list.erase(it);
  tool::HideLayout(tr.get());
}

eng::Task<void> Tutorial::Set_complete() {
  // completing_ covers a second call before Record_finished has taken effect; isTutorialClear
  // covers later starts, when Pre has cleared completing_ again.
  if (completing_ || isTutorialClear()) co_return;
  completing_ = true;
  g_calls.Units_PauseMoving();
  OnHide();
  Dialog::Show_alert(kit_calls::get().strUI(80));
  g_calls.anal_TutorialEnd();
  g_calls.Record_finished();
  g_calls.CoinMaker_Ensure();
  co_return;
}

// Removes only the marker in the preferences; isTutorialClear does not read it, so a finish held
// in the account section is not undone here.
void Tutorial::OnReset_system() {
  debug::show("! ================================================================================== RESET");
  eng::PrefStore& store = eng::prefs();
  if (store.has(KEY_IS_TUTORIAL)) store.remove(KEY_IS_TUTORIAL);
}

}  // namespace game
