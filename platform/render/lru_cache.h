// A string-keyed cache that drops its least recently used entries past a count or byte bound.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace eng {

template <class V>
class LruCache {
 public:
  LruCache(size_t max_entries, size_t max_bytes) : max_entries_(max_entries), max_bytes_(max_bytes) {}
  LruCache(const LruCache&) = delete;
  LruCache& operator=(const LruCache&) = delete;

  struct Node {
    std::string key;
    V value;
    size_t bytes;
  };
  // Where an entry sits; valid until removals() changes.
  using Handle = typename std::list<Node>::iterator;

  // The entry for `key`, now the most recently used; nullptr when absent.
  V* find(const std::string& key) {
    Handle at;
    return find(key, at);
  }
  // The same, also telling where the entry sits, so a caller that remembers it can touch it later.
  V* find(const std::string& key, Handle& at) {
    auto it = map_.find(key);
    if (it == map_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    at = it->second;
    return &it->second->value;
  }
  // Makes a remembered entry the most recently used, without a look-up by key.
  void touch(Handle at) { order_.splice(order_.begin(), order_, at); }
  // The entry put() just stored.
  Handle newest() { return order_.begin(); }
  // Counts every entry erased, evicted or cleared: a remembered Handle or value pointer is still good
  // while this stays the same.
  uint64_t removals() const { return removals_; }
  // Called with every value as it leaves (erased, evicted or cleared), so an owner that hands out
  // its own handles to values can retire them.
  void on_remove(std::function<void(V&)> f) { on_remove_ = std::move(f); }

  // Stores `value` (replacing any entry for `key`) and evicts older entries past the bounds.
  // The new entry itself is never evicted, even when it alone exceeds the byte bound.
  V& put(const std::string& key, V value, size_t bytes) {
    erase(key);
    order_.push_front(Node{key, std::move(value), bytes});
    map_[key] = order_.begin();
    bytes_ += bytes;
    while (order_.size() > 1 && (order_.size() > max_entries_ || bytes_ > max_bytes_)) {
      Node& last = order_.back();
      if (on_remove_) on_remove_(last.value);
      bytes_ -= last.bytes;
      map_.erase(last.key);
      order_.pop_back();
      ++removals_;
    }
    return order_.front().value;
  }

  void erase(const std::string& key) {
    auto it = map_.find(key);
    if (it == map_.end()) return;
    bytes_ -= it->second->bytes;
    if (on_remove_) on_remove_(it->second->value);
    order_.erase(it->second);
    map_.erase(it);
    ++removals_;
  }

  void clear() {
    if (!order_.empty()) ++removals_;
    if (on_remove_)
      for (Node& n : order_) on_remove_(n.value);
    map_.clear();
    order_.clear();
    bytes_ = 0;
  }

  size_t size() const { return order_.size(); }
  size_t bytes() const { return bytes_; }

 private:
  size_t max_entries_;
  size_t max_bytes_;
  size_t bytes_ = 0;
  uint64_t removals_ = 0;
  std::function<void(V&)> on_remove_;
  std::list<Node> order_;
  std::unordered_map<std::string, typename std::list<Node>::iterator> map_;
};

}  // namespace eng
