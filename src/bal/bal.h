// bal, the traverse balance companion: started from PLATRIX's Modules menu with the job named
// in the transfer file, it balances a traverse of the job's points by the compass or transit
// rule, shows and prints the report, stores the balanced coordinates when asked, and leaves
// the transfer file naming the job for PLATRIX to reload.
#pragma once

#include <string>
#include <vector>

#include "app/runner.h"

namespace platrix {

class App;
class Console;

struct BalCommandLine : FrontendOptions {
  bool help = false;
  bool version = false;
  std::string tail;  // the switches PLATRIX passes on ("/l", "/e", "/v")
};

bool ParseBalCommandLine(const std::vector<std::string>& args, BalCommandLine& out,
                         std::string& error);
std::string BalUsageText();

// The program on a console; the tail's "/E", "/V" and "/B" choose the display as in PLATRIX.
// Returns the exit status.
int RunBal(Console& con, const std::string& tail);

// The balance itself, on an App whose store holds the job: the prompts, the report and the
// question; true when balanced coordinates were stored. `dir` is the job's directory.
bool BalanceTraverse(App& app, const std::string& dir);

// The whole program from main().
int BalMain(int argc, char** argv);

}  // namespace platrix
