/*
 * Reads a file or an open descriptor whole into a string, up to a byte limit. ReadFileBounded
 * refuses directories and regular files whose size is already too large, then leaves the reading
 * to ReadFdBounded. That loop applies the limit to the bytes that arrive, which also bounds
 * devices and FIFOs.
 */
#include "platform/readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platrix {

bool ReadFdBounded(int fd, size_t limit, std::string& bytes, std::string& why) {
  bytes.clear();
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    // Tested before appending, so bytes never exceeds limit: with a limit of 100000, a read of
    // 65536 fits, and 40000 more would make 105536 and fails.
    if (bytes.size() + static_cast<size_t>(n) > limit) {
      bytes.clear();
      why = "larger than " + std::to_string(limit) + " bytes";
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

bool ReadFileBounded(const std::string& path, size_t limit, std::string& bytes, std::string& why) {
  // Not blocking at the open, so a FIFO nobody writes to reads as empty instead of hanging.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    why = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = std::strerror(EISDIR);
    ok = false;
  } else if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > limit) {
    why = "larger than " + std::to_string(limit) + " bytes";
    ok = false;
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    ok = ReadFdBounded(fd, limit, bytes, why);
  }
  ::close(fd);
  return ok;
}

}  // namespace platrix
