// Grades, vertical curve and tangent intersection: the profile figures alone, then the
// commands on a headless console.
#include "commands/utility/grades.h"

#include <gtest/gtest.h>

#include "cases.h"
#include "commands/utility/gradecalc.h"
#include "utility_fixture.h"

namespace platrix {
namespace {

// ---- The figures (by hand)

TEST(GradeFigures, ElevationsAndListedStations) {
  EXPECT_DOUBLE_EQ(GradeElevation(1234.56, 100, 0.02, 1400), 103.3088);
  EXPECT_DOUBLE_EQ(GradeElevation(1000, 100, -0.02, 900), 102);  // behind the start too
  struct Given {
    double from, interval;
  };
  const test::Row<Given, double> cases[] = {
      {{1234.56, 50}, 1250}, {{1200, 50}, 1250}, {{0, 50}, 50}, {{-120, 50}, -100}};
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_DOUBLE_EQ(FirstListedStation(c.input.from, c.input.interval), c.want) << c.input.from;
  });
}

TEST(GradeFigures, VerticalCurves) {
  struct Want {
    double bvc, bvcElev, pvi, pviElev, evc, evcElev;
    bool peak;
    double peakSta, peakElev;
  };
  const test::Case<VerticalCurveInput, Want> cases[] = {
      {"crest from the PVI",
       {1000, 100, 0, 0, 400, 0.04, -0.02},
       {800, 92, 1000, 100, 1200, 96, true, 1066.666667, 97.333333}},
      {"the same crest from the BVC",
       {0, 0, 800, 92, 400, 0.04, -0.02},
       {800, 92, 1000, 100, 1200, 96, true, 1066.666667, 97.333333}},
      {"sag",
       {1000, 100, 0, 0, 200, -0.03, 0.01},
       {900, 103, 1000, 100, 1100, 101, true, 1050, 100.75}},
      {"equal grades",
       {1000, 100, 0, 0, 200, 0.02, 0.02},
       {900, 98, 1000, 100, 1100, 102, false, 0, 0}},
      {"both rising",
       {1000, 100, 0, 0, 200, 0.04, 0.01},
       {900, 96, 1000, 100, 1100, 101, false, 0, 0}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const VerticalCurveSolution v = SolveVerticalCurve(c.input);
    EXPECT_NEAR(v.bvcStation, c.want.bvc, 1e-9);
    EXPECT_NEAR(v.bvcElevation, c.want.bvcElev, 1e-9);
    EXPECT_NEAR(v.pviStation, c.want.pvi, 1e-9);
    EXPECT_NEAR(v.pviElevation, c.want.pviElev, 1e-9);
    EXPECT_NEAR(v.evcStation, c.want.evc, 1e-9);
    EXPECT_NEAR(v.evcElevation, c.want.evcElev, 1e-9);
    EXPECT_EQ(v.hasPeak, c.want.peak);
    if (c.want.peak) {
      EXPECT_NEAR(v.peakStation, c.want.peakSta, 1e-6);
      EXPECT_NEAR(v.peakElevation, c.want.peakElev, 1e-6);
      // The high or low point is where the parabola turns.
      EXPECT_NEAR(CurveElevation(v, v.peakStation), c.want.peakElev, 1e-6);
    }
    EXPECT_NEAR(CurveElevation(v, v.evcStation), c.want.evcElev, 1e-9);
  });
}

TEST(GradeFigures, IntersectionOfTwoGrades) {
  struct Given {
    double s1, e1, g1, s2, e2, g2, station;
  };
  const test::Row<Given, double> cases[] = {
      {{0, 100, 0.02, 1000, 100, -0.02, 500}, 110},
      {{1000, 50, -0.01, 1500, 50, 0.03, 1375}, 46.25},
      {{100, 10, 0.05, 50, 20, 0, 300}, 20},  // the PI need not lie between the stations
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const GradeIntersection p =
        IntersectGrades(c.input.s1, c.input.e1, c.input.g1, c.input.s2, c.input.e2, c.input.g2);
    EXPECT_NEAR(p.station, c.input.station, 1e-9) << c.input.s1;
    EXPECT_NEAR(p.elevation, c.want, 1e-9) << c.input.s1;
  });
}

