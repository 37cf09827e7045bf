#pragma once
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace engine {

/// A value that copies share until one of them changes it: one pointer per holder, and every
/// holder of the value `T{}` points at one block that is never freed. Copying a holder costs a
/// count; the first change of a shared value copies it, so a change never reaches other holders.
/// `Set` also shares a value that another holder set lately, so holders that all set the same
/// few values (a flash colour, a class's own defaults) share those too.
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
    if (Same(value, block_->value)) return;
    if (Same(value, kDefault.value)) {
      *this = CopyOnWrite();
      return;
    }
    for (Block* recent : recent_)
      if (recent && recent != block_ && Same(value, recent->value)) {
        ++recent->refs;
        Release();
        block_ = recent;
        return;
      }
    Edit() = value;
    Remember(block_);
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
  // Blocks that `Set` filled lately, for other holders setting the same value; a freed block
  // leaves the list.
  static constexpr size_t kRecent = 4;
  static constinit inline Block* recent_[kRecent] = {};
  static constinit inline size_t nextRecent_ = 0;

  static bool Same(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
  static void Remember(Block* block) {
    for (Block* recent : recent_)
      if (recent == block) return;
    recent_[nextRecent_] = block;
    nextRecent_ = (nextRecent_ + 1) % kRecent;
  }

  void Release() {
    if (--block_->refs != 0 || block_ == &kDefault) return;
    for (Block*& recent : recent_)
      if (recent == block_) recent = nullptr;
    delete block_;
  }

  Block* block_;
};

}  // namespace engine
