#include "plot/plotscreen.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/app.h"
#include "app/hostjob.h"
#include "app/jobio.h"
#include "core/dosname.h"
#include "core/keys.h"
#include "core/plotview.h"
#include "core/store.h"
#include "core/text.h"
#include "formats/configfile.h"
#include "platform/outputguard.h"
#include "platform/picture.h"
#include "platform/png.h"
#include "platform/replacefiles.h"
#include "plot/draw.h"
#include "plot/plot.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr const char* kBarText =
    " PLOT   Plan sheet of the job at scale: PDF, SVG, PNG beside the job, plot.ini";
constexpr const char* kKeys =
    "P=Plot  R=pRint  V=View  S=Sheet  O=Orient  C=Scale  T=Title  L=Layers";
constexpr const char* kMoreKeys =
    "F=output Files  N=peNs  K=Contours on/off  X=long teXts  U=cUrve data";
constexpr int kPreviewWidth = 640;
constexpr int kPreviewHeight = 480;
constexpr int kPreviewTextRows = 30;
constexpr const char* kPreviewHelp =
    " Arrows pan  PgUp zoom in  PgDn zoom out  Home whole sheet  Esc close";

// The sheet as the presenters show it, with the help line on the canvas's last text row.
class SheetPreview final : public GraphicsView, public PixelSource {
 public:
  explicit SheetPreview(const Sheet& sheet) : sheet_(sheet) { Draw(); }

  void Key(ViewKey k) {
    const double step = std::min(sheet_.width, sheet_.height) / 4 / zoom_;
    switch (k) {
      case ViewKey::North:
        cy_ -= step;
        break;
      case ViewKey::South:
        cy_ += step;
        break;
      case ViewKey::West:
        cx_ -= step;
        break;
      case ViewKey::East:
        cx_ += step;
        break;
      case ViewKey::ZoomIn:
        zoom_ = std::min(zoom_ * 2, 64.0);
        break;
      case ViewKey::ZoomOut:
        zoom_ = std::max(zoom_ / 2, 1.0);
        break;
      case ViewKey::ZoomAll:
        zoom_ = 1;
        cx_ = sheet_.width / 2;
        cy_ = sheet_.height / 2;
        break;
      default:
        return;
    }
    cx_ = std::clamp(cx_, 0.0, sheet_.width);
    cy_ = std::clamp(cy_, 0.0, sheet_.height);
    Draw();
  }

  bool WritePng(const std::string& path) const override {
    std::vector<uint32_t> palette(16);
    for (int c = 0; c < 16; ++c) palette[static_cast<size_t>(c)] = StandardColourRgb(c);
    return WriteIndexedPng(path, kPreviewWidth, kPreviewHeight, pixels_, palette);
  }
  const PixelSource& Pixels() const override { return *this; }
  int TextRowCount() const override { return kPreviewTextRows; }
  std::string TextRow(int row) const override {
    return row == kPreviewTextRows ? PadText(kPreviewHelp, kCols) : std::string(kCols, ' ');
  }
  std::string AttrRow(int) const override { return std::string(kCols, '\x07'); }
  int Width() const override { return kPreviewWidth; }
  int Height() const override { return kPreviewHeight; }
  uint8_t Pixel(int x, int y) const override {
    return pixels_[static_cast<size_t>(y) * kPreviewWidth + static_cast<size_t>(x)];
  }

 private:
  void Draw() {
    // The picture above the help line.
    const int h = kPreviewHeight - kPreviewHeight / kPreviewTextRows;
    std::vector<uint8_t> above = SheetPixels(sheet_, kPreviewWidth, h, zoom_, cx_, cy_);
    pixels_.assign(static_cast<size_t>(kPreviewWidth) * kPreviewHeight, 0);
    std::copy(above.begin(), above.end(), pixels_.begin());
  }

  const Sheet& sheet_;
  double zoom_ = 1;
  double cx_ = sheet_.width / 2, cy_ = sheet_.height / 2;
  std::vector<uint8_t> pixels_;
};

class PlotScreen {
 public:
  PlotScreen(App& app, const Handover& job) : app_(app), job_(job) {}

