// Triangles: the solution of each case alone, then the dialogue on a headless console.
#include "commands/utility/triangle.h"

#include <gtest/gtest.h>

#include "cases.h"
#include "commands/utility/trianglecalc.h"
#include "utility_fixture.h"

namespace platrix {
namespace {

// ---- The solution (expected figures from the laws of sines and cosines, with pi 3.141592654)

TEST(SolveTriangle, EachCaseOfKnowns) {
  struct Given {
    Triangle typed;
    TriangleKnowns known;
  };
  const test::Case<Given, Triangle> cases[] = {
      {"three sides",
       {{0, 0, 0, 3, 4, 5}, {false, false, false, true, true, true}},
       {36.86989764, 53.13010235, 90.00000001, 3, 4, 5}},
      {"two angles and side a",
       {{30, 0, 90, 5, 0, 0}, {true, false, true, true, false, false}},
       {30, 60, 90, 5, 8.660254038, 9.999999999}},
      {"two angles and side b",
       {{30, 60, 0, 0, 10, 0}, {true, true, false, false, true, false}},
       {30, 60, 90, 5.773502692, 10, 11.54700538}},
      {"sides a, b and the angle between",
       {{0, 0, 90, 3, 4, 0}, {false, false, true, true, true, false}},
       {36.86989764, 53.13010235, 90, 3, 4, 5}},
      {"sides a, b and the angle opposite a",
       {{30, 0, 0, 10, 12, 0}, {true, false, false, true, true, false}},
       {29.99999999, 36.86989763, 113.1301024, 10, 12, 18.39230485}},
      {"side c and angle A with side a",
       {{30, 0, 0, 10, 0, 12}, {true, false, false, true, false, true}},
       {29.99999999, 113.1301024, 36.86989766, 10, 18.39230485, 12}},
      {"side c, side a and angle B",
       {{0, 90, 0, 3, 0, 4}, {false, true, false, true, false, true}},
       {36.86989764, 90, 53.13010235, 3, 5, 4}},
      {"A and C summing to 180 leave B and b of 0",
       {{100, 0, 80, 0, 0, 10}, {true, false, true, false, false, true}},
       {100, 0, 80, 9.999999999, 0, 10}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const TriangleSolution s = SolveTriangle(c.input.typed, c.input.known);
    ASSERT_TRUE(s.Solved()) << c.name << ": " << static_cast<int>(s.refusal);
    const Triangle& t = s.parts;
    const Triangle& e = c.want;
    EXPECT_NEAR(t.A, e.A, 1e-6);
    EXPECT_NEAR(t.B, e.B, 1e-6);
    EXPECT_NEAR(t.C, e.C, 1e-6);
    EXPECT_NEAR(t.a, e.a, 1e-6);
    EXPECT_NEAR(t.b, e.b, 1e-6);
    EXPECT_NEAR(t.c, e.c, 1e-6);
  });
}

TEST(SolveTriangle, RefusedKnowns) {
  struct Given {
    Triangle typed;
    TriangleKnowns known;
  };
  const test::Case<Given, TriangleRefusal> cases[] = {
      {"three angles",
       {{60, 60, 60, 0, 0, 0}, {true, true, true, false, false, false}},
       TriangleRefusal::ThreeAngles},
      {"two knowns",
       {{30, 0, 0, 0, 0, 5}, {true, false, false, false, false, true}},
       TriangleRefusal::ThreeKnowns},
      {"sides on a line (s equals c)",
       {{0, 0, 0, 1, 2, 3}, {false, false, false, true, true, true}},
       TriangleRefusal::NoThreeSides},
      {"sides on a line only within rounding",
       {{0, 0, 0, 0.1, 0.2, 0.3}, {false, false, false, true, true, true}},
       TriangleRefusal::NoThreeSides},
      {"a side longer than the other two",
       {{0, 0, 0, 1, 2, 4}, {false, false, false, true, true, true}},
       TriangleRefusal::NoThreeSides},
      {"sine of 2",
       {{30, 0, 0, 5, 20, 0}, {true, false, false, true, true, false}},
       TriangleRefusal::NoSideAngle},
      {"sine of 1 by the program's pi",
       {{30, 0, 0, 5, 10, 0}, {true, false, false, true, true, false}},
       TriangleRefusal::NoSideAngle},
      {"obtuse angle opposite the shorter side",
       {{120, 0, 0, 10, 11, 0}, {true, false, false, true, true, false}},
       TriangleRefusal::NoSideAngle},
      {"obtuse angle opposite the shorter side, side c",
       {{120, 0, 0, 10, 0, 11}, {true, false, false, true, false, true}},
       TriangleRefusal::NoSideAngle},
      {"angles summing to 180 with side a",
       {{100, 80, 0, 10, 0, 0}, {true, true, false, true, false, false}},
       TriangleRefusal::AngleSum},
      {"angles summing past 180 with side b",
       {{100, 0, 90, 0, 10, 0}, {true, false, true, false, true, false}},
       TriangleRefusal::AngleSum},
      {"A and B summing to 180 with side c",
       {{100, 80, 0, 0, 0, 10}, {true, true, false, false, false, true}},
       TriangleRefusal::AngleSum},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(SolveTriangle(c.input.typed, c.input.known).refusal, c.want);
  });
}

TEST(SolveTriangle, PartsNotGivenAreIgnoredWhateverTheirValue) {
  // A value left in a part that was not given must not make it a known.
  const TriangleSolution s =
      SolveTriangle({77, 0, 0, 3, 4, 5}, {false, false, false, true, true, true});
  ASSERT_TRUE(s.Solved());
  EXPECT_NEAR(s.parts.A, 36.86989764, 1e-6);
}

// ---- The dialogue

using TriangleRun = test::UtilityRun;

TEST_F(TriangleRun, ThreeSidesShownAndPrinted) {
  Start("<Enter><Enter><Enter>3<Enter>4<Enter>5<Enter>");
  Printer();
  Run(1);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(17), "TRIANGLE SOLUTION:");
  EXPECT_EQ(Work(18), "   Angle A=  36.5212, Angle B=  53.0748, Angle C=  90.0000");
  EXPECT_EQ(Work(19), "   Side a=      3.00, Side b=      4.00, Side c=      5.00");
  EXPECT_EQ(Printed(),
            " TRIANGLE SOLUTION:\n"
            "    Angle A=  36.5212, Angle B=  53.0748, Angle C=  90.0000\n"
            "    Side a=      3.00, Side b=      4.00, Side c=      5.00\n");
  EXPECT_EQ(app->report.LineCount, 5);
  for (int r = 21; r <= 24; ++r) EXPECT_EQ(Row(r), "") << r;
  EXPECT_EQ(app->loop.ModeTitle, "TRIANGLES");
}

