// plot's command-line run read back by independent tools: poppler's pdfinfo and pdftotext for
// the PDF, python's xml for the SVG, libpng for the PNG; and its refusals.
#include "plot/plot.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/store.h"
#include "formats/configfile.h"
#include "formats/jobfile.h"
#include "plot/draw.h"
#include "plot/sheet.h"
#include "png_reader.h"
#include "scenario.h"

namespace platrix {
namespace {

using test::TempDir;

// The lot of the README's worked example, saved as LOT1.QPF and LOT1.LAY in dir.
void SaveLot(const TempDir& dir, Store& store) {
  const double pts[][2] = {{5000, 5000}, {5000, 5200}, {5150, 5200}, {5250, 5100}, {5150, 5000}};
  for (int n = 1; n <= 5; ++n) store.StorePoint(n, pts[n - 1][0], pts[n - 1][1], false, "");
  store.PointTable[1].Elevation = 100;
  store.SetDescription(1, "CORNER");
  for (int n = 1; n <= 5; ++n) store.AddLine(n, n % 5 + 1);
  store.BuildPlotList();
  dir.Write("LOT1.QPF", WriteQpf(store));
  dir.Write("LOT1.LAY", WriteLay(store));
}

struct ShellRun {
  int status = -1;
  std::string out;  // standard output and error together
};

ShellRun Shell(const TempDir& dir, const std::string& command) {
  ShellRun r;
  const std::string full = "cd '" + dir.path() + "' && " + command + " 2>&1";
  if (std::FILE* p = popen(full.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  return r;
}

ShellRun Plot(const TempDir& dir, const std::string& args) {
  return Shell(dir, std::string("'") + PLATRIX_PLOT_BINARY + "' " + args);
}

struct Word {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

std::vector<Word> PdfWords(const TempDir& dir, const std::string& pdf) {
  const ShellRun r = Shell(dir, "pdftotext -bbox " + pdf + " -");
  std::vector<Word> out;
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), word);
       it != std::sregex_iterator(); ++it)
    out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                   std::stod((*it)[4]), (*it)[5]});
  return out;
}

// The figures PLATRIX prints for a course, in the marks the sheet writes them with.
TEST(PlotProgram, ThePdfIsTheSheetWithEachCoursesFiguresNearItsMidpoint) {
  TempDir dir;
  Store store(100);
  SaveLot(dir, store);
  const ShellRun r = Plot(dir, "--sheet ANSI-A --scale 50 --pdf OUT.PDF LOT1.QPF");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(Shell(dir, "pdfinfo OUT.PDF").out.find("Page size:       792 x 612 pts"),
            std::string::npos);

  SheetSettings s;
  s.sheet = "ANSI-A";
  s.feetPerInch = 50;
  const Sheet sheet = LayOutSheet(store, Settings{}, s, FontTextWidth).sheet;
  const std::vector<Word> words = PdfWords(dir, "OUT.PDF");
  // The level course 1-2 and the upright one 2-3: each word of its text stands above the
  // line's midpoint, within the drawing area.
  struct Expect {
    int from, to;
    std::vector<std::string> words;
  };
  const PointRecord* p = store.PointTable.data();
  for (const Expect& e : {Expect{1, 2, {"N", "90°00'00\"", "E", "200.000'"}},
                          Expect{2, 3, {"N", "0°00'00\"", "E", "150.000'"}}}) {
    const double mx = sheet.X((p[e.from].Easting() + p[e.to].Easting()) / 2);
    const double my = sheet.Y((p[e.from].Northing() + p[e.to].Northing()) / 2);
    for (const std::string& w : e.words) {
      std::string xml = std::regex_replace(w, std::regex("'"), "&apos;");
      xml = std::regex_replace(xml, std::regex("\""), "&quot;");
      bool found = false;
      for (const Word& k : words) {
        if (k.text != xml) continue;
        const double cx = (k.xMin + k.xMax) / 2, cy = (k.yMin + k.yMax) / 2;
        if (std::abs(cx - mx) > 70 || std::abs(cy - my) > 70) continue;
        // Above: on the north side of a level line, the west side of a vertical one.
        if (e.from == 1) {
          EXPECT_LT(k.yMax, my + 1) << w;
          EXPECT_GT(k.yMax, my - 10) << w;
        } else {
          EXPECT_LT(k.xMax, mx + 1) << w;
          EXPECT_GT(k.xMax, mx - 10) << w;
        }
        EXPECT_GT(k.xMin, sheet.drawing.left);
        EXPECT_LT(k.yMax, sheet.drawing.bottom);
        found = true;
      }
      EXPECT_TRUE(found) << w << " of " << e.from << "-" << e.to;
    }
  }
  // The point label and the title block are there too (a diagonal text comes out of pdftotext
  // in pieces).
  std::string all;
  for (const Word& k : words) all += k.text + " ";
  for (const char* w : {"CORNER", "100.000", "SCALE:", "FEET"})
    EXPECT_NE(all.find(w), std::string::npos) << w;
}

