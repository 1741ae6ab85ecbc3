// The job saved without a question when the program is told to stop (the terminal went away,
// SIGTERM) while the store holds work that was never saved.
#pragma once

#include <string>

namespace platrix {

class App;

// The names the recovery job takes, beside the other jobs: RECOVER, then RECOVER1 to RECOVER9,
// then RECOVE10 and on, cut so that every name stays a DOS name of 8 characters.
inline constexpr const char* kRecoverJob = "RECOVER";
inline constexpr int kRecoverNames = 1000;
// The n-th name (0 to kRecoverNames - 1).
std::string RecoveryJobName(int n);

// Writes the store (and its observations, when it has any, as the .RAW) as a job of its own
// under the first of those names of which none of the files exists (claimed exclusively, so
// that two programs stopped together never share one), in the coordinate-file directory, or
// in the current directory when that cannot be written. The host path of the .QPF written, or ""
// when neither place took it.
std::string SaveRecovery(App& app);

}  // namespace platrix
