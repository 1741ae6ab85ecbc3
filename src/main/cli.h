// The command line: options for the front ends, and the DOS-style command tail.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/runner.h"

namespace platrix {

// The front-end options, then what only PLATRIX takes.
struct CommandLine : FrontendOptions {
  bool help = false;
  bool version = false;
  std::string plotPng;             // --plot-png OUT FILE: the picture
  std::string plotQpf;             // and the coordinate file drawn into it
  std::string exportDxf;           // --export-dxf OUT FILE: the drawing
  std::string exportQpf;           // and the coordinate file written into it
  std::string exportLandXml;       // --export-landxml OUT FILE
  std::string importLandXml;       // --import-landxml IN FILE
  std::string exportCsv;           // --export-csv OUT FILE
  std::string jobQpf;              // the coordinate file of those three
  std::string csvOrder = "PNEZD";  // --order
  bool force = false;              // --force: the import may replace a job
  std::string tail;                // what remains, joined with blanks
  // The running program's executable, beside which its companions are found; not an option.
  std::string executable;
};

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);
std::string UsageText();
// PLATRIX's own options, after the front-end ones, for the help and the manual page.
std::span<const OptionSpec> PlatrixOptionTable();

// The whole program: parse, set up the front end, run, restore. Returns the exit status.
int RunPlatrix(int argc, char** argv);

}  // namespace platrix
