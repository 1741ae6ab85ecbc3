// Curve stakeout and radial stakeout: the staking figures alone, then the commands on a
// headless console with points put straight into the store.
#include "commands/utility/stakeout.h"

#include <gtest/gtest.h>

#include "cases.h"
#include "commands/utility/stakeoutcalc.h"
#include "utility_fixture.h"

namespace platrix {
namespace {

// ---- The figures (by hand with pi 3.141592654; 50 ft of a radius of 100 subtends
// 28.64788975 degrees)

TEST(StakeFigures, RowsOfBothTables) {
  struct Want {
    double first, second;
  };
  const test::Case<StakeRow, Want> cases[] = {
      {"deflection at 50", DeflectionRow(100, 0, 50), {14.32394488, 49.48079185}},
      {"deflection at 50, outside 10", DeflectionRow(100, 10, 50), {14.32394488, 54.42887104}},
      {"deflection at 50, inside 10", DeflectionRow(100, -10, 50), {14.32394488, 44.53271267}},
      {"tangent at 50", TangentRow(100, 0, 50), {47.94255386, 12.24174381}},
      {"tangent at 50, outside 10", TangentRow(100, 10, 50), {52.73680925, 13.46591819}},
      {"deflection EC", DeflectionEcRow(100, 0, 90), {45, 141.4213562}},
      {"tangent EC", TangentEcRow(100, 0, 90), {100, 100}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_NEAR(c.input.first, c.want.first, 1e-6);
    EXPECT_NEAR(c.input.second, c.want.second, 1e-6);
  });
}

TEST(StakeFigures, TableStations) {
  struct Given {
    double pc, interval, tablePc, step;
  };
  const test::Row<Given, double> cases[] = {
      {{1000, 50, 1000, 50}, 1050},
      {{1020, 50, 1020, 50}, 1050},
      {{1000, -50, -1000, 50}, -950},
      {{0, 25, 0, 25}, 25},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const StakeStations s = StakeStationsFor(c.input.pc, c.input.interval);
    EXPECT_DOUBLE_EQ(s.pc, c.input.tablePc) << c.input.pc << " " << c.input.interval;
    EXPECT_DOUBLE_EQ(s.interval, c.input.step) << c.input.pc << " " << c.input.interval;
    EXPECT_DOUBLE_EQ(s.first, c.want) << c.input.pc << " " << c.input.interval;
  });
}

TEST(StakeFigures, AngleRightFromTheBacksight) {
  struct Given {
    double toBacksight, toPoint;
  };
  const test::Row<Given, double> cases[] = {
      {{0, 90}, 90},    {{0, 0}, 0},       {{90, 0}, 270},   {{350, 10}, 20},
      {{270, 90}, 180}, {{180, 170}, 350}, {{10, 350}, 340},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_NEAR(AngleRight(c.input.toPoint, BackAzimuth(c.input.toBacksight)), c.want, 1e-12)
        << c.input.toBacksight << " " << c.input.toPoint;
  });
  EXPECT_DOUBLE_EQ(BackAzimuth(270), 90);
  EXPECT_DOUBLE_EQ(BackAzimuth(180), 360);
}

// ---- Curve stakeout

struct StakeRun : test::UtilityRun {
  // A quarter circle to the right of radius 100 from 1 (north of the centre 2) to 3 (east).
  void Quarter() {
    Point(1, 1100, 1000);
    Point(2, 1000, 1000);
    Point(3, 1000, 1100);
  }
  // The work-area rows from `top` to 19.
  std::vector<std::string> From(int top) const {
    std::vector<std::string> rows;
    for (int r = top; r <= 19; ++r) rows.push_back(Work(r));
    return rows;
  }
};

constexpr const char* kCurve = "1<Enter>2<Enter>3<Enter>";

