#include "app/runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>
#include <utility>

#include "platform/headless.h"
#include "platform/outputguard.h"
#include "platform/printer.h"
#include "platform/readfile.h"
#include "platform/terminal.h"
#include "ui/console.h"

namespace platrix {
namespace {

// Exactly YYYY-MM-DDTHH:MM:SS, a date that exists and a time of day.
bool ParseNow(const std::string& text, std::tm& out) {
  // Each 'd' wants a digit and any other character must match itself, so the conversions below
  // cannot throw. "2024-1-05T10:00:00" already fails on its length.
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
  if (text.size() != kShape.size()) return false;
  for (size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
  }
  auto num = [&](size_t at, size_t len) { return std::stoi(text.substr(at, len)); };
  std::tm t{};
  t.tm_year = num(0, 4);
  t.tm_mon = num(5, 2);
  t.tm_mday = num(8, 2);
  t.tm_hour = num(11, 2);
  t.tm_min = num(14, 2);
  t.tm_sec = num(17, 2);
  // The year is still the full one and the month still counts from 1 here. 2024-02-29 passes as 28
  // + 1 days; 1900-02-29 is refused, as 1900 divides by 100 but not by 400.
  const bool leap = (t.tm_year % 4 == 0 && t.tm_year % 100 != 0) || t.tm_year % 400 == 0;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.tm_year < 1900 || t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 ||
      t.tm_mday > kDays[t.tm_mon - 1] + (t.tm_mon == 2 && leap ? 1 : 0) || t.tm_hour > 23 ||
      t.tm_min > 59 || t.tm_sec > 59)
    return false;
  // std::tm counts years from 1900 and months from 0, so 2024-02 is kept as 124 and 1. The
  // caller's value is written only after every check has passed.
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  out = t;
  return true;
}

bool ParseLong(const std::string& text, long& out) {
  // strtol reads an empty text as 0 and stops at its end, which would pass the test below.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno only on failure, so a value left by an earlier call would refuse a good
  // number.
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

// Why snapshots cannot be written into dir, or "" when they can.
std::string SnapDirProblem(const std::string& dir) {
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "not a directory";
  // Creating a file in a directory takes search permission as well as write permission.
  if (access(dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return "";
}

// The whole key script from a file ("-" is standard input); false with the reason. A few
// million keys are more than any session types, so a larger script is refused rather than
// read into memory without end.
constexpr size_t kMaxScriptBytes = 4u << 20;
bool ReadScript(const std::string& file, std::string& text, std::string& reason) {
  if (file == "-") return ReadFdBounded(0, kMaxScriptBytes, text, reason);
  return ReadFileBounded(file, kMaxScriptBytes, text, reason);
}

enum FrontendOption { kKeys, kSnapDir, kPrinter, kNow, kMemory, kDisplay, kNoMouse };

constexpr std::array<OptionSpec, 7> kFrontendOptions = {{
    {kKeys, "--keys", "FILE", "run without a terminal, typing the key script (- = stdin)"},
    {kSnapDir, "--snap-dir", "DIR", "where snapshots are written (default: here)"},
    {kPrinter, "--printer", "DEST", "the printer: a file, or \"|command\" (default REPORT.PRN)"},
    {kNow, "--now", "YYYY-MM-DDTHH:MM:SS", "the date and time the clock starts at"},
    {kMemory, "--memory", "BYTES", "the free-memory figure that sizes the point store"},
    {kDisplay, "--display", "mono|cga|ega|vga", "the display the console reports"},
    {kNoMouse, "--no-mouse", "", "report no mouse"},
}};

}  // namespace

std::span<const OptionSpec> FrontendOptionTable() {
  return kFrontendOptions;
}

OptionTaken TakeFrontendOption(const std::vector<std::string>& args, size_t& i,
                               FrontendOptions& out, std::string& error) {
  const OptionSpec* o = nullptr;
  std::vector<std::string> values;
  const OptionTaken taken = TakeOption(args, i, kFrontendOptions, o, values, error);
  if (taken != OptionTaken::Yes) return taken;
  const std::string v = values.empty() ? std::string() : values[0];
  switch (o->id) {
    case kKeys:
      out.keysFile = v;
      out.headless = true;
      break;
    case kSnapDir:
      out.snapDir = v;
      break;
    case kPrinter:
      out.printer = v;
      break;
    case kNow:
      if (!ParseNow(v, out.now)) {
        error = "--now wants YYYY-MM-DDTHH:MM:SS, not \"" + v + "\"";
        return OptionTaken::Error;
      }
      out.haveNow = true;
      break;
    case kMemory:
      if (!ParseLong(v, out.memory) || out.memory < 0) {
        error = "--memory wants a number of bytes, not \"" + v + "\"";
        return OptionTaken::Error;
      }
      break;
    case kDisplay: {
      static constexpr std::pair<std::string_view, int> kDisplays[] = {
          {"mono", 0}, {"cga", 3}, {"ega", 5}, {"vga", 7}};
      out.display = -1;
      for (const auto& [name, kind] : kDisplays)
        if (v == name) out.display = kind;
      if (out.display < 0) {
        error = "--display wants mono, cga, ega or vga, not \"" + v + "\"";
        return OptionTaken::Error;
      }
      break;
    }
    case kNoMouse:
      out.noMouse = true;
      break;
  }
  return OptionTaken::Yes;
}

OptionTaken TakeCompanionOption(const std::vector<std::string>& args, size_t& i,
                                CompanionCommandLine& out, std::string& error) {
  if (const OptionTaken t = TakeFrontendOption(args, i, out, error); t != OptionTaken::No) return t;
  const OptionSpec* o = nullptr;
  std::vector<std::string> values;
  const OptionTaken c = TakeOption(args, i, CommonOptionTable(), o, values, error);
  if (c == OptionTaken::Yes) (o->id == kHelpOption ? out.help : out.version) = true;
  return c;
}

std::string FrontendUsage() {
  return OptionUsage(kFrontendOptions);
}

void IgnoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

int RunOnFrontend(const FrontendOptions& cl, const std::string& program,
                  const std::function<int(Console&)>& run) {
  IgnoreWriteSignals();
  const char* name = program.c_str();
  std::string error;
  // The report is added to the end of its file: never to a job's.
  if (const std::string dest = cl.printer.empty() ? Printer::DefaultDestination() : cl.printer;
      dest.empty() || dest[0] != '|') {
    if (const std::string why = OutputRefusal(dest, {}); !why.empty()) {
      std::fprintf(stderr, "%s: will not print to %s: %s\n", name, dest.c_str(), why.c_str());
      return 2;
    }
  }
  ConsoleOptions copt;
  copt.printer = cl.printer;
  copt.freeMemory = cl.memory;

  if (cl.headless) {
    std::string script, reason;
    if (!ReadScript(cl.keysFile, script, reason)) {
      std::fprintf(stderr, "%s: cannot read the key script %s: %s\n", name, cl.keysFile.c_str(),
                   reason.c_str());
      return 2;
    }
    std::vector<ScriptItem> items;
    if (!ParseKeyScript(script, items, error)) {
      std::fprintf(stderr, "%s: %s\n", name, error.c_str());
      return 2;
    }
    if (std::string why = SnapDirProblem(cl.snapDir); !why.empty()) {
      std::fprintf(stderr, "%s: snapshots cannot be written in %s: %s\n", name, cl.snapDir.c_str(),
                   why.c_str());
      return 2;
    }
    HeadlessFrontend::Options hopt;
    hopt.snapDir = cl.snapDir;
    if (cl.haveNow) {
      hopt.start = cl.now;
    } else {
      std::time_t t = std::time(nullptr);
      localtime_r(&t, &hopt.start);
    }
    hopt.displayKind = cl.display < 0 ? 7 : cl.display;
    hopt.mouse = !cl.noMouse;
    HeadlessFrontend fe(std::move(items), hopt);
    Console con(fe, copt);
    int status = 0;
    try {
      status = run(con);
    } catch (const ScriptEnded&) {
      status = 0;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      // Even a run that breaks leaves its last screen behind.
      fe.Finish(con.ScreenState());
      std::fprintf(stderr, "%s: %s\n", name, e.what());
      return 1;
    }
    fe.Finish(con.ScreenState());
    return status;
  }

  // On the terminal the clock runs in real time, from --now when it is given.
  copt.haveStart = cl.haveNow;
  copt.start = cl.now;
  TerminalFrontend::Options topt;
  topt.displayKind = cl.display;
  topt.mouse = !cl.noMouse;
  try {
    TerminalFrontend fe(topt);
    Console con(fe, copt);
    int status = run(con);
    con.Shutdown();
    return status;
  } catch (const StopRequested& stop) {
    // The terminal is back as it was by now (the front end is gone).
    if (stop.unsaved && !stop.savedTo.empty())
      std::fprintf(stderr, "%s: stopped; the unsaved work was saved as %s\n", name,
                   stop.savedTo.c_str());
    else if (stop.unsaved)
      std::fprintf(stderr, "%s: stopped; the unsaved work could not be saved\n", name);
    std::signal(stop.signal, SIG_DFL);
    std::raise(stop.signal);
    return 128 + stop.signal;
  } catch (const std::bad_alloc&) {
    throw;  // reported once, below, with the terminal restored by now
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return 1;
  }
}

namespace {

// "/l", "/e" or switches joined ("/l/e"): a slash before each letter. A path ("/home/ann/lot")
// has more letters after a slash.
bool SwitchWord(const std::string& word) {
  if (word.empty() || word.size() % 2 != 0) return false;
  for (size_t i = 0; i < word.size(); i += 2)
    if (word[i] != '/' || !std::isalpha(static_cast<unsigned char>(word[i + 1]))) return false;
  return true;
}

}  // namespace

bool TakeCompanionWord(const std::string& word, std::string& tail, std::string& job,
                       std::string& error) {
  if (SwitchWord(word)) {
    tail += (tail.empty() ? "" : " ") + word;
  } else if (job.empty()) {
    job = word;
  } else {
    error = "more than one job named: " + job + ", " + word;
    return false;
  }
  return true;
}

}  // namespace platrix
