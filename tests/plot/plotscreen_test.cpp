// plot on its screen, run headless from key scripts: the settings keys, the PDF beside the job,
// the layer screen writing plot.ini for PLATRIX, the preview; and plot started from PLATRIX's
// Modules menu.
#include "plot/plotscreen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <tuple>

#include "core/store.h"
#include "formats/configfile.h"
#include "formats/jobfile.h"
#include "plot/sheet.h"
#include "scenario.h"

namespace platrix {
namespace {

using test::Lines;
using test::RunProgram;
using test::Scenario;
using test::ScenarioOptions;
using test::TempDir;

std::pair<std::string, std::string> LotFiles() {
  Store s(100);
  const double pts[][2] = {{5000, 5000}, {5000, 5200}, {5150, 5200}, {5250, 5100}, {5150, 5000}};
  for (int n = 1; n <= 5; ++n) s.StorePoint(n, pts[n - 1][0], pts[n - 1][1], false, "");
  for (int n = 1; n <= 5; ++n) s.AddLine(n, n % 5 + 1);
  return {WriteQpf(s), WriteLay(s)};
}

ScenarioOptions Handed() {
  ScenarioOptions o;
  const auto [qpf, lay] = LotFiles();
  o.files = {{"LOT1.QPF", qpf}, {"LOT1.LAY", lay}, {"zvtrnsfr.tmp", Lines({"", "LOT1.QPF"})}};
  return o;
}

TEST(PlotScreen, SettingsKeysThePdfBesideTheJobAndPlotIni) {
  Scenario s("SANSI-A<Enter>C50<Enter>TLOT 1<Enter>ACME<Enter><Esc>P<Snap plotted><Enter><Esc>",
             Handed(), RunPlotScreen);
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_EQ(s.status(), 0);
  const std::string screen = s.dir().Read("plotted.txt");
  EXPECT_NE(screen.find("Sheet        : ANSI-A  landscape  11 x 8.5 in"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Scale        : 1\" = 50'"), std::string::npos);
  EXPECT_NE(screen.find("LOT1.PDF WRITTEN"), std::string::npos) << screen;
  const std::string pdf = s.dir().Read("LOT1.PDF");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // plot.ini keeps the settings after the layer lines PLATRIX reads.
  const std::string ini = s.dir().Read("plot.ini");
  SheetSettings back;
  ParseSheetSettings(PlotIniTrailer(ini), back);
  EXPECT_EQ(back.sheet, "ANSI-A");
  EXPECT_EQ(back.feetPerInch, 50);
  EXPECT_EQ(back.project, "LOT 1");
  EXPECT_EQ(back.client, "ACME");
  // The transfer file is left for PLATRIX to reload the job.
  EXPECT_EQ(s.dir().Read("zvtrnsfr.tmp"), Lines({"", "LOT1.QPF"}));
}

// X and U turn the long course texts and the curve data between their tables and beside the
// lines, shown on the screen and kept in plot.ini; pressed again they go back.
TEST(PlotScreen, LongTextsAndCurveDataToggleAndAreKept) {
  Scenario s("XU<Snap beside>XU<Snap tables>XU<Esc>", Handed(), RunPlotScreen);
  EXPECT_TRUE(s.scriptUsedUp());
  const std::string beside = s.dir().Read("beside.txt"), tables = s.dir().Read("tables.txt");
  EXPECT_NE(beside.find("Long texts   : beside, with a leader    Curve data: beside the arc"),
            std::string::npos)
      << beside;
  EXPECT_NE(tables.find("Long texts   : line table    Curve data: curve table"), std::string::npos)
      << tables;
  SheetSettings back;
  ParseSheetSettings(PlotIniTrailer(s.dir().Read("plot.ini")), back);
  EXPECT_EQ(back.longText, LongText::Leader);
  EXPECT_FALSE(back.curvesInTable);
}

// A contour drawing in cont's form: one index contour at 105 across the lot, one minor.
std::string LotContours() {
  std::string out = "  0\nSECTION\n  2\nENTITIES\n";
  for (const auto& [layer, y, z] : {std::tuple{"CONTOUR-INDEX", "5075.0", "105.0"},
                                    std::tuple{"CONTOUR-MINOR", "5100.0", "106.0"}}) {
    out += std::string("  0\nPOLYLINE\n  8\n") + layer + "\n 66\n1\n 70\n8\n";
    for (const char* x : {"5000.0", "5200.0"})
      out += std::string("  0\nVERTEX\n  8\n") + layer + "\n 10\n" + x + "\n 20\n" + y + "\n 30\n" +
             z + "\n 70\n32\n";
    out += std::string("  0\nSEQEND\n  8\n") + layer + "\n";
  }
  return out + "  0\nENDSEC\n  0\nEOF\n";
}

// cont's drawing beside the job is read and drawn; K turns it off and on, kept in plot.ini; a
// damaged one is named in one line and the sheet is still made, without it.
TEST(PlotScreen, ContsDrawingBesideTheJobOnTheSheet) {
  ScenarioOptions o = Handed();
  o.files.push_back({"LOT1-CONT.DXF", LotContours()});
  Scenario s("<Snap read>K<Snap off>K<Snap on>P<Enter><Esc>", o, RunPlotScreen);
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_NE(s.dir().Read("read.txt").find("Contours     : LOT1-CONT.DXF, 2 contours"),
            std::string::npos)
      << s.dir().Read("read.txt");
  EXPECT_NE(s.dir().Read("off.txt").find("Contours     : off (LOT1-CONT.DXF)"), std::string::npos);
  SheetSettings back;
  ParseSheetSettings(PlotIniTrailer(s.dir().Read("plot.ini")), back);
  EXPECT_TRUE(back.contours);
  // The sheet is written with them.
  EXPECT_NE(s.dir().Read("LOT1.PDF").find("%PDF-"), std::string::npos);

  ScenarioOptions d = Handed();
  d.files.push_back({"LOT1-CONT.DXF", LotContours().substr(0, 120)});
  Scenario damaged("<Snap damaged>P<Snap plotted><Enter><Esc>", d, RunPlotScreen);
  EXPECT_TRUE(damaged.scriptUsedUp());
  EXPECT_NE(damaged.dir().Read("damaged.txt").find("LOT1-CONT.DXF IS DAMAGED AT LINE"),
            std::string::npos)
      << damaged.dir().Read("damaged.txt");
  EXPECT_NE(damaged.dir().Read("plotted.txt").find("LOT1.PDF WRITTEN"), std::string::npos);
}

// What a command run in dir prints.
std::string Shell(const TempDir& dir, const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(("cd '" + dir.path() + "' && " + command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The strokes of an SVG in dir: "width colour x0 y0 x1 y1" lines.
std::string SvgStrokes(const TempDir& dir, const std::string& svg) {
  return Shell(
      dir, "python3 '" + std::string(PLATRIX_SOURCE_DIR) + "/tests/plot/svg_strokes.py' " + svg);
}

// The pens screen: layer 1's pen to 1 mm (a width of 0 refused first), its colour, its courses
// not annotated; Esc at layer 2 keeps what was typed. plot.ini holds it, the screen's next
// sheet and the command line's follow it.
TEST(PlotScreen, PensColoursAndAnnotationSwitchesKeptAndHonoured) {
  Scenario s(
      "N<Snap pens>0<Enter><Snap refused>1<Enter>c00000<Enter>N<Enter><Enter><Snap done>"
      "<Esc>P<Enter><Esc>",
      Handed(), RunPlotScreen);
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_NE(s.dir().Read("pens.txt").find("1  CONTROL    0.35    000000   Y        Y"),
            std::string::npos)
      << s.dir().Read("pens.txt");
  EXPECT_NE(s.dir().Read("refused.txt").find("NOT A PEN WIDTH"), std::string::npos);
  EXPECT_NE(s.dir().Read("done.txt").find("1  CONTROL    1       C00000   N        Y"),
            std::string::npos)
      << s.dir().Read("done.txt");
  SheetSettings back;
  ParseSheetSettings(PlotIniTrailer(s.dir().Read("plot.ini")), back);
  EXPECT_EQ(back.pen[1], 1);
  EXPECT_EQ(back.colour[1], 0xC00000u);
  EXPECT_FALSE(back.annotateLines[1]);
  EXPECT_TRUE(back.labelPoints[1]);
  EXPECT_EQ(back.pen[2], SheetSettings{}.pen[2]);
  // The screen's sheet has no course figures; the command line's draws the lot's lines with
  // the new pen, 1 mm (2.835 points) in C00000.
  const std::string words = Shell(s.dir(), "pdftotext LOT1.PDF -");
  EXPECT_EQ(words.find("200.000"), std::string::npos) << words;
  EXPECT_NE(words.find("SCALE"), std::string::npos) << words;
  Shell(s.dir(), std::string("'") + PLATRIX_PLOT_BINARY + "' --svg OUT.SVG LOT1.QPF");
  EXPECT_NE(SvgStrokes(s.dir(), "OUT.SVG").find("2.834646 rgb(75.294118%,0%,0%)"),
            std::string::npos)
      << SvgStrokes(s.dir(), "OUT.SVG");
}

// F chooses the files P writes beside the job (none is refused) and the PNG's resolution.
// Past the seven layers: the contours' pens and colour, and what the point labels show.
TEST(PlotScreen, ThePensScreenEndsWithTheContoursAndThePointLabels) {
  std::string keys = "N";
  for (int layer = 1; layer <= 7; ++layer) keys += "<Enter><Enter><Enter><Enter>";
  keys += "0.25<Enter>0.7<Enter>336699<Enter><Enter>N<Enter><Snap done><Enter><Esc>";
  Scenario s(keys, Handed(), RunPlotScreen);
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_NE(
      s.dir().Read("done.txt").find("Point labels show: number Y  elevation N  description Y"),
      std::string::npos)
      << s.dir().Read("done.txt");
  SheetSettings back;
  ParseSheetSettings(PlotIniTrailer(s.dir().Read("plot.ini")), back);
  EXPECT_EQ(back.minorPen, 0.25);
  EXPECT_EQ(back.indexPen, 0.7);
  EXPECT_EQ(back.contourColour, 0x336699u);
  EXPECT_TRUE(back.showNumbers);
  EXPECT_FALSE(back.showElevations);
  EXPECT_TRUE(back.showDescriptions);
  EXPECT_EQ(back.pen, SheetSettings{}.pen);
}

TEST(PlotScreen, TheOutputsChosenAreWrittenTogether) {
  Scenario s(
      "FN<Enter>N<Enter>N<Enter><Snap none>"
      "F<Enter>Y<Enter>Y<Enter>100<Enter><Snap chosen>P<Snap written><Enter><Esc>",
      Handed(), RunPlotScreen);
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_NE(s.dir().Read("none.txt").find("NO OUTPUT CHOSEN"), std::string::npos)
      << s.dir().Read("none.txt");
  EXPECT_NE(
      s.dir().Read("chosen.txt").find("Output       : LOT1.PDF  LOT1.SVG  LOT1.PNG (100 dpi)"),
      std::string::npos)
      << s.dir().Read("chosen.txt");
  EXPECT_NE(s.dir().Read("written.txt").find("LOT1.PDF, LOT1.SVG, LOT1.PNG WRITTEN"),
            std::string::npos)
      << s.dir().Read("written.txt");
  EXPECT_NE(Shell(s.dir(), "pdfinfo LOT1.PDF").find("1224 x 792 pts"), std::string::npos);
  EXPECT_NE(SvgStrokes(s.dir(), "LOT1.SVG").find("rgb(0%,0%,0%)"), std::string::npos);
  // The PNG at 100 dpi: ANSI B on its side, 17 by 11 inches.
  const std::string png = s.dir().Read("LOT1.PNG");
  ASSERT_GE(png.size(), 24u);
  auto be32 = [&png](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 1700);
  EXPECT_EQ(be32(20), 1100);
  SheetSettings back;
  ParseSheetSettings(PlotIniTrailer(s.dir().Read("plot.ini")), back);
  EXPECT_TRUE(back.pdf && back.svg && back.png);
  EXPECT_EQ(back.dpi, 100);
}

TEST(PlotScreen, PrintSendsTheSheetToThePrinterDestination) {
  Scenario s("R<Snap sent><Enter><Esc>", Handed(), RunPlotScreen);
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_NE(s.dir().Read("sent.txt").find("SHEET SENT TO THE PRINTER"), std::string::npos);
  EXPECT_EQ(s.dir().Read("REPORT.PRN").substr(0, 5), "%PDF-");
}

TEST(PlotScreen, TheLayerScreenWritesWhatPlatrixReads) {
  // Layer 1 renamed with line type 3, a name with a blank refused and typed over, layer 2
  // given line type 5.
  Scenario s(
      "LBOUNDS<Enter>3<Enter>MY TOPO<Enter><Snap refused>"
      "TOPO2  <Enter>5<Enter><Esc><Esc>",
      Handed(), RunPlotScreen);
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_NE(s.dir().Read("refused.txt").find("NOT A LAYER NAME"), std::string::npos);
  Store read(10);
  ParsePlotIni(s.dir().Read("plot.ini"), read);
  EXPECT_EQ(read.LayerName[1], "BOUNDS   ");
  EXPECT_EQ(read.LayerLinetype[1], 3);
  EXPECT_EQ(read.LayerName[2], "TOPO2    ");
  EXPECT_EQ(read.LayerLinetype[2], 5);
  EXPECT_EQ(read.LayerName[3], "BOUNDARY ");
}

TEST(PlotScreen, ThePreviewShowsTheSheetAndPansAndZooms) {
  Scenario s("V<Snap whole><PgUp><Snap zoomed><Esc><Snap back><Esc>", Handed(), RunPlotScreen);
  EXPECT_TRUE(s.scriptUsedUp());
  const std::string whole = s.dir().Read("whole.png"), zoomed = s.dir().Read("zoomed.png");
  EXPECT_FALSE(whole.empty());
  EXPECT_FALSE(zoomed.empty());
  EXPECT_NE(whole, zoomed);
  EXPECT_NE(s.dir().Read("whole.txt").find("PgUp zoom in"), std::string::npos);
  EXPECT_NE(s.dir().Read("back.txt").find("P=Plot  R=pRint"), std::string::npos);
}

TEST(PlotScreen, NoJobHandedOverSaysSo) {
  ScenarioOptions o;
  Scenario s("<Snap none><Enter>", o, RunPlotScreen);
  EXPECT_NE(s.dir().Read("none.txt").find("NO QPF FILE HANDED OVER"), std::string::npos);
}

// PLATRIX's Modules menu starts plot (a plot in the job folder that runs the real one on its
// own key script), and comes back with the job reloaded.
TEST(PlotFromPlatrix, TheModulesMenuStartsPlotAndReloadsTheJob) {
  TempDir dir;
  const auto [qpf, lay] = LotFiles();
  dir.Write("LOT1.QPF", qpf);
  dir.Write("LOT1.LAY", lay);
  dir.Write("zvtrnsfr.tmp", Lines({"", "LOT1.QPF"}));
  dir.Write("plot", std::string("#!/bin/sh\nexec '") + PLATRIX_PLOT_BINARY +
                        "' --keys plot.keys --snap-dir . \"$@\"\n");
  ::chmod(dir.file("plot").c_str(), 0755);
  dir.Write("plot.keys", "P<Enter><Esc>");
  dir.Write("keys.txt",
            "<Right><Right><Right><Right><Right><Right><Right>P<Enter><Enter><Snap back>");
  const auto run = RunProgram(dir, {"--keys", "keys.txt", "--snap-dir", ".", "/L"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.Read("LOT1.PDF").substr(0, 5), "%PDF-");
  EXPECT_TRUE(std::filesystem::exists(dir.file("plot.ini")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("zvtrnsfr.tmp"))) << "taken on the way back";
  EXPECT_NE(dir.Read("back.txt").find("LOT1.QPF"), std::string::npos);
}

}  // namespace
}  // namespace platrix
