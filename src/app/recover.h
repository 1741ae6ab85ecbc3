// The job saved without a question when the program is told to stop (the terminal went away,
// SIGTERM) while the store holds work that was never saved.
#pragma once

#include <string>

namespace platrix {

class App;

// The job name it is written under, beside the other jobs.
inline constexpr const char* kRecoverJob = "RECOVER";

// Writes the store as RECOVER.QPF and RECOVER.LAY in the coordinate-file directory, or in the
// current directory when that cannot be written. The host path of the .QPF written, or ""
// when neither place took it.
std::string SaveRecovery(App& app);

}  // namespace platrix
