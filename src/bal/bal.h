// bal, the traverse balance companion: started from PLATRIX's Modules menu with the job named
// in the transfer file, it balances a traverse of the job's points by the compass or transit
// rule, shows and prints the report, stores the balanced coordinates when asked, and leaves
// the transfer file naming the job for PLATRIX to reload.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/jobio.h"
#include "app/runner.h"
#include "bal/leastsquares.h"
#include "formats/transfer.h"

namespace platrix {

class App;
class Console;

struct BalCommandLine : CompanionCommandLine {};

// The precision a traverse must reach before its balance is offered for storing: N of 1:N,
// read by bal from the line "BalPrecision, N" after PLATRIX's eight lines of cogo.ini.
inline constexpr long kDefaultPrecisionLimit = 5000;
inline constexpr const char* kPrecisionLimitKey = "BalPrecision";
// The limit a cogo.ini's text sets; without one, or with one below 1, the default.
long PrecisionLimit(std::string_view cogoIni);

bool ParseBalCommandLine(const std::vector<std::string>& args, BalCommandLine& out,
                         std::string& error);
std::string BalUsageText();

// The program on a console for the job the transfer file names; the tail's "/E", "/V" and "/B"
// choose the display as in PLATRIX. Returns the exit status.
int RunBal(Console& con, const std::string& tail);
// The same for a job named on the command line (the transfer file is neither read nor
// written); a job that cannot be loaded ends with a message and status 2.
int RunBalOnJob(Console& con, const std::string& tail, const std::string& job);

// The a priori standard errors of the least-squares rule, each a line of its own after
// PLATRIX's eight in cogo.ini ("BalAngleSd, 5"); a line missing, not a number or not above 0
// keeps the default.
inline constexpr const char* kAngleSdKey = "BalAngleSd";                        // seconds
inline constexpr const char* kDistanceSdKey = "BalDistanceSd";                  // feet
inline constexpr const char* kDistancePpmKey = "BalDistancePpm";                // parts per million
inline constexpr const char* kInstrumentCentringKey = "BalInstrumentCentring";  // feet
inline constexpr const char* kTargetCentringKey = "BalTargetCentring";          // feet
LsqWeights WeightsFrom(std::string_view cogoIni);

// The balance itself, on an App whose store holds the job: the prompts, the report and the
// question; true when balanced coordinates were stored. `dir` is the job's directory; a
// precision short of 1:limit makes N the answer offered; `weights` are the least-squares
// rule's.
bool BalanceTraverse(App& app, const std::string& dir, long limit = kDefaultPrecisionLimit,
                     const LsqWeights& weights = {});

// The whole program from main().
int BalMain(int argc, char** argv);

}  // namespace platrix
