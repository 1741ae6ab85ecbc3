// What every program of the project (PLATRIX and its companions) shares on its command line:
// the front-end options (--keys, --snap-dir, --printer, --now, --memory, --display, --no-mouse)
// and the run on the front end they choose, the terminal or a headless key script.
#pragma once

#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/options.h"

namespace platrix {

class Console;

struct FrontendOptions {
  bool headless = false;
  std::string keysFile;  // "-" = standard input
  std::string snapDir = ".";
  std::string printer;
  bool haveNow = false;
  std::tm now{};
  long memory = -1;
  int display = -1;  // -1: what the front end finds
  bool noMouse = false;
};

// The front-end options' table, for the help and the manual page.
std::span<const OptionSpec> FrontendOptionTable();

// Takes args[i] when it is a front-end option, moving i past its value; Error with the reason
// when its value is missing or malformed.
OptionTaken TakeFrontendOption(const std::vector<std::string>& args, size_t& i,
                               FrontendOptions& out, std::string& error);

// What the command line of every companion holds besides its own options.
struct CompanionCommandLine : FrontendOptions {
  bool help = false;
  bool version = false;
  std::string tail;  // the switches PLATRIX passes on ("/l", "/e", "/v")
  std::string job;   // the job named on the command line, if any
};

// Takes args[i] when it is an option every companion takes: a front-end option, -h/--help or
// -V/--version; as TakeFrontendOption.
OptionTaken TakeCompanionOption(const std::vector<std::string>& args, size_t& i,
                                CompanionCommandLine& out, std::string& error);

// A word of a companion's command line that is no option: a DOS switch PLATRIX passes on
// ("/l", "/e", or joined "/l/e") goes to `tail`, any other word is the job. False with the
// reason for a second job.
bool TakeCompanionWord(const std::string& word, std::string& tail, std::string& job,
                       std::string& error);

// The usage lines of the front-end options.
std::string FrontendUsage();

// SIGPIPE and SIGXFSZ ignored: a broken printer pipe, or a write past a file-size limit, must
// come back as a failed write (a printer that is not ready, a failed save that leaves no
// temporaries) rather than end the program.
void IgnoreWriteSignals();

// Sets up the front end the options choose and a console on it, runs `run` and restores the
// terminal. Messages go to stderr behind "program: ". Returns run's status; 2 when the key
// script or the snapshot directory is unusable, 1 when the run broke.
int RunOnFrontend(const FrontendOptions& options, const std::string& program,
                  const std::function<int(Console&)>& run);

}  // namespace platrix
