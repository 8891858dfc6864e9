// The value types of the save model: text sections, per-leader sections and named date-times.
#pragma once
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <list>
#include <map>
#include <stdexcept>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "kit/tool.h"

namespace game {

// Key to text, compared exactly, kept in the order the keys were added: a new section lists its
// keys in the order of its defaults table, a loaded one in the order of its save text, and the
// save text follows that order, so it is the same bytes for the same model. Equality ignores order.
class Section {
 public:
  using key_type = std::string;
  using mapped_type = std::string;
  using value_type = std::pair<const std::string, std::string>;
  using iterator = std::list<value_type>::iterator;
  using const_iterator = std::list<value_type>::const_iterator;

  Section() = default;
  Section(std::initializer_list<value_type> init) {
    for (const auto& kv : init) emplace(kv.first, kv.second);
  }
  Section(const Section& o) { *this = o; }
  Section(Section&& o) noexcept = default;
  Section& operator=(const Section& o) {
    if (this == &o) return *this;
    clear();
    for (const auto& kv : o.items_) emplace(kv.first, kv.second);
    return *this;
  }
  Section& operator=(Section&& o) noexcept = default;

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() {
    index_.clear();
    items_.clear();
  }

  iterator find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? items_.end() : it->second;
  }
  const_iterator find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? items_.end() : const_iterator(it->second);
  }
  bool contains(std::string_view key) const { return index_.find(key) != index_.end(); }
  size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }
  const std::string& at(std::string_view key) const {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("Section::at: no key " + std::string(key));
    return it->second->second;
  }
  std::string& at(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("Section::at: no key " + std::string(key));
    return it->second->second;
  }
  std::string& operator[](std::string_view key) { return emplace(std::string(key), std::string()).first->second; }

  // Adds at the end when the key is new; leaves an existing entry as it is.
  template <class K, class V>
  std::pair<iterator, bool> emplace(K&& key, V&& value) {
    std::string k(std::forward<K>(key));
    if (auto it = index_.find(k); it != index_.end()) return {it->second, false};
    items_.emplace_back(k, std::string(std::forward<V>(value)));
    auto last = std::prev(items_.end());
    index_.emplace(std::move(k), last);
    return {last, true};
  }
  template <class K, class V>
  std::pair<iterator, bool> try_emplace(K&& key, V&& value) {
    return emplace(std::forward<K>(key), std::forward<V>(value));
  }
  std::pair<iterator, bool> insert(const value_type& kv) { return emplace(kv.first, kv.second); }
  // Replaces the value in place (the key keeps its position) or adds at the end.
  template <class K, class V>
  std::pair<iterator, bool> insert_or_assign(K&& key, V&& value) {
    std::string k(std::forward<K>(key));
    if (auto it = index_.find(k); it != index_.end()) {
      it->second->second = std::string(std::forward<V>(value));
      return {it->second, false};
    }
    return emplace(std::move(k), std::forward<V>(value));
  }
  size_t erase(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return 0;
    items_.erase(it->second);
    index_.erase(it);
    return 1;
  }
  iterator erase(const_iterator pos) {
    index_.erase(index_.find(pos->first));
    return items_.erase(pos);
  }

  bool operator==(const Section& o) const {
    if (size() != o.size()) return false;
    for (const auto& [k, v] : items_) {
      auto it = o.index_.find(k);
      if (it == o.index_.end() || it->second->second != v) return false;
    }
    return true;
  }

 private:
  std::list<value_type> items_;
  std::map<std::string, iterator, std::less<>> index_;
};
// Leader id (decimal text) to that leader's section.
using Sections = std::map<std::string, Section, std::less<>>;
// Entries in list order (quest and news lists keep the order they were stored in).
using TextPairs = std::vector<std::pair<std::string, std::string>>;

// A date-time of the timestamp map, to 100 ns, either in UTC (the server clock's) or without a
// zone (those of an older save). Stamps without a zone are taken as UTC wherever they are compared.
struct StampTime {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  std::chrono::sys_time<Ticks> time{};
  bool utc = true;

  static StampTime from(DateTime t) { return {std::chrono::time_point_cast<Ticks>(t), true}; }
  // 0001-01-01T00:00:00 without a zone: what a missing stamp reads as.
  static StampTime min() {
    using namespace std::chrono;
    return {time_point_cast<Ticks>(sys_days{year{1} / January / 1}), false};
  }
  // Floored to the microsecond of the game's clock type.
  DateTime as_utc() const { return std::chrono::floor<std::chrono::microseconds>(time); }
  bool operator==(const StampTime&) const = default;
};

using Stamps = std::map<std::string, StampTime, std::less<>>;

}  // namespace game