// ---- Grades

using GradeRun = test::UtilityRun;

TEST_F(GradeRun, AutostationingListsEveryMultipleAndTheEnd) {
  Start("1234.56<Enter>1400<Enter>100<Enter>.02<Enter>A<Enter>50<Enter><Esc>");
  Printer();
  Run(4);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(13), "GRADES");
  EXPECT_EQ(Work(14), "   Profile Grade:0.020000 ft/ft");
  EXPECT_EQ(Work(15), "   Station:  1234.56, Elevation: 100.000");
  EXPECT_EQ(Work(16), "   Station:  1250.00, Elevation: 100.309");
  EXPECT_EQ(Work(17), "   Station:  1300.00, Elevation: 101.309");
  EXPECT_EQ(Work(18), "   Station:  1350.00, Elevation: 102.309");
  EXPECT_EQ(Work(19), "   Station:  1400.00, Elevation: 103.309");
  EXPECT_EQ(Printed(),
            "\n GRADES\n    Profile Grade:0.020000 ft/ft\n"
            "    Station:  1234.56, Elevation: 100.000\n"
            "    Station:  1250.00, Elevation: 100.309\n"
            "    Station:  1300.00, Elevation: 101.309\n"
            "    Station:  1350.00, Elevation: 102.309\n"
            "    Station:  1400.00, Elevation: 103.309\n");
  EXPECT_EQ(app->report.LineCount, 2 + 3 + 5);
  for (int r = 21; r <= 24; ++r) EXPECT_EQ(Row(r), "") << r;
}

TEST_F(GradeRun, ListingsThatStartOnAMultipleOrHaveNoRoom) {
  const test::Row<const char*, std::vector<std::string>> cases[] = {
      {"1200<Enter>1300<Enter>50<Enter>-.02<Enter>A<Enter>50<Enter><Esc>",
       {"   Profile Grade:-.020000 ft/ft", "   Station:  1200.00, Elevation:  50.000",
        "   Station:  1250.00, Elevation:  49.000", "   Station:  1300.00, Elevation:  48.000"}},
      {"1200<Enter>1200<Enter>50<Enter>.01<Enter>A<Enter>50<Enter><Esc>",
       {"   Profile Grade:0.010000 ft/ft", "   Station:  1200.00, Elevation:  50.000",
        "   Station:  1200.00, Elevation:  50.000"}},
      // A single-precision tenth added up ten times falls short of 1; counted steps do not
      // repeat the end.
      {"0<Enter>1<Enter>50<Enter>.01<Enter>A<Enter>.1<Enter><Esc>",
       {"   Station:     0.80, Elevation:  50.008", "   Station:     0.90, Elevation:  50.009",
        "   Station:     1.00, Elevation:  50.010"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input);
    Run(4);
    ASSERT_TRUE(returned) << c.input;
    const int top = 20 - static_cast<int>(c.want.size());
    for (size_t i = 0; i < c.want.size(); ++i)
      EXPECT_EQ(Work(top + static_cast<int>(i)), c.want[i]) << c.input;
  });
}

TEST_F(GradeRun, ElevationsAtTypedStations) {
  Start("1000<Enter>2000<Enter>100<Enter>.02<Enter>E<Enter>1100<Enter>900<Enter><Esc><Esc>");
  Printer();
  Run(4);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(18), "   Station:  1100.00, Elevation: 102.000");
  EXPECT_EQ(Work(19), "   Station:   900.00, Elevation:  98.000");
  EXPECT_EQ(Printed(),
            "    Station:  1100.00, Elevation: 102.000\n"
            "    Station:   900.00, Elevation:  98.000\n");
}

TEST_F(GradeRun, RefusedValuesAreAskedAgain) {
  // Ending before the beginning, a grade in percent; -2 is a grade like any other.
  Start("1000<Enter>900<Enter>1100<Enter>100<Enter>2<Enter>-2<Enter>E<Enter>1050<Enter>");
  Run(4);
  EXPECT_FALSE(returned);
  EXPECT_TRUE(Noted(" STATIONS OUT OF SEQUENCE "));
  EXPECT_TRUE(Noted(" FT/FT, NOT PERCENT "));
  EXPECT_EQ(Work(19), "   Station:  1050.00, Elevation:   0.000");
}

