#include "app/recover.h"

#include "app/app.h"
#include "app/jobio.h"
#include "formats/jobfile.h"

namespace platrix {

std::string SaveRecovery(App& app) {
  const std::string qpf = WriteQpf(app.store);
  const std::string lay = WriteLay(app.store);
  const std::string base = std::string(kRecoverJob);
  for (const std::string& dir : {QpfDirectory(app), std::string()}) {
    const std::string qpfHost = app.con.Files().ToHost(dir + base + ".QPF");
    const std::string layHost = app.con.Files().ToHost(dir + base + ".LAY");
    if (qpfHost.empty() || layHost.empty()) continue;
    if (ReplaceFiles({{qpfHost, qpf}, {layHost, lay}})) return qpfHost;
  }
  return {};
}

}  // namespace platrix
