/*
 * Checks when a shared item is destroyed and what its owner reads at that moment. The test items
 * report their own end through raw pointers to the test's locals, so those locals are declared
 * ahead of the owners and outlive them.
 */
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/owner.h"

using engine::MakeOwned;
using engine::Owner;
using engine::SceneItem;

namespace {

// Appends its tag as it ends, so the vector shows which items went and in what order.
struct Base : SceneItem {
  explicit Base(std::vector<int>* gone, int tag) : gone_(gone), tag_(tag) {}
  ~Base() override { gone_->push_back(tag_); }
  std::vector<int>* gone_;
  int tag_;
};

struct Derived : Base {
  using Base::Base;
  int extra = 5;
};

// Records, as it ends, whether the owner that held it already reads as empty.
struct Watched : SceneItem {
  explicit Watched(const Owner<Watched>* holder, bool* sawEmpty) : holder_(holder), saw_(sawEmpty) {}
  ~Watched() override { *saw_ = !*holder_; }
  const Owner<Watched>* holder_;
  bool* saw_;
};

}  // namespace

TEST(OwnerTest, TheItemEndsWhenItsLastOwnerLetsGoHoweverTheSharesWereMade) {
  std::vector<int> gone;
  {
    Owner<Derived> first = MakeOwned<Derived>(&gone, 1);
    Derived* raw = first.get();
    Owner<Base> asBase = first;                        // converting copy
    Owner<Derived> back = engine::StaticOwnerCast<Derived>(asBase);  // cast copy
    EXPECT_EQ(back.get(), raw);
    EXPECT_EQ(back->extra, 5);
    Owner<Base> moved = std::move(asBase);
    EXPECT_FALSE(asBase);
    Owner<Derived> again(raw);  // a share made from the address while others own it
    // asBase already gave its share to moved, so once these three let go only again holds item 1.
    first.reset();
    back = nullptr;
    moved = Owner<Base>();
    EXPECT_TRUE(gone.empty()) << "one owner is left";
    EXPECT_EQ(again->tag_, 1);
    std::vector<Owner<Base>> list;
    list.push_back(std::move(again));
    list.push_back(MakeOwned<Base>(&gone, 2));
    // The swap brings item 2 to the front, so the erase ends it and item 1 lives until the list
    // closes: {2}, then {2, 1}.
    list[0].swap(list[1]);
    list.erase(list.begin());  // the second item
    EXPECT_EQ(gone, std::vector<int>({2}));
  }
  EXPECT_EQ(gone, std::vector<int>({2, 1}));
}

TEST(OwnerTest, AnOwnerReadsAsEmptyBeforeItsItemIsDeleted) {
  for (const bool byReset : {true, false}) {
    bool sawEmpty = false;
    Owner<Watched> holder;
    // The item stores the holder's address while the holder is still empty, and reads it only in
    // its destructor.
    holder = MakeOwned<Watched>(&holder, &sawEmpty);
    if (byReset) holder.reset();
    else holder = nullptr;
    EXPECT_TRUE(sawEmpty) << (byReset ? "reset" : "assignment");
  }
}