TEST_F(GradeRun, ZeroOrNegativeIntervalBeepsAndAsksAgain) {
  Start("0<Enter>100<Enter>50<Enter>.01<Enter>A<Enter>0<Enter>-50<Enter>");
  Run(4);
  EXPECT_FALSE(returned);
  EXPECT_EQ(Row(23), "Stationing Interval: -50");
  EXPECT_EQ(Work(19), "");
  EXPECT_GE(con->ToneCount(), 2);
}

TEST_F(GradeRun, EscStopsALongListing) {
  Start("0<Enter>1000<Enter>50<Enter>.01<Enter>A<Enter>.001<Enter><Esc><Esc>");
  Run(4);
  ASSERT_TRUE(returned);
  const std::string last = Work(19);
  EXPECT_EQ(last.substr(0, 14), "   Station:   ") << last;
  EXPECT_LT(std::stod(last.substr(11, 10)), 1.0) << last;
}

TEST_F(GradeRun, EscWalksBack) {
  // Esc at the interval goes back to the grade, Esc there to the elevation.
  Start("1000<Enter>1100<Enter>100<Enter>.01<Enter>A<Enter><Esc><Esc>");
  Run(4);
  EXPECT_FALSE(returned);
  EXPECT_EQ(Row(22), "Beginning Elevation: 100");
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(con->CursorCol(), 22);
}

// The exit hint stands on row 24 only while the A/E question is asked: back at the grade it
// goes, and it comes back with the question.
TEST_F(GradeRun, ExitHintOnRow24OnlyWithTheQuestion) {
  const std::string back = "1000<Enter>1100<Enter>100<Enter>.01<Enter>A<Enter><Esc>";
  Start(back);
  Run(4);
  EXPECT_FALSE(returned);
  EXPECT_EQ(Row(22).substr(32), "Grade (ft/ft): .01");
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(Row(24), "");
  Start(back + "<Enter>");
  Run(4);
  EXPECT_EQ(Row(23), "Autostationing or Elevation at specified station (A/E)?");
  EXPECT_EQ(Row(24), "<Esc> to exit");
}

// ---- Vertical curve

using VerticalCurveRun = test::UtilityRun;

TEST_F(VerticalCurveRun, SummaryAndAutostationing) {
  Start("1000<Enter>100<Enter>400<Enter>.04<Enter>-.02<Enter>A<Enter>100<Enter><Esc>");
  Printer();
  Run(6);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(10), "VERTICAL CURVE");
  EXPECT_EQ(Work(11), "   BVC Station:    800.000, Elevation:  92.000");
  EXPECT_EQ(Work(12), "      Grade:0.040000 ft/ft");
  EXPECT_EQ(Work(13), "   PVI Station:   1000.000, Elevation: 100.000");
  EXPECT_EQ(Work(14), "      Grade:-.020000 ft/ft");
  EXPECT_EQ(Work(15), "   EVC Station:   1200.000, Elevation:  96.000");
  EXPECT_EQ(Work(16), "   Peak/Sag Sta:  1066.667, Elevation:  97.333");
  EXPECT_EQ(Work(17), "   Station:   900.00, Elevation:  95.250");
  EXPECT_EQ(Work(18), "   Station:  1000.00, Elevation:  97.000");
  EXPECT_EQ(Work(19), "   Station:  1100.00, Elevation:  97.250");
  EXPECT_EQ(Printed(),
            "\n VERTICAL CURVE\n"
            "    BVC Station:    800.000, Elevation:  92.000\n"
            "       Grade:0.040000 ft/ft\n"
            "    PVI Station:   1000.000, Elevation: 100.000\n"
            "       Grade:-.020000 ft/ft\n"
            "    EVC Station:   1200.000, Elevation:  96.000\n"
            "    Peak/Sag Sta:  1066.667, Elevation:  97.333\n"
            "    Station:   900.00, Elevation:  95.250\n"
            "    Station:  1000.00, Elevation:  97.000\n"
            "    Station:  1100.00, Elevation:  97.250\n");
  EXPECT_EQ(app->report.LineCount, 2 + 8 + 3);
  for (int r = 21; r <= 24; ++r) EXPECT_EQ(Row(r), "") << r;
}

