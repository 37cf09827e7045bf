#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/engine/ref.h"

namespace engine {
namespace {

// The slots of scene items: their generations, and the freed slots waiting to be taken again
// (newest first). Plain arrays that are never freed, so that items destroyed while the program
// exits (the world's, which is itself a static) still find the table. Four bytes per slot for
// the generations, and as many for the freed slots at most.
struct SlotTable {
  uint32_t* generations = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
  uint32_t* freeSlots = nullptr;
  uint32_t freeCount = 0;
  uint32_t freeCapacity = 0;
};

// Before the first item exists, the table is slot 0 alone: odd, the generation no handle has.
const uint32_t kNoItem[1] = {1};
SlotTable table;

// A larger copy of `words` (doubling from 1,024 entries), the old one freed.
uint32_t* Grow(uint32_t* words, uint32_t count, uint32_t& capacity) {
  if (capacity > std::numeric_limits<uint32_t>::max() / 2) std::abort();  // two billion items
  const uint32_t grown = capacity < 1024 ? 1024 : capacity * 2;
  auto* moved = new uint32_t[grown];
  if (count > 0) std::memcpy(moved, words, sizeof(uint32_t) * count);
  delete[] words;
  capacity = grown;
  return moved;
}

uint32_t TakeSlot() {
  if (table.freeCount > 0) {
    const uint32_t slot = table.freeSlots[--table.freeCount];
    ++table.generations[slot];  // odd (freed) to the next even (alive)
    return slot;
  }
  if (table.count == table.capacity) {
    const bool first = table.generations == nullptr;
    table.generations = Grow(table.generations, table.count, table.capacity);
    if (first) table.generations[table.count++] = kNoItem[0];
    detail::itemGenerations = table.generations;
  }
  if (table.count == SceneItem::kMaxSlots) {
    std::fputs("fatal: too many scene items exist at once\n", stderr);
    std::abort();
  }
  table.generations[table.count] = 0;
  return table.count++;
}

void GiveBackSlot(uint32_t slot) {
  uint32_t& generation = table.generations[slot];
  generation |= 1;  // every handle to the freed item reads as empty from now on
  // A slot whose generations are used up is never handed out again, so that no handle to one
  // of its earlier items can ever match a later one.
  if (generation == std::numeric_limits<uint32_t>::max()) return;
  if (table.freeCount == table.freeCapacity)
    table.freeSlots = Grow(table.freeSlots, table.freeCount, table.freeCapacity);
  table.freeSlots[table.freeCount++] = slot;
}

}  // namespace

namespace detail {
const uint32_t* itemGenerations = kNoItem;
}  // namespace detail

SceneItem::SceneItem() : slot_(TakeSlot()) {}

SceneItem::SceneItem(const SceneItem& other) : SceneItem() {
  if (other.destroyed_) MarkItemDestroyed();
}

SceneItem::~SceneItem() { GiveBackSlot(slot_); }

void SceneItem::DeleteUnowned(SceneItem* item) { delete item; }

void SceneItem::MarkItemDestroyed() {
  if (destroyed_) return;
  destroyed_ = 1;
  table.generations[slot_] |= 1;
}

}  // namespace engine
