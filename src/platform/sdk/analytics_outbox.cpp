/*
 * Stores events in a file as newline-terminated JSON, where the newline marks a record as
 * complete. AppendOutboxLine first uses WholeLinesLength to find where the last complete record
 * ends, cuts off what follows, then writes the new line. ReadOutbox relies on the same mark and
 * changes nothing in the file: it sorts complete lines into events and damage, and flags an
 * unfinished tail.
 */
#include "platform/sdk/analytics_outbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/device/atomic_file.h"

namespace platform {
namespace {

// Call it directly after the failing call, since a later library call may overwrite errno.
std::string ErrnoText() { return std::strerror(errno); }

// The length of the file's whole lines: the offset just after its last newline.
bool WholeLinesLength(int fd, off_t size, off_t& length) {
  // Scans backwards in blocks of up to 4096 bytes, so a long file with a short torn tail costs one
  // read. For "ab\ncd" the size is 5, the newline sits at 2 and the length is 3.
  char chunk[4096];
  off_t end = size;
  while (end > 0) {
    const off_t start =
        end > static_cast<off_t>(sizeof chunk) ? end - static_cast<off_t>(sizeof chunk) : 0;
    const ssize_t n = ::pread(fd, chunk, static_cast<size_t>(end - start), start);
    if (n != end - start) return false;
    for (ssize_t i = n - 1; i >= 0; --i) {
      if (chunk[i] == '\n') {
        length = start + i + 1;
        return true;
      }
    }
    end = start;
  }
  // No newline anywhere means no line is complete, so the caller cuts the file to nothing.
  length = 0;
  return true;
}

}  // namespace

bool AppendOutboxLine(const std::filesystem::path& file, const std::string& line,
                      std::string& error) {
  int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = ErrnoText();
    return false;
  }
  auto fail = [&](std::string what) {
    error = std::move(what);
    ::close(fd);
    return false;
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(ErrnoText());
  // Cutting and scanning need a real file; a device or a pipe is refused.
  if (!S_ISREG(info.st_mode)) return fail("not a regular file");
  off_t size = info.st_size;
  off_t whole = size;
  if (size > 0 && !WholeLinesLength(fd, size, whole)) return fail("cannot read: " + ErrnoText());
  if (whole != size) {
    if (::ftruncate(fd, whole) != 0) return fail("cannot cut the torn last line: " + ErrnoText());
    // The new end is kept as the point to return to if the write fails. O_APPEND makes the write
    // start there.
    size = whole;
  }
  size_t done = 0;
  while (done < line.size()) {
    ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The reason is saved first, because ftruncate may change errno. With 300 bytes before and
      // 50 of 120 written, the file goes back to 300.
      std::string reason = ErrnoText();
      // What part of the line got out is taken back, so the file keeps whole lines only.
      if (::ftruncate(fd, size) != 0) reason += "; the part written could not be taken back";
      return fail(reason);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    error = ErrnoText();
    return false;
  }
  return true;
}

std::optional<OutboxContents> ReadOutbox(const std::filesystem::path& file, std::string& error,
                                         size_t maxBytes) {
  OutboxContents contents;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return contents;
  std::optional<std::string> text = ReadWholeFile(file, maxBytes, error);
  if (!text) return std::nullopt;
  size_t begin = 0;
  while (begin < text->size()) {
    const size_t end = text->find('\n', begin);
    if (end == std::string::npos) {
      contents.tornTail = true;
      break;
    }
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object. An
    // empty line is counted as damaged the same way.
    nlohmann::json event =
        nlohmann::json::parse(text->begin() + static_cast<std::ptrdiff_t>(begin),
                              text->begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
    if (event.is_object())
      contents.events.push_back(std::move(event));
    else
      ++contents.damagedLines;
    begin = end + 1;
  }
  return contents;
}

}  // namespace platform
