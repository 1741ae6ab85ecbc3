// bal, the traverse balance companion, run headless on its own console from key scripts: the
// job comes from the transfer file, the report goes to REPORT.PRN, the balanced coordinates go
// back into the job's files.
#include "bal/bal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/jobio.h"
#include "app/report.h"
#include "app_fixture.h"
#include "cases.h"
#include "core/store.h"
#include "formats/jobfile.h"
#include "scenario.h"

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
void PutJob(Store& s) {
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
  // 109 arrives on 1 but for the eighth decimal of its northing.
  Put(s, 109, 1000.00000002, 1000, 3);
  // A loop from 1 that arrives 4 north and 3 east of it (5 ft off, 1: 79): a blunder.
  Put(s, 501, 1100, 1000, 1);
  Put(s, 502, 1100, 1100, 1);
  Put(s, 503, 1000, 1100, 1);
  Put(s, 504, 1004, 1003, 1);
  // From 1 north to 602, 3000 north and 1000 west of 200: corrections in the thousands.
  Put(s, 601, 3000, 1000, 1);
  Put(s, 602, 5000, 1000, 1);
  // Twelve courses round a square of 300 ft from 1, arriving 0.03 north and 0.02 west of it.
  const double corners[][2] = {{1100, 1000}, {1200, 1000}, {1300, 1000}, {1300, 1100},
                               {1300, 1200}, {1300, 1300}, {1200, 1300}, {1100, 1300},
                               {1000, 1300}, {1000, 1200}, {1000, 1100}, {1000.03, 999.98}};
  for (int i = 0; i < 12; ++i) Put(s, 701 + i, corners[i][0], corners[i][1], 1);
  s.AppendLine(1, 101);
  s.AppendLine(101, 102);
  s.AppendCurve(102, 200, 103);
}

