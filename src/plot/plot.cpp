#include "plot/plot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>

#include "app/hostjob.h"
#include "core/store.h"
#include "formats/configfile.h"
#include "platform/outputguard.h"
#include "platform/printer.h"
#include "platform/replacefiles.h"
#include "plot/draw.h"
#include "plot/plotscreen.h"

namespace platrix {
namespace {

std::string QuotedField(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += c == '"' ? '\'' : c;
  return out + "\"";
}

// Settings from the files of the current directory: the precisions and the azimuth toggle of
// cogo.ini, plot.ini's text; missing files leave the defaults.
std::string ReadHereOrEmpty(const char* name) {
  std::string bytes, why;
  std::error_code ec;
  if (!std::filesystem::exists(name, ec)) return {};
  if (!ReadWholeFile(name, bytes, why)) return {};
  return bytes;
}

}  // namespace

namespace {

enum PlotOption {
  kPdf,
  kSvg,
  kPng,
  kDpi,
  kPrint,
  kSheet,
  kPortrait,
  kLandscape,
  kScale,
  kAt,
  kLeaders,
  kCurvesBeside,
  kGrid,
  kContours,
  kNoContours,
  // The title block's, in the order of kTitleFields.
  kProject,
  kClient,
  kLocation,
  kSurveyor,
  kLicence,
  kDate,
  kSheetNumber,
  kDrawnBy
};

// plot's own options, for the help and the manual page, and the parse below.
constexpr std::array<OptionSpec, 23> kPlotOptions = {{
    {kPdf, "--pdf", "OUT.PDF", "the sheet as a PDF at its true size"},
    {kSvg, "--svg", "OUT.SVG", "the sheet as an SVG, in points"},
    {kPng, "--png", "OUT.PNG", "the sheet as a PNG at --dpi dots per inch (default 150)"},
    {kDpi, "--dpi", "DPI", "the PNG's resolution, 10 to 1200"},
    {kPrint, "--print", "",
     "the PDF to the printer destination (a \"|command\" gets it on\nits input, a file that "
     "holds no report is replaced)"},
    {kSheet, "--sheet", "SIZE", "ANSI-A to ANSI-E, ARCH-A to ARCH-E, A4 to A0 (default ANSI-B)"},
    {kPortrait, "--portrait", "", "the sheet upright"},
    {kLandscape, "--landscape", "", "the sheet on its side (the default)"},
    {kScale, "--scale", "S", "50 (1\" = 50'), 1\"=50', 1:600, or fit (the default)"},
    {kAt, "--at", "N,E", "the ground point at the centre of the drawing"},
    {kLeaders, "--leaders", "",
     "long course texts beside their lines with a leader, not in the\nline table"},
    {kCurvesBeside, "--curves-beside", "", "curve data beside the arcs, not in the curve table"},
    {kGrid, "--grid", "FEET", "a coordinate grid at that interval"},
    {kContours, "--contours", "FILE.DXF",
     "the contours of this drawing, not of JOB-CONT.DXF, cont's\ndrawing beside the job, "
     "which is drawn when it is there"},
    {kNoContours, "--no-contours", "", "no contours on the sheet"},
    {kProject, "--project", "TEXT", "the title block's project"},
    {kClient, "--client", "TEXT", "the title block's client"},
    {kLocation, "--location", "TEXT", "the title block's location"},
    {kSurveyor, "--surveyor", "TEXT", "the title block's surveyor"},
    {kLicence, "--licence", "TEXT", "the title block's licence number"},
    {kDate, "--date", "TEXT", "the title block's date"},
    {kSheetNumber, "--sheet-number", "TEXT", "the title block's sheet number"},
    {kDrawnBy, "--drawn-by", "TEXT", "the title block's drawn by"},
}};

}  // namespace

std::span<const OptionSpec> PlotOptionTable() {
  return kPlotOptions;
}

std::string PlotUsageText() {
  return "usage: plot [options] [/E] [/V] [/B] [/L] [JOB.QPF]\n"
         "  With an output named, plots the job to it without a screen and exits (0, or 2\n"
         "  with the reason); otherwise works on the job in zvtrnsfr.tmp (from PLATRIX).\n" +
         OptionUsage(kPlotOptions) +
         "  Settings not given come from plot.ini, precisions and the azimuth toggle from\n"
         "  cogo.ini, both in the current directory.\n" +
         FrontendUsage() + OptionUsage(CommonOptionTable());
}

namespace {

// What one of plot's own options sets; `v` is its word.
bool TakePlotOption(int id, const std::string& v, PlotCommandLine& out, std::string& error) {
  switch (id) {
    case kPdf:
      out.pdf = v;
      break;
    case kSvg:
      out.svg = v;
      break;
    case kPng:
      out.png = v;
      break;
    case kPrint:
      out.print = true;
      break;
    case kDpi: {
      char* end = nullptr;
      out.dpi = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(out.dpi >= kLeastDpi && out.dpi <= kMostDpi)) {
        error = "--dpi needs a resolution from 10 to 1200";
        return false;
      }
      break;
    }
    case kSheet:
      if (!FindSheet(v)) {
        error = "unknown sheet size " + v + " (ANSI-A to ANSI-E, ARCH-A to ARCH-E, A4 to A0)";
        return false;
      }
      out.sheetLines.push_back("Sheet, " + v);
      break;
    case kPortrait:
    case kLandscape:
      out.sheetLines.push_back(std::string("Orientation, ") +
                               (id == kPortrait ? "PORTRAIT" : "LANDSCAPE"));
      break;
    case kScale: {
      std::string lower;
      for (char c : v) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower != "fit" && !ParseScale(v)) {
        error = "not a scale: " + v + " (50, 1\"=50', 1:600 or fit)";
        return false;
      }
      out.sheetLines.push_back("Scale, " + QuotedField(v));
      break;
    }
    case kAt: {
      const size_t comma = v.find(',');
      char* end1 = nullptr;
      char* end2 = nullptr;
      const std::string n = v.substr(0, comma);
      const std::string e = comma == std::string::npos ? "" : v.substr(comma + 1);
      std::strtod(n.c_str(), &end1);
      std::strtod(e.c_str(), &end2);
      if (n.empty() || e.empty() || *end1 != '\0' || *end2 != '\0') {
        error = "--at needs a northing and an easting: N,E";
        return false;
      }
      out.sheetLines.push_back("Centre, " + n + ", " + e);
      break;
    }
    case kContours:
      out.contours = v;
      out.sheetLines.push_back("Contours, ON");
      break;
    case kNoContours:
      out.sheetLines.push_back("Contours, OFF");
      break;
    case kLeaders:
      out.sheetLines.push_back("LongText, LEADER");
      break;
    case kCurvesBeside:
      out.sheetLines.push_back("Curves, BESIDE");
      break;
    case kGrid: {
      char* end = nullptr;
      const double g = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(g >= 0)) {
        error = "--grid needs an interval in feet";
        return false;
      }
      out.sheetLines.push_back("Grid, " + v);
      break;
    }
    case kProject:
    case kClient:
    case kLocation:
    case kSurveyor:
    case kLicence:
    case kDate:
    case kSheetNumber:
    case kDrawnBy:
      out.sheetLines.push_back(std::string(kTitleFields[id - kProject].key) + ", " +
                               QuotedField(v));
      break;
  }
  return true;
}

}  // namespace

