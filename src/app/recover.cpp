#include "app/recover.h"

#include <sys/stat.h>
#include <unistd.h>

#include "app/app.h"
#include "app/jobio.h"
#include "formats/jobfile.h"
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
  for (const std::string& dir : {QpfDirectory(app), std::string()}) {
    for (int n = 0; n < kRecoverNames; ++n) {
      const std::string base = RecoveryJobName(n);
      const std::string qpfHost = app.con.Files().ToHost(dir + base + ".QPF");
      const std::string layHost = app.con.Files().ToHost(dir + base + ".LAY");
      if (qpfHost.empty() || layHost.empty()) break;
      const Claim claim = ClaimNewFiles({qpfHost, layHost});
      if (claim == Claim::Taken) continue;
      if (claim == Claim::Failed) break;
      if (ReplaceFiles({{qpfHost, qpf}, {layHost, lay}})) return qpfHost;
      RemoveClaim(qpfHost);
      RemoveClaim(layHost);
      break;
    }
  }
  return {};
}

}  // namespace platrix
