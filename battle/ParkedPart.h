// A part that parks on its object when it is done, out of the frame loop, instead of being
// removed; the next user of that kind on the object takes it back. Hits and pushes come often, so
// their parts are reused rather than added and removed each time.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/time.h"

namespace game {

class ParkedPart : public eng::Component {
 public:
  // Processed or dropped, waiting for reuse.
  bool parked() const { return parked_; }

 protected:
  // The first parked, enabled T on `o`, woken; or a new T. T names itself by T::kType.
  template <class T>
  static T* TakeParked(eng::GameObject& o) {
    for (auto& c : o.components()) {
      if (c->destroyed() || c->type_name() != std::string_view(T::kType)) continue;
      ParkedPart* p = static_cast<T*>(c.get());
      if (p->parked_ && p->active_and_enabled()) {
        p->Wake();
        return static_cast<T*>(p);
      }
    }
    return o.add_component<T>();
  }

  // The first T on `o` that is not parked, or null.
  template <class T>
  static T* FindUnparked(const eng::GameObject& o) {
    for (auto& c : o.components()) {
      if (c->destroyed() || c->type_name() != std::string_view(T::kType)) continue;
      if (const ParkedPart* p = static_cast<T*>(c.get()); !p->parked_) return static_cast<T*>(c.get());
    }
    return nullptr;
  }

  // Back in the frame loop; like a part added now, it first runs in the next frame.
  void Wake() {
    parked_ = false;
    armedFrame_ = eng::Time::frame_count();
    set_processing(true);
  }
  void Park() {
    parked_ = true;
    set_processing(false);
  }
  bool armedThisFrame() const { return armedFrame_ == eng::Time::frame_count(); }

  bool parked_ = false;

 private:
  int64_t armedFrame_ = -1;
};

}  // namespace game
