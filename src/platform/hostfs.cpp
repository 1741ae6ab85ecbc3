#include "platform/hostfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/cp437.h"
#include "core/dosname.h"
#include "core/text.h"

namespace platrix {
namespace {

namespace fs = std::filesystem;
using Components = std::vector<std::string>;

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool Wild(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

Components Split(std::string_view s, char sep) {
  Components out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find(sep, start);
    if (end == std::string_view::npos) end = s.size();
    if (end > start) out.emplace_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::string Join(const Components& parts, std::string_view sep, size_t count) {
  std::string out;
  for (size_t i = 0; i < count && i < parts.size(); ++i) {
    if (i) out.append(sep);
    out.append(parts[i]);
  }
  return out;
}

std::string HostPath(const Components& parts) {
  std::string out;
  for (const auto& p : parts) out.append("/").append(p);
  return out.empty() ? "/" : out;
}

// A host name in code page 437, or nothing when one of its characters has no place there (the
// program could neither show nor type it).
std::optional<std::string> DosSpelling(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    int c = UnicodeToCp437(DecodeUtf8(utf8, pos));
    if (c <= 0) return std::nullopt;
    out += static_cast<char>(c);
  }
  return out;
}

// The directory as the program shows it: characters it cannot show become "?".
std::string ShownSpelling(std::string_view utf8) {
  return Upper(Utf8ToCp437(utf8));
}

std::string HostCwd() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? std::string("/") : p.string();
}

// A drive's directory as the host resolves it, so that it compares with getcwd().
Components RootComponents(const std::string& dir) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(dir, ec);
  if (ec) p = fs::path(dir).lexically_normal();
  return Split(p.string(), '/');
}

bool StartsWith(const Components& whole, const Components& prefix) {
  return whole.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), whole.begin());
}

std::string NormalMapping(std::string dir) {
  std::error_code ec;
  fs::path p = fs::absolute(dir, ec);
  if (ec) p = dir;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool IsRegular(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The entry of dir that a DOS component names: the exact spelling when it exists, else the
// first (by character codes) whose DOS spelling matches ignoring case. Nothing when none does.
std::optional<std::string> FindEntry(const std::string& dir, std::string_view dosName) {
  std::string exact = Cp437ToUtf8(dosName);
  std::string full = dir == "/" ? "/" + exact : dir + "/" + exact;
  struct stat st;
  if (lstat(full.c_str(), &st) == 0) return exact;
  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    auto dos = DosSpelling(name);
    if (dos && SameIgnoringCase(*dos, dosName) && (!best || name < *best)) best = name;
  }
  closedir(d);
  return best;
}

// Splits a DOS name before its last component: "C:\JOBS\*.QPF" -> "C:\JOBS\", "*.QPF";
// "C:*.QPF" -> "C:", "*.QPF".
std::pair<std::string_view, std::string_view> SplitLast(std::string_view name) {
  size_t pos = name.rfind('\\');
  if (pos != std::string_view::npos) return {name.substr(0, pos + 1), name.substr(pos + 1)};
  if (name.size() >= 2 && name[1] == ':') return {name.substr(0, 2), name.substr(2)};
  return {std::string_view(), name};
}

// The eleven characters of a DOS directory entry: base padded to 8, extension to 3, a "*"
// turned into "?" up to the end of its field.
std::string Fields(std::string_view name) {
  std::string out(11, ' ');
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  ext = ext.substr(0, ext.find('.'));
  auto fill = [&](std::string_view part, size_t at, size_t width) {
    for (size_t i = 0; i < width && i < part.size(); ++i) {
      if (part[i] == '*') {
        std::fill(out.begin() + static_cast<long>(at + i),
                  out.begin() + static_cast<long>(at + width), '?');
        return;
      }
      out[at + i] = Upper(part[i]);
    }
  };
  fill(base, 0, 8);
  fill(ext, 8, 3);
  return out;
}

}  // namespace

HostFs::HostFs() {
  if (const char* env = std::getenv("PLATRIX_DRIVES")) {
    for (const auto& entry : Split(env, ';')) {
      size_t eq = entry.find('=');
      if (eq != 1 || !IsLetter(entry[0]) || entry.size() < 3) continue;
      char letter = Upper(entry[0]);
      if (letter == 'C') continue;  // C: is the host's root, whatever the environment says
      drives_[letter] = NormalMapping(entry.substr(2));
    }
  }
  drives_['C'] = "/";
}

