/*
 * Shows reward popups one after another. EnqueueRewardResource() appends to _queue and starts
 * ProcessQueue() if it is idle; that coroutine takes requests from the front and awaits ShowOne(),
 * which adds a popup component and waits until it is gone.
 */
#include "kit/FxQueueManager.h"

#include "kit/Fx_rewardResource.h"
#include "kit/reset_registry.h"
#include "kit/v.h"
#include "platform/core/scene.h"

namespace game {
namespace {


}  // namespace

// When the cached reference is empty, a manager already on the host is reused before a new one is
// added, so the host does not collect duplicates.
FxQueueManager& FxQueueManager::Ensure() {
  if (FxQueueManager* m = _inst.get()) return *m;
  eng::GameObject* host = v::trSystem();
  if (!host) host = eng::Scene::main().create("FxQueueHost");
  FxQueueManager* m = host->get_component<FxQueueManager>();
  if (!m) m = host->add_component<FxQueueManager>();
  _inst = m->ref_as<FxQueueManager>();
  return *m;
}

void FxQueueManager::EnqueueRewardResource(const std::string& type, int rewardValue) {
  if (rewardValue <= 0) return;
  FxQueueManager& m = Ensure();
  m._queue.push_back({type, rewardValue});
  if (m._processing) return;
  // Set before the routine starts, so a further request joins the queue and does not start a
  // second routine.
  m._processing = true;
  m.start(m.ProcessQueue());
}

eng::Task<void> FxQueueManager::ProcessQueue() {
  _processing = true;
  while (!_queue.empty()) {
    // Moved out first because pop_front() destroys the element. Requests added during the waits
    // below are picked up by the loop's next test.
    Request r = std::move(_queue.front());
    _queue.pop_front();
    co_await ShowOne(std::move(r));
    co_await eng::next_frame();
  }
  _processing = false;
}

eng::Task<void> FxQueueManager::ShowOne(Request r) {
  auto* popup = game_object().add_component<Fx_rewardResource>();
  eng::Ref<Fx_rewardResource> alive = popup->ref_as<Fx_rewardResource>();
  popup->Init(r.type, r.amount);
  // Tested once a frame: the popup goes at the end of the frame it closes in.
  while (alive) co_await eng::next_frame();
  co_await eng::next_frame();
}

}  // namespace game