TEST_F(TriangleRun, AnglesAreTypedAsDegreesMinutesSeconds) {
  // A 30 30 00, B 59 30 00: C is 90, a = sin 30.5 / sin 90 x 10 for c = 10.
  Start("30.3<Enter>59.3<Enter><Enter><Enter><Enter>10<Enter>");
  Run(1);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(18), "   Angle A=  30.3000, Angle B=  59.3000, Angle C=  90.0000");
  EXPECT_EQ(Work(19), "   Side a=      5.08, Side b=      8.62, Side c=     10.00");
}

TEST_F(TriangleRun, MessagesStartTheDialogueAgain) {
  const test::Row<const char*, const char*> cases[] = {
      {"60<Enter>60<Enter>60<Enter><Esc>", " NO SOLUTION FOR THREE KNOWN ANGLES "},
      {"30<Enter><Enter><Enter><Enter><Enter>5<Enter><Esc>", " THREE KNOWNS MUST BE ENTERED "},
      {"100<Enter>80<Enter><Enter>10<Enter><Esc>", " SUM OF TWO ANGLES > 180\xF8 "},
      {"<Enter><Enter><Enter>1<Enter>2<Enter>3<Enter><Esc>", " NO SOLUTION FOR THESE THREE SIDES "},
      {"120<Enter><Enter><Enter>10<Enter>11<Enter><Esc>",
       " NO SOLUTION FOR THESE 2 SIDES AND ANGLE "},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input);
    Run(1);
    EXPECT_TRUE(returned) << c.input;
    EXPECT_TRUE(Noted(c.want)) << c.input;
    EXPECT_EQ(Work(19), "") << "nothing shown: " << c.input;
  });
}

TEST_F(TriangleRun, ThreeAnglesRefusedBeforeAnySideIsAsked) {
  Start("60<Enter>60<Enter>60<Enter>");
  Run(1);
  EXPECT_FALSE(returned);
  EXPECT_TRUE(Noted(" NO SOLUTION FOR THREE KNOWN ANGLES "));
  EXPECT_EQ(Row(21), "Enter Angle A:");
  EXPECT_EQ(Row(22), "<Esc> to exit");
}

TEST_F(TriangleRun, EscWalksBackKeepingTheOtherValues) {
  // Esc at side c goes back to side b; b is typed again and c then completes a, b, c.
  Start("<Enter><Enter><Enter>3<Enter>9<Enter><Esc>4<Enter>5<Enter>");
  Run(1);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(19), "   Side a=      3.00, Side b=      4.00, Side c=      5.00");
}

TEST_F(TriangleRun, EscAtAngleBStartsAgainWithEverythingCleared) {
  Start("40<Enter><Esc><Enter><Enter><Enter>3<Enter>4<Enter>5<Enter>");
  Run(1);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(18), "   Angle A=  36.5212, Angle B=  53.0748, Angle C=  90.0000");
}

TEST_F(TriangleRun, EscAtAngleCBlanksItAndAsksAngleBAgain) {
  Start("40<Enter>50<Enter>7<Esc>");
  Run(1);
  EXPECT_FALSE(returned);
  EXPECT_EQ(Row(21), "Enter Angle A: 40       Angle B: 50");
  EXPECT_EQ(con->CursorCol(), 34);
}

}  // namespace
}  // namespace platrix
