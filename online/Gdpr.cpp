/*
 * Binds a consent window and keeps its answer in prefs. Awake binds the labels that Load later
 * fills, by way of Init, which also subscribes to language changes. Agreeing writes the flag and
 * the date, while refusing raises a notice tracked by g_notice, a flag shared between instances.
 */
#include "online/Gdpr.h"

#include <algorithm>
#include <exception>

#include "data/json.h"
#include "data/prefs.h"
#include "kit/Dialog.h"
#include "kit/Dialog_notice.h"
#include "kit/states.h"
#include "kit/time.h"
#include "kit/ui_bind.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/label.h"

namespace game {
namespace {

bool g_notice = false;

}  // namespace

void Gdpr::Awake() {
  eng::GameObject* me = &game_object();
  trLayout = ui::node_ref(me, "layout");
  t_title = ui::label_ref(me, "layout/scrollView/title/t_title");
  t_desc = ui::label_ref(me, "layout/scrollView/viewport/content/t_desc");
  t_btnAgree = ui::label_ref(me, "layout/bottom/btn_agree/t");
  t_btnDisagree = ui::label_ref(me, "layout/bottom/btn_disagree/t");
  eng::Ref<Gdpr> self = ref_as<Gdpr>();
  // The handlers hold a ref and test it on each click, so a click does nothing once the component
  // is gone.
  ui::wire(me, "layout/bottom/btn_agree", [self] {
    if (Gdpr* g = self.get()) g->Press_agree();
  });
  ui::wire(me, "layout/bottom/btn_disagree", [self] {
    if (Gdpr* g = self.get()) g->Press_disagree();
  });
}

void Gdpr::Load() {
  if (prefs::Is(kChecked)) {
    isChecked = prefs::Get_bool(kChecked);
    checkedDate = prefs::Get_dateTime(kCheckedDate);
  } else {
    isChecked = false;
  }
  Init();
}

void Gdpr::Init() {
  // Load may run more than once; the flag keeps the language listener from being added again and
  // tells OnDestroy whether there is one to remove.
  if (!subscribed_) {
    eng::Ref<Gdpr> self = ref_as<Gdpr>();
    states::OnChangedLanguage.add(
        [self] {
          if (Gdpr* g = self.get()) g->OnChangedLanguage();
        },
        this);
    subscribed_ = true;
  }
  SetUI_labels();
}

void Gdpr::SetUI_labels() {
  if (auto* l = t_title.get()) l->set_text(json::strUI(0));
  if (auto* l = t_desc.get()) l->set_text(json::strUI(3));
  if (auto* l = t_btnAgree.get()) l->set_text(json::strUI(1));
  if (auto* l = t_btnDisagree.get()) l->set_text(json::strUI(2));
}

void Gdpr::OnChangedLanguage() {
  // An exception from the texts is logged here and does not travel on to whoever raised the
  // language event.
  try {
    SetUI_labels();
  } catch (const std::exception& e) {
    eng::Log::error(e.what());
  }
}

void Gdpr::Press_agree() {
  isChecked = true;
  checkedDate = time::now();
  prefs::Set_bool(kChecked, true);
  prefs::Set_dateTime(kCheckedDate, checkedDate);
}

void Gdpr::Press_disagree() {
  // Logs the refusal and holds the notice's key, so the back key and the battle wait for it.
  Dialog::Show("disagreeGdpr");
  g_notice = true;
  Dialog_notice::Show_back_submit(json::strUI(0), json::strUI(4313), &Close_notice);
}

bool Gdpr::isNoticeShown() { return g_notice; }

// Reached from the notice's button, the back key and OnDestroy. The flag is cleared before Hide,
// so a repeated call returns at once.
void Gdpr::Close_notice() {
  if (!g_notice) return;
  g_notice = false;
  std::erase(states::openedWindows, std::string(kNoticeKey));
  if (Dialog_notice::isShow()) Dialog_notice::Hide();
}

void Gdpr::LateUpdate() {
  if (g_notice && eng::Input::key_down("escape")) Close_notice();
}

void Gdpr::OnDestroy() {
  if (subscribed_) states::OnChangedLanguage.remove_key(this);
  // The flag is static and would outlive the component, with no LateUpdate left to close the
  // notice on the back key.
  Close_notice();
}

}  // namespace game
