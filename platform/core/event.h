// Multicast callbacks. Raising calls a snapshot, so handlers may add or remove handlers safely.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for remove(). A `key` lets a caller remove by owner without keeping the id.
  int add(Handler h, const void* key = nullptr) {
    auto next = copy();
    next->push_back({next_id_, key, std::move(h)});
    list_ = std::move(next);
    return next_id_++;
  }
  int operator+=(Handler h) { return add(std::move(h)); }
  void remove(int id) {
    auto next = copy();
    std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
    list_ = std::move(next);
  }
  void remove_key(const void* key) {
    auto next = copy();
    std::erase_if(*next, [key](const Entry& e) { return e.key == key; });
    list_ = std::move(next);
  }
  void clear() { list_.reset(); }
  size_t count() const { return list_ ? list_->size() : 0; }
  bool empty() const { return count() == 0; }

  // Every handler subscribed when the raise began runs once, even one removed by an earlier handler.
  // The list is copy-on-write, so a raise costs no allocation.
  void raise(Args... args) const {
    std::shared_ptr<const std::vector<Entry>> snapshot = list_;
    if (!snapshot) return;
    for (const auto& e : *snapshot) e.handler(args...);
  }
  void operator()(Args... args) const { raise(std::forward<Args>(args)...); }

 private:
  struct Entry {
    int id;
    const void* key;
    Handler handler;
  };
  std::shared_ptr<std::vector<Entry>> copy() const {
    return list_ ? std::make_shared<std::vector<Entry>>(*list_) : std::make_shared<std::vector<Entry>>();
  }
  std::shared_ptr<const std::vector<Entry>> list_;
  int next_id_ = 1;
};

}  // namespace eng
