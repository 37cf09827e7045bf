#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

/// An exclusive lock on the persistent data folder for the life of the process, so two copies
/// of the game never overwrite each other's save. The lock is the operating system's on the file
/// "dispeller.lock" in the folder: it ends with the process however the process ends, and a
/// leftover file locks nothing.
class DataFolderLock {
 public:
  /// Takes the lock without waiting. None with `error` filled when another process holds it
  /// (`heldElsewhere` set) or the lock file cannot be opened or locked (a read-only folder).
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder,
                                                 std::string& error, bool& heldElsewhere);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  static constexpr const char* kFileName = "dispeller.lock";

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
