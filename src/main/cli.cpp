#include "main/cli.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <new>

#include "app/hostjob.h"
#include "commands/modules/modules.h"
#include "formats/dxf.h"
#include "formats/exchange.h"
#include "formats/landxml.h"
#include "main/shell.h"
#include "ui/console.h"

namespace platrix {
namespace {

// The converters first, in the order of their targets in ParseCommandLine.
enum PlatrixOption {
  kPlotPng,
  kExportDxf,
  kExportLandXml,
  kImportLandXml,
  kExportCsv,
  kForce,
  kOrder
};

constexpr std::array<OptionSpec, 7> kPlatrixOptions = {{
    {kPlotPng, "--plot-png", "OUT.png FILE.QPF", "draw a coordinate file into a PNG and exit"},
    {kExportDxf, "--export-dxf", "OUT.DXF FILE.QPF",
     "write a coordinate file as a DXF drawing, exit"},
    {kExportLandXml, "--export-landxml", "OUT.XML FILE.QPF",
     "write a coordinate file as LandXML, exit"},
    {kImportLandXml, "--import-landxml", "IN.XML FILE.QPF",
     "make a job (FILE.QPF and its .LAY) of the\npoints, lines and curves of a LandXML file, exit"},
    {kForce, "--force", "", "with --import-landxml: replace a job that is there"},
    {kExportCsv, "--export-csv", "OUT.CSV FILE.QPF", "write the points as CSV with a header, exit"},
    {kOrder, "--order", "ORDER",
     "with --export-csv: the columns, PNEZD (the default),\nPENZD or NEZD"},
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
  bool orderGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const OptionSpec* o = nullptr;
    std::vector<std::string> values;
    if (const OptionTaken t = TakeFrontendOption(args, i, out, error); t != OptionTaken::No) {
      if (t == OptionTaken::Error) return false;
    } else if (const OptionTaken t = TakeOption(args, i, kPlatrixOptions, o, values, error);
               t != OptionTaken::No) {
      if (t == OptionTaken::Error) return false;
      if (o->id == kOrder) {
        orderGiven = true;
        out.csvOrder = values[0];
        if (!CsvOrderNamed(out.csvOrder)) {
          error = "option --order takes PNEZD, PENZD or NEZD, not " + out.csvOrder;
          return false;
        }
      } else if (o->id == kForce) {
        out.force = true;
      } else {
        // Its two words; whatever follows is the command tail as ever.
        const std::pair<std::string*, std::string*> into[] = {
            {&out.plotPng, &out.plotQpf},      {&out.exportDxf, &out.exportQpf},
            {&out.exportLandXml, &out.jobQpf}, {&out.importLandXml, &out.jobQpf},
            {&out.exportCsv, &out.jobQpf},
        };
        *into[o->id].first = values[0];
        *into[o->id].second = values[1];
      }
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
  // One converter a run, and the options that go with one only with it.
  const int converters = !out.plotPng.empty() + !out.exportDxf.empty() +
                         !out.exportLandXml.empty() + !out.importLandXml.empty() +
                         !out.exportCsv.empty();
  if (converters > 1) {
    error =
        "give one of --plot-png, --export-dxf, --export-landxml, --import-landxml and "
        "--export-csv at a time";
    return false;
  }
  if (out.force && out.importLandXml.empty()) {
    error = "option --force goes with --import-landxml";
    return false;
  }
  if (orderGiven && out.exportCsv.empty()) {
    error = "option --order goes with --export-csv";
    return false;
  }
  return true;
}

namespace {

// --export-dxf: reads the coordinate file (and its layer file) and writes the drawing once
// through ReplaceFiles (ConvertJob). False with the reason when the output is refused, the job
// cannot be read or the drawing not written; `message` may also carry a warning when it
// returns true (what the reading left out).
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

// The date and time the LandXML file says it was made: --now when given.
LandXmlHeader LandXmlHeaderFor(const CommandLine& cl) {
  LandXmlHeader header;
  header.project = std::filesystem::path(cl.jobQpf).stem().string();
  std::tm when = cl.now;
  if (!cl.haveNow) {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &when);
  }
  char date[32], time[32];
  std::strftime(date, sizeof date, "%Y-%m-%d", &when);
  std::strftime(time, sizeof time, "%H:%M:%S", &when);
  header.date = date;
  header.time = time;
  return header;
}

// "1 point", "2 points".
std::string Count(int n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// --export-landxml and --export-csv: the converters' run, with what the layout left out.
int ExportJob(const CommandLine& cl) {
  std::string note, message;
  const bool landXml = !cl.exportLandXml.empty();
  const bool written = ConvertJob(
      cl.jobQpf, landXml ? cl.exportLandXml : cl.exportCsv, landXml ? "LandXML file" : "CSV file",
      [&](const Store& job, std::string& bytes, std::string&) {
        if (!landXml) {
          bytes = WriteHeadedCsv(job, *CsvOrderNamed(cl.csvOrder));
          return true;
        }
        LandXmlWritten out = WriteLandXml(job, LandXmlHeaderFor(cl));
        bytes = std::move(out.bytes);
        if (out.linesLeftOut + out.curvesLeftOut > 0)
          note = Count(out.linesLeftOut, "line") + " and " + Count(out.curvesLeftOut, "curve") +
                 " to numbers that hold no point left out";
        return true;
      },
      message);
  if (written && !note.empty()) message += (message.empty() ? "" : "; ") + note;
  if (!message.empty()) std::fprintf(stderr, "platrix: %s\n", message.c_str());
  return written ? 0 : 2;
}

// A name from the file as the message shows it: control characters (a line end, a terminal's
// escape) as "?", and at most 24 characters.
std::string Printable(const std::string& name) {
  constexpr size_t kLongest = 24;
  std::string out = name.substr(0, kLongest);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return name.size() > kLongest ? out + "..." : out;
}

// What the reading of a LandXML file left out, for the line the import ends with.
std::string LeftOut(const LandXmlRead& read) {
  std::string text;
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
  if (!read.pointsLeftOut.empty()) {
    constexpr size_t kNamed = 10;
    std::string names;
    for (size_t i = 0; i < read.pointsLeftOut.size() && i < kNamed; ++i)
      names += (i ? ", " : "") + ("\"" + Printable(read.pointsLeftOut[i]) + "\"");
    if (read.pointsLeftOut.size() > kNamed)
      names += " and " + std::to_string(read.pointsLeftOut.size() - kNamed) + " more";
    add(Count(static_cast<int>(read.pointsLeftOut.size()), "point") +
        " not numbered 1 to 4000 or without coordinates: " + names);
  }
  if (read.linesLeftOut + read.curvesLeftOut > 0)
    add(Count(read.linesLeftOut, "line") + " and " + Count(read.curvesLeftOut, "curve") +
        " without both ends among the points");
  if (read.unknownLayers > 0)
    add(Count(read.unknownLayers, "point") + " of a layer the job has not, on layer 1");
  return text;
}

// --import-landxml: the file read whole, the job made in memory and written as one set.
int ImportLandXmlFile(const CommandLine& cl) {
  const std::string& in = cl.importLandXml;
  std::string bytes, why;
  if (!ReadWholeFile(in, bytes, why)) {
    std::fprintf(stderr, "platrix: cannot read the LandXML file %s: %s\n", in.c_str(), why.c_str());
    return 2;
  }
  Store job(kMaxPtsLimit);
  const LandXmlRead read = ReadLandXml(bytes, job);
  std::string refusal;
  switch (read.refusal) {
    case LandXmlRefusal::NotXml:
      refusal = in + " is not an XML file: " + read.detail;
      break;
    case LandXmlRefusal::NoPoints:
      refusal = in + " holds no LandXML points (CgPoints)";
      break;
    case LandXmlRefusal::DuplicatePoint:
      refusal = in + " names point " + read.detail + " twice with different coordinates";
      break;
    case LandXmlRefusal::CurveOffRadius:
      refusal =
          "the curve " + read.detail + " of " + in + " has an end more than 0.01 ft off its radius";
      break;
    case LandXmlRefusal::None:
      if (read.points == 0) refusal = in + " holds no point numbered 1 to 4000";
      break;
  }
  std::string message;
  if (refusal.empty()) {
    job.BuildPlotList();
    if (!WriteJobToHost(cl.jobQpf, job, cl.force, message)) refusal = message;
  }
  if (!refusal.empty()) {
    std::fprintf(stderr, "platrix: %s\n", refusal.c_str());
    return 2;
  }
  std::printf("imported %s, %s and %s from %s into %s\n", Count(read.points, "point").c_str(),
              Count(read.lines, "line").c_str(), Count(read.curves, "curve").c_str(), in.c_str(),
              cl.jobQpf.c_str());
  if (read.metric)
    std::printf("note: %s gives its lengths in meters; they were taken as they are\n", in.c_str());
  if (const std::string left = LeftOut(read); !left.empty())
    std::printf("left out: %s\n", left.c_str());
  return 0;
}

int RunGuarded(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(args, cl, error)) {
    std::fputs(BadCommandLine("platrix", error).c_str(), stderr);
    return 2;
  }
  if (AnswerHelpOrVersion(cl.help, cl.version, UsageText(), "")) return 0;
  // The converters write files too: a write past a size limit or into a closed pipe must fail
  // and be reported, not end the program halfway.
  const bool exchange =
      !cl.exportLandXml.empty() || !cl.importLandXml.empty() || !cl.exportCsv.empty();
  if (!cl.plotPng.empty() || !cl.exportDxf.empty() || exchange) IgnoreWriteSignals();
  if (!cl.plotPng.empty()) return PlotToPng(cl);

  if (!cl.exportDxf.empty()) {
    std::string message;
    const bool written = ExportDxfFile(cl.exportQpf, cl.exportDxf, message);
    if (!message.empty()) std::fprintf(stderr, "platrix: %s\n", message.c_str());
    return written ? 0 : 2;
  }
  if (!cl.importLandXml.empty()) return ImportLandXmlFile(cl);
  if (exchange) return ExportJob(cl);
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
