// DOS names on the host: drive letters, "\" separators, case-insensitive lookup.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platrix {

class HostFs {
 public:
  // Drives from PLATRIX_DRIVES ("D=/mnt/usb;E=/media/card"); C: is always "/".
  HostFs();
  // Drives given directly (letter upper case -> host directory); C: is added when missing.
  explicit HostFs(std::map<char, std::string> drives);

  // The host path a DOS name stands for. Each existing component is found case-insensitively
  // (an exact match first); components that do not exist keep the case the program wrote.
  // A name with no drive and no leading "\" is relative to the host's current directory, a
  // name with a drive and no "\" after the colon to that drive's current directory; "" is the
  // host's current directory itself. ".." never climbs above a drive's directory.
  // Empty when the name's drive letter has no mapping, or when the name holds a character no
  // host name can hold ("/", NUL).
  std::string ToHost(std::string_view dosName) const;

  // True when a file (not a directory) matches the name; wildcards "*" and "?" are allowed in
  // the last component.
  bool FileExists(std::string_view dosName) const;
  // Create an empty file (an existing one is emptied) / delete a file; both remember their
  // failure for LastFileError. Neither touches anything that is not a regular file.
  bool CreateFile(std::string_view dosName);
  bool DeleteFile(std::string_view dosName);
  bool LastFileError() const { return lastError_; }

  // Files matching a pattern such as "C:\JOBS\*.QPF" (case-insensitive), as they are named on
  // the host; only names of DOS form (base of 1-8, extension of 0-3 characters, no blank).
  int CountFiles(std::string_view pattern) const;
  std::vector<std::string> ListFiles(std::string_view pattern) const;
  // Ascending by character codes.
  static void SortList(std::vector<std::string>& list);

  // DOS wildcard matching of one name against one pattern component, letter case ignored:
  // "*" fills the rest of the base or the extension with "?", and "?" also matches the end
  // of a short base or extension ("LOT?.QPF" matches "LOT.QPF"; "*" alone matches only names
  // without an extension, "*.*" every name).
  static bool WildcardMatch(std::string_view pattern, std::string_view name);

  // Letters in either case.
  bool DriveValid(char letter) const;
  bool DriveReady(char letter) const;
  // The drive holding the host's current directory (the longest mapping that contains it).
  char CurrentDrive() const;
  // The current directory of a drive in DOS form without the drive: "\HOME\ANN\JOBS"
  // ("\" at the drive's root). Other drives than the current one report their root.
  std::string CurrentDir(char letter) const;
  // Free bytes on a drive (0 when it is not ready).
  uint64_t DiskFree(char letter) const;
  // Free bytes where files of a directory go: another file system may be mounted under a
  // drive's directory, full while the drive's own is not. 0 when the directory is unreachable.
  uint64_t DirectoryFree(std::string_view dosDir) const;
  // True when a new file can be made in the directory. The probe is created exclusively under
  // a name no user file has (it is not of DOS form) and removed again; nothing else is touched.
  bool CanCreateIn(std::string_view dosDir) const;

  const std::map<char, std::string>& Drives() const { return drives_; }

 private:
  std::map<char, std::string> drives_;
  bool lastError_ = false;
};

}  // namespace platrix
