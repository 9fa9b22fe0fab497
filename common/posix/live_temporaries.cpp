/*
 * Keeps a fixed table of the paths of temporaries being written, so a signal handler can unlink
 * them without allocating. A slot goes from free to filling to live in noteLiveTemporary, back to
 * free in forgetLiveTemporary, or to removing in removeLiveTemporaries, which never frees it.
 */
#include "common/posix/live_temporaries.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace tonvale::posix {
namespace {

// A handful of files at a time: the output of a conversion, the hive.
constexpr std::size_t slotCount = 16;
constexpr std::size_t longestPath = 4096;

// Filling keeps the handler away from a path still being copied; only live slots are read.
enum SlotState : int { freeSlot, filling, live, removing };

struct Slot {
  std::atomic<int> state{freeSlot};
  char path[longestPath];
};

// Static storage: no heap, every state starts free.
std::array<Slot, slotCount> slots;

static_assert(std::atomic<int>::is_always_lock_free,
              "a signal handler may only use lock-free atomics");

}  // namespace

int noteLiveTemporary(const std::string& path) noexcept {
  // Path and terminating null must fit, so a 4096-byte path is refused.
  if (path.size() >= longestPath) return -1;
  for (std::size_t i = 0; i < slotCount; ++i) {
    int expected = freeSlot;
    if (!slots[i].state.compare_exchange_strong(expected, filling)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    // Release pairs with the handler's acquire, so it reads the whole copied path.
    slots[i].state.store(live, std::memory_order_release);
    return static_cast<int>(i);
  }
  return -1;
}

void forgetLiveTemporary(int slot) noexcept {
  if (slot < 0 || static_cast<std::size_t>(slot) >= slotCount) return;
  int expected = live;
  // Fails only while removeLiveTemporaries holds the slot: the process ends.
  slots[static_cast<std::size_t>(slot)].state.compare_exchange_strong(expected, freeSlot);
}

void removeLiveTemporaries() noexcept {
  for (Slot& slot : slots) {
    int expected = live;
    if (slot.state.compare_exchange_strong(expected, removing, std::memory_order_acquire))
      ::unlink(slot.path);
  }
}

}  // namespace tonvale::posix
