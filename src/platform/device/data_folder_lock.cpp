/*
 * Holds an exclusive flock on a file in the data folder for as long as the returned object lives.
 * Acquire opens and locks the descriptor and hands it to the object, whose destructor closes it.
 */
#include "platform/device/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                        std::string& error,
                                                        bool& heldElsewhere) {
  heldElsewhere = false;
  const std::filesystem::path file = folder / kFileName;
  // O_CLOEXEC keeps a program started later from inheriting the descriptor and holding the lock
  // on.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // EWOULDBLOCK alone means someone else holds the lock; other errors mean locking itself
    // failed.
    heldElsewhere = errno == EWOULDBLOCK;
    error = heldElsewhere
                ? "another copy of the game is using the data folder " + folder.string() +
                      "; close it first (or give this one its own --data-dir)"
                : "cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

// Closing the descriptor releases the lock; the file itself stays.
DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace platform