bool ParsePlotCommandLine(const std::vector<std::string>& args, PlotCommandLine& out,
                          std::string& error) {
  out = PlotCommandLine{};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const OptionSpec* o = nullptr;
    std::vector<std::string> values;
    if (const OptionTaken t = TakeCompanionOption(args, i, out, error); t != OptionTaken::No) {
      if (t == OptionTaken::Error) return false;
    } else if (const OptionTaken t = TakeOption(args, i, kPlotOptions, o, values, error);
               t != OptionTaken::No) {
      if (t == OptionTaken::Error) return false;
      if (!TakePlotOption(o->id, values.empty() ? std::string() : values[0], out, error))
        return false;
    } else if (UnknownOption(a)) {
      error = "unknown option " + a;
      return false;
    } else if (!TakeCompanionWord(a, out.tail, out.job, error)) {
      return false;
    }
  }
  return true;
}

SheetSettings SheetSettingsFrom(std::string_view plotIni, const std::vector<std::string>& lines) {
  SheetSettings s;
  ParseSheetSettings(PlotIniTrailer(plotIni), s);
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  ParseSheetSettings(text, s);
  return s;
}

std::string SheetRefusalText(const SheetResult& r, const SheetSettings& s) {
  switch (r.refusal) {
    case SheetRefusal::None:
      return {};
    case SheetRefusal::UnknownSheet:
      return "unknown sheet size " + s.sheet;
    case SheetRefusal::NothingToDraw:
      return "nothing to draw: the job holds no point";
    case SheetRefusal::ScaleTooSmall:
      if (r.largestFit > 0)
        return "the job does not fit the " + s.sheet + " sheet at " + ScaleText(s.feetPerInch) +
               "; the largest scale that fits is " + ScaleText(r.largestFit);
      return "the job does not fit the " + s.sheet + " sheet at any standard scale";
  }
  return {};
}

