// Curve solution: the elements from each pair of knowns, then the dialogue on a headless
// console.
#include "commands/utility/curvesolution.h"

#include <gtest/gtest.h>

#include "cases.h"
#include "commands/utility/curvesolutioncalc.h"
#include "utility_fixture.h"

namespace platrix {
namespace {

// ---- The elements (expected figures by hand with pi 3.141592654: a quarter circle of radius
// 100 has arc 157.0796327, chord and tangent 141.4213562 and 100, external 41.42135624)

TEST(SolveCurveElements, FromEachPairOfKnowns) {
  struct Want {
    double delta, radius;
  };
  const test::Case<CurveElements, Want> cases[] = {
      {"delta and radius", {90, 100, 0, 0, 0, 0}, {90, 100}},
      {"delta and arc", {90, 0, 157.0796327, 0, 0, 0}, {90, 100}},
      {"radius and arc", {0, 100, 157.0796327, 0, 0, 0}, {90, 100}},
      {"delta and tangent", {90, 0, 0, 100, 0, 0}, {90, 100}},
      {"radius and tangent", {0, 100, 0, 100, 0, 0}, {90, 100}},
      {"delta and chord", {90, 0, 0, 0, 141.4213562, 0}, {90, 100}},
      {"radius and chord", {0, 100, 0, 0, 141.4213562, 0}, {90, 100}},
      {"radius and a chord of the diameter", {0, 100, 0, 0, 200, 0}, {180, 100}},
      {"radius and a chord beyond the diameter", {0, 100, 0, 0, 250, 0}, {180, 100}},
      {"radius and a chord just short of the diameter", {0, 100, 0, 0, 199.9995, 0}, {180, 100}},
      {"delta and external", {90, 0, 0, 0, 0, 41.42135624}, {90, 100}},
      {"radius and external", {0, 100, 0, 0, 0, 41.42135624}, {90, 100}},
      {"delta past 180 and tangent: radius not negative", {270, 0, 0, 100, 0, 0}, {270, 100}},
      {"delta past 180 and external: radius not negative",
       {270, 0, 0, 0, 0, 241.4213562},
       {270, 100}},
      {"full circle and external", {360, 0, 0, 0, 0, 50}, {360, 25}},
      {"radius and the arc of the full circle", {0, 100, 628.3185308, 0, 0, 0}, {360, 100}},
      {"full circle and radius", {360, 100, 0, 0, 0, 0}, {360, 100}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const CurveElementSolution s = SolveCurveElements(c.input);
    ASSERT_TRUE(s.Solved());
    EXPECT_NEAR(s.curve.delta, c.want.delta, 1e-6);
    EXPECT_NEAR(s.curve.radius, c.want.radius, 1e-6);
  });
}

TEST(SolveCurveElements, EveryElementFromDeltaAndRadius) {
  struct Given {
    double delta, radius;
  };
  struct Want {
    double arc, tangent, chord, external;
  };
  const test::Row<Given, Want> cases[] = {
      {{90, 100}, {157.0796327, 100, 141.4213562, 41.42135624}},
      {{30, 1000}, {523.5987757, 267.9491925, 517.6380903, 35.27618041}},
      {{180, 100}, {314.1592654, 99999.9999, 200, 99999.9999}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const CurveElements e = CurveFromDeltaRadius(c.input.delta, c.input.radius);
    EXPECT_NEAR(e.arc, c.want.arc, 1e-6) << c.input.delta;
    EXPECT_NEAR(e.tangent, c.want.tangent, 1e-6) << c.input.delta;
    EXPECT_NEAR(e.chord, c.want.chord, 1e-6) << c.input.delta;
    EXPECT_NEAR(e.external, c.want.external, 1e-6) << c.input.delta;
  });
}

TEST(SolveCurveElements, Refusals) {
  const test::Case<CurveElements, CurveSolutionRefusal> cases[] = {
      {"nothing", {0, 0, 0, 0, 0, 0}, CurveSolutionRefusal::DeltaOrRadius},
      {"an arc alone", {0, 0, 50, 0, 0, 0}, CurveSolutionRefusal::DeltaOrRadius},
      {"radius alone", {0, 100, 0, 0, 0, 0}, CurveSolutionRefusal::TwoKnowns},
      {"half circle and tangent", {180, 0, 0, 50, 0, 0}, CurveSolutionRefusal::NoRadius},
      {"half circle within rounding and external",
       {180.000000001, 0, 0, 0, 0, 50},
       CurveSolutionRefusal::NoRadius},
      {"full circle and chord", {360, 0, 0, 0, 10, 0}, CurveSolutionRefusal::NoRadius},
      {"more than a full circle and chord", {400, 0, 0, 0, 10, 0}, CurveSolutionRefusal::NoRadius},
      // A full circle has no tangent length, so a tangent gives no radius.
      {"full circle and tangent", {360, 0, 0, 50, 0, 0}, CurveSolutionRefusal::NoRadius},
      {"full circle within rounding and tangent",
       {359.999999999, 0, 0, 50, 0, 0},
       CurveSolutionRefusal::NoRadius},
      {"two full circles and tangent", {720, 0, 0, 50, 0, 0}, CurveSolutionRefusal::NoRadius},
      {"two full circles and external", {720, 0, 0, 0, 0, 50}, CurveSolutionRefusal::NoRadius},
      // An arc longer than its circle: 700 ft round a radius of 100 is 401 degrees.
      {"arc longer than the circle", {0, 100, 700, 0, 0, 0}, CurveSolutionRefusal::PastFullCircle},
      {"arc just past the circle",
       {0, 100, 628.3186, 0, 0, 0},
       CurveSolutionRefusal::PastFullCircle},
      {"delta past a full circle and radius",
       {401.07, 100, 0, 0, 0, 0},
       CurveSolutionRefusal::PastFullCircle},
      {"delta past a full circle and arc",
       {401.07, 0, 700, 0, 0, 0},
       CurveSolutionRefusal::PastFullCircle},
      {"delta past a full circle and tangent",
       {450, 0, 0, 100, 0, 0},
       CurveSolutionRefusal::PastFullCircle},
      {"delta past a full circle and external",
       {401.07, 0, 0, 0, 0, 50},
       CurveSolutionRefusal::PastFullCircle},
  };
  test::ForEachCase(cases,
                    [&](const auto& c) { EXPECT_EQ(SolveCurveElements(c.input).refusal, c.want); });
}

// ---- The dialogue

using CurveSolutionRun = test::UtilityRun;

TEST_F(CurveSolutionRun, DeltaAndRadiusShownAndPrinted) {
  Start("90<Enter>100<Enter>");
  Printer();
  Run(2);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(18), "CURVE DATA: DELTA=  90.0000, RAD=    100.00, ARC=    157.08");
  EXPECT_EQ(Row(19), "             TAN=    100.00, CHORD=    141.42, EXT=     41.42");
  EXPECT_EQ(Printed(),
            " CURVE DATA: DELTA=  90.0000, RAD=    100.00, ARC=    157.08\n"
            "             TAN=    100.00, CHORD=    141.42, EXT=     41.42\n");
  EXPECT_EQ(app->report.LineCount, 4);
  for (int r = 21; r <= 24; ++r) EXPECT_EQ(Row(r), "") << r;
}

TEST_F(CurveSolutionRun, SolutionLines) {
  struct Given {
    const char* keys;
    int distPrec;
  };
  struct Want {
    const char* first;
    const char* second;
  };
  const test::Row<Given, Want> cases[] = {
      {{"30<Enter>1000<Enter>", 3},
       {"CURVE DATA: DELTA=  30.0000, RAD=   1000.000, ARC=    523.599",
        "             TAN=    267.949, CHORD=    517.638, EXT=     35.276"}},
      // 45 30' is 45.5 degrees.
      {{"45.3<Enter>100<Enter>", 2},
       {"CURVE DATA: DELTA=  45.3000, RAD=    100.00, ARC=     79.41",
        "             TAN=     41.93, CHORD=     77.34, EXT=      8.44"}},
      {{"180<Enter>100<Enter>", 2},
       {"CURVE DATA: DELTA= 180.0000, RAD=    100.00, ARC=    314.16",
        "             TAN= 100000.00, CHORD=    200.00, EXT= 100000.00"}},
      {{"<Enter>100<Enter>157.0796<Enter>", 2},
       {"CURVE DATA: DELTA=  90.0000, RAD=    100.00, ARC=    157.08",
        "             TAN=    100.00, CHORD=    141.42, EXT=     41.42"}},
      {{"<Enter>100<Enter><Enter><Enter>200<Enter>", 2},
       {"CURVE DATA: DELTA= 180.0000, RAD=    100.00, ARC=    314.16",
        "             TAN= 100000.00, CHORD=    200.00, EXT= 100000.00"}},
      {{"270<Enter><Enter><Enter>100<Enter>", 2},
       {"CURVE DATA: DELTA= 270.0000, RAD=    100.00, ARC=    471.24",
        "             TAN=    100.00, CHORD=    141.42, EXT=    241.42"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input.keys);
    app->settings.DistPrec = static_cast<int16_t>(c.input.distPrec);
    Run(2);
    ASSERT_TRUE(returned) << c.input.keys;
    EXPECT_EQ(Work(18), c.want.first) << c.input.keys;
    EXPECT_EQ(Row(19), c.want.second) << c.input.keys;
  });
}

TEST_F(CurveSolutionRun, MessagesStartAgainAtTheDelta) {
  const test::Row<const char*, const char*> cases[] = {
      {"<Enter><Enter>", " DELTA AND/OR RADIUS MUST BE ENTERED "},
      {"<Enter>100<Enter><Enter><Enter><Enter><Enter>", " TWO KNOWNS MUST BE ENTERED "},
      {"180<Enter><Enter><Enter>50<Enter>", " NO RADIUS FOR THIS DELTA AND LENGTH "},
      {"<Enter>100<Enter>700<Enter>", " ARC LONGER THAN ITS CIRCLE "},
      {"401.0414<Enter>100<Enter>", " ARC LONGER THAN ITS CIRCLE "},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input);
    Run(2);
    EXPECT_FALSE(returned) << c.input;
    EXPECT_TRUE(Noted(c.want)) << c.input;
    EXPECT_EQ(Row(21), "Enter Delta:") << c.input;
    EXPECT_EQ(Work(19), "") << c.input;
  });
}

TEST_F(CurveSolutionRun, EscAtTheExternalAsksTheChordAgain) {
  Start("<Enter>100<Enter><Enter><Enter><Enter><Esc>141.4214<Enter>");
  Run(2);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(18), "CURVE DATA: DELTA=  90.0000, RAD=    100.00, ARC=    157.08");
}

TEST_F(CurveSolutionRun, EscAtTheExternalBlanksItsField) {
  Start("<Enter>100<Enter><Enter><Enter><Enter>7<Esc>");
  Run(2);
  EXPECT_FALSE(returned);
  EXPECT_EQ(Row(22), "Tangent:           Chord:");
  EXPECT_EQ(con->CursorCol(), 27);  // the chord's field again
}

TEST_F(CurveSolutionRun, DeltaAndRadiusNeverAskTheArc) {
  Start("90<Enter>100<Enter>");
  Run(2);
  ASSERT_TRUE(returned);
  EXPECT_EQ(con->RowText(21).find("Arc Length"), std::string::npos);
}

}  // namespace
}  // namespace platrix