TEST_F(VerticalCurveRun, NoPeakAndElevationsAtTypedStations) {
  Start("1000<Enter>100<Enter>200<Enter>.04<Enter>.01<Enter>E<Enter>940<Enter><Esc><Esc>");
  Run(6);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(18), "   There is no peak/sag point.");
  // x = 40 from the BVC at 900, 96: 96 + 1.6 - 1600 x 0.03 / 400.
  EXPECT_EQ(Work(19), "   Station:   940.00, Elevation:  97.480");
}

TEST_F(VerticalCurveRun, PviStationZeroAsksTheBvcAndBackingOutForgetsIt) {
  // BVC 800 at 50, then back out to the PVI: the curve is the PVI's, not the BVC's.
  Start(
      "0<Enter>800<Enter>50<Enter><Esc>0<Enter>1000<Enter>100<Enter>400<Enter>.04<Enter>"
      "-.02<Enter>");
  Run(6);
  EXPECT_FALSE(returned);
  EXPECT_EQ(Work(14), "   BVC Station:    800.000, Elevation:  92.000");
  EXPECT_EQ(Row(21), "Autostationing or Elevation at specified station (A/E)?");
}

TEST_F(VerticalCurveRun, CurveGivenByItsBvc) {
  Start("0<Enter>800<Enter>92<Enter>400<Enter>.04<Enter>-.02<Enter>");
  Run(6);
  EXPECT_FALSE(returned);
  EXPECT_EQ(Work(16), "   PVI Station:   1000.000, Elevation: 100.000");
  EXPECT_EQ(Work(19), "   Peak/Sag Sta:  1066.667, Elevation:  97.333");
}

TEST_F(VerticalCurveRun, PromptsAfterAPviStationOfZero) {
  Start("0<Enter>");
  Run(6);
  EXPECT_FALSE(returned);
  EXPECT_EQ(Row(21), "BVC Station:");
}

// ---- Tangent intersection

using TangentRun = test::UtilityRun;

TEST_F(TangentRun, IntersectionShownAndPrinted) {
  Start("0<Enter>100<Enter>1000<Enter>100<Enter>.02<Enter>.02<Enter>-.02<Enter>");
  Printer();
  Run(5);
  ASSERT_TRUE(returned);
  EXPECT_TRUE(Noted(" GRADES ARE PARALLEL, WILL NOT INTERSECT "));
  EXPECT_EQ(Work(14), "TANGENT INTERSECTION");
  EXPECT_EQ(Work(15), "   Station:     0.000, Elevation: 100.000");
  EXPECT_EQ(Work(16), "      Grade: 0.020000 ft/ft");
  EXPECT_EQ(Work(17), "   PI Station:   500.000, Elevation: 110.000");
  EXPECT_EQ(Work(18), "      Grade: -.020000 ft/ft");
  EXPECT_EQ(Work(19), "   Station:  1000.000, Elevation: 100.000");
  EXPECT_EQ(Printed(),
            "\n TANGENT INTERSECTION\n"
            "    Station:     0.000, Elevation: 100.000\n"
            "       Grade: 0.020000 ft/ft\n"
            "    PI Station:   500.000, Elevation: 110.000\n"
            "       Grade: -.020000 ft/ft\n"
            "    Station:  1000.000, Elevation: 100.000\n");
  EXPECT_EQ(app->report.LineCount, 9);
  for (int r = 21; r <= 24; ++r) EXPECT_EQ(Row(r), "") << r;
}

TEST_F(TangentRun, EscAtTheSecondGradeGoesBackToTheFirst) {
  Start("0<Enter>100<Enter>1000<Enter>100<Enter>.02<Enter><Esc>");
  Run(5);
  EXPECT_FALSE(returned);
  EXPECT_EQ(Row(23), "Grade from 1st Sta.(ft/ft): .02");
  EXPECT_EQ(con->CursorCol(), 29);
}

}  // namespace
}  // namespace platrix