TEST(PlotProgram, TheSvgMeasuresTheDistanceAtTheScaleAndThePngHasTheDpi) {
  TempDir dir;
  Store store(100);
  SaveLot(dir, store);
  const ShellRun r =
      Plot(dir, "--sheet ANSI-A --scale 50 --svg OUT.SVG --png OUT.PNG --dpi 120 LOT1.QPF");
  ASSERT_EQ(r.status, 0) << r.out;
  const ShellRun py = Shell(
      dir, "python3 '" + std::string(PLATRIX_SOURCE_DIR) + "/tests/plot/svg_lines.py' OUT.SVG");
  ASSERT_EQ(py.status, 0) << py.out;
  std::istringstream in(py.out);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "792pt 612pt 0 0 792 612");
  SheetSettings s;
  s.sheet = "ANSI-A";
  s.feetPerInch = 50;
  const Sheet sheet = LayOutSheet(store, Settings{}, s, FontTextWidth).sheet;
  const PointRecord* p = store.PointTable.data();
  const double x1 = sheet.X(p[1].Easting()), y1 = sheet.Y(p[1].Northing());
  const double x2 = sheet.X(p[2].Easting()), y2 = sheet.Y(p[2].Northing());
  bool found = false;
  double a, b, c, d;
  while (in >> a >> b >> c >> d) {
    const bool forward = std::hypot(a - x1, b - y1) < 0.01 && std::hypot(c - x2, d - y2) < 0.01;
    const bool back = std::hypot(a - x2, b - y2) < 0.01 && std::hypot(c - x1, d - y1) < 0.01;
    if (!forward && !back) continue;
    found = true;
    // 200 feet at 50 feet to the inch: 4 inches, 101.6 mm (one unit is a point).
    EXPECT_NEAR(std::hypot(c - a, d - b) * 25.4 / 72, 101.6, 0.01);
  }
  EXPECT_TRUE(found);

  std::FILE* f = std::fopen(dir.file("OUT.PNG").c_str(), "rb");
  ASSERT_TRUE(f);
  unsigned char head[24];
  ASSERT_EQ(std::fread(head, 1, 24, f), 24u);
  std::fclose(f);
  auto be32 = [&](int at) {
    return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
  };
  EXPECT_EQ(be32(16), 11 * 120);
  EXPECT_EQ(be32(20), 8.5 * 120);
}

