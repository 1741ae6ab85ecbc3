// DOS names on the host: whatever the name, the host path stays inside its drive's directory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/dosname.h"
#include "fuzz_check.h"
#include "platform/hostfs.h"

namespace {

// A drive whose directory is known not to exist, so that nothing is found and every
// component keeps the case it was written in.
const std::string kDriveD = "/nonexistent-platrix-drive/d";

bool Inside(const std::string& path, const std::string& root) {
  if (path.compare(0, root.size(), root) != 0) return false;
  return path.size() == root.size() || path[root.size()] == '/';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  static const platrix::HostFs fs(std::map<char, std::string>{{'D', kDriveD}});
  const std::string host = fs.ToHost("D:\\" + name);
  if (!host.empty()) {
    FUZZ_CHECK(Inside(host, kDriveD));
    FUZZ_CHECK(host.find("/../") == std::string::npos);
    FUZZ_CHECK(host.find('\0') == std::string::npos);
  }
  platrix::ValidName(name);
  platrix::DosForm(name);
  platrix::HostFs::WildcardMatch(name, "LOT12.QPF");
  return 0;
}
