#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/game_object.h"

namespace engine {

/// Moves a batch of one parent's children to the front of its sibling list exactly as
/// `GameObject::MoveToFrontInTurn` would, after a stable sort of the batch's first part by a
/// key (equal keys keep the batch's order): the draw order of a layer sorted by height, set
/// again every frame.
///
/// The sort starts from the order the last batch left the siblings in, read off the sibling list
/// in one pass, so when only a few items changed places a batch costs about one pass over it,
/// and only the places that change are written.
///
/// Use: `Begin`, then on the batch it gives `Sorted` for each item of the sorted part in batch
/// order and `After` for each of the rest, then `Finish` with it. Batches with null items,
/// repeated items or items under different parents are handled too, the general way.
class FrontOrder {
 public:
  class Batch {
   public:
    void Sorted(GameObject* item, uint32_t key) {
      keys_[count_] = key;
      Add(item);
      sorted_ = count_;
    }
    void After(GameObject* item) { Add(item); }

   private:
    friend class FrontOrder;
    Batch(GameObject** items, uint32_t* keys) : items_(items), keys_(keys) {}
    void Add(GameObject* item) {
      // The item's place in the batch, read back while the siblings are walked; `Finish`
      // clears every mark again.
      if (item)
        item->frontMove_ = static_cast<int>(count_);
      else
        hasNull_ = true;
      items_[count_++] = item;
    }
    GameObject** items_;
    uint32_t* keys_;  // per item of the sorted part
    uint32_t count_ = 0;
    uint32_t sorted_ = 0;
    bool hasNull_ = false;
  };

  /// A batch with room for `capacity` items.
  Batch Begin(size_t capacity) {
    Reserve(capacity);
    return {items_.data(), keys_.data()};
  }
  void Finish(Batch batch);

 private:
  void Reserve(size_t capacity);
  /// Clears the marks of the items not met on the walk and ranks those of the sorted part;
  /// false when the batch is not one parent's distinct children.
  bool TakeLooseItems(GameObject& parent, size_t walked, size_t& loose);
  /// Puts each sorted item whose place changed in its new place, when the batch's items already
  /// fill the front with the rest in place: only those places are written.
  void Permute(GameObject& parent);
  /// Puts every sibling in the place moving the items to the front in turn would give it, in
  /// one pass, when the batch is one parent's distinct children (after `TakeLooseItems`).
  void Rearrange(GameObject& parent);
  /// The batch's order handed to `MoveToFrontInTurn`, from the sorted ranks.
  void MoveInRankOrder();

  std::vector<GameObject*> items_;
  std::vector<uint32_t> keys_;
  std::vector<uint64_t> ranks_;      // the sorted part: key above item index
  std::vector<uint32_t> walkOrder_;  // the item index at each rank position before the sort
  std::vector<uint32_t> placeOf_;    // per item index, its place in the front on the walk
  std::vector<uint32_t> moving_;     // places whose item changes
  std::vector<Owner<GameObject>> taken_;
  GameObject::ChildList spare_;  // the child list's storage `Rearrange` swaps in and out
  std::vector<GameObject*> ordered_;
  size_t count_ = 0;
  size_t sorted_ = 0;
};

}  // namespace engine