namespace {

const char* FormatName(SheetFormat f) {
  return f == SheetFormat::Pdf ? "PDF" : f == SheetFormat::Svg ? "SVG" : "PNG";
}

// True with the reason when OutputRefusal refuses one of the outputs.
bool Refused(const std::vector<SheetOutput>& outputs, const std::vector<std::string>& inputs,
             std::string& message) {
  for (const SheetOutput& o : outputs)
    if (const std::string refusal = OutputRefusal(o.path, inputs); !refusal.empty()) {
      message =
          "will not write the " + std::string(FormatName(o.format)) + " " + o.path + ": " + refusal;
      return true;
    }
  return false;
}

}  // namespace

std::optional<std::filesystem::path> ContourFileFor(const std::filesystem::path& qpf) {
  return FileBeside(qpf, kContourFileTail);
}

bool ReadSheetContours(const std::string& path, std::vector<DxfContour>& contours,
                       std::string& why) {
  contours.clear();
  std::string bytes, unread;
  if (!ReadWholeFile(path, bytes, unread)) {
    why = "was not read (" + unread + ")";
    return false;
  }
  DxfContourRead read = ReadDxfContours(bytes);
  switch (read.refusal) {
    case DxfContourRefusal::None:
      contours = std::move(read.contours);
      return true;
    case DxfContourRefusal::NotDxf:
      why = "is no DXF drawing";
      return false;
    case DxfContourRefusal::Damaged:
      why = "is damaged at line " + std::to_string(read.line);
      return false;
  }
  return false;
}

namespace {

// The outputs of a laid-out sheet, once OutputRefusal has passed them.
bool WriteSheet(const SheetResult& laid, const SheetSettings& sheet,
                const std::vector<SheetOutput>& outputs, double dpi, std::string& message,
                const std::string& printer) {
  if (laid.refusal != SheetRefusal::None) {
    message = SheetRefusalText(laid, sheet);
    return false;
  }
  std::vector<FileImage> images;
  for (const SheetOutput& o : outputs) {
    std::string bytes;
    if (!RenderSheet(laid.sheet, o.format, dpi, bytes)) {
      message = "cannot make the " + std::string(FormatName(o.format)) + " " + o.path;
      return false;
    }
    images.push_back({o.path, std::move(bytes)});
  }
  if (!images.empty() && !ReplaceFiles(images)) {
    message = "cannot write " + images.front().hostPath +
              (images.size() > 1 ? " and the other outputs" : "");
    return false;
  }
  if (!printer.empty()) {
    // The PDF among the outputs, when there is one, is the one printed.
    const std::string* pdf = nullptr;
    for (size_t k = 0; k < outputs.size() && pdf == nullptr; ++k)
      if (outputs[k].format == SheetFormat::Pdf) pdf = &images[k].bytes;
    std::string made;
    std::string why;
    if (pdf == nullptr && RenderSheet(laid.sheet, SheetFormat::Pdf, dpi, made)) pdf = &made;
    if (pdf == nullptr || !PrintSheet(printer, *pdf, why)) {
      message = "the sheet did not reach the printer " + printer + (why.empty() ? "" : ": " + why);
      return false;
    }
  }
  return true;
}

}  // namespace

bool WriteSheetOutputs(const Store& job, const std::vector<std::string>& inputs,
                       const Settings& settings, const SheetSettings& sheet,
                       const std::vector<DxfContour>& contours,
                       const std::vector<SheetOutput>& outputs, double dpi, std::string& message,
                       const std::string& printer) {
  if (Refused(outputs, inputs, message)) return false;
  return WriteSheet(LayOutSheet(job, settings, sheet, FontTextWidth, contours), sheet, outputs, dpi,
                    message, printer);
}

bool WriteLaidSheet(const SheetResult& laid, const SheetSettings& sheet,
                    const std::vector<std::string>& inputs, const std::vector<SheetOutput>& outputs,
                    double dpi, std::string& message, const std::string& printer) {
  if (Refused(outputs, inputs, message)) return false;
  return WriteSheet(laid, sheet, outputs, dpi, message, printer);
}

