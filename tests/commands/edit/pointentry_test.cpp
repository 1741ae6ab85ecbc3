// EDIT/ENTER PTS: the field walk, the store step and the coordinate line, run directly on an
// App and through the whole program; and the questions Quit and Reset ask once points exist.
#include "commands/edit/pointentry.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/report.h"
#include "app_fixture.h"
#include "cases.h"
#include "main/shell.h"
#include "platform/headless.h"

namespace platrix {
namespace {

// The command on an App over a headless console.
struct PointEntry : ::testing::Test, test::AppOnScript<> {
  bool ended = false;

  void Start(const std::string& keys) {
    StartApp(keys);
    ended = false;
  }
  void Run() {
    try {
      EditPoints(*app);
    } catch (const ScriptEnded&) {
      ended = true;
    }
  }
  const PointRecord& P(int n) const { return app->store.PointTable[static_cast<size_t>(n)]; }
  std::string Work(int r) const { return con->RowText(r).substr(1, 78); }
};

TEST_F(PointEntry, EnterThroughAnExistingPointKeepsItAndItsLayer) {
  Start("5<Enter><Enter><Enter><Enter><Enter><Esc>");
  app->store.StorePoint(5, 100, 200, false, "");
  app->store.PointTable[5].Layer = 3;
  app->store.PointTable[5].Elevation = 7;
  app->store.SetDescription(5, "OLD");
  app->store.CurLayer = 2;
  Run();
  EXPECT_FALSE(ended);
  EXPECT_EQ(P(5).Northing(), 100);
  EXPECT_EQ(P(5).Easting(), 200);
  EXPECT_EQ(P(5).Elevation, 7);
  EXPECT_EQ(P(5).Description, "OLD         ");
  EXPECT_EQ(P(5).Layer, 3) << "an edited point keeps its layer";
  EXPECT_EQ(Work(19), std::string("   5 ") + "Edited to . . . . .   " +
                          "N    100.000,  E    200.000  " + "   7.000  " + "OLD         ");
  EXPECT_EQ(con->At(19, 2).attr, 11) << "the number in the colour of layer 3";
  EXPECT_EQ(app->report.PointNote, kRestingNote);
}

// The defaults show four decimals and hold 12 (elevation 9) characters: a computed point,
// a northing of ten million feet or an elevation below -1000 does not fit them, and Enter
// through the fields must still leave the point as it was.
TEST_F(PointEntry, EnterThroughKeepsValuesTheDefaultsCannotShow) {
  Start("7<Enter><Enter><Enter><Enter><Enter>8<Enter><Enter>1.5<Enter><Enter><Enter><Esc>");
  app->store.StorePoint(7, 12345678.123456, -1234567.654321, false, "");
  app->store.PointTable[7].Elevation = -1234.5678f;
  app->store.StorePoint(8, 5000.123456789, 4000.987654321, false, "");
  app->store.PointTable[8].Elevation = 12.34567f;
  Run();
  EXPECT_FALSE(ended);
  EXPECT_EQ(P(7).Northing(), 12345678.123456);
  EXPECT_EQ(P(7).Easting(), -1234567.654321);
  EXPECT_EQ(P(7).Elevation, -1234.5678f);
  EXPECT_EQ(P(8).Northing(), 5000.123456789);
  EXPECT_EQ(P(8).Easting(), 1.5) << "a typed value is taken as typed";
  EXPECT_EQ(P(8).Elevation, 12.34567f);
}

TEST_F(PointEntry, NewPointTakesTheCurrentLayer) {
  Start("9<Enter>1234.5<Enter>-678.25<Enter><Enter>TREE<Enter><Esc>");
  app->store.CurLayer = 2;
  Run();
  EXPECT_FALSE(ended);
  EXPECT_EQ(P(9).Northing(), 1234.5);
  EXPECT_EQ(P(9).Easting(), -678.25);
  EXPECT_EQ(P(9).Elevation, 0);
  EXPECT_EQ(P(9).Description, "TREE        ");
  EXPECT_EQ(P(9).Layer, 2);
  EXPECT_FLOAT_EQ(P(9).PlotNorthing(), 1.2345f);
  EXPECT_EQ(app->store.CurPt, 9);
  EXPECT_EQ(app->store.HighPt, 9);
}

TEST_F(PointEntry, ElevationsFromTenThousandAreRefused) {
  struct Want {
    bool accepted;
    float kept;
  };
  const test::Row<const char*, Want> cases[] = {
      // 9999.9999 is kept as 10000 in single precision; 9999.9995 as 9999.99902.
      {"9999.9999", {false, 5}},
      {"9999.9995", {true, 9999.999f}},
      {"9999.999", {true, 9999.999f}},
      {"10000", {false, 5}},
      {"12345", {false, 5}},
      {"-50", {true, -50}},
      {"0", {true, 0}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    // A refused elevation reopens its field, which then takes the 5.
    Start(std::string("1<Enter>10<Enter>20<Enter>") + c.input + "<Enter>5<Enter><Enter><Esc>");
    Run();
    EXPECT_FALSE(ended) << c.input;
    EXPECT_EQ(P(1).Elevation, c.want.kept) << c.input;
    EXPECT_EQ(P(1).Description, c.want.accepted ? "5           " : "            ") << c.input;
    EXPECT_EQ(con->ToneCount(), c.want.accepted ? 0 : 1) << c.input;
  });
}

TEST_F(PointEntry, LeadingDoubleQuotesAreRemoved) {
  Start("1<Enter>10<Enter>20<Enter><Enter>\"\"IP\"2<Enter><Esc>");
  Run();
  EXPECT_EQ(P(1).Description, "IP\"2        ");
}

TEST_F(PointEntry, NumbersOutOfRangeBeepAndAskAgain) {
  Start("0<Enter>101<Enter><Snap again><Esc>");
  Run();
  EXPECT_FALSE(ended);
  EXPECT_EQ(con->ToneCount(), 1) << "0 only keeps the field open";
  EXPECT_EQ(app->store.HighPt, 0);
  std::string snap = tmp.Read("again.txt");
  EXPECT_NE(snap.find("\nPoint:     "), std::string::npos);
  EXPECT_EQ(con->RowText(21), std::string(80, ' ')) << "leaving clears the prompt rows";
  EXPECT_EQ(con->RowText(22), std::string(80, ' '));
}

TEST_F(PointEntry, NorthingAndEastingOfZeroKeepTheFieldOpen) {
  Start("1<Enter><Enter>0<Enter>10<Enter>0<Enter>20<Enter><Enter><Enter><Esc>");
  Run();
  EXPECT_FALSE(ended);
  EXPECT_EQ(P(1).Northing(), 10);
  EXPECT_EQ(P(1).Easting(), 20);
  EXPECT_EQ(con->ToneCount(), 0);
}

// A northing the coordinate file would write as 0.00000000 would vanish on the next load, so
// the field takes it as it takes 0.
TEST_F(PointEntry, NorthingTooSmallToBeKeptKeepsTheFieldOpen) {
  Start("1<Enter><Enter>.000000004<Enter>10<Enter>20<Enter><Enter><Enter><Esc>");
  Run();
  EXPECT_EQ(P(1).Northing(), 10);
  EXPECT_EQ(P(1).Easting(), 20);
}

// ---- Through the whole program

// "<Right>" opens Edit from the File menu, "P" highlights edit/enter Points.
const std::string kOpen = "<Right>P<Enter>";
const std::string kPoint12 = "12<Enter>5000<Enter>5000<Enter>100<Enter>IP<Enter>";
const std::string kLine12 =
    "  12 Edited to . . . . .   N   5000.000,  E   5000.000   100.000  IP          ";

std::string SnapRow(const test::Scenario& s, const std::string& name, int r) {
  std::string all = s.dir().Read(name + ".txt");
  size_t pos = 0;
  for (int i = 1; i < r; ++i) pos = all.find('\n', pos) + 1;
  return all.substr(pos, all.find('\n', pos) - pos);
}

TEST(PointEntryProgram, KeyedPointShowsItsCoordinateLine) {
  test::Scenario s(kOpen + kPoint12);
  EXPECT_EQ(s.cells(19, 2, 78), kLine12);
  EXPECT_EQ(s.attr(19, 2), 9) << "layer 1, bright";
  EXPECT_EQ(s.cells(21, 1, 11), "Point:     ") << "the next number is asked";
  EXPECT_EQ(s.cells(22, 1, 13), "<Esc> to exit");
  EXPECT_EQ(s.cells(25, 52, 14), "EDIT/ENTER PTS");
  EXPECT_EQ(s.cells(25, 66, 3), " 12");
  EXPECT_EQ(s.printed(), "") << "printer toggle off";
}

TEST(PointEntryProgram, WithThePrinterOnTheLineIsPrinted) {
  test::Scenario s("<A-P>" + kOpen + kPoint12);
  const std::string printed = s.printed();
  const std::string line = " " + kLine12 + "\n";
  ASSERT_GE(printed.size(), line.size());
  EXPECT_EQ(printed.substr(printed.size() - line.size()), line);
}

TEST(PointEntryProgram, EscGoesBackOneField) {
  test::Scenario s(kOpen +
                   "7<Enter>100<Enter>200<Enter><Snap elev><Esc><Snap east><Esc><Snap north>"
                   "<Esc><Snap point><Esc>");
  EXPECT_EQ(SnapRow(s, "elev", 21).substr(0, 59),
            "Point: 7       Northing: 100          Easting: 200         ");
  EXPECT_EQ(SnapRow(s, "elev", 22).substr(19, 15), "Elev: 0.0000   ");

  EXPECT_EQ(SnapRow(s, "east", 22), std::string(80, ' '));
  EXPECT_EQ(SnapRow(s, "east", 21).substr(38, 21), "Easting: 200.0000    ");

  EXPECT_EQ(SnapRow(s, "north", 21).substr(15), "Northing: 100.0000" + std::string(47, ' '));

  EXPECT_EQ(SnapRow(s, "point", 21), "Point: " + std::string(73, ' '));
  EXPECT_EQ(SnapRow(s, "point", 22), "<Esc> to exit" + std::string(67, ' '));

  // Esc at the number leaves the command with nothing stored.
  EXPECT_EQ(s.cells(21, 1, 15), "Select Function");
  EXPECT_EQ(s.row(22), std::string(80, ' '));
  EXPECT_EQ(s.cells(19, 2, 78), std::string(78, ' '));
  EXPECT_EQ(s.cells(25, 66, 3), " 0 ");
}

TEST(PointEntryProgram, TheTopElevationIsTheOneTheFileCanHold) {
  // 9999.9999 would be kept as 10000 and written "%10000.000": refused, the field takes the
  // next value; and the point edited again offers its elevation and keeps it.
  test::Scenario s(kOpen + "1<Enter>5000<Enter>4000<Enter>9999.9999<Enter>9999.999<Enter><Enter>" +
                   "1<Enter><Enter><Enter><Snap offer><Enter><Enter><Esc>FS<Enter>TOP<Enter>");
  EXPECT_EQ(SnapRow(s, "offer", 22).substr(19, 16), "Elev: 9999.9990 ");
  EXPECT_EQ(s.dir().Read("TOP.QPF"),
            "4,0,0\r\n 1    5000.00000000    4000.00000000\r\n0 0 0\r\n 1 9999.999 0\r\n"
            "0 -1 0\r\n-999\r\n");
}

TEST(PointEntryProgram, PlusGivesTheNumberAfterTheCurrentPoint) {
  test::Scenario s(kOpen + kPoint12 + "+<Snap plus>5100<Enter>5000<Enter><Enter><Enter>");
  EXPECT_EQ(SnapRow(s, "plus", 21).substr(0, 31), "Point: 13      Northing: 0.0000");
  EXPECT_EQ(s.cells(19, 2, 5), "  13 ");
  EXPECT_EQ(s.cells(18, 2, 5), "  12 ");
}

TEST(PointEntryProgram, QuitAndResetAskOncePointsExist) {
  const std::string withPoint = kOpen + "12<Enter>5000<Enter>5000<Enter><Enter><Enter><Esc>";
  struct Want {
    // row 25 while the answer is waited for
    const char* question;
    // quit, or reset
    bool done;
  };
  const test::Case<const char*, Want> cases[] = {
      // The point keyed in is unsaved work: N is offered.
      {"quit, y", "FQ<Enter><Snap ask>y", {" WORK NOT SAVED, QUIT ANYWAY? N ", true}},
      {"quit, Enter", "FQ<Enter><Snap ask><Enter>", {" WORK NOT SAVED, QUIT ANYWAY? N ", false}},
      {"reset, Enter", "FR<Enter><Snap ask><Enter>", {" RESETTING, ARE YOU SURE? Y ", true}},
      {"reset, n", "FR<Enter><Snap ask>n", {" RESETTING, ARE YOU SURE? Y ", false}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    test::Scenario s(withPoint + c.input);
    const std::string question = c.want.question;
    EXPECT_EQ(SnapRow(s, "ask", 25).substr(0, question.size()), question);
    const bool quit = c.input[1] == 'Q';
    if (quit && c.want.done) {
      EXPECT_EQ(s.row(1), std::string(80, ' '));
      EXPECT_EQ(s.status(), 0);
      return;
    }
    EXPECT_EQ(s.cells(1, 1, 11), " COGO  File") << c.name << ": still running";
    const bool pointShown = s.cells(19, 2, 5) == "  12 ";
    EXPECT_EQ(pointShown, !c.want.done) << c.name << ": a reset clears the work area";
    EXPECT_EQ(s.cells(25, 66, 3), c.want.done ? " 0 " : " 12");
  });
}

}  // namespace
}  // namespace platrix