  int Run() {
    ReadSettings();
    for (;;) {
      Show();
      Prompt(kKeys);
      con().PutTextAt(kMoreKeys, 22, 1, Text());
      con().Locate(21, static_cast<int>(std::string_view(kKeys).size()) + 1);
      const std::string k = Upper(app_.con.ReadKey());
      if (k == keys::kEsc) break;
      ClearPrompt();  // the key rows give way to what the key brings
      if (k == "P") {
        Plot();
      } else if (k == "R") {
        Print();
      } else if (k == "V") {
        View();
      } else if (k == "S") {
        AskSheet();
      } else if (k == "O") {
        sheet_.portrait = !sheet_.portrait;
        Keep();
      } else if (k == "C") {
        AskScale();
      } else if (k == "T") {
        AskTitle();
      } else if (k == "L") {
        Layers();
      } else if (k == "N") {
        Pens();
      } else if (k == "F") {
        AskOutputs();
      } else if (k == "K") {
        sheet_.contours = !sheet_.contours;
        Keep();
      } else if (k == "X") {
        sheet_.longText = sheet_.longText == LongText::Table ? LongText::Leader : LongText::Table;
        Keep();
      } else if (k == "U") {
        sheet_.curvesInTable = !sheet_.curvesInTable;
        Keep();
      } else {
        app_.con.Beep();
      }
    }
    ClearPrompt();
    return 0;
  }

 private:
  Console& con() { return app_.con; }
  int Text() const { return app_.colours().TextColour; }

  void ClearPrompt() { con().FillRect(21, 1, 23, 80, Text()); }
  void Prompt(std::string_view text, int row = 21) {
    ClearPrompt();
    con().PutTextAt(text, row, 1, Text());
    con().PutTextAt(kEscToExit, 23, 1, Text());
    con().Locate(row, static_cast<int>(text.size()) + 1);
  }
  void Line(int row, const std::string& text) {
    con().PutTextAt(PadText(text, 76), row, 3, Text());
  }

  std::string Host(const std::string& dosName) { return con().Files().ToHost(dosName); }
  std::string PlotIniHost() { return Host(kPlotIniFile); }
  std::string BaseName() const { return job_.name.substr(0, job_.name.find('.')); }

  void ReadSettings() {
    std::string bytes, why;
    if (con().FileExists(kConfigFile) && ReadWholeFile(Host(kConfigFile), bytes, why)) {
      Settings read;
      ParseConfig(bytes, read);
      app_.settings.AnglPrec = read.AnglPrec;
      app_.settings.DistPrec = read.DistPrec;
      app_.settings.AzToggle = read.AzToggle;
    }
    bytes.clear();
    if (con().FileExists(kPlotIniFile) && !ReadWholeFile(PlotIniHost(), bytes, why))
      ShowError(app_.ui, " PLOT.INI NOT READ ");
    ParsePlotIni(bytes, layers_);
    ParseSheetSettings(PlotIniTrailer(bytes), sheet_);
    ReadContours();
  }

  // cont's drawing beside the job, read once: what it gives, or the line that says why not.
  void ReadContours() {
    contourFile_.clear();
    contourNote_.clear();
    if (std::optional<std::filesystem::path> found =
            ContourFileFor(Host(job_.directory + job_.name))) {
      contourFile_ = found->string();
      std::string why;
      if (!ReadSheetContours(contourFile_, contours_, why))
        contourNote_ = found->filename().string() + " " + Upper(why) + ": NOT DRAWN";
    }
  }

  std::string ContourLine() const {
    if (contourFile_.empty())
      return "none (no " + BaseName() + kContourFileTail + " beside the job)";
    if (!contourNote_.empty()) return contourNote_;
    const std::string name = std::filesystem::path(contourFile_).filename().string();
    if (!sheet_.contours) return "off (" + name + ")";
    return name + ", " + std::to_string(contours_.size()) + " contours";
  }

  // The sheet as the settings now lay it out, laid out again only when they have changed: the
  // screen, Plot, Print and View all show the one layout (the job, cogo.ini's settings and the
  // contours stay as they were read).
  const SheetResult& Laid() {
    if (laidFor_ != sheet_) {
      laid_ = LayOutSheet(app_.store, app_.settings, sheet_, FontTextWidth, contours_);
      laidFor_ = sheet_;
    }
    return laid_;
  }

