#include "platform/outputguard.h"

#include <cctype>
#include <filesystem>

#include "platform/filestate.h"

namespace platrix {
namespace {

namespace fs = std::filesystem;

bool JobExtension(const fs::path& name) {
  std::string ext = name.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".qpf" || ext == ".lay" || ext == ".raw";
}

// The output's name and the name of every link it leads through, to the file itself (or to the
// first name that does not exist: a dangling link is written through by name too).
bool NamedAsJob(const fs::path& output) {
  constexpr int kMostLinks = 40;  // as the system's own limit on a chain of links
  fs::path p = output;
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    if (JobExtension(p.filename())) return true;
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return false;
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) return false;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return false;
}

}  // namespace

std::string OutputRefusal(const std::string& output, const std::vector<std::string>& inputs) {
  if (NamedAsJob(output))
    return "a coordinate, layer or raw file (.QPF, .LAY, .RAW) is never an output";
  // By name, and as the same file (device and inode, links followed).
  const std::string name = FileIdentity(output);
  const FileStamp file = StampOf(output);
  for (const std::string& input : inputs) {
    const FileStamp read = StampOf(input);
    if (FileIdentity(input) == name ||
        (file.exists && read.exists && file.device == read.device && file.inode == read.inode))
      return "it is a file being read";
  }
  return "";
}

}  // namespace platrix
