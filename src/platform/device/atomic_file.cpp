/*
 * Replaces, reads, cleans up and sets aside files through POSIX calls and std::filesystem. A write
 * goes to a uniquely named temporary file in the target's own folder, is flushed, and only then
 * takes the target's name by a rename. The cleanup finds leftovers by the same name prefix the
 * writer uses, so it must not run beside a live writer. Reading opens first and then checks type
 * and size on the open descriptor. Failures are reported through return values and an error text.
 */
#include "platform/device/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace platform {
namespace {

// Must run before any other system call, which could overwrite errno.
std::string ErrnoText() { return std::strerror(errno); }

// Writes everything, retrying short writes and interruptions.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // After a short write only the rest is sent again: 4 of 10 bytes written leaves the last 6 for
    // the next turn.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Shared by the writer and the orphan cleanup, which must agree on it: "save" gives ".save.tmp-".
std::string TemporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

// A name no other writer in this process or another one picks at the same time.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  // The process id keeps processes apart and the counter keeps calls within one process apart.
  static std::atomic<unsigned> counter{0};
  std::string name = TemporaryPrefix(target) + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1));
  // Staying in the target's folder keeps both names on one file system, which rename needs.
  return target.parent_path() / name;
}

// After a rename the folder entry itself must reach the disk, or a crash can undo the rename.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which means the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view contents,
                         std::string& error) {
  const std::filesystem::path temporary = TemporaryBeside(target);
  // O_EXCL makes the open fail if the name exists, so another file is never written into.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + temporary.string() + ": " + ErrnoText();
    return false;
  }
  auto fail = [&](const std::string& what) {
    // The message is built before close and unlink, since either may change errno.
    error = what + " " + temporary.string() + ": " + ErrnoText();
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  };
  if (!WriteAll(fd, contents)) return fail("cannot write");
  // The contents must reach the disk before the rename, or a crash could leave the target's name
  // on an incomplete file.
  if (::fsync(fd) != 0) return fail("cannot flush");
  int closed = ::close(fd);
  // Marks the descriptor as gone even if close failed, so that fail does not close a number
  // another thread may have been given since.
  fd = -1;
  if (closed != 0) return fail("cannot close");
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    error = "cannot replace " + target.string() + ": " + ErrnoText();
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t maxBytes,
                                         std::string& error, ReadProblem* problem) {
  auto fail = [&](ReadProblem why, std::string what) -> std::optional<std::string> {
    if (problem) *problem = why;
    error = std::move(what);
    return std::nullopt;
  };
  if (problem) *problem = ReadProblem::None;
  // Non-blocking so that opening a pipe returns at once; the type check below refuses it.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(ReadProblem::Unreadable, "cannot open " + file.string() + ": " + ErrnoText());
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asks about the open descriptor, not the path, so the file checked is the file read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &info) != 0)
    return fail(ReadProblem::Unreadable, "cannot read " + file.string() + ": " + ErrnoText());
  if (S_ISDIR(info.st_mode))
    return fail(ReadProblem::NotARegularFile, file.string() + " is a folder, not a file");
  if (!S_ISREG(info.st_mode))
    return fail(ReadProblem::NotARegularFile, file.string() + " is not a regular file");
  auto tooLarge = [&](uint64_t size) {
    return fail(ReadProblem::TooLarge, file.string() + " is " + std::to_string(size) +
                                           " bytes, more than the " + std::to_string(maxBytes) +
                                           " allowed");
  };
  if (static_cast<uint64_t>(info.st_size) > maxBytes) return tooLarge(static_cast<uint64_t>(info.st_size));
  // The file may grow while it is read: read at most one byte beyond the limit to notice.
  std::string bytes;
  char chunk[65536];
  while (true) {
    // With a limit of 4096 the first read asks for 4097 bytes. At exactly 4096 bytes held it still
    // asks for 1, so a result of 0 can only mean the end of the file.
    const size_t wanted = std::min(sizeof chunk, maxBytes + 1 - bytes.size());
    ssize_t n = ::read(fd, chunk, wanted);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ReadProblem::Unreadable, "cannot read " + file.string() + ": " + ErrnoText());
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
    if (bytes.size() > maxBytes) return tooLarge(bytes.size());
  }
  return bytes;
}

std::vector<std::string> RemoveOrphanTemporaries(const std::filesystem::path& target) {
  std::vector<std::string> removed;
  const std::string prefix = TemporaryPrefix(target);
  std::error_code ec;
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  // Names are gathered first, because removing entries during the walk could affect what the
  // iterator returns.
  std::vector<std::filesystem::path> found;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->path().filename().string().starts_with(prefix) && it->is_regular_file(ec))
      found.push_back(it->path());
  }
  for (const auto& file : found)
    if (std::filesystem::remove(file, ec)) removed.push_back(file.filename().string());
  return removed;
}

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file,
                                               std::string& error) {
  const std::string base = file.filename().string() + ".damaged-" + UtcStamp();
  std::error_code ec;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::filesystem::path aside =
        file.parent_path() / (attempt == 0 ? base : base + "-" + std::to_string(attempt));
    // A POSIX rename silently replaces an existing file, so a taken name is skipped. The second
    // file set aside within one second gets "-1" after the stamp.
    if (std::filesystem::exists(aside, ec) || ec) continue;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
      error = "cannot rename " + file.string() + " to " + aside.string() + ": " + ec.message();
      return std::nullopt;
    }
    return aside;
  }
  error = "no free name to keep " + file.string() + " aside";
  return std::nullopt;
}

}  // namespace platform
