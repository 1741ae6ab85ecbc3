#include "commands/file/jobcmds.h"

#include "app/jobio.h"

namespace platrix {

void LoadFile(App& app) {
  OpenJob(app, false);
}

void MergeFile(App& app) {
  OpenJob(app, true);
}

void SaveFile(App& app) {
  SaveJob(app);
}

}  // namespace platrix