TEST_F(StakeRun, DeflectionTable) {
  Start(std::string(kCurve) + "1000<Enter>50<Enter><Enter>D<Enter><Esc>");
  Quarter();
  Printer();
  Run(10);
  ASSERT_TRUE(returned);
  const std::vector<std::string> expected = {
      "STAKING DATA for Centerline",
      "   CL Station  Deflection      CL Chord    CL Arc",
      "   ----------  ----------  ------------  --------",
      "      1000.00  Setup Station",
      "      1050.00    14.1926         49.48      50.00",
      "      1100.00    28.3852         95.89     100.00",
      "      1150.00    42.5819        136.33     150.00",
      "      1157.08    45.0000        141.42     157.08",
  };
  EXPECT_EQ(From(12), expected);
  const std::string printed = Printed();
  EXPECT_EQ(printed.substr(0, 18), "\n CURVE STAKEOUT \n");
  EXPECT_NE(printed.find("\n STAKING DATA for Centerline\n"
                         "    CL Station  Deflection      CL Chord    CL Arc\n"
                         "    ----------  ----------  ------------  --------\n"
                         "       1000.00  Setup Station\n"
                         "       1050.00    14.1926         49.48      50.00\n"),
            std::string::npos)
      << printed;
  EXPECT_EQ(app->store.CurPt, 0) << "the current point is as it was";
  for (int r = 21; r <= 24; ++r) EXPECT_EQ(Row(r), "") << r;
}

TEST_F(StakeRun, SetupLinesBeforeTheTable) {
  Start(std::string(kCurve));
  Quarter();
  Run(10);
  EXPECT_FALSE(returned);
  EXPECT_EQ(Work(14), "CURVE STAKEOUT");
  EXPECT_EQ(Work(15).substr(0, 17), "   1 Begin Curve ");
  EXPECT_EQ(Work(16), "    CURVE: DELTA =  90.0000 TO THE RIGHT, RADIUS =    100.00");
  EXPECT_EQ(Work(19).substr(0, 14), "   3 End Curve");
  EXPECT_EQ(Row(21), "Station of PC: 0");
}

