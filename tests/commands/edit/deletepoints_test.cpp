// DELETE POINTS and RENUMBER PTS run on an App: what a range deletion takes with it, the
// renumbering refusals, the copies with their gaps, and the linework as the coordinate file
// writes it after "Y" and after "N".
#include "commands/edit/deletepoints.h"

#include <gtest/gtest.h>

#include <string>

#include "cases.h"
#include "formats/jobfile.h"
#include "scenario.h"
#include "storecmd_fixture.h"

namespace platrix {
namespace {

using test::Lines;
using test::Pad78;

struct DeleteTest : test::StoreCommandTest {
  // The line and curve sections of the coordinate file of the store.
  std::string Linework() {
    const std::string bytes = WriteQpf(store());
    const std::string mark = "0 -1 0\r\n";
    return bytes.substr(bytes.find(mark) + mark.size());
  }
  bool Exists(int n) { return store().PointExists(n); }
};

// ---- DELETE POINTS

TEST_F(DeleteTest, RangeWithOnePointTakesItsLinesAndCurvesInEitherOrder) {
  for (const char* keys : {"5<Enter>9<Enter>", "9<Enter>5<Enter>"}) {
    Start(keys);
    Put(3, 3000, 1000);
    Put(4, 4000, 1000);
    Put(7, 7000, 1000);
    Put(12, 12000, 1000);
    store().AppendLine(7, 3);
    store().AppendLine(3, 4);
    store().AppendLine(12, 7);
    store().AppendCurve(3, 7, 4);
    store().AppendCurve(3, 4, 12);
    store().CurPt = 7;
    Run(DeletePoints);
    EXPECT_FALSE(Exists(7)) << keys;
    EXPECT_EQ(P(7).Layer, 0);
    EXPECT_EQ(P(7).Description, std::string(12, ' '));
    EXPECT_EQ(P(7).PlotNorthing(), 0.0f);
    EXPECT_TRUE(Exists(3) && Exists(4) && Exists(12));
    EXPECT_EQ(store().HighPt, 12) << "deleting never lowers HighPt";
    EXPECT_EQ(store().CurPt, 0);
    EXPECT_EQ(Row(25).substr(65, 3), " 0 ") << "the status line shows the current point gone";
    EXPECT_EQ(Work(19), Pad78("Deleted points from 5 to 9 ")) << keys;
    EXPECT_EQ(Linework(), Lines({" 3 ", " 4 ", "-1", "-999", " 3  4  12 "})) << keys;
    EXPECT_EQ(store().LineList.NextLine, 4) << "slots are marked, never reused";
    EXPECT_EQ(Row(21).substr(0, 27), "First Point to Delete:     ") << "asked again, empty";
  }
}

TEST_F(DeleteTest, PrintedLineWithThePrinterOn) {
  Start("2<Enter><Enter>");
  app->settings.PrToggle = true;
  Put(2, 2000, 1000);
  Run(DeletePoints);
  EXPECT_EQ(Printed(), "Deleted points from 2 to 2 \n");
  EXPECT_EQ(Work(19), Pad78("Deleted points from 2 to 2 "));
  EXPECT_FALSE(Exists(2));
}

TEST_F(DeleteTest, CancelledPrinterCheckEndsTheCommand) {
  StartWithDeadPrinter("2<Enter><Enter><Snap wait><Esc>");
  Put(2, 2000, 1000);
  Run(DeletePoints);
  EXPECT_FALSE(ended) << "Esc at the printer left the command, not only the printed line";
  EXPECT_FALSE(Exists(2));
  EXPECT_EQ(SnapRow("wait", 25).substr(0, 36), " PRINTER NOT READY, <ESC> TO CANCEL ");
  EXPECT_EQ(Row(21), std::string(80, ' '));
}

TEST_F(DeleteTest, RefusalsAndSteppingBack) {
  // 101 is beyond the store; Esc at the last number goes back; Esc at the first leaves.
  Start("101<Enter>5<Enter><Snap last>200<Enter><Snap again><Esc><Snap first><Esc>");
  Put(5, 5000, 1000);
  Run(DeletePoints);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(Exists(5));
  EXPECT_EQ(SnapRow("last", 21).substr(29, 15), "Last Point #: 5");
  EXPECT_EQ(SnapRow("again", 21).substr(29, 18), "Last Point #:     ");
  EXPECT_EQ(SnapRow("first", 21).substr(0, 27), "First Point to Delete:     ");
  EXPECT_EQ(SnapRow("first", 22).substr(0, 13), "<Esc> to exit");
  EXPECT_EQ(Row(21), std::string(80, ' '));
  EXPECT_EQ(Row(22), std::string(80, ' '));
}

TEST(DeleteMenu, SecondDOfTheEditMenuDeletes) {
  // "D" lands on "Draw lines" first.
  test::Scenario s(
      "<Right>P<Enter>4<Enter>5000<Enter>5000<Enter><Enter><Enter><Esc>"
      "<Right><Right>DD<Enter>4<Enter><Enter><Snap done><Esc>");
  EXPECT_EQ(s.row(19).substr(3, 27), "Deleted points from 4 to 4 ");
  EXPECT_NE(s.dir().Read("done.txt").find("Mode:DELETE POINTS"), std::string::npos);
}

// ---- RENUMBER PTS

struct RenumberTest : DeleteTest {
  // 10 and 12 with a gap at 11, tied by lines and a curve through 5.
  void Site() {
    Put(5, 5000, 1000, 1, "CTR");
    Put(10, 10000, 2000, 2, "IP");
    Put(12, 12000, 3000, 3, "MH");
    P10().Elevation = 101.5f;
    store().AppendLine(10, 12);
    store().AppendLine(12, 5);
    store().AppendCurve(10, 5, 12);
  }
  PointRecord& P10() { return store().PointTable[10]; }
};

TEST_F(RenumberTest, GapStaysAGapAndYMovesTheLinework) {
  Start("10<Enter>12<Enter>20<Enter><Snap ask><Enter>");
  Site();
  store().CurPt = 5;
  Run(RenumberPoints);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(Exists(20) && Exists(22));
  EXPECT_FALSE(Exists(21));
  EXPECT_EQ(P(20).Northing(), 10000);
  EXPECT_EQ(P(20).Easting(), 2000);
  EXPECT_EQ(P(20).PlotEasting(), 2.0f);
  EXPECT_EQ(P(20).Elevation, 101.5f);
  EXPECT_EQ(P(20).Description, PadText("IP", 12));
  EXPECT_EQ(P(20).Layer, 2);
  EXPECT_EQ(P(22).Layer, 3);
  EXPECT_EQ(store().HighPt, 22);
  for (int n = 10; n <= 12; ++n) EXPECT_FALSE(Exists(n)) << n;
  EXPECT_EQ(P(10).Layer, 0);
  EXPECT_EQ(Linework(), Lines({" 20 ", " 22 ", "-1", " 22 ", " 5 ", "-1", "-999", " 20  5  22 "}));
  EXPECT_EQ(SnapRow("ask", 21).substr(0, 55),
            " Done Renumbering, shall the old points be deleted? Y  ");
  EXPECT_EQ(Work(17).substr(0, 27), "  10 Renumbered to 20      ");
  EXPECT_EQ(Work(18).substr(0, 27), "  12 Renumbered to 22      ");
  EXPECT_EQ(Work(19), Pad78("Deleted points from 10 to 12 "));
  EXPECT_EQ(store().CurPt, 5);
  EXPECT_EQ(app->report.PointNote, kRestingNote);
  EXPECT_EQ(Row(21), std::string(80, ' '));
}

TEST_F(RenumberTest, NKeepsBothCopiesAndTheLineworkOnTheOldNumbers) {
  Start("10<Enter>12<Enter>20<Enter>N");
  Site();
  Run(RenumberPoints);
  for (int n : {10, 12, 20, 22}) EXPECT_TRUE(Exists(n)) << n;
  EXPECT_FALSE(Exists(21));
  EXPECT_EQ(Linework(), Lines({" 10 ", " 12 ", "-1", " 12 ", " 5 ", "-1", "-999", " 10  5  12 "}));
  EXPECT_EQ(Work(19).substr(0, 27), "  12 Renumbered to 22      ");
}

TEST_F(RenumberTest, CurrentPointAfterTheOldRangeIsDeleted) {
  struct Given {
    const char* answer;
    int current;
  };
  const test::Row<Given, int> cases[] = {{{"Y", 12}, 0}, {{"N", 12}, 12}, {{"Y", 5}, 5}};
  test::ForEachCase(cases, [&](const auto& c) {
    Start(std::string("10<Enter>12<Enter>20<Enter>") + c.input.answer);
    Site();
    store().CurPt = c.input.current;
    Run(RenumberPoints);
    EXPECT_EQ(store().CurPt, c.want) << c.input.answer << " " << c.input.current;
  });
}

TEST_F(RenumberTest, RefusedNewRanges) {
  // The want, message: row 25 while it is shown
  const test::Case<const char*, const char*> cases[] = {
      {"inside the old range", "10<Enter>20<Enter>15<Enter><Snap m>",
       " INPUT ERROR - POINT RANGES OVERLAP "},
      {"overlapping its start", "10<Enter>20<Enter>5<Enter><Snap m>",
       " INPUT ERROR - POINT RANGES OVERLAP "},
      {"ending on its start", "10<Enter>20<Enter>1<Enter><Snap m>",
       " INPUT ERROR - POINT RANGES OVERLAP "},
      {"past the capacity", "10<Enter>20<Enter>91<Enter><Snap m>", " CANNOT CREATE POINTS > 100"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input);
    Site();
    Run(RenumberPoints);
    EXPECT_TRUE(ended);
    const std::string message = c.want;
    EXPECT_EQ(SnapRow("m", 25).substr(0, message.size()), message);
    EXPECT_EQ(Row(21).substr(49, 21), "NEW First Point:     ") << c.name << ": asked again";
    EXPECT_FALSE(Exists(15) || Exists(1) || Exists(91));
  });
}

TEST_F(RenumberTest, AcceptedNewRangesRightNextToTheOldOne) {
  for (const char* keys : {"10<Enter>20<Enter>21<Enter>N", "10<Enter>20<Enter>90<Enter>N",
                           "60<Enter>70<Enter>49<Enter>N"}) {
    Start(keys);
    Site();
    Put(20, 20000, 1000);
    Put(60, 60000, 1000);
    Run(RenumberPoints);
    EXPECT_FALSE(ended) << keys;
    EXPECT_EQ(Work(19).substr(5, 13), "Renumbered to") << keys;
  }
}

TEST_F(RenumberTest, LastBelowFirstIsRefused) {
  Start("10<Enter>5<Enter><Snap last>");
  Site();
  const int tones = con->ToneCount();
  Run(RenumberPoints);
  EXPECT_GT(con->ToneCount(), tones);
  EXPECT_EQ(SnapRow("last", 21).substr(29, 16), "Last Point:     ");
}

TEST_F(RenumberTest, TargetsHoldingPointsAreLostOnlyWhenTheUserGoesOn) {
  // 20 and 22 hold points and 21 is taken too; 21 stands on the old range's gap.
  const std::string keys = "10<Enter>12<Enter>20<Enter><Snap lost>";
  Start(keys + "<Esc><Snap back>");
  Site();
  Put(20, 1000, 9000);
  Run(RenumberPoints);
  EXPECT_EQ(SnapRow("lost", 25).substr(0, 51),
            " PTS FROM 20 THRU 22 WILL BE LOST, <ESC> TO CANCEL ");
  EXPECT_EQ(SnapRow("back", 21).substr(49, 21), "NEW First Point:     ");
  EXPECT_EQ(P(20).Northing(), 1000) << "Esc keeps the new range as it was";

  Start(keys + "<Space>N");
  Site();
  Put(20, 1000, 9000);
  Put(21, 1100, 9000);
  Put(30, 3000, 9000);
  Put(31, 3100, 9000);
  store().AppendLine(20, 30);
  store().AppendLine(21, 31);
  store().AppendCurve(31, 30, 20);
  Run(RenumberPoints);
  EXPECT_EQ(P(20).Northing(), 10000);
  EXPECT_EQ(P(21).Northing(), 1100) << "a target on a gap stays as it is";
  // The lost point's line and curve went with it; they do not join the copy of 10.
  EXPECT_EQ(Linework(), Lines({" 10 ", " 12 ", "-1", " 12 ", " 5 ", "-1", " 21 ", " 31 ", "-1",
                               "-999", " 10  5  12 "}));
}

TEST_F(RenumberTest, StepsBackAndThePrintedLines) {
  // Esc at the new first goes back to the last; Esc there to the first; then a run with the
  // printer on.
  Start("10<Enter>12<Enter><Esc><Snap last><Esc><Snap first>10<Enter>12<Enter>40<Enter>Y");
  app->settings.PrToggle = true;
  Site();
  Run(RenumberPoints);
  EXPECT_EQ(SnapRow("last", 21).substr(29, 40), PadText("Last Point: 10", 40)) << "offered anew";
  EXPECT_EQ(SnapRow("first", 21).substr(0, 26), "First Point to Renum: 1   ");
  const std::string printed = Printed();
  EXPECT_NE(printed.find("   10 Renumbered to 40      N  10000.000,"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("\nDeleted points from 10 to 12 \n"), std::string::npos) << printed;
  EXPECT_TRUE(Exists(40) && Exists(42) && !Exists(10));
}

}  // namespace
}  // namespace platrix