  // The settings written back to plot.ini with the layer lines PLATRIX reads.
  void Keep() {
    if (!ReplaceFiles({{PlotIniHost(), FormatPlotIni(layers_, FormatSheetSettings(sheet_))}}))
      ShowError(app_.ui, " PLOT.INI NOT WRITTEN ");
  }

  void Show() {
    con().FillRect(3, 2, 19, 79, Text());
    const std::optional<SheetSize> size = FindSheet(sheet_.sheet);
    const SheetResult& laid = Laid();
    std::string scale = sheet_.feetPerInch > 0 ? ScaleText(sheet_.feetPerInch) : "FIT";
    if (sheet_.feetPerInch <= 0 && laid.refusal == SheetRefusal::None)
      scale += " (" + ScaleText(laid.sheet.feetPerInch) + ")";
    char dims[64] = "";
    if (size)
      std::snprintf(dims, sizeof dims, "%.4g x %.4g in",
                    sheet_.portrait ? size->shortSide : size->longSide,
                    sheet_.portrait ? size->longSide : size->shortSide);
    Line(4, "Job          : " + job_.directory + job_.name);
    Line(5, "Sheet        : " + sheet_.sheet +
                (sheet_.portrait ? "  portrait  " : "  landscape  ") + dims);
    Line(6, "Scale        : " + scale);
    Line(7, std::string("Long texts   : ") +
                (sheet_.longText == LongText::Table ? "line table" : "beside, with a leader") +
                "    Curve data: " + (sheet_.curvesInTable ? "curve table" : "beside the arc"));
    Line(8, "Contours     : " + ContourLine());
    Line(9, "Project      : " + sheet_.project);
    Line(10, "Client       : " + sheet_.client);
    Line(11, "Location     : " + sheet_.location);
    Line(12, "Surveyor     : " + sheet_.surveyor + (sheet_.licence.empty() ? "" : ", LIC. ") +
                 sheet_.licence);
    Line(13, "Date         : " + sheet_.date + "    Sheet: " + sheet_.sheetNumber +
                 "    Drawn by: " + sheet_.drawnBy);
    Line(15, "Output       : " + OutputLine());
    if (laid.refusal != SheetRefusal::None) Line(17, Upper(SheetRefusalText(laid, sheet_)));
  }

  // An entry on row 21; false after Esc.
  bool Ask(std::string_view prompt, std::string& text, int width, bool caps = true,
           std::string_view allowed = "") {
    Prompt(prompt);
    if (EditField(app_.ui, kNoHelp, text, width, false, caps, allowed, "",
                  app_.colours().BarColour) != Exit::Accept)
      return false;
    const size_t a = text.find_first_not_of(' ');
    text = a == std::string::npos ? "" : text.substr(a, text.find_last_not_of(' ') - a + 1);
    return true;
  }

  void AskSheet() {
    std::string text = sheet_.sheet;
    while (Ask("Sheet (ANSI-A..E, ARCH-A..E, A4..A0): ", text, 8)) {
      if (const std::optional<SheetSize> s = FindSheet(text)) {
        sheet_.sheet = std::string(s->name);
        Keep();
        return;
      }
      ShowError(app_.ui, " UNKNOWN SHEET SIZE ");
    }
  }

  void AskScale() {
    std::string text = sheet_.feetPerInch > 0 ? ScaleText(sheet_.feetPerInch) : "FIT";
    while (Ask("Scale (50 for 1\"=50', 1:600, FIT): ", text, 16)) {
      if (Upper(text) == "FIT") {
        sheet_.feetPerInch = 0;
      } else if (const std::optional<double> s = ParseScale(text)) {
        sheet_.feetPerInch = *s;
      } else {
        ShowError(app_.ui, " NOT A SCALE ");
        continue;
      }
      Keep();
      return;
    }
  }

  void AskTitle() {
    const std::pair<const char*, std::string*> fields[] = {
        {"Project: ", &sheet_.project},       {"Client: ", &sheet_.client},
        {"Location: ", &sheet_.location},     {"Surveyor: ", &sheet_.surveyor},
        {"Licence No.: ", &sheet_.licence},   {"Date: ", &sheet_.date},
        {"Sheet No.: ", &sheet_.sheetNumber}, {"Drawn by: ", &sheet_.drawnBy}};
    for (const auto& [prompt, field] : fields) {
      std::string text = *field;
      if (!Ask(prompt, text, 40, false)) break;
      *field = text;
    }
    Keep();
  }

