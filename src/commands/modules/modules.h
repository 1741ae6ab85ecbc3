// The companion programs of the Modules menu (the traverse balance "bal", the contour module
// "cont" and the plot module "plot"), the transfer file they are handed, and the DOS shell.
#pragma once

#include <string>
#include <vector>

#include "app/app.h"
#include "formats/transfer.h"

namespace platrix {

// Where companions installed with the program are looked for after the current directory:
// the directory of the program's executable, then its ../libexec/platrix (where `make install`
// puts them). None for an empty path.
std::vector<std::string> CompanionDirectories(const std::string& executable);
// The program's own executable as the system names it; "" when it does not say.
std::string RunningExecutable();

// The executable a companion module runs as: "bal" or "bal.exe" in the current directory,
// found as a file the user may run, else the same names in each of installDirs in turn (so a
// job folder can carry its own); "" when there is none (its menu item is then disabled).
std::string CompanionPath(const Console& con, const std::string& module,
                          const std::vector<std::string>& installDirs = {});

// The environment a companion starts with: env (this program's own, ended by a null) with
// PLATRIX_PRINTER set to the printer destination in use, so that the companion's report goes
// where this program's goes.
std::vector<std::string> CompanionEnvironment(const char* const* env, const std::string& printer);

// The words of the companion's command line after its name: "/l", with "/v" for a "/V" start,
// replaced by "/e" for an "/E" start, joined to it ("/l/e").
std::vector<std::string> ModuleArguments(const Switches& switches);

// Hands the current file to a companion: saves the store first when it holds points (and goes
// no further unless the files were written), writes the transfer file, runs the companion on
// the terminal and waits for it, then carries on as an "/L" start does.
void RunModule(App& app, const std::string& module);
// The Modules menu items.
void RunBalance(App& app);
void RunContour(App& app);
void RunPlot(App& app);

// "Dos command": the user's shell on the terminal until it exits, then the screen as it was.
void DosShell(App& app);

// What a start with "/L" does after a companion has run, in this process: the state a new
// start has, the settings read again, the handed-over file loaded, the screen drawn afresh.
void ReEnter(App& app);

}  // namespace platrix
