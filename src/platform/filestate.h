// What this program shares with other programs working in the same directory: which file a
// path names and when it last changed (FileStamp), and an advisory lock beside a file
// (FileLock), so that two programs never replace or read the same files at the same time.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/filestamp.h"
#include "core/tolerances.h"

namespace platrix {

// The stamp of the file a path leads to (links followed); `exists` false when there is none.
FileStamp StampOf(const std::string& hostPath);
std::vector<FileStamp> StampsOf(const std::vector<std::string>& hostPaths);

// Which file on the disk a host path names, as one spelling, so that two spellings of one file
// compare equal (a relative path and an absolute one, a link and its file): absolute, with its
// links and dots resolved as far as it exists; the path as given when even that fails.
std::string FileIdentity(const std::string& hostPath);

// An exclusive advisory lock (flock) on a lock file, held while the object lives. The lock
// file is created when missing and removed again on release; a waiter that then finds its
// file gone, or another in its place, takes the lock anew, so that removing it is safe. A file
// left by a program that was killed is taken over (the system freed its lock).
class FileLock {
 public:
  enum class State {
    Held,
    Refused,      // another program held it all the time waited
    Unavailable,  // no lock file can be made there, or the file system has no locks
  };
  // Nothing locked (Unavailable).
  FileLock() = default;
  FileLock(const std::string& lockPath, std::chrono::milliseconds wait);
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }

  State state() const { return state_; }
  bool Held() const { return state_ == State::Held; }
  bool Refused() const { return state_ == State::Refused; }
  // Gives the lock up (and removes the lock file) before the object goes.
  void Release();

 private:
  std::string path_;
  int fd_ = -1;
  State state_ = State::Unavailable;
};

}  // namespace platrix
