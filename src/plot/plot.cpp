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

// The title block's options and their keys in plot.ini.
struct TitleOption {
  const char* option;
  const char* key;
};
constexpr TitleOption kTitleOptions[] = {
    {"--project", "Project"},          {"--client", "Client"},   {"--location", "Location"},
    {"--surveyor", "Surveyor"},        {"--licence", "Licence"}, {"--date", "Date"},
    {"--sheet-number", "SheetNumber"}, {"--drawn-by", "DrawnBy"}};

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

// plot's own options, for the help and the manual page; the parse below takes these names.
constexpr std::array<OptionSpec, 23> kPlotOptions = {{
    {0, "--pdf", "OUT.PDF", "the sheet as a PDF at its true size"},
    {0, "--svg", "OUT.SVG", "the sheet as an SVG, in points"},
    {0, "--png", "OUT.PNG", "the sheet as a PNG at --dpi dots per inch (default 150)"},
    {0, "--dpi", "DPI", "the PNG's resolution, 10 to 1200"},
    {0, "--print", "",
     "the PDF to the printer destination (a \"|command\" gets it on\nits input, a file that "
     "holds no report is replaced)"},
    {0, "--sheet", "SIZE", "ANSI-A to ANSI-E, ARCH-A to ARCH-E, A4 to A0 (default ANSI-B)"},
    {0, "--portrait", "", "the sheet upright"},
    {0, "--landscape", "", "the sheet on its side (the default)"},
    {0, "--scale", "S", "50 (1\" = 50'), 1\"=50', 1:600, or fit (the default)"},
    {0, "--at", "N,E", "the ground point at the centre of the drawing"},
    {0, "--leaders", "",
     "long course texts beside their lines with a leader, not in the\nline table"},
    {0, "--curves-beside", "", "curve data beside the arcs, not in the curve table"},
    {0, "--grid", "FEET", "a coordinate grid at that interval"},
    {0, "--contours", "FILE.DXF",
     "the contours of this drawing, not of JOB-CONT.DXF, cont's\ndrawing beside the job, "
     "which is drawn when it is there"},
    {0, "--no-contours", "", "no contours on the sheet"},
    {0, "--project", "TEXT", "the title block's project"},
    {0, "--client", "TEXT", "the title block's client"},
    {0, "--location", "TEXT", "the title block's location"},
    {0, "--surveyor", "TEXT", "the title block's surveyor"},
    {0, "--licence", "TEXT", "the title block's licence number"},
    {0, "--date", "TEXT", "the title block's date"},
    {0, "--sheet-number", "TEXT", "the title block's sheet number"},
    {0, "--drawn-by", "TEXT", "the title block's drawn by"},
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

bool ParsePlotCommandLine(const std::vector<std::string>& args, PlotCommandLine& out,
                          std::string& error) {
  out = PlotCommandLine{};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) { return TakeOptionValue(args, i, v, error); };
    std::string v;
    if (const OptionTaken t = TakeCompanionOption(args, i, out, error); t != OptionTaken::No) {
      if (t == OptionTaken::Error) return false;
    } else if (UnknownOption(a) && std::none_of(kPlotOptions.begin(), kPlotOptions.end(),
                                                [&a](const OptionSpec& p) { return p.Named(a); })) {
      error = "unknown option " + a;
      return false;
    } else if (a == "--pdf" || a == "--svg" || a == "--png") {
      if (!value(a == "--pdf" ? out.pdf : a == "--svg" ? out.svg : out.png)) return false;
    } else if (a == "--print") {
      out.print = true;
    } else if (a == "--dpi") {
      if (!value(v)) return false;
      char* end = nullptr;
      out.dpi = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(out.dpi >= kLeastDpi && out.dpi <= kMostDpi)) {
        error = "--dpi needs a resolution from 10 to 1200";
        return false;
      }
    } else if (a == "--sheet") {
      if (!value(v)) return false;
      if (!FindSheet(v)) {
        error = "unknown sheet size " + v + " (ANSI-A to ANSI-E, ARCH-A to ARCH-E, A4 to A0)";
        return false;
      }
      out.sheetLines.push_back("Sheet, " + v);
    } else if (a == "--portrait" || a == "--landscape") {
      out.sheetLines.push_back(std::string("Orientation, ") +
                               (a == "--portrait" ? "PORTRAIT" : "LANDSCAPE"));
    } else if (a == "--scale") {
      if (!value(v)) return false;
      std::string lower;
      for (char c : v) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower != "fit" && !ParseScale(v)) {
        error = "not a scale: " + v + " (50, 1\"=50', 1:600 or fit)";
        return false;
      }
      out.sheetLines.push_back("Scale, " + QuotedField(v));
    } else if (a == "--at") {
      if (!value(v)) return false;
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
    } else if (a == "--contours") {
      if (!value(out.contours)) return false;
      out.sheetLines.push_back("Contours, ON");
    } else if (a == "--no-contours") {
      out.sheetLines.push_back("Contours, OFF");
    } else if (a == "--leaders") {
      out.sheetLines.push_back("LongText, LEADER");
    } else if (a == "--curves-beside") {
      out.sheetLines.push_back("Curves, BESIDE");
    } else if (a == "--grid") {
      if (!value(v)) return false;
      char* end = nullptr;
      const double g = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(g >= 0)) {
        error = "--grid needs an interval in feet";
        return false;
      }
      out.sheetLines.push_back("Grid, " + v);
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      bool title = false;
      for (const TitleOption& t : kTitleOptions)
        if (a == t.option) {
          if (!value(v)) return false;
          out.sheetLines.push_back(std::string(t.key) + ", " + QuotedField(v));
          title = true;
        }
      if (!title) {
        error = "unknown option " + a;
        return false;
      }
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
    std::string pdf;
    std::string why;
    if (!RenderSheet(laid.sheet, SheetFormat::Pdf, dpi, pdf) || !PrintSheet(printer, pdf, why)) {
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
  std::vector<std::string> inputs = {qpfPath};
  if (std::optional<std::filesystem::path> lay = LayerFileFor(qpfPath))
    inputs.push_back(lay->string());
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
