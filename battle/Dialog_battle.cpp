// The revive and sale confirmations on the shared modal.
#include <string>

#include "battle/Dialog_reserrect.h"
#include "battle/Fx_dropResource.h"
#include "battle/Hud.h"
#include "battle/Units.h"
#include "battle/battleui_calls.h"
#include "data/Resource.h"
#include "data/json.h"
#include "data/json_unit.h"
#include "kit/Dialog.h"
#include "kit/Sound.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game {
namespace {

// A missing button is passed over; otherwise its caption is the label on the child named "t".
void label_button(eng::Button* b, int text) {
  if (b) tool::SetLabel(v::label_at(&b->game_object(), "t"), json::strUI(text));
}

void on_click(eng::Button* b, void (*fn)()) {
  if (b) b->on_click.add(fn);
}

}  // namespace

// A tenth of the price, with the fraction cut off by the cast: 250 gives 25 and 99 gives 9.
int Dialog::SellPrice(int price) { return static_cast<int>(static_cast<float>(price) * 0.1f); }

void Dialog::Show_reserrect() {
  Units::PauseMoving();
  if (!Begin(true, true, false)) return;
  label_button(btn_cancel, 66);
  // Both answers go through Dialog_reserrect, not straight to the handlers below, so its isShown
  // check lets just the first one count.
  on_click(btn_cancel, &Dialog_reserrect::Press_cancel_reserrect);
  label_button(btn_ok, 41);
  on_click(btn_ok, &Dialog_reserrect::Press_reserrect);
  tool::SetLabel(t_desc, json::strUI(137));
  Open();
}

void Dialog::Press_reserrect() {
  battleui_calls& c = battle_calls();
  c.set_isReserrected(true);
  Units::ResumeMoving();
  c.Make_base(c.lastBaseId());
  OnHide();
}

void Dialog::Press_cancel_reserrect() {
  battleui_calls& c = battle_calls();
  Units::ResumeMoving();
  // Giving up also marks the revive as used, and does so before the stage is failed.
  c.set_isReserrected(true);
  c.StageManager_Fail();
  OnHide();
}

void Dialog::Show_sellUnit() {
  // Only registered allied soldiers are sold; the camp and fallen units never are, and the
  // question says what will go and for how much.
  const std::vector<SellEntry> sold = battle_calls().sellable_selected();
  if (sold.empty()) {
    eng::Log::info("Dialog.Show_sellUnit: no soldier among the selection; nothing to sell");
    // Hud::Press_sell pauses the units before it calls here; with no dialog to close, nothing else
    // would let them move again.
    Units::ResumeMoving();
    return;
  }
  if (!Begin(true, true, false)) return;
  label_button(btn_cancel, 66);
  on_click(btn_cancel, &Press_cancel_sellUnit);
  label_button(btn_ok, 41);
  on_click(btn_ok, &Press_sellUnit);
  int coins = 0;
  // Each price is cut down on its own before the sum, as the payout does: two units of price 99
  // show 18, not 19.
  for (const SellEntry& e : sold) coins += SellPrice(json_unit::price(e.unitId));
  // One unit is shown by its name alone; three are shown as the first one's name and " +2".
  std::string what = sold.size() == 1 ? json_unit::name(sold.front().unitId)
                                      : json_unit::name(sold.front().unitId) + " +" + tool::StrN(int(sold.size()) - 1);
  tool::SetLabel(t_desc, json::strUI(116) + "\n<color=#B8860B><b>" + what + "</b>   <b>+" + tool::StrN(coins) +
                             "</b></color>");
  Open();
}

void Dialog::Press_sellUnit() {
  Sound::Playsfx("click");
  battleui_calls& c = battle_calls();
  const std::vector<SellEntry> sold = c.sellable_selected();
  for (const SellEntry& e : sold) {
    // The coins are not added here: the pickup carries them and credits the purse later.
    Fx_dropResource::Make("coin", SellPrice(json_unit::price(e.unitId)), e.pos);
    c.DecreasePopulation(e.unitId);
    Resource::SetUI_population();
  }
  // Units are taken away in a second pass, after the payout and population change of all of them;
  // the local list still holds their ids.
  for (const SellEntry& e : sold) c.Unit_Keep(e.uniqueId);
  c.clear_selected();
  // The cancel handler doubles as the common close: it resumes the units and hides the dialog.
  Press_cancel_sellUnit();
  Hud::SetUI_btnsDefault();
}

void Dialog::Press_cancel_sellUnit() {
  Sound::Playsfx("click");
  Units::ResumeMoving();
  OnHide();
}

}  // namespace game