  // The layer screen: the seven names (the file-name characters, 9 at most) and line types
  // PLATRIX starts with, written to plot.ini.
  void Layers() {
    con().FillRect(3, 2, 19, 79, Text());
    Line(4, "Layers PLATRIX starts with (plot.ini); a job's own .LAY keeps its own");
    for (int layer = 1; layer <= kUserLayers; ++layer) ShowLayer(layer);
    for (int layer = 1; layer <= kUserLayers; ++layer) {
      std::string name = PadText(layers_.LayerName[static_cast<size_t>(layer)], kLayerNameWidth);
      name.erase(name.find_last_not_of(' ') + 1);
      for (;;) {
        if (!Ask("Layer " + std::to_string(layer) + " name: ", name, kLayerNameWidth)) {
          Keep();
          return;
        }
        if (!name.empty() && ValidName(name)) break;
        ShowError(app_.ui, " NOT A LAYER NAME ");
      }
      layers_.SetLayerName(layer, name);
      std::string type = std::to_string(layers_.LayerLinetype[static_cast<size_t>(layer)]);
      if (!Ask("Layer " + std::to_string(layer) + " line type (1-6): ", type, 1, false, "123456")) {
        ShowLayer(layer);
        Keep();
        return;
      }
      if (!type.empty())
        layers_.LayerLinetype[static_cast<size_t>(layer)] = static_cast<int16_t>(type[0] - '0');
      ShowLayer(layer);
    }
    Keep();
  }

  // The pens screen: per layer the pen width, its colour and whether its courses are annotated
  // and its points labelled, then the contours' pens and colour and what a point label shows;
  // kept in plot.ini.
  void Pens() {
    con().FillRect(3, 2, 19, 79, Text());
    Line(4, "Pens, colours and annotations by layer (plot.ini)");
    Line(5, "   Layer      Pen mm  Colour   Courses  Point labels");
    for (int layer = 1; layer <= kUserLayers; ++layer) ShowPens(layer);
    ShowContourPens();
    for (int layer = 1; layer <= kUserLayers; ++layer) {
      const size_t i = static_cast<size_t>(layer);
      const std::string name = "Layer " + std::to_string(layer) + " ";
      // Each field shown as soon as it is typed.
      const std::function<bool()> fields[] = {
          [&] { return AskPen(name + "pen (mm): ", sheet_.pen[i]); },
          [&] { return AskColour(name + "colour (RRGGBB): ", sheet_.colour[i]); },
          [&] { return AskSwitch(name + "courses annotated (Y/N): ", sheet_.annotateLines[i]); },
          [&] { return AskSwitch(name + "points labelled (Y/N): ", sheet_.labelPoints[i]); }};
      for (const auto& field : fields) {
        const bool typed = field();
        ShowPens(layer);
        if (!typed) {
          Keep();
          return;
        }
      }
    }
    const bool contours = AskPen("Minor contour pen (mm): ", sheet_.minorPen) &&
                          AskPen("Index contour pen (mm): ", sheet_.indexPen) &&
                          AskColour("Contour colour (RRGGBB): ", sheet_.contourColour);
    ShowContourPens();
    const std::pair<const char*, bool*> shows[] = {
        {"Point labels show the number (Y/N): ", &sheet_.showNumbers},
        {"Point labels show the elevation (Y/N): ", &sheet_.showElevations},
        {"Point labels show the description (Y/N): ", &sheet_.showDescriptions}};
    for (const auto& [prompt, on] : shows) {
      if (!contours || !AskSwitch(prompt, *on)) break;
      ShowContourPens();
    }
    Keep();
  }

  void ShowPens(int layer) {
    const size_t i = static_cast<size_t>(layer);
    char pen[16];
    std::snprintf(pen, sizeof pen, "%-6.3g", sheet_.pen[i]);
    Line(5 + layer, std::to_string(layer) + "  " + PadText(layers_.LayerName[i], kLayerNameWidth) +
                        "  " + pen + "  " + ColourText(sheet_.colour[i]) + "   " +
                        (sheet_.annotateLines[i] ? "Y" : "N") + "        " +
                        (sheet_.labelPoints[i] ? "Y" : "N"));
  }

