// Where game objects and components live. The frame walks them in the order they were made (a
// unit's objects, then the next unit's), so each kind is packed in that order in large blocks,
// every slot on a cache line of its own start, instead of scattered over the general heap between
// the strings and lists that building them allocates.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class ObjectHeap {
 public:
  static constexpr size_t kLine = 64;
  static constexpr size_t kLargest = 4096;  // larger sizes go to the general heap
  static constexpr size_t kBlock = 64 * 1024;
#if defined(__SANITIZE_ADDRESS__)
  // Freed slots wait behind this many later frees before they can be reused, so a use after free
  // reads poisoned memory.
  static constexpr size_t kReuseDelay = 1024;
#else
  static constexpr size_t kReuseDelay = 0;
#endif

  ObjectHeap() = default;
  // Returns the blocks; anything still allocated from this heap goes with them.
  ~ObjectHeap();
  ObjectHeap(const ObjectHeap&) = delete;
  ObjectHeap& operator=(const ObjectHeap&) = delete;

  // Sizes round up to whole cache lines; a freed slot is reused by the next request of its size,
  // the lowest address first, so a rebuilt tree packs where the old one was.
  void* allocate(size_t size);
  void deallocate(void* p, size_t size) noexcept;

  struct Stats {
    size_t blocks = 0;       // 64 KiB blocks taken from the general heap
    size_t live_slots = 0;
    size_t free_slots = 0;   // freed and waiting for reuse
  };
  Stats stats() const;

  // The heap game objects use, and the one components use.
  static ObjectHeap& objects();
  static ObjectHeap& components();

 private:
  static constexpr size_t kClasses = kLargest / kLine;
  void release(size_t cls, void* p);

  // Per size, a min-heap of free addresses, kept off the slots themselves so a freed slot stays
  // wholly poisoned under the address sanitizer.
  std::vector<uintptr_t> free_[kClasses];
  char* bump_ = nullptr;
  char* bump_end_ = nullptr;
  std::vector<char*> blocks_;
  size_t live_ = 0;
  size_t free_count_ = 0;
#if defined(__SANITIZE_ADDRESS__)
  struct Parked {
    void* p;
    size_t cls;
  };
  Parked quarantine_[kReuseDelay]{};
  size_t quarantine_next_ = 0;
#endif
};

}  // namespace eng
