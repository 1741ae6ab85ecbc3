// Stadia reduction through the Topo menu, from key scripts. Expected distances and elevations
// were worked out by hand (H = cos^2(a) Ks, V = 1/2 sin(2a) Ks, pi = 3.141592654).
#include <gtest/gtest.h>

#include <string>

#include "cases.h"
#include "commands/topo/topotraverse.h"
#include "walk_fixture.h"

namespace platrix {
namespace {

using test::Pad78;
using test::Walk;

// Topo, item 2; setup 1 keyed in at N 5000, E 5000 on ground 100, HI 5, sighting due north.
const std::string kStadia =
    "<Right><Right><Right><Right><Down><Enter>"
    "1<Enter>5000<Enter>5000<Enter><Enter>100<Enter>5<Enter>1<Enter>0<Enter>";
// A shot due east (code 1, 90) with the vertical reading and interval given, the rod at 5.
std::string ShotEast(const std::string& vertical, const std::string& interval) {
  return "1<Enter>90<Enter>" + vertical + "<Enter>" + interval + "<Enter>5<Enter><Enter><Enter>";
}

std::string Trimmed(const std::string& s) {
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(Stadia, ShotsAreReducedToPointsWithElevations) {
  struct Given {
    bool zenith;
    std::string vertical, interval;
  };
  struct Want {
    // the point: E 5000 + H; ground + HI + V - rod
    double east, elevation;
    std::string line;
  };
  const test::Case<Given, Want> cases[] = {
      {"level",
       {false, "0", "250"},
       {5250, 100, "     Vert Ang:   0.0000, Stadia Int:  250.000, Rod: 5.000"}},
      {"vertical 30",
       {false, "30", "200"},
       {5150, 186.603, "     Vert Ang:  30.0000, Stadia Int:  200.000, Rod: 5.000"}},
      {"vertical -30",
       {false, "-30", "200"},
       {5150, 13.397, "     Vert Ang: -30.0000, Stadia Int:  200.000, Rod: 5.000"}},
      {"zenith 60",
       {true, "60", "200"},
       {5150, 186.603, "     Zen. Ang:  60.0000, Stadia Int:  200.000, Rod: 5.000"}},
      {"zenith 300, reversed",
       {true, "300", "200"},
       {5150, 186.603, "     Zen. Ang: 300.0000, Stadia Int:  200.000, Rod: 5.000"}},
      {"zenith 120",
       {true, "120", "200"},
       {5150, 13.397, "     Zen. Ang: 120.0000, Stadia Int:  200.000, Rod: 5.000"}},
      // No minus in a zenith angle: "-30" is typed as zenith 30, a vertical angle of 60.
      {"zenith field refuses a minus",
       {true, "-30", "200"},
       {5050, 186.603, "     Zen. Ang:  30.0000, Stadia Int:  200.000, Rod: 5.000"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const bool zenith = c.input.zenith;
    Walk w(kStadia + ShotEast(c.input.vertical, c.input.interval),
           [zenith](App& a) { a.settings.ZenToggle = zenith; });
    const PointRecord& p = w.pt(2);
    EXPECT_NEAR(p.Northing(), 5000, 1e-6);
    EXPECT_NEAR(p.Easting(), c.want.east, 1e-6);
    EXPECT_NEAR(p.Elevation, c.want.elevation, 1e-3);
    EXPECT_EQ(w.work(17), Pad78(c.want.line));
    EXPECT_EQ(w.work(13), Pad78("STADIA"));
  });
}

TEST(Stadia, IntervalIsAWholeNonZeroNumber) {
  // 0 is no interval (the shot would sit on the setup); a decimal point cannot be typed.
  Walk w(kStadia + "1<Enter>90<Enter>30<Enter>0<Enter><Snap zero>2.5<Enter><Snap rod>");
  EXPECT_EQ(Trimmed(w.snapRow("zero", 22)), "Stadia Interval: 0");
  EXPECT_EQ(Trimmed(w.snapRow("zero", 22 + 1)), "");
  EXPECT_EQ(Trimmed(w.snapRow("rod", 22)), "Stadia Interval: 25                 Rod: 5");
}

TEST(Stadia, EveryShotIsTakenFromTheSetupAndAsksItsRod) {
  // Angle right 90 from a north backsight is east each time; the rod offers the last one.
  Walk w(kStadia + "7<Enter>90<Enter>0<Enter>100<Enter>4<Enter><Enter><Enter>" +
         "<Enter>90<Enter>0<Enter>50<Enter><Snap rod><Enter><Enter><Enter><Esc>");
  EXPECT_EQ(Trimmed(w.snapRow("rod", 22)), "Stadia Interval: 50                 Rod: 4");
  EXPECT_NEAR(w.pt(2).Easting(), 5100, 1e-6);
  EXPECT_NEAR(w.pt(3).Easting(), 5050, 1e-6);
  EXPECT_FLOAT_EQ(w.pt(3).Elevation, 101);
  // Esc at the angle code ends on the setup, with the direction as sighted.
  EXPECT_EQ(Trimmed(w.row(21)), "Select Function");
  EXPECT_EQ(w.store().CurPt, 1);
  EXPECT_NEAR(w.cogo().CurAzimuth, 180, 1e-9);
}

}  // namespace
}  // namespace platrix
