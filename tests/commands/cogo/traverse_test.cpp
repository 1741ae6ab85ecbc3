// The traverse as the user walks it: through the Cogo menu, from a key script, on a headless
// console, with the program's state looked at afterwards. Expected coordinates and areas were
// worked out separately from the course formulas (with the program's pi of 3.141592654).
#include "commands/cogo/traverse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cases.h"
#include "main/shell.h"
#include "platform/headless.h"
#include "walk_fixture.h"

namespace platrix {
namespace {

// File is pulled down at start; two steps right is Cogo with Traverse highlighted.
const std::string kOpen = "<Right><Right><Enter>";
// Point 1 keyed in at N 5000, E 5000; with the description toggle on, with no description.
const std::string kStart = "1<Enter>5000<Enter>5000<Enter>";
const std::string kStartDesc = kStart + "<Enter>";
// A first course due north, 100 ft, to point 2.
const std::string kNorth100 = "1<Enter>0<Enter>100<Enter><Enter>";

constexpr double kTol = 1e-6;

using test::Pad78;
using test::Walk;

void Put(App& app, int n, double north, double east) {
  app.store.StorePoint(n, north, east, false, "");
}

// ---- Entering and leaving

TEST(Traverse, MenuItemOpensTheStartingPointPrompt) {
  Walk w(kOpen);
  EXPECT_EQ(w.row(21).substr(0, 13), "Starting Pt: ");
  EXPECT_EQ(w.row(22).substr(0, 13), "<Esc> to exit");
  EXPECT_EQ(w.row(25).substr(51, 8), "TRAVERSE");
  EXPECT_EQ(w.row(25).substr(0, 25), " <F4=Area> <F10=ViewPlot>");
  EXPECT_EQ(w.work(19), Pad78("TRAVERSE"));
  EXPECT_EQ(w.cursorRow(), 21);
  EXPECT_EQ(w.cursorCol(), 14);
}

TEST(Traverse, EscAtTheStartLeavesWithTheCurrentPointKept) {
  // 9 is typed and becomes current while its coordinates are asked; leaving restores 4.
  Walk w(kOpen + "9<Enter>5000<Enter><Esc><Esc><Esc>", [](App& a) { Put(a, 4, 100, 100); });
  EXPECT_EQ(w.store().CurPt, 4);
  EXPECT_FALSE(w.store().PointExists(9));
  EXPECT_EQ(w.store().HighPt, 4);
  EXPECT_EQ(w.row(21).substr(0, 15), "Select Function");
}

TEST(Traverse, EscAtTheNorthingAsksTheStartAgainWithoutStoring) {
  Walk w(kOpen + "7<Enter>123<Enter><Esc><Esc><Snap back>");
  EXPECT_EQ(w.snapRow("back", 21), "Starting Pt: 7   " + std::string(63, ' '));
  EXPECT_EQ(w.snapRow("back", 22).substr(0, 13), "<Esc> to exit");
  EXPECT_FALSE(w.store().PointExists(7));
  EXPECT_EQ(w.store().HighPt, 0);
}

TEST(Traverse, ExistingStartIsShownAndWalkedFrom) {
  Walk w(kOpen + "4<Enter>" + kNorth100, [](App& a) { Put(a, 4, 1000, 2000); });
  EXPECT_EQ(w.work(17).substr(0, 5), "   4 ");
  EXPECT_NEAR(w.pt(5).Northing(), 1100, kTol);
  EXPECT_NEAR(w.pt(5).Easting(), 2000, kTol);
  EXPECT_EQ(w.store().CurPt, 5);
}

// Every line of the work area stays readable as it scrolls up: each keeps the text colour it
// was written in, not the black-on-black of the cleared area it lands on.
TEST(Traverse, OlderResultLinesKeepTheirColourAsTheyScroll) {
  Walk w(kOpen + kStart + kNorth100 + "1<Enter>90<Enter>100<Enter><Enter>");
  const int text = w.app().colours().TextColour;
  ASSERT_NE(text, 0);
  int lines = 0;
  for (int r = 3; r <= 19; ++r) {
    if (w.work(r).find_first_not_of(' ') == std::string::npos) continue;
    ++lines;
    const int last = static_cast<int>(w.work(r).find_last_not_of(' ')) + 2;  // a coordinate
    EXPECT_EQ(w.attr(r, last), text) << "row " << r << ": " << w.work(r);
  }
  EXPECT_GE(lines, 4);
}

TEST(Traverse, StartNumberOutOfRangeBeepsAndAsksAgain) {
  Walk w(kOpen + "4001<Enter>");
  EXPECT_EQ(w.row(21).substr(0, 17), "Starting Pt:     ");
  EXPECT_EQ(w.store().CurPt, 0);
}

TEST(Traverse, EscAtTheAngleCodeLeavesOnTheLastPoint) {
  Walk w(kOpen + kStart + kNorth100 + "<Esc>");
  EXPECT_EQ(w.store().CurPt, 2);
  EXPECT_EQ(w.row(21).substr(0, 15), "Select Function");
  EXPECT_EQ(w.row(22), std::string(80, ' '));
}

// ---- Courses

TEST(Traverse, ClosedSquareAddsItsAreaWithTheSenseOfTheWalk) {
  const test::Case<std::string, double> cases[] = {
      {"clockwise",
       "1<Enter>0<Enter>100<Enter><Enter>1<Enter>90<Enter>100<Enter><Enter>"
       "2<Enter>0<Enter>100<Enter><Enter>3<Enter>90<Enter>100<Enter><Enter>",
       -9999.999790794516},
      {"counter-clockwise",
       "1<Enter>90<Enter>100<Enter><Enter>1<Enter>0<Enter>100<Enter><Enter>"
       "3<Enter>90<Enter>100<Enter><Enter>2<Enter>0<Enter>100<Enter><Enter>",
       10000.000209205493},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Walk w(kOpen + kStart + c.input, [](App& a) { a.cogo.AreaSum = 0; });
    EXPECT_NEAR(w.cogo().AreaSum, c.want, 1e-7);
    EXPECT_EQ(std::lround(std::fabs(w.cogo().AreaSum)), 10000);
    EXPECT_NEAR(w.pt(5).Northing(), 5000, kTol);
    EXPECT_NEAR(w.pt(5).Easting(), 5000, kTol);
    EXPECT_EQ(w.store().HighPt, 5);
    EXPECT_NEAR(w.cogo().CurNorth, 5000, kTol);

    // F4 at the next angle code shows the square either way and clears the sum.
    Walk f4(kOpen + kStart + c.input + "<F4>", [](App& a) { a.cogo.AreaSum = 0; });
    EXPECT_EQ(f4.work(19), Pad78("AREA =    10000.0 S.F.,    0.230 ACRES"));
    EXPECT_EQ(f4.cogo().AreaSum, 0);
    EXPECT_EQ(f4.cursorRow(), 21);
    EXPECT_EQ(f4.cursorCol(), 19) << "back in the angle-code field";
  });
}

TEST(Traverse, AreaKeepsGrowingFromWhatWasThere) {
  Walk w(kOpen + kStart + kNorth100, [](App& a) { a.cogo.AreaSum = 123; });
  EXPECT_NEAR(w.cogo().AreaSum, 123 + 500000, kTol);  // (2 * 5000 + 0) * 100 / 2
}

TEST(Traverse, EveryAngleCodeTurnsTheDirection) {
  // After a course due north (azimuth 0), a second course of 100 ft with each code.
  struct Want {
    double azimuth;
    // CurCode afterwards
    int code;
    // CurBearing afterwards
    double bearing;
    // the turned-angle line, for codes 6-9
    std::string line;
  };
  const test::Row<std::string, Want> cases[] = {
      {"1<Enter>250<Enter>", {250, 1, 250, ""}},  // code 1 takes a whole azimuth
      {"2<Enter>30<Enter>", {150, 2, 30, ""}},
      {"3<Enter>30<Enter>", {210, 3, 30, ""}},
      {"4<Enter>30<Enter>", {330, 4, 30, ""}},
      {"6<Enter>90<Enter>", {90, 1, 90, "    AL  90.0000"}},
      {"7<Enter>90<Enter>", {270, 3, 90, "    AR  90.0000"}},
      {"8<Enter>20<Enter>", {340, 4, 20, "    DL  20.0000"}},
      {"9<Enter>20.3<Enter>", {20.5, 1, 20.3, "    DR  20.3000"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(c.input);
    Walk w(kOpen + kStart + kNorth100 + c.input + "100<Enter><Enter>");
    const double r = c.want.azimuth * 3.141592654 / 180;
    EXPECT_NEAR(w.pt(3).Northing(), 5100 + std::cos(r) * 100, kTol);
    EXPECT_NEAR(w.pt(3).Easting(), 5000 + std::sin(r) * 100, kTol);
    EXPECT_NEAR(w.cogo().CurAzimuth, c.want.azimuth, 1e-9);
    EXPECT_EQ(w.cogo().CurCode, c.want.code);
    EXPECT_NEAR(w.cogo().CurBearing, c.want.bearing, 1e-9);
    if (!c.want.line.empty()) {
      EXPECT_EQ(w.work(17), Pad78(c.want.line));
    }
    EXPECT_EQ(w.cogo().LastCodeText, c.input.substr(0, 1));
  });
}

TEST(Traverse, RecalledBearingIsWalkedAndKept) {
  // From 10 to 11 is north-east at 45 degrees; the recall offers CurPt (10) as its first point.
  Walk w(kOpen + "10<Enter>5<Enter><Enter>11<Enter>100<Enter><Enter>", [](App& a) {
    Put(a, 10, 5000, 5000);
    Put(a, 11, 5100, 5100);
  });
  EXPECT_NEAR(w.pt(12).Northing(), 5000 + 70.71067811865476, kTol);
  EXPECT_NEAR(w.pt(12).Easting(), 5000 + 70.71067811865476, kTol);
  EXPECT_EQ(w.cogo().CurCode, 1);
  // atan(1) in degrees with the program's pi falls a hair short of 45: 44 59' 59.99998".
  EXPECT_NEAR(w.cogo().CurBearing, 44.59599999788472, 1e-10);
  EXPECT_NEAR(w.cogo().CurAzimuth, 44.99999999412422, 1e-10);
}

TEST(Traverse, AnglesBeyondTheLimitsAreRefused) {
  struct Given {
    std::string code, bad, good;
  };
  struct Want {
    const char* message;
    double azimuth;
  };
  const test::Row<Given, Want> cases[] = {
      {{"2", "95", "45"}, {" ANGLE > 90, PLEASE RE-ENTER ", 135}},
      {{"4", "90.0001", "90"}, {" ANGLE > 90, PLEASE RE-ENTER ", 270}},
      {{"1", "400", "300"}, {" ANGLE > 360, PLEASE RE-ENTER ", 300}},
      {{"7", "360.0001", "360"}, {" ANGLE > 360, PLEASE RE-ENTER ", 180}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(c.input.code + " " + c.input.bad);
    Walk w(kOpen + kStart + c.input.code + "<Enter>" + c.input.bad + "<Enter><Snap err>" +
           c.input.good + "<Enter>100<Enter><Enter>");
    EXPECT_EQ(w.snapRow("err", 25).substr(0, std::string(c.want.message).size()), c.want.message);
    EXPECT_NEAR(w.cogo().CurAzimuth, c.want.azimuth, 1e-9);
    EXPECT_TRUE(w.store().PointExists(2));
  });
}

TEST(Traverse, OneCourseOnScreenAndPaper) {
  Walk w("<A-P>" + kOpen + kStart + "1<Enter>45.3015<Enter>123.45<Enter><Enter>",
         [](App& a) { a.settings.DistPrec = 2; });
  const std::string note = "- - - - - - - - - - - ";
  const std::string start = "   1 " + note + "N   5000.00,   E   5000.00   " + std::string(22, ' ');
  const std::string course = "    NE  45.3015    123.45";
  // 5000 + cos(45.504166..) * 123.45 and 5000 + sin(..) * 123.45.
  const std::string end = "   2 " + note + "N   5086.52,   E   5088.06   " + std::string(22, ' ');
  EXPECT_EQ(w.work(16), Pad78("TRAVERSE"));
  EXPECT_EQ(w.work(17), start);
  EXPECT_EQ(w.work(18), Pad78(course));
  EXPECT_EQ(w.work(19), end);
  EXPECT_EQ(w.attr(19, 5), 9) << "point number in the bright colour of layer 1";
  EXPECT_NEAR(w.pt(2).Northing(), 5086.520845207351, kTol);
  EXPECT_NEAR(w.pt(2).Easting(), 5088.057060163314, kTol);

  const std::string paper = w.printed();
  ASSERT_EQ(paper.rfind(" PLATRIX output, date: 12-22-2026, time:  2:05:", 0), 0u) << paper;
  const size_t body = paper.find("\n\n");
  ASSERT_NE(body, std::string::npos);
  EXPECT_EQ(paper.substr(body + 2), " TRAVERSE\n " + start + "\n " + course + "\n " + end + "\n");
  EXPECT_EQ(w.app().report.LineCount, 2 + 4);
}

TEST(Traverse, AzimuthToggleShowsTheCourseAsNorthAzimuth) {
  Walk w(kOpen + kStart + kNorth100 + "7<Enter>90<Enter>100<Enter><Enter>",
         [](App& a) { a.settings.AzToggle = true; });
  EXPECT_EQ(w.work(18), Pad78("    NA 270.0000    100.000"));
}

TEST(Traverse, SlopeDistanceIsReducedWithTheZenithToggle) {
  Walk w(kOpen + kStart + "1<Enter>0<Enter>80<Enter><Snap slope>100<Enter><Enter>",
         [](App& a) { a.settings.ZenToggle = true; });
  EXPECT_EQ(w.snapRow("slope", 21).substr(39, 18), "Zen. Ang: 80      ");
  EXPECT_EQ(w.snapRow("slope", 22).substr(0, 16), "Slope Distance: ");
  EXPECT_NEAR(w.pt(2).Northing(), 5098.48077530438665, kTol);  // 100 sin 80
  EXPECT_NEAR(w.pt(2).Easting(), 5000, kTol);
  EXPECT_EQ(w.work(17), Pad78("    ZA  80.0000    100.000"));
  EXPECT_EQ(w.work(18), Pad78("    NE   0.0000     98.481"));
}

TEST(Traverse, ZenithDefaultsToLevel) {
  Walk w(kOpen + kStart + "1<Enter>0<Enter><Enter>100<Enter><Enter>",
         [](App& a) { a.settings.ZenToggle = true; });
  EXPECT_NEAR(w.pt(2).Northing(), 5100, kTol);
}

TEST(Traverse, DescriptionsWithTheToggle) {
  // The start's description and a course's: leading quotes go; the course field offers the
  // last one.
  Walk w(kOpen + "1<Enter>5000<Enter>5000<Enter>\"IP<Enter>" +
             "1<Enter>0<Enter>100<Enter><Snap offer><Enter><Enter>" +
             "1<Enter>0<Enter>100<Enter>\"\"FENCE<Enter><Enter>",
         [](App& a) { a.settings.DescToggle = true; });
  EXPECT_EQ(w.snapRow("offer", 22).substr(29, 20), "Descr:  IP          ");
  EXPECT_EQ(w.pt(1).Description, "IP          ");
  EXPECT_EQ(w.pt(2).Description, "IP          ");
  EXPECT_EQ(w.pt(3).Description, "FENCE       ");
  EXPECT_EQ(w.cogo().LastDescr, "FENCE");
  EXPECT_EQ(w.work(19).substr(66), "FENCE       ");
}

TEST(Traverse, PlusTakesTheNextNumberAndAnExistingOneAsksFirst) {
  // 2 holds a point, so 3 is offered; "+" asks for 2; "N" refuses, "+" again and "Y" overwrites.
  Walk w(kOpen + kStart + "1<Enter>0<Enter>100<Enter><Snap offer>+<Snap ask>N+Y",
         [](App& a) { Put(a, 2, 1000, 1000); });
  EXPECT_EQ(w.snapRow("offer", 22).substr(50, 18), "Next Point #: 3   ");
  EXPECT_EQ(w.snapRow("ask", 25).substr(0, 26), " OVERWRITE EXISTING POINT?");
  EXPECT_NEAR(w.pt(2).Northing(), 5100, kTol);
  EXPECT_NEAR(w.pt(2).Easting(), 5000, kTol);
  EXPECT_FALSE(w.store().PointExists(3));
  EXPECT_EQ(w.store().CurPt, 2);
}

TEST(Traverse, RefusedOverwriteLeavesThePoint) {
  Walk w(kOpen + kStart + "1<Enter>0<Enter>100<Enter>2<Enter>N<Snap again>",
         [](App& a) { Put(a, 2, 1000, 1000); });
  EXPECT_NEAR(w.pt(2).Northing(), 1000, kTol);
  EXPECT_EQ(w.snapRow("again", 22).substr(50, 18), "Next Point #: 3   ");
}

TEST(Traverse, LinesToggleAddsEachCourseOnce) {
  Walk w(kOpen + kStart + kNorth100 + "2<Enter>0<Enter>100<Enter>1<Enter>Y",
         [](App& a) { a.settings.LinesToggle = true; });
  EXPECT_TRUE(w.store().HasLine(1, 2));
  EXPECT_EQ(w.store().LineList.NextLine, 2) << "2-1 is the line 1-2 again";
}

TEST(Traverse, CodeZeroShowsAndReusesTheCurrentBearing) {
  Walk w(kOpen + kStart + "1<Enter>30<Enter>100<Enter><Enter>0<Enter><Snap zero>100<Enter><Enter>");
  EXPECT_EQ(w.snapRow("zero", 21).substr(0, 37), "Enter Angle Code: 1  Angle:   30.0000");
  EXPECT_NEAR(w.pt(3).Northing(), 5173.205080750051, kTol);  // 5000 + 2 * 100 cos 30
  EXPECT_NEAR(w.pt(3).Easting(), 5100, kTol);
  // Two slanted trapezoids, each against the easting before its course.
  EXPECT_NEAR(w.cogo().AreaSum, 874685.6577887827, 1e-6);
}

TEST(Traverse, EscAtTheDistanceAfterCodeZeroOpensTheAngle) {
  Walk w(kOpen + kStart + "1<Enter>30<Enter>100<Enter><Enter>0<Enter><Esc><Snap angle>" +
         "60<Enter>100<Enter><Enter>");
  EXPECT_EQ(w.snapRow("angle", 21).substr(21, 16), "Angle:          ");
  EXPECT_EQ(w.cogo().CurCode, 1);
  EXPECT_NEAR(w.cogo().CurBearing, 60, 1e-12);
  EXPECT_NEAR(w.pt(3).Northing(), 5136.602540363184, kTol);
  EXPECT_NEAR(w.pt(3).Easting(), 5136.602540391202, kTol);
}

// Each case ends inside a field; the cursor shows which one opened.
TEST(Traverse, EscWalksBackThroughThePrompts) {
  struct Given {
    // after the menu
    std::string keys;
    bool zen, desc;
  };
  struct Want {
    int row, col;
  };
  const test::Case<Given, Want> cases[] = {
      {"easting to northing", {"1<Enter>5000<Enter><Esc>", false, false}, {21, 28}},
      {"description to easting", {"1<Enter>5000<Enter>5000<Enter><Esc>", false, true}, {21, 49}},
      {"angle to code", {kStart + "1<Enter><Esc>", false, false}, {21, 19}},
      {"distance to angle", {kStart + "1<Enter>30<Enter><Esc>", false, false}, {21, 29}},
      {"zenith to angle", {kStart + "1<Enter>30<Enter><Esc>", true, false}, {21, 29}},
      {"distance to zenith", {kStart + "0<Enter><Enter><Esc>", true, false}, {21, 50}},
      {"point to distance", {kStart + "1<Enter>30<Enter>100<Enter><Esc>", false, false}, {22, 17}},
      {"point to description",
       {kStartDesc + "1<Enter>30<Enter>100<Enter><Enter><Esc>", false, true},
       {22, 38}},
      {"description to distance",
       {kStartDesc + "1<Enter>30<Enter>100<Enter><Enter><Esc><Esc>", false, true},
       {22, 17}},
      {"delta to code", {kStart + "-<Enter><Esc>", false, false}, {21, 19}},
      {"radius to delta", {kStart + "-<Enter>90<Enter><Esc>", false, false}, {21, 28}},
      {"radius point to radius",
       {kStart + "-<Enter>90<Enter>100<Enter><Esc>", false, false},
       {21, 50}},
      {"EC point to radius point",
       {kStart + "-<Enter>90<Enter>100<Enter><Enter><Esc>", false, false},
       {22, 17}},
      {"EC point to EC description",
       {kStartDesc + "-<Enter>90<Enter>100<Enter><Enter><Enter><Esc>", false, true},
       {22, 38}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Walk w(kOpen + c.input.keys, [&c](App& a) {
      a.settings.ZenToggle = c.input.zen;
      a.settings.DescToggle = c.input.desc;
    });
    EXPECT_EQ(w.cursorRow(), c.want.row);
    EXPECT_EQ(w.cursorCol(), c.want.col);
  });
}

TEST(Traverse, AbandonedEntryLeavesTheDirectionOfTheLastCourse) {
  // After the course due north to 2, an entry is given up back at the angle code; code 0 then
  // still runs due north, 50 ft to point 3, and is printed so.
  const test::Case<std::string> cases[] = {
      {"quadrant code", "2<Enter><Esc>"},
      {"angle right", "7<Enter><Esc>"},
      {"curve delta", "-<Enter>12.3<Enter>100<Enter><Esc><Esc><Esc>"},
      {"recalled bearing", "5<Enter><Enter>1<Enter><Esc><Esc>"},  // 2 to 1 runs south
      {"angle after code 0", "0<Enter><Esc>45<Enter><Esc><Esc>"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Walk w(kOpen + kStart + kNorth100 + c.input + "<Snap back>0<Enter>50<Enter><Enter>");
    EXPECT_EQ(w.snapRow("back", 21).substr(0, 19), "Enter Angle Code: " + c.input.substr(0, 1));
    EXPECT_EQ(w.store().HighPt, 3);
    EXPECT_NEAR(w.pt(3).Northing(), 5150, kTol);
    EXPECT_NEAR(w.pt(3).Easting(), 5000, kTol);
    EXPECT_EQ(w.work(18), Pad78("    NE   0.0000     50.000"));
    EXPECT_EQ(w.cogo().CurCode, 1);
    EXPECT_EQ(w.cogo().CurBearing, 0);
    EXPECT_EQ(w.cogo().CurAzimuth, 0);
  });
}

// ---- Curves

TEST(Traverse, CurveRightAndLeftThenCodeZeroAlongTheForwardTangent) {
  // From point 2 (N 5100, E 5000) heading north: radius 100, radius point 3, end 4, then
  // code 0 for 50 ft to point 5.
  struct Want {
    double ecN, ecE, rpN, rpE, azimuth;
    int code;
    std::string side, next;
    double nextN, nextE, area;
  };
  const test::Row<const char*, Want> cases[] = {
      {"90",
       {5200, 5100, 5100, 5100, 90, 1, " TO THE RIGHT", "    NE  90.0000     50.000",
        5199.9999999897445, 5150.00000002051, 1002146.0183134679}},
      {"-90",
       {5200, 4900, 5100, 4900, 270, 3, " TO THE LEFT", "    SW  90.0000     50.000",
        5200.0000000307655, 4849.99999997949, 997853.9817839563}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(c.input);
    Walk w(kOpen + kStart + kNorth100 + "-<Enter>" + c.input +
               "<Enter>100<Enter><Enter><Enter>0<Enter>50<Enter><Enter>",
           [](App& a) {
             a.cogo.AreaSum = 0;
             a.settings.LinesToggle = true;
           });
    EXPECT_NEAR(w.pt(4).Northing(), c.want.ecN, kTol);
    EXPECT_NEAR(w.pt(4).Easting(), c.want.ecE, kTol);
    EXPECT_NEAR(w.pt(3).Northing(), c.want.rpN, kTol);
    EXPECT_NEAR(w.pt(3).Easting(), c.want.rpE, kTol);
    EXPECT_NEAR(w.pt(5).Northing(), c.want.nextN, kTol);
    EXPECT_NEAR(w.pt(5).Easting(), c.want.nextE, kTol);
    EXPECT_NEAR(w.cogo().CurAzimuth, c.want.azimuth, 1e-9);
    EXPECT_EQ(w.cogo().CurCode, c.want.code);
    EXPECT_NEAR(w.cogo().CurBearing, 90, 1e-9);
    EXPECT_NEAR(w.cogo().AreaSum, c.want.area, 1e-6);
    EXPECT_EQ(w.store().HighPt, 5);
    EXPECT_EQ(w.pt(3).Layer, 1);

    EXPECT_EQ(w.work(14),
              Pad78("    CURVE: DELTA =  90.0000" + c.want.side + ", RADIUS =    100.000"));
    EXPECT_EQ(w.work(15),
              Pad78("           ARC =    157.080, TAN =    100.000, CHORD =    141.421"));
    EXPECT_EQ(w.work(16).substr(0, 17), "   3 Radius Point");
    EXPECT_EQ(w.work(17).substr(0, 14), "   4 End Curve");
    EXPECT_EQ(w.work(18), Pad78(c.want.next));
    EXPECT_TRUE(w.store().HasCurve(2, 3, 4));
    EXPECT_TRUE(w.store().HasLine(1, 2));
    EXPECT_FALSE(w.store().HasLine(2, 4)) << "no straight line for a curve";
    EXPECT_TRUE(w.store().HasLine(4, 5));
    EXPECT_EQ(w.cogo().LastCodeText, "0");
  });
}

TEST(Traverse, CurvePointsNumbersAndDescriptions) {
  // The radius point offers the next free number, the EC the one after it; "+" at the EC counts
  // from the radius point. The descriptions are RP and the EC's own.
  Walk w(kOpen + kStartDesc + "-<Enter>45<Enter>200<Enter>" +
             "<Snap rp>20<Enter><Snap ec>PC-EC<Enter><Snap ecpt>+",
         [](App& a) { a.settings.DescToggle = true; });
  EXPECT_EQ(w.snapRow("rp", 22).substr(0, 20), "Radius Point #: 2   ");
  EXPECT_EQ(w.snapRow("ec", 22).substr(26, 23), "EC Descr:  EC          ");
  EXPECT_EQ(w.snapRow("ecpt", 22).substr(51, 16), "EC Point #: 21  ");
  EXPECT_EQ(w.pt(20).Description, "RP          ");
  EXPECT_EQ(w.pt(21).Description, "PC-EC       ");
  EXPECT_EQ(w.store().CurPt, 21);
  EXPECT_EQ(w.store().HighPt, 21);
  EXPECT_EQ(w.cogo().LastDescr, "") << "the EC description is not the course default";
}

TEST(Traverse, EndOfCurveCannotTakeTheRadiusPointNumber) {
  Walk w(kOpen + kStart + "-<Enter>90<Enter>100<Enter>5<Enter>5<Enter><Snap again>6<Enter>");
  EXPECT_EQ(w.snapRow("again", 22).substr(51, 16), "EC Point #: 6   ");
  EXPECT_NEAR(w.pt(5).Easting(), 5100, kTol);  // the radius point, east of the start
  EXPECT_NEAR(w.pt(6).Northing(), 5100, kTol);
  EXPECT_NEAR(w.pt(6).Easting(), 5100, kTol);
}

TEST(Traverse, CurveOfZeroDeltaStaysOnThePc) {
  // No curve before: the radius point lies straight ahead. After a curve to the left it lies
  // to the left of the tangent.
  Walk ahead(kOpen + kStart + kNorth100 + "-<Enter>0<Enter>100<Enter><Enter><Enter>",
             [](App& a) { a.cogo.AreaSum = 0; });
  EXPECT_NEAR(ahead.pt(4).Northing(), 5100, kTol);
  EXPECT_NEAR(ahead.pt(4).Easting(), 5000, kTol);
  EXPECT_NEAR(ahead.pt(3).Northing(), 5200, kTol);
  EXPECT_NEAR(ahead.pt(3).Easting(), 5000, kTol);
  EXPECT_NEAR(ahead.cogo().AreaSum, 500000, kTol);
  EXPECT_EQ(ahead.work(16), Pad78("    CURVE: DELTA =   0.0000 TO THE RIGHT, RADIUS =    100.000"));
  EXPECT_EQ(ahead.work(17),
            Pad78("           ARC =      0.000, TAN =      0.000, CHORD =      0.000"));

  // Left 90 from 2 ends at 4 (N 5200, E 4900) heading west; then a zero delta.
  Walk left(kOpen + kStart + kNorth100 + "-<Enter>-90<Enter>100<Enter><Enter><Enter>" +
            "-<Enter>0<Enter>50<Enter><Enter><Enter>");
  EXPECT_NEAR(left.pt(6).Northing(), 5200, kTol);
  EXPECT_NEAR(left.pt(6).Easting(), 4900, kTol);
  EXPECT_NEAR(left.pt(5).Northing(), 5150, kTol);  // south of the westward tangent
  EXPECT_NEAR(left.pt(5).Easting(), 4900, kTol);
  EXPECT_EQ(left.work(16).substr(27, 12), " TO THE LEFT");
}

}  // namespace
}  // namespace platrix
