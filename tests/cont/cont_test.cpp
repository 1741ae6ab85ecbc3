// cont as a user runs it: on the screen from a key script, started from PLATRIX's Modules
// menu, and its command line read.
#include "cont/cont.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cases.h"
#include "core/store.h"
#include "formats/jobfile.h"
#include "png_reader.h"
#include "scenario.h"

namespace platrix {
namespace {

using test::Lines;
using test::TempDir;

// A dome of 7 x 7 shots every 20 ft (z = 120 - 0.0008 r^2 about the middle), and a control
// point without an elevation.
std::pair<std::string, std::string> DomeJob() {
  Store s(kMaxPtsLimit);
  int n = 1;
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j, ++n) {
      const double x = 20.0 * i, y = 20.0 * j;
      s.StorePoint(n, 5000 + y, 5000 + x, false, "");
      s.PointTable[static_cast<size_t>(n)].Elevation =
          static_cast<float>(120 - 0.0008 * ((x - 60) * (x - 60) + (y - 60) * (y - 60)));
      s.PointTable[static_cast<size_t>(n)].Layer = 2;
      s.HighPt = n;
    }
  s.StorePoint(100, 4900, 4900, false, "");
  s.PointTable[100].Layer = 1;
  s.HighPt = 100;
  s.BuildPlotList();
  return {WriteQpf(s), WriteLay(s)};
}

std::vector<std::string> SplitText(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t from = 0, nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
    lines.push_back(text.substr(from, nl - from));
  return lines;
}

int RunCont(const TempDir& dir, const std::string& command) {
  const int status =
      std::system(("cd '" + dir.path() + "' && " + command + " >out.txt 2>err.txt").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// cont on the screen over `job` in dir, from the key script `keys`, printing to OUT.PRN.
int RunScreen(const TempDir& dir, const std::string& job, const std::string& keys) {
  dir.Write("keys.txt", keys);
  return RunCont(dir, std::string("'") + PLATRIX_CONT_BINARY +
                          "' --keys keys.txt --snap-dir . --printer OUT.PRN"
                          " --now 2027-01-02T06:30:00 " +
                          job);
}

// The dome written into dir as DOME.QPF and DOME.LAY; their bytes.
std::pair<std::string, std::string> WriteDome(const TempDir& dir) {
  auto job = DomeJob();
  dir.Write("DOME.QPF", job.first);
  dir.Write("DOME.LAY", job.second);
  return job;
}

// On the screen: the interval, the index, no breaklines, the whole hull; the report; a datum;
// the two files under the names offered. The job is never written.
TEST(ContScreen, ContoursAJobAndWritesTheFilesBesideIt) {
  TempDir dir;
  const auto [qpf, lay] = WriteDome(dir);
  ASSERT_EQ(RunScreen(dir, "DOME.QPF",
                      "<Enter><Enter><Enter><Enter><Enter><Enter><Snap report>T<Enter><Snap plot>"
                      "<Esc>110<Enter><Snap outside><Home>117<Enter><Snap volume><Esc>"
                      "<Enter><Enter><Snap files><Esc>"),
            0)
      << dir.Read("err.txt");
  const std::string report = dir.Read("report.txt");
  EXPECT_NE(report.find("POINTS USED           49"), std::string::npos) << report;
  EXPECT_NE(report.find("POINT 100: NO ELEVATION"), std::string::npos) << report;
  EXPECT_NE(report.find("Plot, C=Contours  T=with TIN  N=None: C"), std::string::npos) << report;
  // The plot: the job's points with the triangles (dark grey, 8) and the contours (brown, 6;
  // index light red, 12) over them.
  const testpng::PngImage plot = testpng::ReadPng(dir.file("plot.png"));
  ASSERT_TRUE(plot.ok);
  std::array<int, 16> count{};
  for (int y = 0; y < static_cast<int>(plot.height); ++y)
    for (int x = 0; x < static_cast<int>(plot.width); ++x) ++count[plot.At(x, y) & 15];
  EXPECT_GT(count[8], 500);
  EXPECT_GT(count[6], 500);
  EXPECT_GT(count[12], 40);
  // The dome runs from 114.24 at its corners to 120.
  EXPECT_NE(dir.Read("outside.txt").find("DATUM OUTSIDE 114.24 TO 120"), std::string::npos);
  EXPECT_NE(dir.Read("volume.txt").find("VOLUME TO DATUM 117.000"), std::string::npos)
      << dir.Read("volume.txt");
  const std::string files = dir.Read("files.txt");
  EXPECT_NE(files.find("CONTOUR DRAWING WRITTEN TO DOME-CONT.DXF"), std::string::npos) << files;
  EXPECT_NE(files.find("LANDXML SURFACE WRITTEN TO DOME-TIN.XML"), std::string::npos) << files;
  EXPECT_NE(dir.Read("DOME-CONT.DXF").find("CONTOUR-INDEX"), std::string::npos);
  EXPECT_NE(dir.Read("DOME-TIN.XML").find("<Faces>"), std::string::npos);
  EXPECT_EQ(dir.Read("DOME.QPF"), qpf);
  EXPECT_EQ(dir.Read("DOME.LAY"), lay);
  EXPECT_NE(dir.Read("OUT.PRN").find(" CUT  "), std::string::npos);
}

// A refused surface says why on the message row and asks again; a file named as the job is
// refused.
TEST(ContScreen, RefusalsOnTheScreen) {
  TempDir dir;
  Store s(kMaxPtsLimit);
  for (int n = 1; n <= 4; ++n) {
    s.StorePoint(n, 1000 + n, 1000 + 2 * n, false, "");
    s.PointTable[static_cast<size_t>(n)].Elevation = static_cast<float>(100 + n);
    s.HighPt = n;
  }
  dir.Write("LINE.QPF", WriteQpf(s));
  ASSERT_EQ(
      RunScreen(dir, "LINE.QPF", "<Enter><Enter><Enter><Enter><Enter><Enter><Snap refused><Esc>"),
      0);
  EXPECT_NE(dir.Read("refused.txt").find("NO SURFACE: ALL USABLE POINTS LIE ON ONE LINE"),
            std::string::npos)
      << dir.Read("refused.txt");

  const auto [qpf, lay] = WriteDome(dir);
  ASSERT_EQ(RunScreen(dir, "DOME.QPF",
                      "<Enter><Enter><Enter><Enter><Enter><Enter>N<Enter><Esc>"
                      "<Home>DOME.QPF<Del><Del><Del><Del><Del><Enter><Snap job><Esc><Esc>"),
            0);
  EXPECT_NE(dir.Read("job.txt").find("WILL NOT WRITE DOME.QPF"), std::string::npos)
      << dir.Read("job.txt");
  EXPECT_EQ(dir.Read("DOME.QPF"), qpf);
}

// The shots narrowed by their elevations (the dome's corners, 114.24, left out), and a
// boundary layer whose lines do not close refused.
TEST(ContScreen, ShotElevationsAndTheBoundaryLayer) {
  TempDir dir;
  WriteDome(dir);
  ASSERT_EQ(RunScreen(dir, "DOME.QPF",
                      "<Enter><Enter><Enter>115,200<Enter>0<Enter>0<Enter><Snap narrowed>N<Enter>"
                      "<Esc><Esc><Esc><Enter><Enter><Enter><Enter>3<Enter><Snap boundary><Esc>"),
            0);
  const std::string narrowed = dir.Read("narrowed.txt");
  EXPECT_NE(narrowed.find("POINT 1: ELEVATION OUTSIDE THE RANGE"), std::string::npos) << narrowed;
  EXPECT_NE(narrowed.find("LOWEST ELEVATION      115."), std::string::npos) << narrowed;
  EXPECT_NE(dir.Read("boundary.txt").find("NO SURFACE: THE BOUNDARY LAYER'S LINES DO NOT CLOSE"),
            std::string::npos)
      << dir.Read("boundary.txt");
}

// PLATRIX's Modules menu, coNtour: the job handed over in the transfer file, cont (here one in
// the job folder that runs the real one on its own key script) writes its files, and PLATRIX
// comes back with the job reloaded.
TEST(ContFromPlatrix, TheModulesMenuStartsCont) {
  TempDir dir;
  WriteDome(dir);
  dir.Write("zvtrnsfr.tmp", Lines({"", "DOME.QPF"}));
  dir.Write("cont", std::string("#!/bin/sh\nexec '") + PLATRIX_CONT_BINARY +
                        "' --keys cont.keys --snap-dir . --now 2027-01-02T06:30:00 \"$@\"\n");
  ::chmod(dir.file("cont").c_str(), 0755);
  dir.Write("cont.keys",
            "<Enter><Enter><Enter><Enter><Enter><Enter>N<Enter><Esc><Enter><Enter><Esc>");
  dir.Write("keys.txt",
            "<Right><Right><Right><Right><Right><Right><Right><Down><Enter><Enter><Snap back>");
  const auto run = test::RunProgram(dir, {"--keys", "keys.txt", "--snap-dir", ".", "--now",
                                          "2027-01-02T06:30:00", "--printer", "OUT.PRN", "/L"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(dir.file("DOME-CONT.DXF")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("DOME-TIN.XML")));
  EXPECT_NE(dir.Read("OUT.PRN").find(" CONTOURS AND SURFACE"), std::string::npos);
  EXPECT_NE(dir.Read("back.txt").find("DOME.QPF"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("zvtrnsfr.tmp"))) << "taken on the way back";
}

TEST(ContCommandLine, OptionsAndTheirValues) {
  struct Want {
    bool ok, batch;
  };
  const test::Row<std::vector<std::string>, Want> cases[] = {
      {{"JOB.QPF"}, {true, false}},
      {{"/l", "/e"}, {true, false}},
      {{"--interval", "2.5", "--index", "4", "--dxf", "A.DXF", "JOB.QPF"}, {true, true}},
      {{"--datum", "101.5", "--breaklines", "RIDGE,3", "JOB.QPF"}, {true, true}},
      {{"--interval", "0.05", "JOB.QPF"}, {false, false}},
      {{"--interval", "101", "JOB.QPF"}, {false, false}},
      {{"--interval", "1x", "JOB.QPF"}, {false, false}},
      {{"--index", "2.5", "JOB.QPF"}, {false, false}},
      {{"--range", "100", "JOB.QPF"}, {false, false}},
      {{"--range", "110,100", "JOB.QPF"}, {false, false}},
      {{"--pattern", ",", "JOB.QPF"}, {false, false}},
      {{"--dxf", "A.DXF"}, {false, false}},  // no job
      {{"--dxf"}, {false, false}},
      {{"--frobnicate", "JOB.QPF"}, {false, false}},
      {{"A.QPF", "B.QPF"}, {false, false}},
  };
  test::ForEachCase(cases, [](const auto& c) {
    ContCommandLine cl;
    std::string error;
    EXPECT_EQ(ParseContCommandLine(c.input, cl, error), c.want.ok) << c.input[0] << " " << error;
    if (c.want.ok) {
      EXPECT_EQ(cl.batch, c.want.batch) << c.input[0];
    }
  });
  ContCommandLine cl;
  std::string error;
  ASSERT_TRUE(ParseContCommandLine({"--interval", "2.5", "--index", "4", "--range", "90,120",
                                    "--datum", "101.5", "--breaklines", "RIDGE,3", "J.QPF"},
                                   cl, error));
  EXPECT_EQ(cl.settings.contours.interval, 2.5);
  EXPECT_EQ(cl.settings.contours.indexEvery, 4);
  EXPECT_EQ(cl.settings.contours.lowest, 90);
  EXPECT_EQ(cl.settings.contours.highest, 120);
  EXPECT_EQ(cl.settings.datum, 101.5);
  EXPECT_EQ(cl.breaklineLayers, (std::vector<std::string>{"RIDGE", "3"}));
  EXPECT_EQ(cl.job, "J.QPF");
}

}  // namespace
}  // namespace platrix

namespace platrix {
namespace {

std::string Source(const std::string& name) {
  std::ifstream in(std::string(PLATRIX_SOURCE_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The README's worked example: the key script in docs/ as the README shows it, run on the job
// in docs/ on the screen, and the command line whose report the README prints.
TEST(ContPrimer, TheWorkedExampleRunsAsTheReadmeTellsIt) {
  const std::string readme = Source("README.md");
  const std::string keys = Source("docs/contour-hill.keys");
  ASSERT_FALSE(keys.empty());
  std::string shown;
  for (size_t from = 0, nl; (nl = keys.find('\n', from)) != std::string::npos; from = nl + 1)
    shown += (nl > from ? "    " + keys.substr(from, nl - from) : "") + "\n";
  EXPECT_NE(readme.find(shown), std::string::npos) << "the README shows the script:\n" << shown;

  TempDir dir;
  const std::string qpf = Source("docs/HILL.QPF");
  dir.Write("HILL.QPF", qpf);
  dir.Write("HILL.LAY", Source("docs/HILL.LAY"));
  ASSERT_EQ(RunScreen(dir, "HILL.QPF", keys), 0);
  EXPECT_NE(dir.Read("report.txt").find("BREAKLINES USED       4"), std::string::npos);
  EXPECT_NE(dir.Read("volume.txt").find("CUT                 24398.15 CU FT"), std::string::npos)
      << dir.Read("volume.txt");
  EXPECT_NE(dir.Read("files.txt").find("WRITTEN TO HILL-TIN.XML"), std::string::npos);
  EXPECT_EQ(dir.Read("HILL.QPF"), qpf);

  const std::string command =
      "cont --interval 1 --index 5 --breaklines CREST --dxf HILL-CONT.DXF --landxml "
      "HILL-TIN.XML --datum 104 HILL.QPF";
  const size_t at = readme.find("    " + command + "\n");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(RunCont(dir, std::string("'") + PLATRIX_CONT_BINARY + "'" + command.substr(4)), 0);
  std::string printed;
  for (const std::string& line : SplitText(dir.Read("out.txt"))) printed += "    " + line + "\n";
  EXPECT_NE(readme.find("which prints\n\n" + printed), std::string::npos) << printed;
}

}  // namespace
}  // namespace platrix

namespace platrix {
namespace {

// Every option of cont's help is in the manual page and the README.
TEST(ContPrimer, TheHelpsOptionsAreDocumented) {
  const std::string page = Source("docs/platrix.1.in"), readme = Source("README.md");
  const std::string help = ContUsageText();
  int options = 0;
  for (size_t at = 0; (at = help.find("--", at)) != std::string::npos;) {
    const size_t end = help.find_first_not_of("-abcdefghijklmnopqrstuvwxyz", at);
    std::string option = help.substr(at, end - at), escaped;
    for (char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.find(escaped), std::string::npos) << option;
    EXPECT_NE(readme.find(option), std::string::npos) << option;
    ++options;
    at = end;
  }
  EXPECT_GT(options, 20);
}

}  // namespace
}  // namespace platrix
