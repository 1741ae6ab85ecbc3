#include "app/recover.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "app/app.h"
#include "app/jobio.h"
#include "formats/jobfile.h"
#include "formats/raw.h"
#include "platform/replacefiles.h"

namespace platrix {
namespace {

// A name claimed for a recovery that could then not be written: the empty file goes again.
void RemoveClaim(const std::string& hostPath) {
  struct stat st;
  if (::lstat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
    ::unlink(hostPath.c_str());
}

}  // namespace

std::string RecoveryJobName(int n) {
  const std::string base = kRecoverJob;
  if (n <= 0) return base;
  const std::string number = std::to_string(n);
  constexpr size_t kBaseWidth = 8;
  return base.substr(0, kBaseWidth - number.size()) + number;
}

std::string SaveRecovery(App& app) {
  const std::string qpf = WriteQpf(app.store);
  const std::string lay = WriteLay(app.store);
  // The observations go with the points, when there are any.
  const bool withRaw = !app.store.Raw.Empty();
  const std::string raw = withRaw ? WriteRaw(app.store.Raw) : std::string();
  for (const std::string& dir : {QpfDirectory(app), std::string()}) {
    for (int n = 0; n < kRecoverNames; ++n) {
      const std::string base = RecoveryJobName(n);
      const std::vector<std::string> pair = JobPair(app.con, dir, base + ".QPF");
      if (pair.empty()) break;
      std::vector<std::string> hosts = {pair[0], pair[1]};
      std::vector<FileImage> files = {{pair[0], qpf}, {pair[1], lay}};
      if (withRaw) {
        hosts.push_back(pair[kRawMember]);
        files.push_back({pair[kRawMember], raw});
      }
      const Claim claim = ClaimNewFiles(hosts);
      if (claim == Claim::Taken) continue;
      if (claim == Claim::Failed) break;
      if (ReplaceFiles(files)) return pair[0];
      for (const std::string& host : hosts) RemoveClaim(host);
      break;
    }
  }
  return {};
}

}  // namespace platrix
