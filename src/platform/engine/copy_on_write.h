#pragma once
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace engine {

/// A value that copies share until one of them changes it: one pointer per holder, and every
/// holder of the value `T{}` points at one block that is never freed. Copying a holder costs a
/// count; the first change of a shared value copies it, so a change never reaches other holders.
/// Like the scene items that hold them, these live on the main thread only (plain counts).
template <class T>
class CopyOnWrite {
 public:
  CopyOnWrite() : block_(&kDefault) { ++block_->refs; }
  CopyOnWrite(const CopyOnWrite& other) : block_(other.block_) { ++block_->refs; }
  CopyOnWrite& operator=(const CopyOnWrite& other) {
    ++other.block_->refs;  // first: `other` may be this
    Release();
    block_ = other.block_;
    return *this;
  }
  ~CopyOnWrite() { Release(); }

  const T& get() const { return block_->value; }
  const T* operator->() const { return &block_->value; }

  /// The value to change in place, copied first when another holder shares it.
  T& Edit() {
    if (block_ == &kDefault || block_->refs != 1) {
      Block* own = new Block{block_->value, 1};
      Release();
      block_ = own;
    }
    return block_->value;
  }

  /// Replaces the value. For plain values compared byte by byte (so -0 and NaN keep their bits):
  /// the same value changes nothing, and the default value goes back to the shared block.
  void Set(const T& value)
    requires std::is_trivially_copyable_v<T>
  {
    if (std::memcmp(&value, &block_->value, sizeof(T)) == 0) return;
    if (std::memcmp(&value, &kDefault.value, sizeof(T)) == 0) {
      *this = CopyOnWrite();
      return;
    }
    Edit() = value;
  }

  /// Whether both hold the same block (a copy that nobody has changed).
  bool SharesWith(const CopyOnWrite& other) const { return block_ == other.block_; }

 private:
  struct Block {
    T value{};
    size_t refs = 0;
  };
  // Constant-initialized, so that it is there before any holder, even one made while the
  // program's statics are still being built.
  static constinit inline Block kDefault{};

  void Release() {
    if (--block_->refs == 0 && block_ != &kDefault) delete block_;
  }

  Block* block_;
};

}  // namespace engine
