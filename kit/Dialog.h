// The one modal message box: alerts and confirmations configure the node "dialog" under the UI root,
// wire their handlers and show it; every close clears the handlers and hides it.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

namespace game {

// What the modal calls of the layers above the kit; the composition root fills it, tests swap in
// recorders.
struct dialog_calls {
  std::function<void()> Units_ResumeMoving = [] {};
  // The preparations of the dialogs that live beside the modal, in the order they run.
  std::function<void()> Dialog_privacy_Pre = [] {};
  std::function<void()> Dialog_login_Pre = [] {};
  std::function<void()> Dialog_finishResearch_Pre = [] {};
  std::function<void()> Dialog_unitInfo_Pre = [] {};
};

class Dialog {
 public:
  static inline eng::Ref<eng::GameObject> tr;
  static inline eng::Button* btn_ok = nullptr;
  static inline eng::Button* btn_cancel = nullptr;
  static inline eng::Button* btn_buy = nullptr;
  static inline eng::Label* t_ok = nullptr;
  static inline eng::Label* t_desc = nullptr;
  // The OK action of a message dialog ("hide", "null", "quit", "clear").
  static inline std::string btnType = "null";

  // One flag per press that runs as an asynchronous task: set while its action runs.
  static inline bool isPress_ok = false;
  static inline bool isPress_unlockTechSlot = false;
  static inline bool isPress_researchTech = false;
  static inline bool isPress_unlockLeader = false;
  static inline bool isPress_buyShopItem = false;

  // Start-up: closes with OnHideWindowsAll, binds the node, prepares the dialogs beside it, hides it.
  static void Pre();

  // Begins a new alert or confirmation on the modal: the handlers of whatever it showed before go
  // (so one press runs only the top dialog's action), and the three buttons are switched on or off.
  // Then add handlers to the buttons' on_click and call Open. False (nothing to configure) when the
  // UI has no modal.
  static bool Begin(bool ok, bool cancel, bool buy);
  // Puts the configured modal on screen: key "dialog" (once), layout shown, sound "dialog".
  static void Open();

  // A plain alert: text `s`, OK (text 41) closes it. Does not pause the battle.
  static void Show_alert(std::string_view s);
  // As Show_alert without changing the OK label.
  static void Show_offline(std::string_view s);
  // As Show_alert with OK label text 30; OK quits the app.
  static void Show_restart(std::string_view s);
  // Text, OK label and btnType; hides cancel, clears the toast, shows the modal under "dialog_noty".
  static void Show_message(std::string_view msg, std::string_view btnName, std::string_view bt);
  // The consent refusal hook: "disagreeGdpr" logs and adds "dialog_noty" to the open windows.
  static void Show(std::string_view type);

  // Closes the modal: no handlers left, node hidden, "dialog" out of the list, and in battle the
  // units move again. Also the subscriber of states.OnHideWindowsAll.
  static void OnHide();
  static void RemoveAllListeners();

  static void Press_submit();
  static void Press_cancel();
  static void Press_quit();
  // Opens the store page link and quits.
  static void Press_update();
  static void Press_restart();
  static void Press_cancelUpdate();
  // The message dialog's OK by btnType, as a guarded press.
  static eng::Task<void> Press_ok();

  // Runs `work` as a guarded press: nothing happens while `flag` is set; otherwise the flag stays
  // set exactly while the work runs and is cleared however it ends: done, refused (an early
  // return), failed (an exception, logged here) or cancelled. Returns false when the press was
  // ignored.
  static eng::Task<bool> Guarded(bool& flag, std::function<eng::Task<void>()> work);

  // The battle's confirmations: the revive offer when the camp falls for the first time, and the
  // sale of the selected soldiers (each drops a tenth of its price as coins).
  static void Show_reserrect();
  static void Press_reserrect();
  static void Press_cancel_reserrect();
  static void Show_sellUnit();
  static void Press_sellUnit();
  static void Press_cancel_sellUnit();
  // The coins a soldier priced `price` drops when sold.
  static int SellPrice(int price);

  static void Show_internetConnected();
  static void Show_noInternet();
  static void Show_error();
  static void Show_versionUpdate();

  // The lobby's confirmations (built with the lobby): opening a locked research slot for gems,
  // starting a research for ideas, unlocking a leader. Each buy spends first and grants only what
  // was paid for.
  static void Show_unlockTechSlot(int slotId, int price);
  static void Show_researchTech(int techId);
  static void Show_unlockLeader();
  static eng::Task<void> Press_unlockTechSlot(int slotId, int price);
  static eng::Task<void> Press_researchTech(int techId);
  static eng::Task<void> Press_unlockLeader(std::string priceType, std::string priceValue);

  // The shop's purchase confirmation (built with the shop): a row priced in diamonds or gems,
  // bought by spending first and credited only once the spend went through.
  static void Show_buyShopItem(int shopId);
  static eng::Task<void> Press_buyShopItem(int shopId);
  // Credits a bought row's reward string, then counts the purchase for the quests and saves.
  static eng::Task<void> Get_items(int shopId);

  // True while the key "dialog" is listed.
  static bool isOpen();
  static dialog_calls& calls();
  static void install_calls(dialog_calls c);
  static void Reset();
};

}  // namespace game
