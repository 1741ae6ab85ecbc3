#include "main/cli.h"

#include <cstdio>

#include "files/dxfexport.h"
#include "main/shell.h"
#include "ui/console.h"

namespace platrix {

std::string UsageText() {
  return "usage: platrix [options] [/E] [/V] [/B] [/L]\n" + FrontendUsage() +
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
    if (const OptionTaken t = TakeFrontendOption(args, i, out, error); t != OptionTaken::No) {
      if (t == OptionTaken::Error) return false;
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

  return RunOnFrontend(cl, "platrix", [&cl](Console& con) { return RunApplication(con, cl); });
}

}  // namespace platrix
