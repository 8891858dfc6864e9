/*
 * Shows and hides the mailbox window and keeps its key in the opened-window list in step. Pre has
 * to bind the refs first; without a window, Show and OnHide still update the list and play their
 * sounds.
 */
#include "online/Postbox.h"

#include <algorithm>
#include <string>

#include "kit/Sound.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {

void Postbox::Pre() {
  // Removed first, so running Pre again leaves a single subscription; the address of tr serves as
  // its key.
  states::OnHideWindowsAll.remove_key(&tr);
  states::OnHideWindowsAll.add(&OnHide, &tr);
  tr = ui::node_ref(v::trUI(), kPath);
  trLayout = ui::node_ref(tr.get(), "layout");
  trContent = ui::node_ref(trLayout.get(), "scrollView/viewport/content");
  ui::wire(trLayout.get(), "bottom/btn_close", &Press_close);
  item = ui::node_ref(trContent.get(), "item");
  if (item) item->set_active(false);
}

void Postbox::Show() {
  // The test keeps a repeated Show from listing the key twice.
  if (!states::isOpened(kKey)) states::openedWindows.emplace_back(kKey);
  if (eng::GameObject* o = tr.get()) {
    tool::ShowLayout(o);
    o->set_active(true);
  }
  Sound::Play_fx("openWindow");
}

void Postbox::Press_close() {
  Sound::Playsfx("click");
  OnHide();
}

void Postbox::OnHide() {
  std::erase(states::openedWindows, std::string(kKey));
  if (eng::GameObject* o = tr.get()) {
    tool::HideLayout(o);
    o->set_active(false);
  }
  Sound::Play_fx("closeWindow");
}

void Postbox::OnPlay() {
  if (eng::GameObject* o = tr.get()) tool::HideLayout(o);
}

void Postbox::Reset() {
  states::OnHideWindowsAll.remove_key(&tr);
  tr = trLayout = trContent = item = {};
}

}  // namespace game
