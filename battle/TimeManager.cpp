/*
 * Lets the player pick the battle speed by index into times, applied as the engine's global time
 * scale. Start finds the HUD nodes, hooks the five buttons to SetTimes and selects 1x. Since the
 * scale is global, it is put back to 1 both in RemoveFromHud and in OnDestroy.
 */
#include "battle/TimeManager.h"

#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game {
namespace {

// Looks the path up afresh on each call, so a lost root or item gives null instead of a stale
// pointer.
eng::GameObject* at(const eng::Ref<eng::GameObject>& root, const std::string& path) {
  eng::GameObject* r = root.get();
  return r ? r->find(path) : nullptr;
}

}  // namespace

eng::GameObject* TimeManager::Node() {
  eng::GameObject* ui = v::trUI();
  return ui ? ui->find(kNodePath) : nullptr;
}

void TimeManager::RemoveFromHud() {
  eng::GameObject* node = Node();
  if (!node) return;
  if (auto* t = node->get_component<TimeManager>()) {
    eng::Scene::main().destroy(t);
    // The scale returns at once: the result is shown in this frame.
    eng::Time::set_time_scale(1);
  }
}

void TimeManager::Start() {
  tr = game_object().ref();
  if (eng::GameObject* ad = game_object().find("btn_ad")) trBtnAd = ad->ref();
  t_time = v::label_at(&game_object(), "times/t_time") ? v::label_at(&game_object(), "times/t_time")->ref_as<eng::Label>()
                                                        : eng::Ref<eng::Label>{};
  eng::Time::set_time_scale(1);
  selectedTimeId = 0;
  for (int i = 0; i < 5; ++i) {
    eng::GameObject* item = at(tr, "times/item_" + std::to_string(i));
    if (!item) continue;
    if (auto* b = item->get_component<eng::Button>()) {
      // The handler goes through a Ref because a click could arrive after the component is gone.
      // The key `this` is what OnDestroy removes it by.
      eng::Ref<TimeManager> self = ref_as<TimeManager>();
      b->on_click.add(
          [self, i] {
            if (TimeManager* t = self.get()) t->SetTimes(i);
          },
          this);
    }
  }
  started_ = true;
  Show_btnTimes();
  // Index 1 is the 1x entry, so this matches the scale set above and lights its selector.
  SetTimes(1);
}

void TimeManager::Show_btnTimes() {
  if (eng::GameObject* ad = trBtnAd.get()) tool::HideLayout(ad);
  if (eng::GameObject* times = at(tr, "times")) times->set_active(true);
  for (int i = 0; i < 5; ++i) {
    eng::GameObject* item = at(tr, "times/item_" + std::to_string(i));
    if (!item) continue;
    item->set_active(true);
    tool::SetLabel(v::label_at(item, "t"), labels[i]);
  }
  if (eng::Label* l = t_time.get()) l->game_object().set_active(false);
  btnMode = "time";
}

void TimeManager::SetTimes(int i) {
  // An index outside 0..4 returns before the scale or the lit selector changes.
  if (i < 0 || i >= static_cast<int>(times.size())) return;
  for (int k = 0; k < 5; ++k)
    if (eng::GameObject* sel = at(tr, "times/item_" + std::to_string(k) + "/selector")) sel->set_active(false);
  selectedTimeId = i;
  eng::Time::set_time_scale(times[i]);
  if (eng::GameObject* sel = at(tr, "times/item_" + std::to_string(i) + "/selector")) sel->set_active(true);
}

// The buttons can outlive this component, so its handlers are taken off by key; otherwise they
// would pile up each time a selector is added.
void TimeManager::OnDestroy() {
  for (int i = 0; i < 5; ++i)
    if (eng::GameObject* item = at(tr, "times/item_" + std::to_string(i)))
      if (auto* b = item->get_component<eng::Button>()) b->on_click.remove_key(this);
  eng::Time::set_time_scale(1);
}

}  // namespace game
