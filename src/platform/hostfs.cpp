// Provisional: replaced by the full DOS-name mapping.
#include "platform/hostfs.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace platrix {

HostFs::HostFs() { drives_['C'] = "/"; }
HostFs::HostFs(std::map<char, std::string> drives) : drives_(std::move(drives)) {
  drives_.emplace('C', "/");
}
std::string HostFs::ToHost(std::string_view dosName) const {
  std::string s(dosName);
  if (s.size() >= 2 && s[1] == ':') s = s.substr(2);
  for (auto& c : s)
    if (c == '\\') c = '/';
  return s;
}
bool HostFs::FileExists(std::string_view n) const {
  return std::filesystem::is_regular_file(ToHost(n));
}
bool HostFs::CreateFile(std::string_view n) {
  std::FILE* f = std::fopen(ToHost(n).c_str(), "wb");
  lastError_ = f == nullptr;
  if (f) std::fclose(f);
  return !lastError_;
}
bool HostFs::DeleteFile(std::string_view n) {
  lastError_ = std::remove(ToHost(n).c_str()) != 0;
  return !lastError_;
}
int HostFs::CountFiles(std::string_view p) const { return static_cast<int>(ListFiles(p).size()); }
std::vector<std::string> HostFs::ListFiles(std::string_view) const { return {}; }
void HostFs::SortList(std::vector<std::string>& list) { std::sort(list.begin(), list.end()); }
bool HostFs::ValidName(std::string_view text) { return !text.empty(); }
bool HostFs::DriveValid(char l) const { return drives_.count(l) > 0; }
bool HostFs::DriveReady(char l) const { return DriveValid(l); }
char HostFs::CurrentDrive() const { return 'C'; }
std::string HostFs::CurrentDir(char) const { return "\\"; }
uint64_t HostFs::DiskFree(char) const { return 1u << 30; }

}  // namespace platrix