TEST(PlotProgram, BadInputsEndWithStatusTwoAndOneLine) {
  TempDir dir;
  Store store(100);
  SaveLot(dir, store);
  dir.Write("EMPTY.QPF", "");
  Store one(10);
  one.StorePoint(1, 5000, 5000, false, "");
  dir.Write("ONE.QPF", WriteQpf(one));
  struct Case {
    const char* args;
    const char* message;  // a part of the one line
  };
  for (const Case& c : {
           Case{"--sheet ANSI-F --pdf X.PDF LOT1.QPF", "unknown sheet size ANSI-F"},
           Case{"--scale fifty --pdf X.PDF LOT1.QPF", "not a scale: fifty"},
           Case{"--sheet ANSI-A --scale 20 --pdf X.PDF LOT1.QPF",
                "the largest scale that fits is 1\" = 50'"},
           Case{"--pdf X.PDF MISSING.QPF", "MISSING.QPF"},
           Case{"--pdf X.PDF EMPTY.QPF", "EMPTY.QPF"},
           Case{"--pdf LOT1.QPF LOT1.QPF", "will not write the PDF LOT1.QPF"},
           Case{"--pdf X.PDF --svg lot1.lay LOT1.QPF", "will not write the SVG lot1.lay"},
           Case{"--pdf nowhere/X.PDF LOT1.QPF", "cannot write nowhere/X.PDF"},
       }) {
    const ShellRun r = Plot(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
  // Nothing was written by the refused runs, and the job is as it was.
  EXPECT_FALSE(std::filesystem::exists(dir.file("X.PDF")));
  EXPECT_EQ(dir.Read("LOT1.QPF"), WriteQpf(store));
  // A job of a single point is plotted at the scale given.
  EXPECT_EQ(Plot(dir, "--scale 20 --pdf ONE.PDF ONE.QPF").status, 0);
}

// A plain file gets the PDF when it is new or an earlier sheet; one that holds the running report
// is never replaced by a drawing.
TEST(PlotProgram, PrintSendsThePdfToTheCommandOrToAFileThatHoldsNoReport) {
  TempDir dir;
  Store store(100);
  SaveLot(dir, store);
  ShellRun r = Plot(dir, "--print --printer '|dd of=PIPED.PDF status=none' LOT1.QPF");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(Shell(dir, "pdfinfo PIPED.PDF").out.find("1224 x 792 pts"), std::string::npos);
  r = Plot(dir, "--sheet ANSI-A --print --printer OUT.PRN LOT1.QPF");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(Shell(dir, "pdfinfo OUT.PRN").out.find("792 x 612 pts"), std::string::npos);
  r = Plot(dir, "--sheet ANSI-B --print --printer OUT.PRN LOT1.QPF");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(Shell(dir, "pdfinfo OUT.PRN").out.find("1224 x 792 pts"), std::string::npos);
  dir.Write("REPORT.PRN", "an old report\n");
  r = Plot(dir, "--print --printer REPORT.PRN LOT1.QPF");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("holds the printed report"), std::string::npos) << r.out;
  EXPECT_EQ(dir.Read("REPORT.PRN"), "an old report\n");
  r = Plot(dir, "--print --printer lot1.qpf LOT1.QPF");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(dir.Read("LOT1.QPF"), WriteQpf(store));
}

TEST(PlotProgram, SheetSettingsComeFromPlotIniAndTheCommandLineWins) {
  TempDir dir;
  Store store(100);
  SaveLot(dir, store);
  Store layers(10);
  SheetSettings s;
  s.sheet = "ANSI-B";
  s.feetPerInch = 40;
  s.project = "MAPLE ESTATES";
  dir.Write("plot.ini", FormatPlotIni(layers, FormatSheetSettings(s)));
  ASSERT_EQ(Plot(dir, "--pdf OUT.PDF LOT1.QPF").status, 0);
  EXPECT_NE(Shell(dir, "pdfinfo OUT.PDF").out.find("1224 x 792 pts"), std::string::npos);
  std::string all;
  for (const Word& k : PdfWords(dir, "OUT.PDF")) all += k.text + " ";
  EXPECT_NE(all.find("MAPLE ESTATES"), std::string::npos);
  EXPECT_NE(all.find("1&quot; = 40&apos;"), std::string::npos);
  ASSERT_EQ(Plot(dir, "--sheet A4 --portrait --scale 1:1200 --pdf OUT.PDF LOT1.QPF").status, 0);
  EXPECT_NE(Shell(dir, "pdfinfo OUT.PDF").out.find("595.276 x 841.89 pts"), std::string::npos);
}

// A slope rising 0.1 ft a foot northward, shots every 20 ft over 100 by 100 ft from 5000 N,
// 5000 E, and its contours made by cont beside it as SLOPE-CONT.DXF: every contour level, the
// index one at 105 along the northing 5050.
void SaveSlopeWithContours(const TempDir& dir) {
  Store store(100);
  int n = 1;
  for (int i = 0; i <= 5; ++i)
    for (int j = 0; j <= 5; ++j, ++n) {
      store.StorePoint(n, 5000 + 20.0 * i, 5000 + 20.0 * j, false, "");
      store.PointTable[static_cast<size_t>(n)].Elevation = static_cast<float>(100 + 2.0 * i);
    }
  store.HighPt = n - 1;
  store.BuildPlotList();
  dir.Write("SLOPE.QPF", WriteQpf(store));
  dir.Write("SLOPE.LAY", WriteLay(store));
  const ShellRun cont = Shell(dir, std::string("'") + PLATRIX_CONT_BINARY +
                                       "' --interval 1 --index 5 --dxf SLOPE-CONT.DXF SLOPE.QPF");
  ASSERT_EQ(cont.status, 0) << cont.out;
}

struct Stroke {
  double width;
  std::string colour;
  double x0, y0, x1, y1;
};

std::vector<Stroke> SvgStrokes(const TempDir& dir, const std::string& svg) {
  const ShellRun py = Shell(
      dir, "python3 '" + std::string(PLATRIX_SOURCE_DIR) + "/tests/plot/svg_strokes.py' " + svg);
  EXPECT_EQ(py.status, 0) << py.out;
  std::istringstream in(py.out);
  std::vector<Stroke> out;
  Stroke k;
  while (in >> k.width >> k.colour >> k.x0 >> k.y0 >> k.x1 >> k.y1) out.push_back(k);
  return out;
}

constexpr const char* kContourRgb = "rgb(54.509804%,35.294118%,16.862745%)";

// cont's drawing beside the job is on the sheet at the scale: the index contours heavier, their
// elevations printed where they lie.
TEST(PlotContours, ContsDrawingIsOnTheSheetIndexHeavierAndLabelled) {
  TempDir dir;
  SaveSlopeWithContours(dir);
  const ShellRun r = Plot(dir, "--sheet ANSI-A --scale 20 --pdf OUT.PDF --svg OUT.SVG SLOPE.QPF");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  // The sheet's centre is the job's (5050 N, 5050 E); at 20 ft to the inch a foot is 3.6 points.
  SheetSettings s;
  s.sheet = "ANSI-A";
  s.feetPerInch = 20;
  Store frame(4);
  frame.StorePoint(1, 5000, 5000, false, "");
  frame.StorePoint(2, 5100, 5100, false, "");
  frame.BuildPlotList();
  const Sheet sheet = LayOutSheet(frame, Settings{}, s, FontTextWidth).sheet;

  int labels = 0;
  for (const Word& w : PdfWords(dir, "OUT.PDF")) {
    if (w.text != "105") continue;
    ++labels;
    // On the contour's line (5050 N), between the job's east and west edges.
    EXPECT_NEAR((w.yMin + w.yMax) / 2, sheet.Y(5050), 2.5);
    EXPECT_GT(w.xMin, sheet.X(5000));
    EXPECT_LT(w.xMax, sheet.X(5100));
  }
  EXPECT_GE(labels, 1);

  // Level strokes in the contour colour at each foot of rise: every fifth foot (5000, 5050 and
  // 5100 N) at the index width, the others at the minor width.
  int index = 0, minor = 0;
  for (const Stroke& k : SvgStrokes(dir, "OUT.SVG")) {
    if (k.colour != kContourRgb) continue;
    EXPECT_NEAR(k.y0, k.y1, 1e-3);
    const double north = 5050 - (k.y0 - sheet.Y(5050)) / 3.6;
    EXPECT_NEAR(north, std::round(north / 10) * 10, 0.01) << "a contour every 10 ft north";
    if (std::abs(std::remainder(north - 5000, 50)) < 0.01) {
      EXPECT_NEAR(k.width, 0.5 * 72 / 25.4, 1e-3);
      ++index;
    } else {
      EXPECT_NEAR(k.width, 0.18 * 72 / 25.4, 1e-3);
      ++minor;
    }
  }
  EXPECT_GE(index, 3) << "the index contour at 5050 N is broken by its label";
  EXPECT_GE(minor, 8);
}

// The contour drawing is the user's choice: none, or another file; an output never takes its
// place; a damaged one leaves the sheet without contours and says so in one line.
TEST(PlotContours, OffAnotherFileRefusedOutputsAndADamagedDrawing) {
  TempDir dir;
  SaveSlopeWithContours(dir);
  const std::string drawing = dir.Read("SLOPE-CONT.DXF");
  auto contourStrokes = [&dir](const std::string& svg) {
    int n = 0;
    for (const Stroke& k : SvgStrokes(dir, svg)) n += k.colour == kContourRgb;
    return n;
  };
  ASSERT_EQ(Plot(dir, "--scale 20 --no-contours --svg OFF.SVG SLOPE.QPF").status, 0);
  EXPECT_EQ(contourStrokes("OFF.SVG"), 0);

  dir.Write("OTHER.DXF", drawing);
  dir.Write("SLOPE-CONT.DXF", drawing.substr(0, drawing.size() / 2));
  ASSERT_EQ(Plot(dir, "--scale 20 --contours OTHER.DXF --svg OTHER.SVG SLOPE.QPF").status, 0);
  EXPECT_GT(contourStrokes("OTHER.SVG"), 8);

  const ShellRun cut = Plot(dir, "--scale 20 --svg CUT.SVG --pdf CUT.PDF SLOPE.QPF");
  EXPECT_EQ(cut.status, 0) << cut.out;
  EXPECT_EQ(std::count(cut.out.begin(), cut.out.end(), '\n'), 1) << cut.out;
  EXPECT_NE(cut.out.find("SLOPE-CONT.DXF is damaged at line"), std::string::npos) << cut.out;
  EXPECT_NE(cut.out.find("the sheet is drawn without contours"), std::string::npos) << cut.out;
  EXPECT_EQ(contourStrokes("CUT.SVG"), 0);
  EXPECT_NE(Shell(dir, "pdfinfo CUT.PDF").out.find("Page size"), std::string::npos);

  for (const char* off : {"", "--no-contours "}) {
    const ShellRun over =
        Plot(dir, std::string("--scale 20 ") + off + "--svg SLOPE-CONT.DXF SLOPE.QPF");
    EXPECT_EQ(over.status, 2) << off;
    EXPECT_NE(over.out.find("will not write the SVG SLOPE-CONT.DXF"), std::string::npos)
        << over.out;
  }
  EXPECT_EQ(dir.Read("SLOPE-CONT.DXF"), drawing.substr(0, drawing.size() / 2));
}

// The README's picture of the sheet is the worked example's lot at 1" = 50' on ANSI A, rendered
// from the PDF by poppler; PLATRIX_UPDATE_DOCS=1 writes it anew after a change of the sheet.
TEST(PlotProgram, TheReadmePictureIsTheWorkedExamplesSheet) {
  TempDir dir;
  Store store(100);
  SaveLot(dir, store);
  ASSERT_EQ(Plot(dir, "--sheet ANSI-A --scale 50 --project 'LOT 1' --pdf LOT1.PDF LOT1.QPF").status,
            0);
  ASSERT_EQ(Shell(dir, "pdftoppm -png -r 60 -singlefile LOT1.PDF sheet").status, 0);
  const std::string picture = std::string(PLATRIX_SOURCE_DIR) + "/docs/plot-sheet.png";
  if (std::getenv("PLATRIX_UPDATE_DOCS")) {
    std::filesystem::copy_file(dir.file("sheet.png"), picture,
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::ifstream kept(picture, std::ios::binary);
  ASSERT_TRUE(kept) << picture;
  const std::string keptBytes((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_TRUE(keptBytes == dir.Read("sheet.png"))
      << "docs/plot-sheet.png is not the sheet plot draws; run the test with PLATRIX_UPDATE_DOCS=1";
}

}  // namespace
}  // namespace platrix
