// bal balancing a traverse's angles before its coordinates: the closing direction asked when
// the raw book holds the chain's turned angles, the angular misclosure shared equally, the
// compass rule on the traverse the balanced angles give, the closing angle kept in the raw
// file; and without a closing direction the balance exactly as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "bal/bal.h"
#include "bal/rawnetwork.h"
#include "cases.h"
#include "core/store.h"
#include "formats/jobfile.h"
#include "formats/raw.h"
#include "scenario.h"

namespace platrix {
namespace {

using test::Lines;
using test::Scenario;
using test::ScenarioOptions;

RawRecord Course(int setup, int backsight, double backAzimuth, int point, double angle,
                 double distance) {
  RawRecord r;
  r.kind = RawKind::Traverse;
  r.setup = setup;
  r.backsight = backsight;
  r.backAzimuth = backAzimuth;
  r.point = point;
  r.code = 7;
  r.angle = angle;
  r.distance = r.horizontal = distance;
  r.when = "2026-12-22 14:00:00";
  return r;
}

// The square loop of 300 ft from 1 (5000, 5000), backsight 9 due north: east to 2, south to 3,
// west to 4 and north to 5, where it arrived back at 1. Every angle right was read 4" large
// (90°00'04", then 270°00'04" three times), the distances 300.02, 299.98, 300.01, 299.99; the
// points stand where PLATRIX's traverse put them from those readings.
//
// An open traverse from 11 (1000, 1000), oriented on the direction 270 only (no backsight
// point): angle right 90°00'06" for 200 ft to 12, 269°59'57" from 11 for 150 ft to 13, where
// it arrived at 14 (1200, 1150); 15 lies due north of 14.
Store Job() {
  Store s(4000);
  s.StorePoint(1, 5000, 5000, false, "");
  s.StorePoint(9, 5500, 5000, false, "");
  s.StorePoint(2, 4999.99418, 5300.02, false, "");
  s.StorePoint(3, 4700.01418, 5300.0287, false, "");
  s.StorePoint(4, 4700.0258, 5000.0187, false, "");
  s.StorePoint(5, 5000.0158, 5000.0245, false, "");
  s.Raw.Add(Course(1, 9, 0, 2, 90.0004, 300.02));
  s.Raw.Add(Course(2, 1, 270, 3, 270.0004, 299.98));
  s.Raw.Add(Course(3, 2, 0, 4, 270.0004, 300.01));
  s.Raw.Add(Course(4, 3, 90, 5, 270.0004, 299.99));
  s.StorePoint(11, 1000, 1000, false, "");
  s.StorePoint(12, 1200, 1000.0058, false, "");
  s.StorePoint(13, 1200.0029, 1150.0058, false, "");
  s.StorePoint(14, 1200, 1150, false, "");
  s.StorePoint(15, 1300, 1150, false, "");
  s.Raw.Add(Course(11, 0, 270, 12, 90.0006, 200));
  s.Raw.Add(Course(12, 11, 180, 13, 269.5957, 150));
  return s;
}

ScenarioOptions BalOn(bool raw = true, const std::vector<RawRecord>& more = {}) {
  Store s = Job();
  for (const RawRecord& r : more) s.Raw.Add(r);
  ScenarioOptions o;
  o.files = {
      {"JOB.QPF", WriteQpf(s)}, {"JOB.LAY", WriteLay(s)}, {"zvtrnsfr.tmp", Lines({"", "JOB.QPF"})}};
  if (raw) o.files.push_back({"JOB.RAW", WriteRaw(s.Raw)});
  return o;
}

std::string JobQpf() {
  Store s = Job();
  return WriteQpf(s);
}

Store Back(const Scenario& s) {
  Store back(4000);
  ReadQpf(s.dir().Read("JOB.QPF"), back);
  ReadRaw(s.dir().Read("JOB.RAW"), back.Raw);
  return back;
}

struct At {
  int n;
  double north, east;
};

TEST(AngleBalance, ALoopClosesItsAnglesOnTheBacksightThenItsCoordinates) {
  // The closing angle at 1 from 4 to 9, 180°00'04": the directions close 20" clockwise of 9,
  // -4" to each of the five angles turns the courses onto the axes, and the traverse from the
  // balanced angles arrives at (5000.01, 5000.01). The compass rule then takes 0.01 in
  // northing and easting back over the 1200.00 ft in proportion to the length run:
  //   2: 300.02 -> -0.0025001667   (4999.9974998333, 5300.0174998333)
  //   3: 600.00 -> -0.005          (4700.015, 5300.015)
  //   4: 900.01 -> -0.0075000833   (4700.0124999167, 5000.0024999167)
  //   5 arrives on 1.
  Scenario s("1<Enter>2-5<Enter><Enter>C<Enter><Snap ref><Enter>180.0004<Enter>Y", BalOn(), RunBal);
  EXPECT_TRUE(s.scriptUsedUp());
  const std::string ref = s.dir().Read("ref.txt");
  EXPECT_NE(ref.find("Closing Ref Pt #: 9"), std::string::npos) << "the first backsight\n" << ref;
  EXPECT_NE(ref.find("Angle right at 1 from 4 to the reference"), std::string::npos) << ref;
  const Store back = Back(s);
  for (const At& a : {At{2, 4999.9974998333, 5300.0174998333}, At{3, 4700.015, 5300.015},
                      At{4, 4700.0124999167, 5000.0024999167}, At{5, 5000, 5000}}) {
    SCOPED_TRACE(a.n);
    EXPECT_NEAR(back.PointTable[static_cast<size_t>(a.n)].Northing(), a.north, 1e-8);
    EXPECT_NEAR(back.PointTable[static_cast<size_t>(a.n)].Easting(), a.east, 1e-8);
  }
  const std::string report = s.printed();
  for (const char* line :
       {" TRAVERSE BALANCE, COMPASS RULE\n ANGULAR MISCLOSURE     0.0020    5 "
        "ANGLES\n CORRECTION PER ANGLE  -0.0004\n",
        "     NE  90.0000    300.020\n", " MISCLOSURE      N      0.010    E      0.010\n",
        "    2 dN     -0.003  dE     -0.003  N   4999.997,  E   5300.017\n"})
    EXPECT_NE(report.find(line), std::string::npos) << line << "\nin\n" << report;
  // The closing angle is kept with the job, and offered again.
  ASSERT_FALSE(back.Raw.Records.empty());
  const RawRecord& kept = back.Raw.Records.back();
  EXPECT_EQ(kept.kind, RawKind::ClosingAngle);
  EXPECT_EQ(kept.setup, 1);
  EXPECT_EQ(kept.backsight, 4);
  EXPECT_EQ(kept.point, 9);
  EXPECT_EQ(kept.angle, 180.0004);
}

TEST(AngleBalance, AnOpenTraverseClosesOnAReferencePoint) {
  // 15 lies due north of the closing point 14; the angle right at 14 from 12 to it, 90°00'09".
  // The directions close 12" clockwise (+6" -3" +9"), -4" to each of the three angles turns
  // the courses onto the azimuths 0°00'02" and 89°59'55":
  //   12 = (1000 + 200 cos 2", 1000 + 200 sin 2")      = (1199.99999999, 1000.00193925)
  //   13 = 12 + (150 cos 89°59'55", 150 sin 89°59'55") = (1200.00363609, 1150.00193921)
  // 0.00363609 north and 0.00193921 east of 14; the compass rule moves 12 by 200/350 of it
  // back: (1199.99792222, 1000.00083113), and 13 onto 14.
  Scenario s("11<Enter>12,13<Enter><BS><BS>14<Enter>C<Enter><Snap ref>15<Enter>90.0009<Enter>Y",
             BalOn(), RunBal);
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_NE(s.dir().Read("ref.txt").find("Closing Ref Pt #:     "), std::string::npos)
      << "no backsight to offer\n"
      << s.dir().Read("ref.txt");
  const Store back = Back(s);
  for (const At& a : {At{12, 1199.99792222, 1000.00083113}, At{13, 1200, 1150}}) {
    SCOPED_TRACE(a.n);
    EXPECT_NEAR(back.PointTable[static_cast<size_t>(a.n)].Northing(), a.north, 1e-8);
    EXPECT_NEAR(back.PointTable[static_cast<size_t>(a.n)].Easting(), a.east, 1e-8);
  }
  EXPECT_NE(s.printed().find(" ANGULAR MISCLOSURE     0.0012    3 ANGLES\n"
                             " CORRECTION PER ANGLE  -0.0004\n"),
            std::string::npos)
      << s.printed();
  EXPECT_EQ(back.Raw.Records.back(),
            ClosingAngleRecord(14, 12, {15, 90.0009}, "2026-12-22 14:05:00"));
}

// With no closing direction the balance is the one of a job without raw observations, to the
// byte, in the report and in the files.
TEST(AngleBalance, WithoutAClosingDirectionTheBalanceIsAsBefore) {
  struct Given {
    const char* withRaw;  // the keys with the closing direction left blank
    const char* without;  // the same balance of the job without its raw file
  };
  const test::Case<Given> cases[] = {
      {"the backsight offered, blanked",
       {"1<Enter>2-5<Enter><Enter>C<Enter><Del><Enter>Y", "1<Enter>2-5<Enter><Enter>C<Enter>Y"}},
      {"nothing offered",
       {"11<Enter>12,13<Enter><BS><BS>14<Enter>T<Enter><Enter>Y",
        "11<Enter>12,13<Enter><BS><BS>14<Enter>T<Enter>Y"}},
  };
  test::ForEachCase(cases, [](const auto& c) {
    Scenario raw(c.input.withRaw, BalOn(), RunBal);
    Scenario bare(c.input.without, BalOn(false), RunBal);
    EXPECT_TRUE(raw.scriptUsedUp());
    EXPECT_EQ(raw.printed(), bare.printed());
    EXPECT_EQ(raw.dir().Read("JOB.QPF"), bare.dir().Read("JOB.QPF"));
    EXPECT_EQ(raw.dir().Read("JOB.LAY"), bare.dir().Read("JOB.LAY"));
    EXPECT_EQ(raw.dir().Read("JOB.RAW"), WriteRaw(Job().Raw)) << "no closing angle kept";
  });
}

// A closing direction the raw book kept is offered again, and balancing with it again keeps
// no second copy; a reference the angles cannot close on is refused and nothing is stored.
TEST(AngleBalance, TheKeptClosingIsOfferedAndWrongReferencesAreRefused) {
  const RawRecord kept = ClosingAngleRecord(1, 4, {9, 180.0004}, "2026-12-22 13:00:00");
  Scenario again("1<Enter>2-5<Enter><Enter>C<Enter><Snap ref><Enter><Snap angle><Enter>Y",
                 BalOn(true, {kept}), RunBal);
  const std::string ref = again.dir().Read("ref.txt");
  EXPECT_NE(ref.find("Closing Ref Pt #: 9"), std::string::npos) << ref;
  EXPECT_NE(again.dir().Read("angle.txt").find("Closing Ref Pt #: 9     Angle Rt: 180.0004"),
            std::string::npos)
      << again.dir().Read("angle.txt");
  EXPECT_NEAR(Back(again).PointTable[3].Northing(), 4700.015, 1e-8);
  Store withKept = Job();
  withKept.Raw.Add(kept);
  EXPECT_EQ(again.dir().Read("JOB.RAW"), WriteRaw(withKept.Raw));

  const test::Case<const char*, const char*> cases[] = {
      {"a traverse point", "4<Enter><Snap m>", " POINT 4 IS ON THE TRAVERSE "},
      {"the closing point", "1<Enter><Snap m>", " POINT 1 IS THE CLOSING POINT "},
      {"a point that does not exist", "77<Enter><Snap m>", " POINT DOES NOT EXIST "},
      {"an angle over 360", "9<Enter>400<Enter><Snap m>", " ANGLE > 360, PLEASE RE-ENTER "},
  };
  test::ForEachCase(cases, [](const auto& c) {
    Scenario s(std::string("1<Enter>2-5<Enter><Enter>C<Enter>") + c.input, BalOn(), RunBal);
    EXPECT_NE(s.dir().Read("m.txt").find(c.want), std::string::npos) << s.dir().Read("m.txt");
    EXPECT_EQ(s.dir().Read("JOB.QPF"), JobQpf());
    EXPECT_EQ(s.dir().Read("JOB.RAW"), WriteRaw(Job().Raw));
  });
}

}  // namespace
}  // namespace platrix
