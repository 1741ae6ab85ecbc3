#include "platform/filestate.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>
#include <utility>

namespace platrix {

FileStamp StampOf(const std::string& hostPath) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0) return {};
  FileStamp s;
  s.exists = true;
  s.device = static_cast<uint64_t>(st.st_dev);
  s.inode = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<int64_t>(st.st_size);
  s.mtimeSec = static_cast<int64_t>(st.st_mtim.tv_sec);
  s.mtimeNsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
  return s;
}

std::vector<FileStamp> StampsOf(const std::vector<std::string>& hostPaths) {
  std::vector<FileStamp> stamps;
  for (const std::string& path : hostPaths) stamps.push_back(StampOf(path));
  return stamps;
}

std::string FileIdentity(const std::string& hostPath) {
  if (hostPath.empty()) return hostPath;
  // Made absolute first: a relative path none of whose parts exists would otherwise come back
  // relative, and "OUT.DXF" would not be "./OUT.DXF".
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(hostPath, ec);
  if (ec) return hostPath;
  std::filesystem::path p = std::filesystem::weakly_canonical(whole, ec);
  if (ec) p = whole.lexically_normal();
  return p.string();
}

namespace {

// A replacement holds its lock for milliseconds: the waiter looks again this often.
constexpr std::chrono::milliseconds kLockPoll{5};

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

FileLock::FileLock(const std::string& lockPath, std::chrono::milliseconds wait) : path_(lockPath) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // Read-only is enough for flock, and opens a lock file another user made.
    const int fd =
        ::open(path_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
    if (fd < 0) return;  // Unavailable: nothing can be written there either
    int r;
    while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(kLockPoll);
    if (r != 0) {
      const bool busy = errno == EWOULDBLOCK || errno == EINTR;
      ::close(fd);
      if (busy) state_ = State::Refused;
      return;
    }
    // The holder waited for removes the file as it lets go: a lock on a file no longer under
    // the name locks nothing.
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::lstat(path_.c_str(), &named) == 0 && SameFile(held, named)) {
      fd_ = fd;
      state_ = State::Held;
      return;
    }
    ::close(fd);
    if (std::chrono::steady_clock::now() >= deadline) {
      state_ = State::Refused;
      return;
    }
  }
}

FileLock::FileLock(FileLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), state_(other.state_) {
  other.state_ = State::Unavailable;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, State::Unavailable);
  }
  return *this;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held: removed after, it could be locked in between by a program that
  // would then hold the lock of a file no longer under the name while a third made a new one.
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
  state_ = State::Unavailable;
}

}  // namespace platrix