HostFs::HostFs(std::map<char, std::string> drives) {
  for (auto& [letter, dir] : drives)
    if (IsLetter(letter) && !dir.empty()) drives_[Upper(letter)] = NormalMapping(dir);
  drives_.emplace('C', "/");
}

std::string HostFs::ToHost(std::string_view dosName) const {
  if (dosName.empty()) return HostCwd();
  if (dosName.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) return "";

  std::string_view rest = dosName;
  char drive = CurrentDrive();
  bool driveNamed = dosName.size() >= 2 && dosName[1] == ':';
  if (driveNamed) {
    drive = Upper(dosName[0]);
    if (!DriveValid(drive)) return "";
    rest.remove_prefix(2);
  }
  const Components root = RootComponents(drives_.at(drive));
  const Components cwd = Split(HostCwd(), '/');
  const bool cwdOnDrive = StartsWith(cwd, root);
  const bool absolute = !rest.empty() && rest[0] == '\\';

  Components names;  // the DOS components still to find
  Components here;   // the host directory reached so far
  size_t floor = root.size();
  if (absolute) {
    // ".." is settled on the written name: it cannot leave the drive's directory.
    for (auto& c : Split(rest, '\\')) {
      if (c == ".") continue;
      if (c == "..") {
        if (!names.empty()) names.pop_back();
      } else {
        names.push_back(c);
      }
    }
    here = root;
    if (cwdOnDrive) {
      // The directory shown for the current one (upper case) must lead back to it even when
      // the host has twins differing in case: the deepest ancestor of the current directory
      // whose shown form begins the name is taken as it is.
      const std::string written = Join(names, "\\", names.size());
      const std::string upper = Upper(written);
      // At k = root.size() the shown form is empty and always fits, which ends the loop.
      for (size_t k = cwd.size(); k >= root.size(); --k) {
        std::string shown;
        for (size_t i = root.size(); i < k; ++i) {
          if (i > root.size()) shown.append("\\");
          shown.append(ShownSpelling(cwd[i]));
        }
        bool fits = shown.empty() || upper == shown ||
                    (upper.size() > shown.size() && upper.compare(0, shown.size(), shown) == 0 &&
                     upper[shown.size()] == '\\');
        if (fits) {
          here.assign(cwd.begin(), cwd.begin() + static_cast<long>(k));
          names =
              Split(std::string_view(written).substr(std::min(written.size(), shown.size())), '\\');
          break;
        }
      }
    }
  } else {
    names = Split(rest, '\\');
    if (!driveNamed || (drive == CurrentDrive() && cwdOnDrive)) {
      here = cwd;
      if (!cwdOnDrive) floor = 0;
    } else {
      here = root;
    }
  }

  bool missing = false;
  for (const auto& c : names) {
    if (c == ".") continue;
    if (c == "..") {
      if (here.size() > floor) here.pop_back();
      continue;
    }
    std::optional<std::string> found;
    if (!missing) found = FindEntry(HostPath(here), c);
    if (!found) {
      // From here on nothing exists: the rest keeps the spelling the program wrote.
      missing = true;
      found = Cp437ToUtf8(c);
    }
    here.push_back(*found);
  }
  return HostPath(here);
}

bool HostFs::FileExists(std::string_view dosName) const {
  auto [dir, last] = SplitLast(dosName);
  if (last.empty()) return false;
  if (Wild(last)) return CountFiles(dosName) > 0;
  std::string host = ToHost(dosName);
  return !host.empty() && IsRegular(host);
}

bool HostFs::CreateFile(std::string_view dosName) {
  lastError_ = true;
  auto [dir, last] = SplitLast(dosName);
  if (last.empty() || Wild(last)) return false;
  std::string host = ToHost(dosName);
  if (host.empty()) return false;
  // Only a plain file is emptied; a directory, a device, a pipe or a link that leads nowhere is
  // left alone (opening a pipe for writing would wait for a reader forever).
  struct stat st;
  if (lstat(host.c_str(), &st) == 0 && !IsRegular(host)) return false;
  int fd =
      open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return false;
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  bool closed = close(fd) == 0;
  lastError_ = !(regular && closed);
  return !lastError_;
}

