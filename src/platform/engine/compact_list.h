#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Nothing kept beside a list's elements.
struct NoListHead {};

/// A vector one pointer wide: its count, capacity and a `Head` value live at the front of the
/// one block that holds the elements, and an empty list without a head holds no block at all.
/// Scene objects carry thousands of these, most of them short or empty. The count and the
/// capacity take 8 bytes, which the allocator's rounding of a block of 16-byte elements leaves
/// free anyway. Iterators are pointers; like a vector's, they are invalidated by growth.
template <class T, class Head = NoListHead>
class CompactList {
  static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>);

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  CompactList() = default;
  CompactList(std::initializer_list<T> items) {
    reserve(items.size());
    for (const T& item : items) push_back(item);
  }
  CompactList(const CompactList& other) {
    if (!other.block_) return;
    Allocate(other.size());
    block_->head = other.block_->head;
    for (const T& item : other) new (end()) T(item), ++block_->size;
  }
  CompactList(CompactList&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  CompactList& operator=(CompactList other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~CompactList() { Free(); }

  size_t size() const { return block_ ? block_->size : 0; }
  bool empty() const { return size() == 0; }
  size_t capacity() const { return block_ ? block_->capacity : 0; }
  T* data() { return block_ ? Items(block_) : nullptr; }
  const T* data() const { return block_ ? Items(block_) : nullptr; }
  T* begin() { return data(); }
  T* end() { return data() + size(); }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size(); }
  const T* cbegin() const { return begin(); }
  const T* cend() const { return end(); }
  std::reverse_iterator<T*> rbegin() { return std::reverse_iterator(end()); }
  std::reverse_iterator<T*> rend() { return std::reverse_iterator(begin()); }
  std::reverse_iterator<const T*> rbegin() const { return std::reverse_iterator(end()); }
  std::reverse_iterator<const T*> rend() const { return std::reverse_iterator(begin()); }
  // An element exists only in a block, so these need no test for an empty list.
  T& operator[](size_t i) { return Items(block_)[i]; }
  const T& operator[](size_t i) const { return Items(block_)[i]; }
  const T& at(size_t i) const {
    if (i >= size()) throw std::out_of_range("CompactList::at");
    return Items(block_)[i];
  }
  T& front() { return Items(block_)[0]; }
  const T& front() const { return Items(block_)[0]; }
  T& back() { return Items(block_)[block_->size - 1]; }
  const T& back() const { return Items(block_)[block_->size - 1]; }

  /// The value kept beside the elements; null while the list holds no block.
  Head* head() { return block_ ? &block_->head : nullptr; }
  const Head* head() const { return block_ ? &block_->head : nullptr; }
  /// The same, making an empty block for it when there is none.
  Head& EnsureHead() {
    if (!block_) Allocate(0);
    return block_->head;
  }

  void reserve(size_t wanted) {
    if (wanted > capacity()) Reallocate(wanted);
  }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (size() == capacity()) Grow(size() + 1);
    T* slot = new (end()) T(std::forward<Args>(args)...);
    ++block_->size;
    return *slot;
  }
  void push_back(const T& item) { emplace_back(item); }
  void push_back(T&& item) { emplace_back(std::move(item)); }
  T* insert(const T* at, T item) {
    const size_t place = static_cast<size_t>(at - begin());
    emplace_back(std::move(item));
    std::rotate(begin() + place, end() - 1, end());
    return begin() + place;
  }
  T* erase(const T* at) { return erase(at, at + 1); }
  T* erase(const T* first, const T* last) {
    T* from = begin() + (first - begin());
    T* to = begin() + (last - begin());
    T* kept = std::move(to, end(), from);
    ShrinkTo(static_cast<size_t>(kept - begin()));
    return from;
  }
  void resize(size_t count) {
    if (count <= size()) {
      ShrinkTo(count);
      return;
    }
    reserve(count);
    while (size() < count) new (end()) T(), ++block_->size;
  }
  void pop_back() { ShrinkTo(size() - 1); }
  void clear() { ShrinkTo(0); }
  void swap(CompactList& other) noexcept { std::swap(block_, other.block_); }
  /// Exchanges the elements with those of `other`, one by one: code that builds a new order in
  /// a scratch vector hands it over this way and keeps the scratch vector's room.
  void swap(std::vector<T>& other) {
    const size_t mine = size();
    const size_t theirs = other.size();
    const size_t common = std::min(mine, theirs);
    for (size_t i = 0; i < common; ++i) std::swap((*this)[i], other[i]);
    for (size_t i = common; i < theirs; ++i) push_back(std::move(other[i]));
    other.resize(common);
    for (size_t i = common; i < mine; ++i) other.push_back(std::move((*this)[i]));
    ShrinkTo(theirs);
  }

 private:
  struct Block {
    uint32_t size;
    uint32_t capacity;
    [[no_unique_address]] Head head;
  };
  static constexpr size_t kItemsAt = (sizeof(Block) + alignof(T) - 1) / alignof(T) * alignof(T);
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  static T* Items(Block* block) {
    return std::launder(reinterpret_cast<T*>(reinterpret_cast<char*>(block) + kItemsAt));
  }
  static const T* Items(const Block* block) {
    return std::launder(reinterpret_cast<const T*>(reinterpret_cast<const char*>(block) + kItemsAt));
  }

  void Allocate(size_t capacity) {
    void* memory = ::operator new(kItemsAt + capacity * sizeof(T));
    block_ = new (memory) Block{0, static_cast<uint32_t>(capacity), Head{}};
  }
  void Grow(size_t needed) { Reallocate(std::max(needed, capacity() * 2)); }
  void Reallocate(size_t capacity) {
    Block* old = block_;
    Allocate(capacity);
    if (!old) return;
    block_->head = std::move(old->head);
    T* from = Items(old);
    for (uint32_t i = 0; i < old->size; ++i) {
      new (Items(block_) + i) T(std::move(from[i]));
      from[i].~T();
    }
    block_->size = old->size;
    old->size = 0;
    Release(old);
  }
  void ShrinkTo(size_t count) {
    while (size() > count) {
      --block_->size;
      Items(block_)[block_->size].~T();
    }
  }
  static void Release(Block* block) {
    std::destroy_n(Items(block), block->size);
    block->~Block();
    ::operator delete(block);
  }
  void Free() {
    if (block_) Release(std::exchange(block_, nullptr));
  }

  Block* block_ = nullptr;
};

}  // namespace engine
