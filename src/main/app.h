// The program: start-up and the command loop over one console.
#pragma once

#include "main/cli.h"
#include "ui/console.h"

namespace platrix {

// Runs the program until Quit; returns the exit status.
int RunApplication(Console& con, const CommandLine& cl);

// --plot-png: draws a coordinate file into a PNG without opening the screen.
int PlotToPng(const CommandLine& cl);

}  // namespace platrix
