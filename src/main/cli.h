// The command line: options for the front ends, and the DOS-style command tail.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace platrix {

struct CommandLine {
  bool headless = false;
  std::string keysFile;  // "-" = standard input
  std::string snapDir = ".";
  std::string printer;
  bool haveNow = false;
  std::tm now{};
  long memory = -1;
  int display = -1;  // -1: what the front end finds
  bool noMouse = false;
  bool help = false;
  bool version = false;
  std::string plotPng;  // --plot-png OUT FILE: the picture
  std::string plotQpf;  // and the coordinate file drawn into it
  std::string exportDxf;  // --export-dxf OUT FILE: the drawing
  std::string exportQpf;  // and the coordinate file written into it
  std::string tail;     // what remains, joined with blanks
};

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);
std::string UsageText();

// The whole program: parse, set up the front end, run, restore. Returns the exit status.
int RunPlatrix(int argc, char** argv);

}  // namespace platrix
