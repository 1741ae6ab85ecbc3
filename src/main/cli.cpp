#include "main/cli.h"

#include <array>
#include <cstdio>
#include <new>

#include "app/hostjob.h"
#include "core/version.h"
#include "commands/modules/modules.h"
#include "formats/dxf.h"
#include "main/shell.h"
#include "ui/console.h"

namespace platrix {
namespace {

enum PlatrixOption { kPlotPng, kExportDxf };

constexpr std::array<OptionSpec, 2> kPlatrixOptions = {{
    {kPlotPng, "--plot-png", "OUT.png FILE.QPF", "draw a coordinate file into a PNG and exit"},
    {kExportDxf, "--export-dxf", "OUT.DXF FILE.QPF", "write a coordinate file as a DXF drawing, exit"},
}};

}  // namespace

std::span<const OptionSpec> PlatrixOptionTable() {
  return kPlatrixOptions;
}

std::string UsageText() {
  return "usage: platrix [options] [/E] [/V] [/B] [/L]\n"
         "PLATRIX: land-surveying coordinate geometry (COGO) on an 80 x 25 terminal.\n"
         "\n"
         "Options:\n" +
         FrontendUsage() + OptionUsage(PlatrixOptionTable()) + OptionUsage(CommonOptionTable()) +
         "\n"
         "Switches (anywhere after the options, in either case):\n"
         "  /E   the EGA plot canvas (640 x 350)\n"
         "  /V   the VGA plot canvas (640 x 480); wins over /E\n"
         "  /B   monochrome colours even on a colour terminal\n"
         "  /L   back from a companion program: no about box, the file named in\n"
         "       zvtrnsfr.tmp is loaded\n"
         "\n"
         "Environment:\n"
         "  PLATRIX_DRIVES    more drive letters: \"D=/mnt/usb;E=/media/card\" (C: is /)\n"
         "  PLATRIX_PRINTER   the printer destination when --printer is not given\n"
         "  PLATRIX_GRAPHICS  the plot picture: kitty, sixel or braille (default: the best\n"
         "                    the terminal answers that it has)\n"
         "  NO_COLOR          set and not empty: no colours (the monochrome set)\n"
         "\n"
         "Key scripts (--keys): characters are typed as themselves; tokens in any case:\n"
         "  <Enter> <Esc> <Tab> <S-Tab> <BS> <Del> <Ins> <Home> <End> <PgUp> <PgDn>\n"
         "  <Up> <Down> <Left> <Right> <C-Left> <C-Right> <C-End> <F1>..<F10> <A-x>\n"
         "  <Space> <lt>; <Mouse ROW COL BUTTONS>; <Wait TICKS> (18.2 a second);\n"
         "  <Snap NAME> writes NAME.txt and NAME.attr (and NAME.png in the plot);\n"
         "  <# comment>. When the script runs out the snapshot \"final\" is written.\n"
         "\n"
         "Files (in the current directory): cogo.ini holds the settings, plot.ini (when\n"
         "there) the layer names; the printed report goes to REPORT.PRN unless --printer\n"
         "or PLATRIX_PRINTER names another destination. Coordinate files (.QPF with their\n"
         ".LAY) are read and written where \"set qpf Path\" points, here by default.\n"
         "\n"
         "Exit status: 0 when the program ends normally, 1 when it breaks off with an\n"
         "error, 2 for a bad command line or a file it cannot read.\n"
         "See platrix(1).\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  out = CommandLine{};
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const OptionSpec* o = nullptr;
    std::vector<std::string> values;
    if (const OptionTaken t = TakeFrontendOption(args, i, out, error); t != OptionTaken::No) {
      if (t == OptionTaken::Error) return false;
    } else if (const OptionTaken t = TakeOption(args, i, kPlatrixOptions, o, values, error);
               t != OptionTaken::No) {
      if (t == OptionTaken::Error) return false;
      // Its two words; whatever follows is the command tail as ever.
      std::string& target = o->id == kPlotPng ? out.plotPng : out.exportDxf;
      std::string& job = o->id == kPlotPng ? out.plotQpf : out.exportQpf;
      target = values[0];
      job = values[1];
    } else if (const OptionTaken t = TakeOption(args, i, CommonOptionTable(), o, values, error);
               t != OptionTaken::No) {
      (o->id == kHelpOption ? out.help : out.version) = true;
    } else if (UnknownOption(a)) {
      error = "unknown option " + a;
      return false;
    } else {
      rest.push_back(a);
    }
  }
  for (size_t i = 0; i < rest.size(); ++i) out.tail += (i ? " " : "") + rest[i];
  return true;
}

namespace {

// --export-dxf: reads the coordinate file (and its layer file) and writes the drawing once
// through ReplaceFiles (ConvertJob). False with the reason when the output is refused, the job
// cannot be read or the drawing not written; `message` may also carry a warning when it
// returns true (what the reading left out).
bool ExportDxfFile(const std::string& qpfPath, const std::string& dxfPath, std::string& message);

bool ExportDxfFile(const std::string& qpfPath, const std::string& dxfPath, std::string& message) {
  if (qpfPath.empty()) {
    message = "--export-dxf needs a coordinate file to export";
    return false;
  }
  return ConvertJob(
      qpfPath, dxfPath, "drawing",
      [](const Store& job, std::string& bytes, std::string&) {
        bytes = DxfDrawing(job);
        return true;
      },
      message);
}


int RunGuarded(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(args, cl, error)) {
    std::fputs(BadCommandLine("platrix", error).c_str(), stderr);
    return 2;
  }
  if (cl.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("PLATRIX %.*s\n", static_cast<int>(kVersion.size()), kVersion.data());
    return 0;
  }
  // The converters write files too: a write past a size limit or into a closed pipe must fail
  // and be reported, not end the program halfway.
  if (!cl.plotPng.empty() || !cl.exportDxf.empty()) IgnoreWriteSignals();
  if (!cl.plotPng.empty()) return PlotToPng(cl);

  if (!cl.exportDxf.empty()) {
    std::string message;
    const bool written = ExportDxfFile(cl.exportQpf, cl.exportDxf, message);
    if (!message.empty()) std::fprintf(stderr, "platrix: %s\n", message.c_str());
    return written ? 0 : 2;
  }
  cl.executable = RunningExecutable();
  return RunOnFrontend(cl, "platrix", [&cl](Console& con) { return RunApplication(con, cl); });
}

}  // namespace

int RunPlatrix(int argc, char** argv) {
  // Whatever runs out of memory, the front end has put the terminal back on the way here.
  try {
    return RunGuarded(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("platrix: out of memory\n", stderr);
    return 1;
  }
}

}  // namespace platrix
