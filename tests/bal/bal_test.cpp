// bal, the traverse balance companion, run headless on its own console from key scripts: the
// job comes from the transfer file, the report goes to REPORT.PRN, the balanced coordinates go
// back into the job's files.
#include "bal/bal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/report.h"
#include "formats/jobfile.h"
#include "scenario.h"
#include "core/store.h"

namespace platrix {
namespace {

using test::Lines;
using test::RunProgram;
using test::Scenario;
using test::ScenarioOptions;
using test::TempDir;

void Put(Store& s, int n, double north, double east, int layer, float elev = 0,
         std::string_view desc = "") {
  s.SetCoordinates(n, north, east);
  s.PointTable[static_cast<size_t>(n)].Layer = static_cast<int16_t>(layer);
  s.PointTable[static_cast<size_t>(n)].Elevation = elev;
  s.SetDescription(n, desc);
  if (n > s.HighPt) s.HighPt = n;
}

// A loop from control point 1 through 101..103 back to 1, where the traverse arrived at 104
// (0.04 north and 0.02 east of 1); 301 and 302 lie on 1; 200 is a point of another survey.
Store Job() {
  Store s(4000);
  s.LayerName[3] = "BOUNDARY ";
  Put(s, 1, 1000, 1000, 1, 50.5f, "CP1");
  Put(s, 101, 1100.03, 1000.00, 3, 0, "IP");
  Put(s, 102, 1100.05, 1100.04, 3, 12.25f);
  Put(s, 103, 1000.02, 1100.06, 3);
  Put(s, 104, 1000.04, 1000.02, 3);
  Put(s, 200, 2000, 2000, 2);
  Put(s, 301, 1000, 1000, 2);
  Put(s, 302, 1000, 1000, 2);
  // A traverse from 401 south to 404 whose compass rule puts 402 on northing 0.
  Put(s, 401, 1000, 3000, 1);
  Put(s, 402, 0.5, 3000, 1, 12.5f, "IPF");
  Put(s, 403, -999, 3000, 1);
  Put(s, 404, -1000, 3000, 1);
  s.AppendLine(1, 101);
  s.AppendLine(101, 102);
  s.AppendCurve(102, 200, 103);
  return s;
}

struct Files {
  std::string qpf, lay;
};

Files JobFiles() {
  Store s = Job();
  return {WriteQpf(s), WriteLay(s)};
}

ScenarioOptions BalOn(const std::string& transfer = Lines({"", "JOB.QPF"})) {
  ScenarioOptions o;
  const Files f = JobFiles();
  o.files = {{"JOB.QPF", f.qpf}, {"JOB.LAY", f.lay}};
  if (!transfer.empty()) o.files.push_back({"zvtrnsfr.tmp", transfer});
  return o;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    out.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return out;
}

TEST(Bal, CompassLoopStoredMovesOnlyTheTraversePoints) {
  Scenario s("1<Enter>101-104<Enter><Enter>C<Enter>Y", BalOn(), RunBal);
  EXPECT_TRUE(s.scriptUsedUp());

  // The job read back: the traverse points at their balanced places (worked out by hand from
  // the compass rule), everything else as it was.
  Store back(4000);
  ReadQpf(s.dir().Read("JOB.QPF"), back);
  ReadLay(s.dir().Read("JOB.LAY"), back, false);
  const struct {
    int n;
    double north, east;
  } moved[] = {{101, 1100.0200005000, 999.9950002500},
               {102, 1100.0300000001, 1100.0300000000},
               {103, 999.9900004999, 1100.0450002499},
               {104, 1000, 1000}};
  for (const auto& m : moved) {
    SCOPED_TRACE(m.n);
    EXPECT_NEAR(back.PointTable[static_cast<size_t>(m.n)].Northing(), m.north, 1e-8);
    EXPECT_NEAR(back.PointTable[static_cast<size_t>(m.n)].Easting(), m.east, 1e-8);
  }
  // Points only move: the other lines of both files are those of the job.
  const std::vector<std::string> before = SplitLines(JobFiles().qpf);
  const std::vector<std::string> after = SplitLines(s.dir().Read("JOB.QPF"));
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
  EXPECT_EQ(changed, 4);
  EXPECT_EQ(s.dir().Read("JOB.LAY"), JobFiles().lay);
  EXPECT_EQ(s.dir().Read("zvtrnsfr.tmp"), Lines({"", "JOB.QPF"}));

  const std::string report = s.printed();
  for (const std::string& line : {
           HeaderLine(12, 22, 2026, 14, 5, 0, "JOB.QPF"),
           std::string(" TRAVERSE BALANCE, COMPASS RULE"),
           std::string("     NE   0.0000    100.030"),  // 1 to 101 as measured
           std::string(" MISCLOSURE      N      0.040    E      0.020"),
           std::string(" LINEAR MISCLOSURE      0.045    NE  26.3354"),
           std::string(" TOTAL LENGTH         400.140    PRECISION 1: 8947"),
           std::string(" BEFORE AREA =    10006.0 S.F.,    0.230 ACRES"),
           std::string(" AFTER  AREA =    10007.0 S.F.,    0.230 ACRES"),
           std::string("  101 dN  -0.010 dE  -0.005 N   1100.020,  E    999.995"),
           std::string(" BALANCED COORDINATES STORED IN JOB.QPF"),
       })
    EXPECT_NE(report.find(line), std::string::npos) << line << "\nin\n" << report;
}

TEST(Bal, TransitOpenTraverseAnsweredNoWritesNothing) {
  // From 1 to 103 with 200 as the known closing point: an open traverse between control
  // points, its report shown and printed, and nothing stored.
  Scenario s("1<Enter>101,102,103<Enter><BS><BS><BS><BS>200<Enter>T<Enter>N", BalOn(), RunBal);
  EXPECT_EQ(s.dir().Read("JOB.QPF"), JobFiles().qpf);
  EXPECT_EQ(s.dir().Read("JOB.LAY"), JobFiles().lay);
  const std::string report = s.printed();
  EXPECT_NE(report.find(" TRAVERSE BALANCE, TRANSIT RULE"), std::string::npos) << report;
  EXPECT_EQ(report.find("AREA ="), std::string::npos) << "an open traverse encloses no area";
  EXPECT_NE(report.find(" BALANCED COORDINATES NOT STORED"), std::string::npos) << report;
  EXPECT_NE(s.row(19).find("BALANCED COORDINATES NOT STORED"), std::string::npos) << s.row(19);
}

TEST(Bal, RefusalsSayWhyAndStoreNothing) {
  const struct {
    const char* name;
    const char* keys;
    const char* message;
  } cases[] = {
      {"a point of the chain missing", "1<Enter>101-105<Enter><Snap m>",
       " POINT 105 DOES NOT EXIST "},
      {"one course", "1<Enter>101<Enter><Snap m>", " AT LEAST TWO COURSES ARE NEEDED "},
      {"a closing point that does not exist", "1<Enter>101-104<Enter><BS>999<Enter><Snap m>",
       " POINT DOES NOT EXIST "},
      {"no length", "1<Enter>301,302<Enter><Enter>C<Enter><Snap m>", " TRAVERSE HAS NO LENGTH "},
      {"a point named twice", "1<Enter>101,102,101<Enter><Snap m>", " POINT 101 IS NAMED TWICE "},
      {"the start in the chain", "1<Enter>101,1<Enter><Snap m>", " POINT 1 IS NAMED TWICE "},
      {"the closing point in the chain", "1<Enter>101-104<Enter><BS>104<Enter><Snap m>",
       " POINT 104 IS NAMED TWICE "},
      {"a balanced point at northing 0",
       "401<Enter>402,403<Enter><BS><BS><BS>404<Enter>C<Enter><Snap m>Y",
       " POINT AT NORTHING 0, NOTHING STORED "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s(c.keys, BalOn(), RunBal);
    const std::string snap = s.dir().Read("m.txt");
    EXPECT_NE(snap.find(c.message), std::string::npos) << snap;
    EXPECT_EQ(s.dir().Read("JOB.QPF"), JobFiles().qpf);
  }
}

TEST(Bal, AJobThatCannotBeLoadedEndsWithAMessage) {
  const struct {
    const char* name;
    std::string transfer;
    const char* message;
  } cases[] = {
      {"no transfer file", "", " NO QPF FILE HANDED OVER "},
      {"no file named", Lines({"", ""}), " NO QPF FILE HANDED OVER "},
      {"a missing job", Lines({"", "NOJOB.QPF"}), " QPF FILE NOT FOUND "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s("<Snap m><Enter>", BalOn(c.transfer), RunBal);
    EXPECT_NE(s.dir().Read("m.txt").find(c.message), std::string::npos) << s.dir().Read("m.txt");
    EXPECT_EQ(s.status(), 0);
    EXPECT_TRUE(s.scriptUsedUp()) << "bal ends after the message";
    EXPECT_EQ(s.dir().Read("JOB.QPF"), JobFiles().qpf);
  }
}

// The whole round: PLATRIX reloads the job, launches bal from the Modules menu (a bal in the job
// folder that runs the real one on its own key script), bal balances and stores, and PLATRIX
// comes back with the balanced job loaded.
TEST(BalFromPlatrix, TheModulesMenuBalancesAndReloadsTheJob) {
  TempDir dir;
  const Files f = JobFiles();
  dir.Write("JOB.QPF", f.qpf);
  dir.Write("JOB.LAY", f.lay);
  dir.Write("zvtrnsfr.tmp", Lines({"", "JOB.QPF"}));
  dir.Write("bal", std::string("#!/bin/sh\nexec '") + PLATRIX_BAL_BINARY +
                       "' --keys bal.keys --snap-dir . --now 2026-12-22T14:05:00 \"$@\"\n");
  ::chmod(dir.file("bal").c_str(), 0755);
  dir.Write("bal.keys", "1<Enter>101-104<Enter><Enter>C<Enter>Y");
  // Started as "/L" with the job handed over; Modules > Balance, the save before the launch,
  // then an inverse from 1 to 101 in the reloaded job.
  dir.Write("keys.txt",
            "<Right><Right><Right><Right><Right><Right><Right><Enter><Enter>"
            "<Right><Right><Right>I<Enter>1<Enter>101<Enter><Snap back>");
  const auto run = RunProgram(
      dir, {"--keys", "keys.txt", "--snap-dir", ".", "--now", "2026-12-22T14:05:00", "/L"});
  ASSERT_EQ(run.status, 0) << run.err;

  Store back(4000);
  ReadQpf(dir.Read("JOB.QPF"), back);
  EXPECT_NEAR(back.PointTable[101].Northing(), 1100.0200005, 1e-8);
  EXPECT_NEAR(back.PointTable[101].Easting(), 999.99500025, 1e-8);
  EXPECT_NEAR(back.PointTable[104].Northing(), 1000, 1e-8);
  const std::string screen = dir.Read("back.txt");
  EXPECT_NE(screen.find(" 101 - - - - - - - - - - - N   1100.020,  E    999.995"),
            std::string::npos)
      << screen;
  EXPECT_FALSE(std::filesystem::exists(dir.file("zvtrnsfr.tmp"))) << "taken on the way back";
  const std::string report = dir.Read("REPORT.PRN");
  EXPECT_NE(report.find(" TRAVERSE BALANCE, COMPASS RULE"), std::string::npos) << report;
  EXPECT_NE(report.find(" BALANCED COORDINATES STORED IN JOB.QPF"), std::string::npos) << report;
}

// With no bal in the job folder, the one built beside the program is the one started (here it
// finds no terminal, since the run is headless, and says so).
TEST(BalFromPlatrix, TheCompanionBesideTheProgramIsFound) {
  TempDir dir;
  dir.Write("keys.txt", "<Right><Right><Right><Right><Right><Right><Enter>");
  const auto run = RunProgram(dir, {"--keys", "keys.txt", "--snap-dir", "."});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("bal: standard input and output are not a terminal"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace platrix
