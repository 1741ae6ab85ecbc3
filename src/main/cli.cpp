#include "main/cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>

#include "files/dxfexport.h"
#include "main/shell.h"
#include "platform/headless.h"
#include "platform/readfile.h"
#include "platform/terminal.h"
#include "ui/console.h"

namespace platrix {
namespace {

// Exactly YYYY-MM-DDTHH:MM:SS, a date that exists and a time of day.
bool ParseNow(const std::string& text, std::tm& out) {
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
  const bool leap = (t.tm_year % 4 == 0 && t.tm_year % 100 != 0) || t.tm_year % 400 == 0;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.tm_year < 1900 || t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 ||
      t.tm_mday > kDays[t.tm_mon - 1] + (t.tm_mon == 2 && leap ? 1 : 0) || t.tm_hour > 23 ||
      t.tm_min > 59 || t.tm_sec > 59)
    return false;
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  out = t;
  return true;
}

bool ParseLong(const std::string& text, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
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

}  // namespace

std::string UsageText() {
  return "usage: platrix [options] [/E] [/V] [/B] [/L]\n"
         "  --keys FILE        run without a terminal, typing the key script FILE (- = stdin)\n"
         "  --snap-dir DIR     where snapshots are written (default: here)\n"
         "  --printer DEST     printer destination: a file, or \"|command\" (default REPORT.PRN)\n"
         "  --now YYYY-MM-DDTHH:MM:SS  the date and time the clock starts at\n"
         "  --memory BYTES     the free-memory figure that sizes the point store\n"
         "  --display mono|cga|ega|vga  the display the console reports\n"
         "  --no-mouse         report no mouse\n"
         "  --plot-png OUT.png FILE.QPF  draw a coordinate file into a PNG and exit\n"
         "  --export-dxf OUT.DXF FILE.QPF  write a coordinate file as a DXF drawing and exit\n"
         "  --help, --version\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  out = CommandLine{};
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--keys") {
      if (!value(out.keysFile)) return false;
      out.headless = true;
    } else if (a == "--snap-dir") {
      if (!value(out.snapDir)) return false;
    } else if (a == "--printer") {
      if (!value(out.printer)) return false;
    } else if (a == "--now") {
      if (!value(v)) return false;
      if (!ParseNow(v, out.now)) {
        error = "--now wants YYYY-MM-DDTHH:MM:SS, not \"" + v + "\"";
        return false;
      }
      out.haveNow = true;
    } else if (a == "--memory") {
      if (!value(v)) return false;
      if (!ParseLong(v, out.memory) || out.memory < 0) {
        error = "--memory wants a number of bytes, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--display") {
      if (!value(v)) return false;
      static constexpr std::pair<std::string_view, int> kDisplays[] = {
          {"mono", 0}, {"cga", 3}, {"ega", 5}, {"vga", 7}};
      out.display = -1;
      for (const auto& [name, kind] : kDisplays)
        if (v == name) out.display = kind;
      if (out.display < 0) {
        error = "--display wants mono, cga, ega or vga, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--no-mouse") {
      out.noMouse = true;
    } else if (a == "--plot-png") {
      // Its two words; whatever follows is the command tail as ever.
      if (!value(out.plotPng)) return false;
      if (i + 1 >= args.size()) {
        error = "option --plot-png needs a picture and a coordinate file";
        return false;
      }
      out.plotQpf = args[++i];
    } else if (a == "--export-dxf") {
      if (!value(out.exportDxf)) return false;
      if (i + 1 >= args.size()) {
        error = "option --export-dxf needs a drawing and a coordinate file";
        return false;
      }
      out.exportQpf = args[++i];
    } else if (a == "--help") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      error = "unknown option " + a;
      return false;
    } else {
      rest.push_back(a);
    }
  }
  for (size_t i = 0; i < rest.size(); ++i) out.tail += (i ? " " : "") + rest[i];
  return true;
}

int RunPlatrix(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(args, cl, error)) {
    std::fprintf(stderr, "platrix: %s\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::puts("PLATRIX 1.0");
    return 0;
  }
  if (!cl.plotPng.empty()) return PlotToPng(cl);
  if (!cl.exportDxf.empty()) {
    std::string message;
    const bool written = ExportDxfFile(cl.exportQpf, cl.exportDxf, message);
    if (!message.empty()) std::fprintf(stderr, "platrix: %s\n", message.c_str());
    return written ? 0 : 2;
  }

  ConsoleOptions copt;
  copt.printer = cl.printer;
  copt.freeMemory = cl.memory;

  if (cl.headless) {
    std::string script, reason;
    if (!ReadScript(cl.keysFile, script, reason)) {
      std::fprintf(stderr, "platrix: cannot read the key script %s: %s\n", cl.keysFile.c_str(),
                   reason.c_str());
      return 2;
    }
    std::vector<ScriptItem> items;
    if (!ParseKeyScript(script, items, error)) {
      std::fprintf(stderr, "platrix: %s\n", error.c_str());
      return 2;
    }
    if (std::string why = SnapDirProblem(cl.snapDir); !why.empty()) {
      std::fprintf(stderr, "platrix: snapshots cannot be written in %s: %s\n", cl.snapDir.c_str(),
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
      status = RunApplication(con, cl);
    } catch (const ScriptEnded&) {
      status = 0;
    } catch (const std::exception& e) {
      // Even a run that breaks leaves its last screen behind.
      fe.Finish(con.ScreenState());
      std::fprintf(stderr, "platrix: %s\n", e.what());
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
    int status = RunApplication(con, cl);
    con.Shutdown();
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "platrix: %s\n", e.what());
    return 1;
  }
}

}  // namespace platrix
