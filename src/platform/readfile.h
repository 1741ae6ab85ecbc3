// Reading a whole file with a bound: every reader of outside files has a limit that fits its
// format, so a device that never ends (/dev/zero), a FIFO or a huge file cannot grow memory
// without end.
#pragma once

#include <cstddef>
#include <string>

namespace platrix {

// The whole of a file of at most `limit` bytes. False with the reason ("Is a directory", the
// system's message, "larger than N bytes") when it cannot be read or is larger.
bool ReadFileBounded(const std::string& path, size_t limit, std::string& bytes, std::string& why);
// The same from an open descriptor (standard input), read to its end.
bool ReadFdBounded(int fd, size_t limit, std::string& bytes, std::string& why);

}  // namespace platrix
