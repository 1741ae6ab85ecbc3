#include "platform/replacefiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string_view>

namespace platrix {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A link is followed, so that the file it leads to gets the new bytes and the link stays.
std::string Resolved(const std::string& target) {
  struct stat st;
  if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(target, ec);
  return ec ? target : real.string();
}

bool IsRegular(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool RemoveIfThere(const std::string& path) {
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// The bytes of `from` as a new file `to`, flushed: the backup where the file system has no
// hard links.
bool CopyFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (out < 0) {
    ::close(in);
    return false;
  }
  // Put back in the old file's place, it is to be the old file in its mode too.
  struct stat st;
  bool ok = ::fstat(in, &st) == 0 && ::fchmod(out, st.st_mode & 07777) == 0;
  char buffer[64 * 1024];
  while (ok) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteAll(out, std::string_view(buffer, static_cast<size_t>(n)))) {
      ok = false;
      break;
    }
  }
  ok = ok && ::fsync(out) == 0;
  ok = ::close(out) == 0 && ok;
  ::close(in);
  if (!ok) ::unlink(to.c_str());
  return ok;
}

// The renames and links are only lasting once the directories that hold them are on the disk.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

constexpr std::string_view kTemporaryMark = ".$$$";
constexpr std::string_view kBackupMark = ".$old";
constexpr std::string_view kLockMark = ".$lck";
constexpr size_t kTokenLength = 16;

// The token that tells one replacement's temporaries and backups from another's.
std::string NewToken() {
  std::random_device random;
  const uint64_t bits =
      (static_cast<uint64_t>(random()) << 32) ^ random() ^ static_cast<uint64_t>(::getpid());
  char text[kTokenLength + 1];
  std::snprintf(text, sizeof text, "%016" PRIx64, bits);
  return text;
}

bool IsToken(std::string_view text) {
  return text.size() == kTokenLength && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The files a set's paths lead to.
std::vector<std::string> Targets(const std::vector<std::string>& hostPaths) {
  std::vector<std::string> targets;
  for (const std::string& path : hostPaths) targets.push_back(Resolved(path));
  return targets;
}

// The tokens of the names beside `target` that end in `mark` ("JOB.QPF.<token>.$old"),
// sorted.
std::vector<std::string> TokensBeside(const std::string& target, std::string_view mark) {
  const std::filesystem::path path(target);
  const std::string name = path.filename().string() + ".";
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::vector<std::string> tokens;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() != name.size() + kTokenLength + mark.size() || !entry.starts_with(name) ||
        !entry.ends_with(mark))
      continue;
    const std::string token = entry.substr(name.size(), kTokenLength);
    if (IsToken(token)) tokens.push_back(token);
  }
  std::sort(tokens.begin(), tokens.end());
  return tokens;
}

// One file of a set and the two names beside it.
struct Member {
  std::string target;
  std::string temp;
  std::string backup;
};

std::vector<Member> MembersFor(const std::vector<std::string>& targets, const std::string& token) {
  std::vector<Member> members;
  for (const std::string& target : targets)
    members.push_back({target, TemporaryFor(target, token), BackupFor(target, token)});
  return members;
}

void SyncDirectories(const std::vector<Member>& members) {
  std::set<std::string> dirs;
  for (const Member& m : members) {
    std::string dir = std::filesystem::path(m.target).parent_path().string();
    dirs.insert(dir.empty() ? "." : dir);
  }
  for (const std::string& dir : dirs) SyncDirectory(dir);
}