Store Job() {
  Store s(4000);
  PutJob(s);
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

// Row r (1-based) of a snapshot's text.
std::string SnapRow(const std::string& snap, int r) {
  size_t at = 0;
  for (int i = 1; i < r && at != std::string::npos; ++i) {
    at = snap.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return "";
  return snap.substr(at, snap.find('\n', at) - at);
}

// How often text occurs in a report.
int Count(const std::string& report, const std::string& text) {
  int n = 0;
  for (size_t at = report.find(text); at != std::string::npos; at = report.find(text, at + 1)) ++n;
  return n;
}

std::string CogoIni(const std::string& extra, const std::string& prec = "3", bool az = false,
                    const std::string& anglPrec = "1") {
  return Lines({"QPFPath,", "ImpPath,", "AnglPrec, " + anglPrec + " ", "DistPrec, " + prec + " ",
                az ? "AzToggle,ON" : "AzToggle,OFF", "DescToggle,OFF", "PrToggle,OFF",
                "ZenToggle,OFF"}) +
         extra;
}

ScenarioOptions WithCogoIni(const std::string& ini) {
  ScenarioOptions o = BalOn();
  o.files.push_back({"cogo.ini", ini});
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
           std::string(" PRECISION LIMIT 1: 5000\n"),
           std::string("  101 dN     -0.010  dE     -0.005  N   1100.020,  E    999.995\n"),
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
  const test::Case<const char*, const char*> cases[] = {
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
  test::ForEachCase(cases, [&](const auto& c) {
    Scenario s(c.input, BalOn(), RunBal);
    const std::string snap = s.dir().Read("m.txt");
    EXPECT_NE(snap.find(c.want), std::string::npos) << snap;
    EXPECT_EQ(s.dir().Read("JOB.QPF"), JobFiles().qpf);
  });
}

TEST(Bal, AJobThatCannotBeLoadedEndsWithAMessage) {
  const test::Case<std::string, const char*> cases[] = {
      {"no transfer file", "", " NO QPF FILE HANDED OVER "},
      {"no file named", Lines({"", ""}), " NO QPF FILE HANDED OVER "},
      {"a missing job", Lines({"", "NOJOB.QPF"}), " QPF FILE NOT FOUND "},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Scenario s("<Snap m><Enter>", BalOn(c.input), RunBal);
    EXPECT_NE(s.dir().Read("m.txt").find(c.want), std::string::npos) << s.dir().Read("m.txt");
    EXPECT_EQ(s.status(), 0);
    EXPECT_TRUE(s.scriptUsedUp()) << "bal ends after the message";
    EXPECT_EQ(s.dir().Read("JOB.QPF"), JobFiles().qpf);
  });
}

// The twelve courses of 701..712: their list is longer than one row, the report longer than the
// work area. With the printer on (as bal runs) the lines run on, and the figures that decide the
// question are shown again just above it; on paper they are printed once.
TEST(Bal, TheFiguresOfALongTraverseAreShownAgainAboveTheQuestion) {
  const std::string list = "701,702,703,704,705,706,707,708,709,710,711,712";
  Scenario s("1<Enter>" + list + "<Enter><Enter>C<Enter><Snap q>N", BalOn(), RunBal);
  const std::string q = s.dir().Read("q.txt");
  EXPECT_EQ(SnapRow(q, 21).substr(0, 29), "STORE BALANCED COORDINATES? Y");
  EXPECT_EQ(SnapRow(q, 13), "│" + std::string(78, ' ') + "│") << q;
  const char* figures[] = {
      "MISCLOSURE      N      0.030    E     -0.020",
      "LINEAR MISCLOSURE      0.036    NW  33.4124",
      "TOTAL LENGTH        1200.020    PRECISION 1: 33283",
      "PRECISION LIMIT 1: 5000",
      "BEFORE AREA =    89998.5 S.F.,    2.066 ACRES",
      "AFTER  AREA =    90006.0 S.F.,    2.066 ACRES",
  };
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(SnapRow(q, 14 + i).substr(0, 3 + std::string(figures[i]).size()),
              std::string("│") + figures[i])
        << q;
  const std::string report = s.printed();
  EXPECT_EQ(Count(report, " MISCLOSURE      N"), 1) << report;
  EXPECT_NE(report.find("  712 dN     -0.030  dE      0.020  N   1000.000,  E   1000.000\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(s.dir().Read("JOB.QPF"), JobFiles().qpf);

  // A short report leaves its figures on the screen: they are not shown twice.
  Scenario shortOne("1<Enter>101-104<Enter><Enter>C<Enter><Snap q>N", BalOn(), RunBal);
  EXPECT_EQ(Count(shortOne.dir().Read("q.txt"), "LINEAR MISCLOSURE"), 1)
      << shortOne.dir().Read("q.txt");
}

// Without the printer the report waits after each screenful, as LIST POINTS does; Esc at a
// pause leaves the rest of the listing out and goes to the figures and the question.
TEST(Bal, WithoutThePrinterTheReportPausesEverySeventeenLines) {
  const std::string keys =
      "1<Enter>701-712<Enter><Enter>C<Enter><Snap p1><Space><Snap p2><Space><Snap p3><Space>"
      "<Snap q>N";
  test::AppOnScript<> run;
  run.StartApp(keys, test::AppSetup::Sized(4000, 212000));
  App& app = *run.app;
  PutJob(app.store);
  app.settings.PrToggle = false;
  EXPECT_FALSE(BalanceTraverse(app, ""));
  auto snap = [&](const std::string& name) { return run.tmp.Read(name + ".txt"); };
  // The first 17 lines: the title at the top, the course to 708 at the bottom.
  EXPECT_NE(SnapRow(snap("p1"), 3).find("TRAVERSE BALANCE, COMPASS RULE"), std::string::npos)
      << snap("p1");
  EXPECT_NE(SnapRow(snap("p1"), 19).find("SE   0.0000    100.000"), std::string::npos);
  EXPECT_EQ(SnapRow(snap("p1"), 22).substr(0, 13), "<Esc> to exit");
  EXPECT_EQ(SnapRow(snap("p1"), 23).substr(0, 25), "Press any key to continue");
  // The next 17, from the point 708 to the head of the balanced coordinates.
  EXPECT_NE(SnapRow(snap("p2"), 3).find("708 - - -"), std::string::npos) << snap("p2");
  EXPECT_NE(SnapRow(snap("p2"), 19).find("BALANCED COORDINATES"), std::string::npos) << snap("p2");
  // The last eleven balanced points and the figures again need a pause of their own.
  EXPECT_NE(SnapRow(snap("p3"), 19).find("712 dN"), std::string::npos) << snap("p3");
  EXPECT_NE(SnapRow(snap("q"), 19).find("AFTER  AREA"), std::string::npos) << snap("q");
  EXPECT_EQ(SnapRow(snap("q"), 23), std::string(80, ' '));
  EXPECT_EQ(run.tmp.Read("REPORT.PRN"), "") << "nothing printed";

  run.StartApp("1<Enter>701-712<Enter><Enter>C<Enter><Esc><Snap q>N",
               test::AppSetup::Sized(4000, 212000));
  PutJob(run.app->store);
  run.app->settings.PrToggle = false;
  BalanceTraverse(*run.app, "");
  const std::string q = snap("q");
  EXPECT_NE(SnapRow(q, 19).find("AFTER  AREA"), std::string::npos) << q;
  EXPECT_NE(SnapRow(q, 12).find("SE   0.0000    100.000"), std::string::npos)
      << "the listing stopped at its first pause\n"
      << q;
  EXPECT_EQ(SnapRow(q, 13), std::string(80, ' '));
  EXPECT_EQ(SnapRow(q, 21).substr(0, 29), "STORE BALANCED COORDINATES? Y");
}

// A traverse short of the precision limit is said to be so, and a bare Enter stores nothing;
// the limit is 1:5000 unless cogo.ini sets bal's own.
TEST(Bal, APrecisionShortOfTheLimitOffersNo) {
  struct Given {
    // "" for none
    std::string ini;
    const char* keys;
  };
  struct Want {
    bool stored;
    const char* limitLine;
    // on the message row while the question waits; "" for none
    const char* message;
  };
  const test::Case<Given, Want> cases[] = {
      {"a blunder and Enter",
       {"", "1<Enter>501-504<Enter><Enter>C<Enter><Snap q><Enter>"},
       {false, " PRECISION LIMIT 1: 5000, NOT MET\n", " PRECISION 1: 79 IS WORSE THAN 1: 5000 "}},
      {"a blunder stored on purpose",
       {"", "1<Enter>501-504<Enter><Enter>C<Enter><Snap q>Y"},
       {true, " PRECISION LIMIT 1: 5000, NOT MET\n", " PRECISION 1: 79 IS WORSE THAN 1: 5000 "}},
      {"within the limit and Enter",
       {"", "1<Enter>101-104<Enter><Enter>C<Enter><Snap q><Enter>"},
       {true, " PRECISION LIMIT 1: 5000\n", ""}},
      {"a stricter limit in cogo.ini",
       {CogoIni("BalPrecision, 10000 \r\n"),
        "1<Enter>101-104<Enter><Enter>C<Enter><Snap q><Enter>"},
       {false, " PRECISION LIMIT 1: 10000, NOT MET\n",
        " PRECISION 1: 8947 IS WORSE THAN 1: 10000 "}},
      {"a limit that is no number",
       {CogoIni("BalPrecision,none\r\n"), "1<Enter>101-104<Enter><Enter>C<Enter><Snap q><Enter>"},
       {true, " PRECISION LIMIT 1: 5000\n", ""}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Scenario s(c.input.keys, c.input.ini.empty() ? BalOn() : WithCogoIni(c.input.ini), RunBal);
    EXPECT_EQ(s.dir().Read("JOB.QPF") != JobFiles().qpf, c.want.stored);
    const std::string report = s.printed();
    EXPECT_NE(report.find(c.want.limitLine), std::string::npos) << report;
    EXPECT_NE(report.find(c.want.stored ? " BALANCED COORDINATES STORED IN JOB.QPF"
                                        : " BALANCED COORDINATES NOT STORED"),
              std::string::npos)
        << report;
    const std::string q = s.dir().Read("q.txt");
    const std::string message = c.want.message;
    EXPECT_EQ(SnapRow(q, 21).substr(0, 29),
              std::string("STORE BALANCED COORDINATES? ") + (message.empty() ? "Y" : "N"));
    if (message.empty()) {
      EXPECT_NE(SnapRow(q, 25).find("Mode:BALANCE"), std::string::npos) << q;
    } else {
      EXPECT_EQ(SnapRow(q, 25), message + std::string(80 - message.size(), ' ')) << q;
      EXPECT_NE(s.row(25).find("Mode:BALANCE"), std::string::npos) << "the status line after";
    }
  });
}

TEST(Bal, PrecisionLimitFromCogoIni) {
  const test::Row<std::string, long> cases[] = {
      {"", kDefaultPrecisionLimit},
      {CogoIni(""), kDefaultPrecisionLimit},
      {CogoIni("BalPrecision, 10000 \r\n"), 10000},
      {CogoIni("balprecision,2500.4\r\n"), 2500},
      {CogoIni("BalPrecision,0\r\n"), kDefaultPrecisionLimit},
      {CogoIni("BalPrecision,-3\r\n"), kDefaultPrecisionLimit},
      {"BalPrecision,100\r\n", kDefaultPrecisionLimit},  // among PLATRIX's own lines
  };
  test::ForEachCase(cases,
                    [&](const auto& c) { EXPECT_EQ(PrecisionLimit(c.input), c.want) << c.input; });
}

// A traverse that arrives on its closing point has no misclosure to give a bearing or a ratio,
// also when the stored coordinates differ in their eighth decimal.
TEST(Bal, NoMisclosureIsSaidSoWithoutARatio) {
  for (const char* list : {"101,102,103,301", "101,102,103,109"}) {
    SCOPED_TRACE(list);
    Scenario s(std::string("1<Enter>") + list + "<Enter><Enter>C<Enter>N", BalOn(), RunBal);
    const std::string report = s.printed();
    EXPECT_NE(report.find(" NO MISCLOSURE\n TOTAL LENGTH         400.160\n"
                          " PRECISION LIMIT 1: 5000\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("PRECISION 1:"), std::string::npos) << report;
    EXPECT_EQ(report.find("LINEAR MISCLOSURE"), std::string::npos) << report;
  }
}

// Corrections of thousands of feet keep their columns.
TEST(Bal, LargeCorrectionsKeepTheirColumns) {
  Scenario s("1<Enter>601,602<Enter><BS>200<Enter>C<Enter>N", BalOn(), RunBal);
  const std::string report = s.printed();
  for (const char* line : {"  601 dN  -1500.000  dE    500.000  N   1500.000,  E   1500.000\n",
                           "  602 dN  -3000.000  dE   1000.000  N   2000.000,  E   2000.000\n"})
    EXPECT_NE(report.find(line), std::string::npos) << line << "\nin\n" << report;
}

// The list runs on over the second row; a key past its end beeps and is dropped, and the last
// number stays as it was typed.
TEST(Bal, TheTraverseListRunsOverTwoRowsAndRefusesKeysPastItsEnd) {
  // 124 characters: the list, blanks, and 104 in the last three cells; then a 9 too many.
  const std::string list = "101,102,103," + std::string(124 - 15, ' ') + "104";
  Scenario s("1<Enter>" + list + "<Snap full>9<Snap extra><Enter><Enter>C<Enter>N", BalOn(),
             RunBal);
  const std::string full = s.dir().Read("full.txt");
  EXPECT_EQ(SnapRow(full, 21),
            "Traverse Points (as 101-112,115): 101,102,103," + std::string(34, ' '))
      << full;
  EXPECT_EQ(SnapRow(full, 22), std::string(76, ' ') + "104 ");
  EXPECT_EQ(SnapRow(full, 23).substr(0, 13), "<Esc> to exit");
  EXPECT_EQ(SnapRow(s.dir().Read("extra.txt"), 22), SnapRow(full, 22));
  EXPECT_NE(s.printed().find(" TRAVERSE BALANCE, COMPASS RULE"), std::string::npos)
      << "101-104 balanced, no point 1049";
  EXPECT_NE(s.printed().find("  104 dN"), std::string::npos);
}

// The settings bal shares with PLATRIX come from cogo.ini: here two decimals of a foot, tenths
// of a second and the azimuths, also for the direction of the misclosure (north-west here).
TEST(Bal, ThePrecisionsAndTheAzimuthToggleComeFromCogoIni) {
  const std::string ini = CogoIni("", "2", true, "2");
  Scenario s("1<Enter>701-712<Enter><Enter>C<Enter>N", WithCogoIni(ini), RunBal);
  const std::string report = s.printed();
  for (const char* line : {"     NA 180.00000    100.00\n", "     NA 270.00000    100.00\n",
                           " MISCLOSURE      N      0.03    E     -0.02\n",
                           " LINEAR MISCLOSURE      0.04    NA 326.18358\n",
                           "  703 dN     -0.01  dE      0.00  N   1299.99,   E   1000.00\n"})
    EXPECT_NE(report.find(line), std::string::npos) << line << "\nin\n" << report;
  EXPECT_NE(s.row(25).find("Toggles:AP"), std::string::npos) << s.row(25);
  EXPECT_EQ(s.dir().Read("cogo.ini"), ini) << "read, never written";
}

// bal JOB.QPF: the job named on the command line, without a transfer file.
TEST(Bal, AJobNamedOnTheCommandLine) {
  struct Given {
    const char* job;
    // where the job lies
    const char* dir;
  };
  struct Want {
    int status;
    // "" when it balances
    const char* message;
  };
  const test::Case<Given, Want> cases[] = {
      {"in the current directory", {"JOB.QPF", ""}, {0, ""}},
      {"without its extension, in lower case", {"job", ""}, {0, ""}},
      {"a host path", {"jobs/JOB.QPF", "jobs/"}, {0, ""}},
      {"a DOS path", {"JOBS\\JOB.QPF", "jobs/"}, {0, ""}},
      {"a job that is not there", {"NOJOB.QPF", ""}, {2, " QPF FILE NOT FOUND "}},
      {"a name no job has", {"my job.qpf", ""}, {2, " NOT A QPF FILE NAME "}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    ScenarioOptions o;
    const Files f = JobFiles();
    o.dirs = {"jobs"};
    o.files = {{std::string(c.input.dir) + "JOB.QPF", f.qpf},
               {std::string(c.input.dir) + "JOB.LAY", f.lay}};
    const std::string job = c.input.job;
    Scenario s(
        "<Snap m>1<Enter>101-104<Enter><Enter>C<Enter>Y", o,
        [&job](Console& con, const std::string& tail) { return RunBalOnJob(con, tail, job); });
    EXPECT_EQ(s.status(), c.want.status);
    EXPECT_FALSE(std::filesystem::exists(s.dir().file("zvtrnsfr.tmp")));
    const bool balanced = std::string(c.want.message).empty();
    EXPECT_EQ(s.dir().Read(std::string(c.input.dir) + "JOB.QPF") != f.qpf, balanced);
    if (!balanced) {
      EXPECT_NE(s.dir().Read("m.txt").find(c.want.message), std::string::npos)
          << s.dir().Read("m.txt");
    }
  });
}

TEST(BalCommandLine, SwitchesAndAJob) {
  struct Want {
    bool ok;
    const char* tail;
    const char* job;
  };
  const test::Row<std::vector<std::string>, Want> cases[] = {
      {{"/l/e"}, {true, "/l/e", ""}},
      {{"/l", "JOB.QPF"}, {true, "/l", "JOB.QPF"}},
      {{"/home/ann/LOT12", "/B"}, {true, "/B", "/home/ann/LOT12"}},
      {{"--keys", "k.txt", "lot.qpf"}, {true, "", "lot.qpf"}},
      {{"A.QPF", "B.QPF"}, {false, "", ""}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    BalCommandLine cl;
    std::string error;
    EXPECT_EQ(ParseBalCommandLine(c.input, cl, error), c.want.ok) << c.input[0];
    if (!c.want.ok) return;
    EXPECT_EQ(cl.tail, c.want.tail) << c.input[0];
    EXPECT_EQ(cl.job, c.want.job) << c.input[0];
  });
  EXPECT_EQ(JobOnCommandLine("/home/ann/lot12"), (Handover{"C:\\home\\ann\\", "lot12.QPF"}));
  EXPECT_EQ(JobOnCommandLine("jobs/LOT.QPF"), (Handover{"jobs\\", "LOT.QPF"}));
  EXPECT_EQ(JobOnCommandLine("D:LOT.QPF"), (Handover{"D:", "LOT.QPF"}));
  EXPECT_EQ(JobOnCommandLine("jobs/"), std::nullopt);
  EXPECT_EQ(JobOnCommandLine("averylongname.qpf"), std::nullopt);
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
  // PLATRIX prints to OUT.PRN, and so does the bal it starts.
  const auto run = RunProgram(dir, {"--keys", "keys.txt", "--snap-dir", ".", "--now",
                                    "2026-12-22T14:05:00", "--printer", "OUT.PRN", "/L"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("REPORT.PRN")));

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
  const std::string report = dir.Read("OUT.PRN");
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