  void ShowContourPens() {
    char pens[64];
    std::snprintf(pens, sizeof pens, "minor %.3g mm, index %.3g mm, colour ", sheet_.minorPen,
                  sheet_.indexPen);
    Line(14, "   Contours   " + std::string(pens) + ColourText(sheet_.contourColour));
    auto yes = [](bool on) { return on ? "Y" : "N"; };
    Line(15, std::string("   Point labels show: number ") + yes(sheet_.showNumbers) +
                 "  elevation " + yes(sheet_.showElevations) + "  description " +
                 yes(sheet_.showDescriptions));
  }

  // A pen width typed over the one given; false after Esc.
  bool AskPen(const std::string& prompt, double& mm) {
    char now[16];
    std::snprintf(now, sizeof now, "%.3g", mm);
    std::string text = now;
    while (Ask(prompt, text, 5, false, "0123456789.")) {
      if (const std::optional<double> typed = ParsePen(text)) {
        mm = *typed;
        return true;
      }
      ShowError(app_.ui, " NOT A PEN WIDTH (ABOVE 0 TO 10 MM) ");
    }
    return false;
  }

  bool AskSwitch(const std::string& prompt, bool& on) {
    std::string text = on ? "Y" : "N";
    if (!Ask(prompt, text, 1, true, "YNyn")) return false;
    if (!text.empty()) on = Upper(text) == "Y";
    return true;
  }

  bool AskColour(const std::string& prompt, unsigned& rgb) {
    std::string text = ColourText(rgb);
    while (Ask(prompt, text, 6, true, "0123456789ABCDEFabcdef")) {
      if (const std::optional<unsigned> typed = ParseColour(text)) {
        rgb = *typed;
        return true;
      }
      ShowError(app_.ui, " NOT A COLOUR (SIX HEX DIGITS, RRGGBB) ");
    }
    return false;
  }

  void ShowLayer(int layer) {
    const size_t i = static_cast<size_t>(layer);
    const int type = std::clamp<int>(layers_.LayerLinetype[i], 1, kLinetypes);
    Line(5 + layer, std::to_string(layer) + "  " + PadText(layers_.LayerName[i], kLayerNameWidth) +
                        "  " + std::to_string(type) +
                        std::string(LinetypeSample[static_cast<size_t>(type)]));
  }

  // The outputs chosen, by their names beside the job: JOB.PDF, JOB.SVG, JOB.PNG.
  std::vector<std::pair<std::string, SheetFormat>> Outputs() const {
    std::vector<std::pair<std::string, SheetFormat>> out;
    if (sheet_.pdf) out.push_back({BaseName() + ".PDF", SheetFormat::Pdf});
    if (sheet_.svg) out.push_back({BaseName() + ".SVG", SheetFormat::Svg});
    if (sheet_.png) out.push_back({BaseName() + ".PNG", SheetFormat::Png});
    return out;
  }

  std::string OutputLine() const {
    std::string line;
    for (const auto& [name, format] : Outputs()) line += (line.empty() ? "" : "  ") + name;
    if (sheet_.png) {
      char dpi[32];
      std::snprintf(dpi, sizeof dpi, " (%g dpi)", sheet_.dpi);
      line += dpi;
    }
    return line;
  }

  // All the chosen outputs together, through the one check and the atomic writer.
  void Plot() {
    std::vector<SheetOutput> outputs;
    std::string names;
    for (const auto& [name, format] : Outputs()) {
      outputs.push_back({Host(job_.directory + name), format});
      names += (names.empty() ? "" : ", ") + name;
    }
    std::string message;
    if (!WriteLaidSheet(Laid(), sheet_, JobFiles(), outputs, sheet_.dpi, message)) {
      ShowError(app_.ui, " " + Upper(message.substr(0, 70)) + " ");
      return;
    }
    Keep();
    ShowNotice(app_.ui, " " + names + " WRITTEN ");
  }