// The new bytes of a member in its temporary, flushed; false (with no temporary left) when the
// target may not or cannot be replaced.
bool WriteTemporary(const Member& m, std::string_view bytes) {
  struct stat st;
  const bool exists = ::stat(m.target.c_str(), &st) == 0;
  // Renaming onto a directory or a device would fail only after other files were replaced.
  if (exists && !S_ISREG(st.st_mode)) return false;
  // A read-only file is not to be replaced, whoever saves (the rename would do it even where
  // the file itself cannot be written).
  if (exists && ((st.st_mode & 0222) == 0 || ::access(m.target.c_str(), W_OK) != 0)) return false;
  const int fd = ::open(m.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return false;
  bool ok = true;
  if (exists) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(m.temp.c_str());
  return ok;
}

// The old file kept under the backup name; where there is none, the new bytes are, so that the
// backup says the target is new.
bool KeepOld(const Member& m, const ReplaceSteps& steps) {
  const std::string& kept = IsRegular(m.target) ? m.target : m.temp;
  // Where the file system has no hard links the bytes are copied: slower, as safe.
  return steps.link(kept.c_str(), m.backup.c_str()) == 0 || CopyFile(kept, m.backup);
}

// Nothing replaced yet: every temporary and backup made so far goes. Backups first, so that a
// stop in between never leaves a set that looks unfinished.
void Discard(const std::vector<Member>& members, size_t temps, size_t backups) {
  for (size_t i = 0; i < backups; ++i) ::unlink(members[i].backup.c_str());
  for (size_t i = temps; i-- > 0;) ::unlink(members[i].temp.c_str());
}

// The targets marked replaced get their old files back, then the temporaries and backups go.
// Whether a target existed before is known while the replacement runs; afterwards a backup
// that is the target itself says it did not. Stops at the first failure, leaving an unfinished
// set (nothing is lost).
bool Undo(const std::vector<Member>& members, const std::vector<bool>& replaced,
          const std::vector<bool>* existed, const ReplaceSteps& steps) {
  for (size_t i = 0; i < members.size(); ++i) {
    const Member& m = members[i];
    if (!replaced[i] || !IsRegular(m.backup)) continue;
    const bool wasThere = existed ? (*existed)[i] : !SameFile(m.backup, m.target);
    if (!wasThere) {
      // The backup goes first: were the program stopped between the two, the set would no
      // longer look unfinished, rather than look older than it is.
      if (::unlink(m.backup.c_str()) != 0 || !RemoveIfThere(m.target)) return false;
    } else if (steps.rename(m.backup.c_str(), m.target.c_str()) != 0) {
      return false;
    }
  }
  for (size_t i = members.size(); i-- > 0;)
    if (!replaced[i]) RemoveIfThere(members[i].temp);
  for (const Member& m : members) RemoveIfThere(m.backup);
  SyncDirectories(members);
  return true;
}

// Every temporary has taken its place: the backups are no longer needed.
void Finish(const std::vector<Member>& members) {
  for (const Member& m : members) RemoveIfThere(m.backup);
  SyncDirectories(members);
}

// A member of the set with neither a temporary nor a backup under the token took no part in
// that replacement (a job saved without its raw file is looked at with it): only the others
// count.
bool Unfinished(const std::vector<Member>& members) {
  if (members.empty()) return false;
  const auto inIt = [](const Member& m) { return IsRegular(m.backup) || IsRegular(m.temp); };
  const bool allKept = std::all_of(members.begin(), members.end(), [&](const Member& m) {
    return !inIt(m) || IsRegular(m.backup);
  });
  const bool someWaiting = std::any_of(members.begin(), members.end(),
                                       [](const Member& m) { return IsRegular(m.temp); });
  return allKept && someWaiting;
}

std::vector<bool> ReplacedOnDisk(const std::vector<Member>& members) {
  std::vector<bool> replaced;
  for (const Member& m : members) replaced.push_back(!IsRegular(m.temp));
  return replaced;
}

// The tokens of the replacements of this set that were stopped halfway.
std::vector<std::string> UnfinishedTokens(const std::vector<std::string>& targets) {
  std::vector<std::string> tokens;
  if (targets.empty()) return tokens;
  for (const std::string& token : TokensBeside(targets[0], kBackupMark))
    if (Unfinished(MembersFor(targets, token))) tokens.push_back(token);
  return tokens;
}

// The temporaries and backups that no replacement needs: a program killed while it wrote
// them, or before it removed them. Only with the set's lock held, when none of them can be
// another program's work in progress, and only once no set is unfinished.
void ClearLeftovers(const std::vector<std::string>& targets) {
  for (const std::string& target : targets) {
    for (std::string_view mark : {kBackupMark, kTemporaryMark}) {
      for (const std::string& token : TokensBeside(target, mark)) {
        const std::string name = target + "." + token + std::string(mark);
        if (IsRegular(name)) ::unlink(name.c_str());
      }
    }
  }
}

// The replacement itself, with the lock held and nothing unfinished; false as ReplaceFiles.
bool Replace(const std::vector<FileImage>& files, const std::vector<Member>& members,
             const ReplaceSteps& steps) {
  std::vector<bool> existed;
  for (const Member& m : members) existed.push_back(IsRegular(m.target));
  for (size_t i = 0; i < members.size(); ++i) {
    if (!WriteTemporary(members[i], files[i].bytes)) {
      Discard(members, i, 0);
      return false;
    }
  }
  for (size_t i = 0; i < members.size(); ++i) {
    if (!KeepOld(members[i], steps)) {
      Discard(members, members.size(), i);
      return false;
    }
  }
  SyncDirectories(members);
  std::vector<bool> replaced(members.size(), false);
  for (size_t i = 0; i < members.size(); ++i) {
    if (steps.rename(members[i].temp.c_str(), members[i].target.c_str()) != 0) {
      Undo(members, replaced, &existed, steps);
      return false;
    }
    replaced[i] = true;
  }
  Finish(members);
  return true;
}

}  // namespace

