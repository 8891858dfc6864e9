/*
 * Serves cache-line-aligned slots by size class: a request takes the lowest freed address of its
 * class, or else cuts a slot from the current block. No header records a slot's size, so
 * deallocate must get the size that allocate got. Blocks go back only in the destructor, and
 * nothing here locks.
 */
#include "platform/core/object_heap.h"

#include <algorithm>
#include <functional>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ENG_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ENG_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ENG_POISON(p, n) ((void)(p), (void)(n))
#define ENG_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace eng {

namespace {
// Sizes 1 to 64 give class 0, 65 gives 64 / 64 = 1 and 4096 gives 63, the last list. Zero is
// handled apart because size - 1 would wrap.
constexpr size_t class_of(size_t size) { return size == 0 ? 0 : (size - 1) / ObjectHeap::kLine; }
constexpr size_t bytes_of(size_t cls) { return (cls + 1) * ObjectHeap::kLine; }
}  // namespace

void* ObjectHeap::allocate(size_t size) {
  if (size > kLargest) return ::operator new(size, std::align_val_t{kLine});
  const size_t cls = class_of(size);
  const size_t bytes = bytes_of(cls);
  void* p;
  if (auto& list = free_[cls]; !list.empty()) {
    std::pop_heap(list.begin(), list.end(), std::greater<>());
    p = reinterpret_cast<void*>(list.back());
    list.pop_back();
    --free_count_;
  } else {
    // Both pointers start null, so the first request finds 0 bytes left and takes a block.
    if (static_cast<size_t>(bump_end_ - bump_) < bytes) {
      // The tail of the old block is left unused: sizes are small against a block.
      bump_ = static_cast<char*>(::operator new(kBlock, std::align_val_t{kLine}));
      bump_end_ = bump_ + kBlock;
      ENG_POISON(bump_, kBlock);
      blocks_.push_back(bump_);
    }
    p = bump_;
    bump_ += bytes;
  }
  ENG_UNPOISON(p, bytes);
  ++live_;
  return p;
}

void ObjectHeap::release(size_t cls, void* p) {
  auto& list = free_[cls];
  list.push_back(reinterpret_cast<uintptr_t>(p));
  std::push_heap(list.begin(), list.end(), std::greater<>());
  ++free_count_;
}

void ObjectHeap::deallocate(void* p, size_t size) noexcept {
  if (!p) return;
  if (size > kLargest) {
    ::operator delete(p, std::align_val_t{kLine});
    return;
  }
  const size_t cls = class_of(size);
  ENG_POISON(p, bytes_of(cls));
  --live_;
#if defined(__SANITIZE_ADDRESS__)
  // The slot under the cursor was parked kReuseDelay frees ago; only now does it become reusable.
  // Parked slots count as neither live nor free.
  Parked& slot = quarantine_[quarantine_next_];
  quarantine_next_ = (quarantine_next_ + 1) % kReuseDelay;
  if (slot.p) release(slot.cls, slot.p);
  slot = {p, cls};
#else
  release(cls, p);
#endif
}

ObjectHeap::~ObjectHeap() {
  for (char* b : blocks_) {
    ENG_UNPOISON(b, kBlock);
    ::operator delete(b, std::align_val_t{kLine});
  }
}

ObjectHeap::Stats ObjectHeap::stats() const { return {blocks_.size(), live_, free_count_}; }

// Never destroyed: objects may outlive static teardown.
ObjectHeap& ObjectHeap::objects() {
  static ObjectHeap* h = new ObjectHeap;
  return *h;
}
ObjectHeap& ObjectHeap::components() {
  static ObjectHeap* h = new ObjectHeap;
  return *h;
}

}  // namespace eng
