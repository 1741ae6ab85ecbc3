// cont on the screen: the same title row, work frame, prompt rows and status line as PLATRIX,
// the prompts of a contour run one after another, the report in the work area and on paper,
// and the files written beside the job.
#include <cctype>
#include <ctime>
#include <limits>

#include "app/app.h"
#include "app/jobio.h"
#include "app/prompts.h"
#include "app/report.h"
#include "cont/cont.h"
#include "core/keys.h"
#include "core/numtext.h"
#include "core/text.h"
#include "formats/dxfcontours.h"
#include "formats/transfer.h"
#include "platform/hostfs.h"
#include "platform/outputguard.h"
#include "platform/replacefiles.h"
#include "ui/dialogs.h"
#include "ui/picklist.h"
#include "ui/textfield.h"
#include "viewer/canvas.h"
#include "viewer/plotview.h"

namespace platrix {
namespace {

constexpr const char* kBarText = " CONT   Contours, surface and volumes of the job";
constexpr int kNameWidth = 40;

// A field on row 21 after its prompt, the exit hint below; false after Esc.
bool AskField(App& app, std::string_view prompt, std::string& text, int width,
              std::string_view allowed) {
  ClearRow(app, 21);
  ClearRow(app, 23);
  ShowExitHint(app);
  Prompt(app, 21, 1, prompt);
  return EditField(app.ui, kNoHelp, text, width, false, true, allowed, "",
                   app.colours().BarColour) != Exit::Esc;
}

// A number field, open again until its value lies in low..high.
bool AskNumber(App& app, std::string_view prompt, std::string& text, double low, double high,
               double& value) {
  for (;;) {
    if (!AskField(app, prompt, text, 10, "0123456789.-")) return false;
    value = ReadNumber(text);
    if (value >= low && value <= high) return true;
    app.con.Beep();
  }
}

// The breakline layers from the layer pick list: Enter marks a layer or takes its mark away,
// OK ends with the layers marked; false after Esc.
bool PickLayers(App& app, LayerSet& set) {
  ClearRow(app, 21);
  ClearRow(app, 23);
  ShowExitHint(app);
  app.con.PutTextAt("Breakline Layers: Enter marks a layer, OK ends", 21, 1,
                    app.colours().TextColour);
  const RectBuffer screen = app.con.SaveRect(1, 1, kRows, kCols);
  int choice = kUserLayers + 1;
  for (;;) {
    std::vector<std::string> items;
    for (int l = 1; l <= kUserLayers; ++l)
      items.push_back(std::string(1, set[static_cast<size_t>(l)] ? kCheckMark : ' ') +
                      PadText(app.store.LayerName[static_cast<size_t>(l)], kLayerNameWidth));
    items.push_back(" OK");
    app.con.Locate(5, 58);
    const std::string key = RunPickList(app.ui, items, choice, kLayerNameWidth + 1, 20);
    app.con.RestoreRect(1, 1, kRows, kCols, screen);
    if (key == keys::kEsc) return false;
    if (key != keys::kEnter) continue;
    if (choice == kUserLayers + 1) return true;
    if (choice >= 1 && choice <= kUserLayers) {
      set[static_cast<size_t>(choice)] = !set[static_cast<size_t>(choice)];
    }
  }
}

// The shots' elevations as "LOW,HIGH" (blank: all), to leave out blunders and the control
// without elevations; asked again until it reads.
bool AskElevations(App& app, std::string& text, SurfaceOptions& o) {
  for (;;) {
    if (!AskField(app, "Shot Elevations LOW,HIGH (blank = all): ", text, 21, "0123456789.-, "))
      return false;
    o.lowest = -std::numeric_limits<double>::infinity();
    o.highest = std::numeric_limits<double>::infinity();
    if (!Typed(text)) return true;
    const size_t comma = text.find(',');
    if (comma != std::string::npos) {
      o.lowest = ReadNumber(text.substr(0, comma));
      o.highest = ReadNumber(text.substr(comma + 1));
      if (o.lowest <= o.highest) return true;
    }
    app.con.Beep();
  }
}

// A result line on the screen and on paper.
void Report(App& app, const std::string& text) {
  ShowLine(app, text);
  PrintLine(app, " " + text);
}

void ReportAll(App& app, const std::vector<std::string>& lines) {
  ListingPager pager(app);
  for (const std::string& line : lines) {
    if (!pager.Before()) return;
    Report(app, line);
    pager.Shown();
  }
}

std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string BaseName(const std::string& job) {
  const size_t dot = job.find('.');
  return dot == std::string::npos ? job : job.substr(0, dot);
}

// Writes one output beside the job under the name typed; the job and its layer file refused.
void WriteOutput(App& app, const std::string& dir, const std::string& name,
                 const std::string& bytes, const char* what) {
  const std::string host = app.con.Files().ToHost(dir + name);
  const std::string job = app.con.Files().ToHost(dir + app.store.CurFile);
  const std::string lay = app.con.Files().ToHost(dir + BaseName(app.store.CurFile) + ".LAY");
  if (host.empty() || !OutputRefusal(host, {job, lay}).empty()) {
    ShowError(app.ui, " WILL NOT WRITE " + name + " ");
    return;
  }
  if (!ReplaceFiles({{host, bytes}})) {
    ShowError(app.ui, " " + name + " NOT WRITTEN ");
    return;
  }
  Report(app, std::string(what) + " WRITTEN TO " + name);
}

// Canvas colours: the triangles dark grey, minor contours brown, index contours light red.
constexpr int kTinColour = 8;
constexpr int kMinorColour = 6;
constexpr int kIndexColour = 12;

// The surface over the plot, in its units (thousands of feet): the triangles when asked, then
// the contours, index contours in their own colour.
void DrawSurface(Canvas& canvas, const Surface& s, const std::vector<Contour>& contours,
                 bool triangles) {
  constexpr double kPlotUnit = 1000.0;
  if (triangles)
    for (const auto& tri : s.triangles)
      for (int e = 0; e < 3; ++e) {
        const SurfaceVertex& a = s.vertices[static_cast<size_t>(tri[e])];
        const SurfaceVertex& b = s.vertices[static_cast<size_t>(tri[(e + 1) % 3])];
        canvas.Line(a.x / kPlotUnit, a.y / kPlotUnit, b.x / kPlotUnit, b.y / kPlotUnit, kTinColour);
      }
  for (const Contour& c : contours) {
    const int colour = c.index ? kIndexColour : kMinorColour;
    const size_t n = c.points.size();
    for (size_t i = 0; i + 1 < n + (c.closed ? 1 : 0); ++i) {
      const ContourPoint& a = c.points[i];
      const ContourPoint& b = c.points[(i + 1) % n];
      canvas.Line(a.x / kPlotUnit, a.y / kPlotUnit, b.x / kPlotUnit, b.y / kPlotUnit, colour);
    }
  }
}

// "Plot": C the contours over the job, T with the triangles, N none; the viewer's pan and zoom
// keys work as in PLATRIX and Esc comes back.
void AskPlot(App& app, const Surface& s, const std::vector<Contour>& contours,
             std::string& answer) {
  for (;;) {
    if (!AskField(app, "Plot, C=Contours  T=with TIN  N=None: ", answer, 1, "CTNctn")) return;
    if (answer == "N") return;
    if (answer == "C" || answer == "T") break;
    app.con.Beep();
  }
  const bool triangles = answer == "T";
  ShowPlotWith(app, [&](Canvas& canvas) { DrawSurface(canvas, s, contours, triangles); });
}

// One contour run: the prompts, the report and the files. False after Esc at the first prompt.
bool ContourJob(App& app, const std::string& dir, ContSettings& cs, std::string texts[8]) {
  double value = 0;
  int step = 0;
  while (step < 6) {
    bool ok = true;
    if (step == 0) {
      ok = AskNumber(app, "Contour Interval (0.1-100): ", texts[0], kLeastInterval,
                     kGreatestInterval, cs.contours.interval);
      if (!ok) return false;
    } else if (step == 1) {
      ok = AskNumber(app, "Index Contour Every: ", texts[1], 0, 1000, value);
      cs.contours.indexEvery = static_cast<int>(value);
    } else if (step == 2) {
      ok = PickLayers(app, cs.surface.breaklineLayers);
    } else if (step == 3) {
      ok = AskElevations(app, texts[6], cs.surface);
    } else if (step == 4) {
      ok = AskNumber(app, "Boundary Layer # (0 = hull): ", texts[7], 0, kUserLayers, value);
      cs.surface.boundaryLayer = static_cast<int>(value);
      // A boundary is the outside itself: the longest edge is not asked.
      if (ok && cs.surface.boundaryLayer > 0) ++step;
    } else {
      ok =
          AskNumber(app, "Longest Outside Edge (0 = hull): ", texts[3], 0, 1e7, cs.surface.maxEdge);
    }
    step = ok ? step + 1 : step - 1;
  }
  ClearRow(app, 21);
  const Surface s = BuildSurface(app.store, cs.surface);
  if (s.refusal != SurfaceRefusal::None) {
    ShowError(app.ui, " NO SURFACE: " + Upper(SurfaceRefusalText(s)) + " ");
    return true;
  }
  const std::vector<Contour> contours = TraceContours(s, cs.contours);
  if (app.settings.PrToggle && app.report.HeaderPending) PrintHeader(app);
  ShowTitle(app, "CONTOURS AND SURFACE");
  ReportAll(app, ContReport(app.store.CurFile, s, contours, cs, std::nullopt));
  AskPlot(app, s, contours, texts[5]);

  // The volume, as often as a datum is typed.
  for (;;) {
    if (!AskField(app, "Datum Elevation for Volume: ", texts[4], 10, "0123456789.-")) break;
    if (!Typed(texts[4])) break;
    const double datum = ReadNumber(texts[4]);
    const DatumVolume v = VolumeToDatum(s, datum);
    if (v.refusal == VolumeRefusal::DatumOutside) {
      ShowError(app.ui, " DATUM OUTSIDE " + ElevationText(s.lowest) + " TO " +
                            ElevationText(s.highest) + " ");
      continue;
    }
    ContSettings withDatum = cs;
    withDatum.datum = datum;
    std::vector<std::string> lines = ContReport(app.store.CurFile, s, contours, withDatum, v);
    // Only the volume's lines: they follow the contour line.
    size_t from = 0;
    while (from < lines.size() && lines[from].rfind("VOLUME", 0) != 0) ++from;
    ReportAll(app, std::vector<std::string>(lines.begin() + static_cast<long>(from), lines.end()));
  }

  const std::string base = BaseName(app.store.CurFile);
  std::string dxfName = base + kContourFileTail, xmlName = base + "-TIN.XML";
  const std::string nameChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.";
  if (AskField(app, "Contour Drawing File: ", dxfName, kNameWidth, nameChars) && Typed(dxfName))
    WriteOutput(app, dir, TrimRight(dxfName), ContourDrawing(s, contours, cs.drawing),
                "CONTOUR DRAWING");
  if (AskField(app, "LandXML Surface File: ", xmlName, kNameWidth, nameChars) && Typed(xmlName)) {
    const std::tm now = app.con.Now();
    char date[16], time[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &now);
    std::strftime(time, sizeof time, "%H:%M:%S", &now);
    WriteOutput(app, dir, TrimRight(xmlName), LandXmlSurface(s, app.store.CurFile, date, time),
                "LANDXML SURFACE");
  }
  ClearRow(app, 21);
  ClearRow(app, 22);
  return true;
}

int RunOn(Console& con, const std::string& tail, const std::optional<Handover>& job, bool named) {
  App app(con, kMaxPtsLimit, con.FreeMemory(), Switches::FromTail(tail));
  const bool mouse = ChooseColourSet(app);
  con.ClearScreen(0);
  con.PutTextAt(PadText(kBarText, kCols), 1, 1, app.colours().BarColour);
  DrawFrame(app);
  app.loop.ModeTitle = "CONTOUR";
  app.ShowStatus();
  if (mouse) {
    con.MousePointer();
    con.MouseShow();
  }
  int status = 0;
  if (LoadCompanionJob(app, job, named, status)) {
    app.settings.PrToggle = true;
    app.ShowStatus();
    ContSettings cs;
    std::string texts[8] = {"1", "5", "", "0", "", "C", "", "0"};
    while (ContourJob(app, job->directory, cs, texts)) {
    }
  }
  con.MouseHide();
  return status;
}

}  // namespace

int RunCont(Console& con, const std::string& tail) {
  // PLATRIX finds the transfer file as it left it and reloads the job: cont never changes it.
  return RunOn(con, tail, ReadHandover(con), false);
}

int RunContOnJob(Console& con, const std::string& tail, const std::string& job) {
  return RunOn(con, tail, JobOnCommandLine(job), true);
}

}  // namespace platrix
