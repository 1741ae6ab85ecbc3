// Which file a path named and when it last changed, as the job remembers it between a load and
// a save; platform/filestate reads it off the disk.
#pragma once

#include <cstdint>

namespace platrix {

// A file as it was found: which file it is (device and inode), its size and the time of its
// last change to the nanosecond. Another program's save (a new inode) or an edit in place
// (a new time or size) makes a different stamp.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t mtimeSec = 0;
  int64_t mtimeNsec = 0;
  bool operator==(const FileStamp&) const = default;
};

}  // namespace platrix