ReplaceSteps ReplaceSteps::System() {
  return {[](const char* from, const char* to) { return ::rename(from, to); },
          [](const char* existing, const char* added) { return ::link(existing, added); }};
}

std::string TemporaryFor(const std::string& hostPath, const std::string& token) {
  return hostPath + "." + token + std::string(kTemporaryMark);
}

std::string BackupFor(const std::string& hostPath, const std::string& token) {
  return hostPath + "." + token + std::string(kBackupMark);
}

std::string LockFor(const std::vector<std::string>& hostPaths) {
  return hostPaths.empty() ? std::string() : Resolved(hostPaths[0]) + std::string(kLockMark);
}

FileLock LockSet(const std::vector<std::string>& hostPaths, std::chrono::milliseconds wait) {
  if (hostPaths.empty() || hostPaths[0].empty()) return FileLock();
  return FileLock(LockFor(hostPaths), wait);
}

ReplaceOutcome ReplaceSet(const std::vector<FileImage>& files,
                          const std::vector<FileStamp>* expected, const ReplaceSteps& steps,
                          std::chrono::milliseconds wait) {
  std::vector<std::string> paths;
  for (const FileImage& f : files) {
    if (f.hostPath.empty()) return {};
    paths.push_back(f.hostPath);
  }
  const FileLock lock = LockSet(paths, wait);
  if (lock.Refused()) return {Replaced::InUse, {}};
  const std::vector<std::string> targets = Targets(paths);
  // A set left unfinished is made whole (as it was) first, so that a failure here still
  // leaves a set that belongs together.
  for (const std::string& token : UnfinishedTokens(targets)) {
    const std::vector<Member> members = MembersFor(targets, token);
    if (!Undo(members, ReplacedOnDisk(members), nullptr, steps)) return {};
  }
  if (lock.Held()) ClearLeftovers(targets);
  if (expected) {
    std::vector<FileStamp> found = StampsOf(paths);
    const bool anyThere =
        std::any_of(found.begin(), found.end(), [](const FileStamp& s) { return s.exists; });
    if (anyThere && found != *expected) return {Replaced::Changed, std::move(found)};
  }
  if (!Replace(files, MembersFor(targets, NewToken()), steps)) return {};
  return {Replaced::Yes, StampsOf(paths)};
}

bool ReplaceFiles(const std::vector<FileImage>& files) {
  return ReplaceFiles(files, ReplaceSteps::System());
}

bool ReplaceFiles(const std::vector<FileImage>& files, const ReplaceSteps& steps) {
  return ReplaceSet(files, nullptr, steps).result == Replaced::Yes;
}

Claim ClaimNewFiles(const std::vector<std::string>& hostPaths) {
  std::vector<std::string> made;
  for (const std::string& path : hostPaths) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 || ::close(fd) != 0) {
      const Claim why = fd < 0 && errno == EEXIST ? Claim::Taken : Claim::Failed;
      if (fd >= 0) made.push_back(path);
      for (const std::string& m : made) ::unlink(m.c_str());
      return why;
    }
    made.push_back(path);
  }
  return Claim::Made;
}

bool UnfinishedReplacement(const std::vector<std::string>& hostPaths) {
  return !UnfinishedTokens(Targets(hostPaths)).empty();
}

bool FinishReplacement(const std::vector<std::string>& hostPaths) {
  const std::vector<std::string> targets = Targets(hostPaths);
  const std::vector<std::string> tokens = UnfinishedTokens(targets);
  if (tokens.empty()) return false;
  const std::vector<Member> members = MembersFor(targets, tokens.front());
  for (const Member& m : members)
    if (IsRegular(m.temp) && ::rename(m.temp.c_str(), m.target.c_str()) != 0) return false;
  Finish(members);
  return true;
}

bool UndoReplacement(const std::vector<std::string>& hostPaths) {
  return UndoReplacement(hostPaths, ReplaceSteps::System());
}

bool UndoReplacement(const std::vector<std::string>& hostPaths, const ReplaceSteps& steps) {
  const std::vector<std::string> targets = Targets(hostPaths);
  const std::vector<std::string> tokens = UnfinishedTokens(targets);
  if (tokens.empty()) return false;
  const std::vector<Member> members = MembersFor(targets, tokens.front());
  return Undo(members, ReplacedOnDisk(members), nullptr, steps);
}

}  // namespace platrix
