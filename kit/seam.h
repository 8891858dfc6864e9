// The calls a layer makes into the layers above it or into its siblings, which it cannot include.
#pragma once
#include <utility>

namespace game {

// The composition root installs the real calls once; a test may swap any of them, and the owner's
// Reset puts the installed ones back. Until an install, each call is the struct's own default.
template <class Calls>
class Seam {
 public:
  Seam() = default;
  explicit Seam(Calls own) : installed_(own), current_(std::move(own)) {}
  Calls& calls() { return current_; }
  void install(Calls c) {
    installed_ = c;
    current_ = std::move(c);
  }
  void reset() { current_ = installed_; }

 private:
  Calls installed_{};
  Calls current_{};
};

}  // namespace game