  // Which files P writes and the PNG's resolution; one of them at least.
  void AskOutputs() {
    const SheetSettings was = sheet_;
    if (AskSwitch("Write the PDF (Y/N): ", sheet_.pdf) &&
        AskSwitch("Write the SVG (Y/N): ", sheet_.svg) &&
        AskSwitch("Write the PNG (Y/N): ", sheet_.png) && sheet_.png) {
      char now[16];
      std::snprintf(now, sizeof now, "%g", sheet_.dpi);
      std::string text = now;
      while (Ask("PNG resolution (dpi, 10 to 1200): ", text, 4, false, "0123456789")) {
        const double dpi = std::strtod(text.c_str(), nullptr);
        if (!text.empty() && dpi >= kLeastDpi && dpi <= kMostDpi) {
          sheet_.dpi = dpi;
          break;
        }
        ShowError(app_.ui, " THE RESOLUTION IS 10 TO 1200 DPI ");
      }
    }
    if (!sheet_.pdf && !sheet_.svg && !sheet_.png) {
      ShowError(app_.ui, " NO OUTPUT CHOSEN: THE OUTPUTS ARE AS THEY WERE ");
      sheet_.pdf = was.pdf;
      sheet_.svg = was.svg;
      sheet_.png = was.png;
    }
    Keep();
  }

  // The job's coordinate file, its layer file and the contour drawing on the host, which no
  // output may replace.
  std::vector<std::string> JobFiles() {
    std::vector<std::string> inputs = JobFilesOnHost(Host(job_.directory + job_.name));
    if (!contourFile_.empty()) inputs.push_back(contourFile_);
    return inputs;
  }

  // The PDF to the printer destination PLATRIX handed on (or this program's own).
  void Print() {
    const std::vector<std::string> inputs = JobFiles();
    const std::string printer = con().PrinterPort().Destination();
    std::string message;
    if (!printer.empty() && printer[0] != '|' && !OutputRefusal(printer, inputs).empty()) {
      ShowError(app_.ui, " WILL NOT PRINT OVER THE JOB ");
      return;
    }
    if (!WriteLaidSheet(Laid(), sheet_, inputs, {}, 150, message, printer)) {
      ShowError(app_.ui, " " + Upper(message.substr(0, 70)) + " ");
      return;
    }
    ShowNotice(app_.ui, " SHEET SENT TO THE PRINTER ");
  }

  void View() {
    const SheetResult& laid = Laid();
    if (laid.refusal != SheetRefusal::None) {
      ShowError(app_.ui, " " + Upper(SheetRefusalText(laid, sheet_).substr(0, 70)) + " ");
      return;
    }
    SheetPreview preview(laid.sheet);
    const RectBuffer saved = con().SaveRect(1, 1, kRows, kCols);
    con().ShowGraphics(&preview);
    for (;;) {
      const ViewKey k = ClassifyViewKey(con().ReadKey());
      if (k == ViewKey::Close) break;
      if (k == ViewKey::None) continue;
      preview.Key(k);
      con().GraphicsChanged();
    }
    con().ShowGraphics(nullptr);
    con().RestoreRect(1, 1, kRows, kCols, saved);
  }

  App& app_;
  Handover job_;
  Store layers_{0};
  SheetSettings sheet_;
  std::vector<DxfContour> contours_;  // of cont's drawing, when it was read
  std::string contourFile_, contourNote_;
  std::optional<SheetSettings> laidFor_;  // what laid_ was laid out for
  SheetResult laid_;
};

int RunOn(Console& con, const std::string& tail, const std::optional<Handover>& job, bool named) {
  App app(con, kMaxPtsLimit, con.FreeMemory(), Switches::FromTail(tail));
  ChooseColourSet(app);
  con.ClearScreen(0);
  con.PutTextAt(PadText(kBarText, kCols), 1, 1, app.colours().BarColour);
  DrawFrame(app);
  app.loop.ModeTitle = "PLOT";
  app.ShowStatus();
  int status = 0;
  if (LoadCompanionJob(app, job, named, status)) {
    app.ShowStatus();
    status = PlotScreen(app, *job).Run();
  }
  con.MouseHide();
  return status;
}

}  // namespace

int RunPlotScreen(Console& con, const std::string& tail) {
  return RunOn(con, tail, ReadHandover(con), false);
}

int RunPlotScreenOnJob(Console& con, const std::string& tail, const std::string& job) {
  return RunOn(con, tail, JobOnCommandLine(job), true);
}

}  // namespace platrix