bool HostFs::DeleteFile(std::string_view dosName) {
  lastError_ = true;
  auto [dir, last] = SplitLast(dosName);
  if (last.empty()) return false;
  std::string host = ToHost(dosName);
  if (host.empty()) return false;
  struct stat st;
  if (lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  lastError_ = unlink(host.c_str()) != 0;
  return !lastError_;
}

int HostFs::CountFiles(std::string_view pattern) const {
  return static_cast<int>(ListFiles(pattern).size());
}

std::vector<std::string> HostFs::ListFiles(std::string_view pattern) const {
  std::vector<std::string> out;
  auto [dir, last] = SplitLast(pattern);
  if (last.empty()) return out;
  std::string host = ToHost(dir);
  if (host.empty()) return out;
  DIR* d = opendir(host.c_str());
  if (!d) return out;
  const std::string prefix = host == "/" ? "/" : host + "/";
  while (dirent* e = readdir(d)) {
    auto dos = DosSpelling(e->d_name);
    if (!dos || !DosForm(*dos) || !WildcardMatch(last, *dos)) continue;
    if (IsRegular(prefix + e->d_name)) out.push_back(*dos);
  }
  closedir(d);
  SortList(out);
  return out;
}

void HostFs::SortList(std::vector<std::string>& list) {
  // std::string compares its characters as unsigned codes.
  std::sort(list.begin(), list.end());
}

bool HostFs::WildcardMatch(std::string_view pattern, std::string_view name) {
  const std::string want = Fields(pattern);
  const std::string have = Fields(name);
  for (size_t i = 0; i < want.size(); ++i)
    if (want[i] != '?' && want[i] != have[i]) return false;
  return true;
}

bool HostFs::DriveValid(char letter) const {
  return drives_.count(Upper(letter)) > 0;
}

bool HostFs::DriveReady(char letter) const {
  auto it = drives_.find(Upper(letter));
  if (it == drives_.end()) return false;
  DIR* d = opendir(it->second.c_str());
  if (!d) return false;
  closedir(d);
  return true;
}

char HostFs::CurrentDrive() const {
  const Components cwd = Split(HostCwd(), '/');
  char best = 'C';
  size_t bestLen = 0;
  bool found = false;
  for (const auto& [letter, dir] : drives_) {
    Components root = RootComponents(dir);
    if (StartsWith(cwd, root) && (!found || root.size() > bestLen)) {
      best = letter;
      bestLen = root.size();
      found = true;
    }
  }
  return best;
}

std::string HostFs::CurrentDir(char letter) const {
  letter = Upper(letter);
  if (!DriveValid(letter) || letter != CurrentDrive()) return "\\";
  const Components root = RootComponents(drives_.at(letter));
  const Components cwd = Split(HostCwd(), '/');
  if (!StartsWith(cwd, root)) return "\\";
  std::string out;
  for (size_t i = root.size(); i < cwd.size(); ++i) out.append("\\").append(ShownSpelling(cwd[i]));
  return out.empty() ? "\\" : out;
}

uint64_t HostFs::DirectoryFree(std::string_view dosDir) const {
  const std::string host = ToHost(dosDir);
  struct statvfs sv;
  if (host.empty() || statvfs(host.c_str(), &sv) != 0) return 0;
  return static_cast<uint64_t>(sv.f_bavail) * static_cast<uint64_t>(sv.f_frsize);
}

bool HostFs::CanCreateIn(std::string_view dosDir) const {
  const std::string host = ToHost(dosDir);
  if (host.empty()) return false;
  const std::string prefix =
      (host.back() == '/' ? host : host + "/") + ".platrix-probe-" + std::to_string(getpid()) + "-";
  // A name of that form left by someone else is passed over, never opened.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string probe = prefix + std::to_string(attempt);
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) {
      close(fd);
      unlink(probe.c_str());
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

uint64_t HostFs::DiskFree(char letter) const {
  if (!DriveReady(letter)) return 0;
  struct statvfs sv;
  if (statvfs(drives_.at(Upper(letter)).c_str(), &sv) != 0) return 0;
  return static_cast<uint64_t>(sv.f_bavail) * static_cast<uint64_t>(sv.f_frsize);
}

}  // namespace platrix
