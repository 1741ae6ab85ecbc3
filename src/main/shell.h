// Start-up, the command loop, the dispatch of menu choices and the shell's own commands.
#pragma once

#include "app/app.h"
#include "main/cli.h"

namespace platrix {

// The capacity rule: (F - 36000) / 44 rounded half to even, at most 4000.
int CapacityFor(long freeMemory);
// The least free memory that leaves room for one point.
long LeastMemory();

// Gives an App the hooks that reach back into the shell from inside entry fields (toggles,
// F4 area, F10 plot).
void InstallShellHooks(App& app);

// Start-up steps, then the command loop until Quit. Returns the exit status.
int RunApplication(Console& con, const CommandLine& cl);
void StartUp(App& app);
void CommandLoop(App& app);
// The disabled flags of the menu table for the current store and directory.
void RecomputeDisabled(App& app);
// Runs the command of a menu choice (the dispatch table).
void Dispatch(App& app, int menuNo, int itemNo);

// The commands of the shell.
void ResetProgram(App& app);
void Capacity(App& app);
void Quit(App& app);

// --plot-png: draws a coordinate file into a PNG without opening the screen.
int PlotToPng(const CommandLine& cl);

}  // namespace platrix