TEST_F(StakeRun, TablesOfEachKind) {
  const test::Row<const char*, std::vector<std::string>> cases[] = {
      {"50<Enter><Enter>T<Enter>",
       {"STAKING DATA for Centerline", "   CL Station  Tan. Dist.   Tan. Offset    CL Arc",
        "   ----------  ----------  ------------  --------", "      1000.00  Setup Station",
        "      1050.00      47.94         12.24      50.00",
        "      1100.00      84.15         45.97     100.00",
        "      1150.00      99.75         92.93     150.00",
        "      1157.08     100.00        100.00     157.08"}},
      {"50<Enter>10<Enter>D<Enter>",
       {"STAKING DATA for Outside Offset: 10", "   CL Station  Deflection  Offset Chord    CL Arc",
        "   ----------  ----------  ------------  --------", "      1000.00  Setup Station",
        "      1050.00    14.1926         54.43      50.00",
        "      1100.00    28.3852        105.47     100.00",
        "      1150.00    42.5819        149.96     150.00",
        "      1157.08    45.0000        155.56     157.08"}},
      {"-50<Enter>-2.5<Enter>T<Enter>",
       {"STAKING DATA for Inside Offset: 2.5", "   CL Station  Tan. Dist.   Tan. Offset    CL Arc",
        "   ----------  ----------  ------------  --------", "      1000.00  Setup Station",
        "       950.00      46.74         11.94      50.00",
        "       900.00      82.04         44.82     100.00",
        "       850.00      97.26         90.60     150.00",
        "       842.92      97.50         97.50     157.08"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(std::string(kCurve) + "1000<Enter>" + c.input + "<Esc>");
    Quarter();
    Run(10);
    ASSERT_TRUE(returned) << c.input;
    EXPECT_EQ(From(12), c.want) << c.input;
  });
}

TEST_F(StakeRun, OffsetAskedAgainAfterATableAndItsEscEndsTheCommand) {
  Start(std::string(kCurve) + "1000<Enter>50<Enter><Enter>D<Enter>");
  Quarter();
  Run(10);
  EXPECT_FALSE(returned);
  EXPECT_EQ(Row(21).substr(51), "Offset (- if inside):0");
  EXPECT_EQ(Row(22), "<Esc> to exit");
}

TEST_F(StakeRun, EscAtTheOffsetBeforeAnyTableGoesBackToTheInterval) {
  Start(std::string(kCurve) + "1000<Enter>50<Enter><Esc>");
  Quarter();
  Run(10);
  EXPECT_FALSE(returned);
  EXPECT_EQ(Row(21), "Station of PC: 1000     Stationing Interval: 50");
}

TEST_F(StakeRun, EscStopsATableOfATinyInterval) {
  // A thousandth of a foot over 157 ft: the first Esc stops the table, the second ends the
  // command at the offset.
  Start(std::string(kCurve) + "1000<Enter>.001<Enter><Enter>D<Enter><Esc><Esc>");
  Quarter();
  Run(10);
  ASSERT_TRUE(returned);
  const std::string last = Work(19);
  EXPECT_LT(std::stod(last.substr(0, 13)), 1001.0) << last;
}

TEST_F(StakeRun, InsideOffsetOfTheRadiusIsRefused) {
  Start(std::string(kCurve) + "1000<Enter>50<Enter>-100<Enter>");
  Quarter();
  Run(10);
  EXPECT_FALSE(returned);
  EXPECT_TRUE(Noted(" INSIDE OFFSET >= RADIUS "));
  EXPECT_EQ(Row(22), "");
}

TEST_F(StakeRun, UnusableCurvesAskTheEcAgain) {
  Start(std::string(kCurve));
  Quarter();
  Point(3, 1000, 1100.5);
  Run(10);
  EXPECT_FALSE(returned);
  EXPECT_TRUE(Noted(" RADII ARE UNEQUAL "));
  EXPECT_EQ(Row(21).substr(44), "EC Point #:");
}

// ---- Radial stakeout

TEST_F(StakeRun, RadialRowsWithinTheSearchDistance) {
  // Backsight due north; 3 due east; 4 exactly 500 away; 5 at 500.01; the setup in the range.
  Start("1<Enter>2<Enter>1<Enter>5<Enter><Enter><Esc><Esc>");
  Point(1, 1000, 1000);
  Point(2, 1100, 1000);
  Point(3, 1000, 1100);
  Point(4, 1300, 1400);
  Point(5, 1000, 1500.01);
  Printer();
  Run(11);
  ASSERT_TRUE(returned);
  EXPECT_EQ(app->loop.CmdMode, 611);
  const std::vector<std::string> expected = {
      "RAD. STAKEOUT",
      "   1 Occupied Point",
      "    NE   0.0000    100.00",
      "   2 BackSight",
      "",
      "    AR   0.0000    100.00 (NE   0.0000)",
      "   2 ",
      "    AR  90.0000    100.00 (NE  90.0000)",
      "   3 ",
      "    AR  53.0748    500.00 (NE  53.0748)",
      "   4 ",
  };
  const std::vector<std::string> rows = From(9);
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].substr(0, expected[i].size()), expected[i]) << i;
  EXPECT_EQ(app->store.CurPt, 1);
  const std::string printed = Printed();
  EXPECT_EQ(printed.substr(0, 15), " RAD. STAKEOUT\n");
  EXPECT_NE(printed.find("\n     AR  90.0000    100.00 (NE  90.0000)\n    3 "), std::string::npos)
      << printed;
}

TEST_F(StakeRun, RadialRowsWithTheAzimuthToggle) {
  Start("1<Enter>2<Enter>3<Enter>3<Enter>100<Enter><Esc><Esc>");
  Point(1, 1000, 1000);
  Point(2, 1000, 900);   // due west: the back azimuth is 90
  Point(3, 1100, 1000);  // due north: a right angle from the backsight
  app->settings.AzToggle = true;
  Run(11);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(18), "    AR  90.0000    100.00 (NA   0.0000)");
}

TEST_F(StakeRun, RadialRefusals) {
  // The backsight on the setup beeps; a THRU number above the capacity beeps.
  Start("1<Enter>1<Enter>", 99);
  Point(1, 1000, 1000);
  int tones = con->ToneCount();
  Run(11);
  EXPECT_GT(con->ToneCount(), tones);
  EXPECT_EQ(Row(21), "Setup Pt #: 1              Back Sight Pt #:");

  Start("1<Enter>2<Enter>1<Enter>100<Enter>", 99);
  Point(1, 1000, 1000);
  Point(2, 1100, 1000);
  tones = con->ToneCount();
  Run(11);
  EXPECT_GT(con->ToneCount(), tones);
  EXPECT_EQ(Row(22), "Stakeout Points: 1          THRU Point #: 100");
}

}  // namespace
}  // namespace platrix