bool PrintSheet(const std::string& destination, const std::string& pdf, std::string& why) {
  Printer printer(destination);
  if (printer.IsCommand()) return printer.WriteRaw(pdf);
  // A file that holds something other than an earlier sheet is the running report (REPORT.PRN
  // by default), a day's work on paper: it is never replaced by a drawing.
  std::string held, error;
  std::error_code ec;
  if (std::filesystem::exists(destination, ec) && std::filesystem::file_size(destination, ec) > 0 &&
      (!ReadWholeFile(destination, held, error) || held.rfind("%PDF", 0) != 0)) {
    why = "it holds the printed report; name a command (\"|lp\") or a new file";
    return false;
  }
  return ReplaceFiles({{destination, pdf}});
}

bool PlotToFiles(const std::string& qpfPath, const Settings& settings, const SheetSettings& sheet,
                 const PlotCommandLine& cl, std::string& message) {
  message.clear();
  std::vector<std::string> inputs = JobFilesOnHost(qpfPath);
  // The contour drawing is the job's as well: never written over, drawn or not.
  std::string contourFile = cl.contours;
  if (contourFile.empty())
    if (std::optional<std::filesystem::path> found = ContourFileFor(qpfPath))
      contourFile = found->string();
  if (!contourFile.empty()) inputs.push_back(contourFile);
  std::vector<SheetOutput> outputs;
  if (!cl.pdf.empty()) outputs.push_back({cl.pdf, SheetFormat::Pdf});
  if (!cl.svg.empty()) outputs.push_back({cl.svg, SheetFormat::Svg});
  if (!cl.png.empty()) outputs.push_back({cl.png, SheetFormat::Png});
  // Refused outputs are refused before the job is read.
  if (Refused(outputs, inputs, message)) return false;
  Store store(kMaxPtsLimit);
  if (!ReadJobFromHost(qpfPath, store, message)) return false;
  std::string warning = message;
  std::vector<DxfContour> contours;
  if (sheet.contours && !contourFile.empty()) {
    std::string why;
    if (!ReadSheetContours(contourFile, contours, why))
      warning += (warning.empty() ? "" : "; ") + ("the contour drawing " + contourFile + " " + why +
                                                  ": the sheet is drawn without contours");
  }
  std::string printer;
  if (cl.print) {
    printer = cl.printer.empty() ? Printer::DefaultDestination() : cl.printer;
    // A file destination is written like an output.
    if (!printer.empty() && printer[0] != '|') {
      if (Refused({{printer, SheetFormat::Pdf}}, inputs, message)) return false;
    }
  }
  if (!WriteSheetOutputs(store, inputs, settings, sheet, contours, outputs, cl.dpi, message,
                         printer))
    return false;
  message = warning;
  return true;
}

int PlotMain(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  PlotCommandLine cl;
  std::string error;
  if (!ParsePlotCommandLine(args, cl, error)) {
    std::fprintf(stderr, "plot: %s\n", error.c_str());
    return 2;
  }
  if (AnswerHelpOrVersion(cl.help, cl.version, PlotUsageText(), "PLOT")) return 0;
  try {
    if (!cl.pdf.empty() || !cl.svg.empty() || !cl.png.empty() || cl.print) {
      IgnoreWriteSignals();
      if (cl.job.empty()) {
        std::fputs("plot: no job named to plot\n", stderr);
        return 2;
      }
      Settings settings;
      ParseConfig(ReadHereOrEmpty(kConfigFile), settings);
      const SheetSettings sheet = SheetSettingsFrom(ReadHereOrEmpty(kPlotIniFile), cl.sheetLines);
      std::string message;
      if (!PlotToFiles(cl.job, settings, sheet, cl, message)) {
        std::fprintf(stderr, "plot: %s\n", message.c_str());
        return 2;
      }
      if (!message.empty()) std::fprintf(stderr, "plot: %s\n", message.c_str());
      return 0;
    }
    return RunOnFrontend(cl, "plot", [&cl](Console& con) {
      return cl.job.empty() ? RunPlotScreen(con, cl.tail)
                            : RunPlotScreenOnJob(con, cl.tail, cl.job);
    });
  } catch (const std::bad_alloc&) {
    std::fputs("plot: out of memory\n", stderr);
    return 1;
  }
}

}  // namespace platrix
