// Collects platform log lines written while it lives, for tests that check what was logged.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace test {

class LogCapture {
 public:
  LogCapture() {
    id_ = eng::Log::subscribe([this](const std::string& text, const std::string&, eng::LogKind) { lines_.push_back(text); });
  }
  ~LogCapture() { eng::Log::unsubscribe(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  // How many lines contain every one of `parts`.
  int count(std::initializer_list<std::string_view> parts) const {
    int n = 0;
    for (const auto& l : lines_) {
      bool all = true;
      for (auto p : parts) all = all && l.find(p) != std::string::npos;
      n += all;
    }
    return n;
  }
  bool has(std::initializer_list<std::string_view> parts) const { return count(parts) > 0; }
  // All lines, one per row, for failure messages.
  std::string dump() const {
    std::string s;
    for (const auto& l : lines_) s += l + "\n";
    return s;
  }
  void clear() { lines_.clear(); }

 private:
  int id_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace test
