#include "platform/engine/compact_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using engine::CompactList;
using Item = std::shared_ptr<int>;

std::vector<int> Values(const CompactList<Item, std::shared_ptr<int>>& list) {
  std::vector<int> out;
  for (const Item& item : list) out.push_back(item ? *item : -1);
  return out;
}
std::vector<int> Values(const std::vector<Item>& list) {
  std::vector<int> out;
  for (const Item& item : list) out.push_back(item ? *item : -1);
  return out;
}

// Random edits applied to the list and to a vector side by side leave both holding the same
// items in the same order, every element owned once (the shared counts tell), and the value
// kept beside the elements survives every growth, shrink and exchange.
TEST(CompactList, EditsLikeAVectorAndKeepsItsHead) {
  std::mt19937 random(7);
  CompactList<Item, std::shared_ptr<int>> list;
  std::vector<Item> reference;
  std::vector<Item> scratch;
  EXPECT_EQ(list.head(), nullptr);  // an empty list holds no block
  auto head = std::make_shared<int>(99);
  list.EnsureHead() = head;
  int next = 0;
  for (int step = 0; step < 4000; ++step) {
    const size_t size = reference.size();
    const size_t at = size ? random() % (size + 1) : 0;
    switch (random() % 9) {
      case 0:
      case 1:
      case 2: {
        auto item = std::make_shared<int>(next++);
        list.push_back(item);
        reference.push_back(item);
        break;
      }
      case 3: {
        auto item = std::make_shared<int>(next++);
        list.insert(list.begin() + at, item);
        reference.insert(reference.begin() + at, item);
        break;
      }
      case 4:
        if (at < size) {
          list.erase(list.begin() + at);
          reference.erase(reference.begin() + at);
        }
        break;
      case 5: {
        const size_t to = at + random() % (size - at + 1);
        list.erase(list.begin() + at, list.begin() + to);
        reference.erase(reference.begin() + at, reference.begin() + to);
        break;
      }
      case 6:
        list.resize(at + random() % 3);
        reference.resize(list.size());
        break;
      case 7: {
        // Handed over through scratch space of another length, as a reordering does.
        scratch.assign(reference.rbegin(), reference.rend());
        scratch.resize(scratch.size() + random() % 3);
        std::vector<Item> expected = scratch;
        list.swap(scratch);
        reference.swap(expected);
        EXPECT_EQ(Values(scratch), Values(expected));
        break;
      }
      case 8:
        if (random() % 50 == 0) {
          list.clear();
          reference.clear();
        } else if (size > 0) {
          list.pop_back();
          reference.pop_back();
        }
        break;
    }
    ASSERT_EQ(Values(list), Values(reference)) << "step " << step;
  }
  scratch.clear();
  for (const Item& item : reference) {
    if (item) {
      EXPECT_EQ(item.use_count(), 2);  // the list's and the reference's
    }
  }
  ASSERT_NE(list.head(), nullptr);
  EXPECT_EQ(*list.head(), head);

  // A copy is deep: it owns its own elements and its own head.
  CompactList<Item, std::shared_ptr<int>> copy = list;
  list.clear();
  EXPECT_EQ(Values(copy), Values(reference));
  EXPECT_EQ(*copy.head(), head);
  EXPECT_EQ(head.use_count(), 3);
}

}  // namespace
