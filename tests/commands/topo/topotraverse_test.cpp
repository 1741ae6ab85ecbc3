// The traverse with elevations and radial topography as the user walks them: through the Topo
// menu, from key scripts, with the store, the screen and the report looked at afterwards.
// Expected coordinates and elevations were worked out by hand (pi = 3.141592654 where it
// matters).
#include "commands/topo/topotraverse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cases.h"
#include "walk_fixture.h"

namespace platrix {
namespace {

using test::Pad78;
using test::Walk;

// File is pulled down at start; four steps right is Topo.
const std::string kTopo = "<Right><Right><Right><Right>";
const std::string kTraverse = kTopo + "<Enter>";
const std::string kRadial = kTopo + "<Down><Down><Enter>";
// Setup 1 keyed in at N 5000, E 5000 ("IP"), on ground 100 with HI 5.2, sighting due north.
const std::string kSetup =
    "1<Enter>5000<Enter>5000<Enter>IP<Enter>100<Enter>5.2<Enter>1<Enter>0<Enter>";
// A foresight angle right 90 (due east from a north backsight) with no vertical difference,
// the default description and point number.
std::string ShotRight90(const std::string& distance) {
  return "7<Enter>90<Enter><Enter>" + distance + "<Enter><Enter><Enter>";
}

constexpr double kTol = 1e-6;

void Put(App& app, int n, double north, double east, float elevation = 0) {
  app.store.StorePoint(n, north, east, false, "");
  app.store.PointTable[static_cast<size_t>(n)].Elevation = elevation;
}

std::string Trimmed(const std::string& s) {
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(TopoTraverse, RadialShotStoresGroundPlusHiPlusDeltaLessRod) {
  Walk w(kRadial + kSetup + "7<Enter>90<Enter>-2<Enter>100<Enter>4.5<Enter>TP<Enter><Enter>",
         [](App& a) { a.settings.PrToggle = true; });
  const PointRecord& p = w.pt(2);
  EXPECT_NEAR(p.Northing(), 5000, kTol);
  EXPECT_NEAR(p.Easting(), 5100, kTol);
  EXPECT_FLOAT_EQ(p.Elevation, 98.7f);
  EXPECT_EQ(p.Description, "TP          ") << "stored with the description toggle off";
  EXPECT_EQ(w.cogo().LastDescr, "TP");
  EXPECT_EQ(w.pt(1).Description, "IP          ");
  EXPECT_FLOAT_EQ(w.pt(1).Elevation, 100) << "the ground elevation typed for the setup";

  EXPECT_EQ(w.work(12), Pad78("RADIAL TOPO"));
  EXPECT_EQ(w.work(13),
            Pad78("   1 Setup Point           N   5000.000,  E   5000.000   100.000  IP"));
  EXPECT_EQ(w.work(14), Pad78("     HI Above Gr: 5.200, BackSight Bearing: NE   0.0000"));
  EXPECT_EQ(w.work(15), Pad78(""));
  EXPECT_EQ(w.work(16), Pad78("     Delta Elev:  -2.000, Rod: 4.500"));
  EXPECT_EQ(w.work(17), Pad78("    AR  90.0000"));
  EXPECT_EQ(w.work(18), Pad78("    NE  90.0000    100.000"));
  EXPECT_EQ(w.work(19),
            Pad78("   2 - - - - - - - - - - - N   5000.000,  E   5100.000    98.700  TP"));
  EXPECT_EQ(w.printed(),
            " RADIAL TOPO\n"
            "    1 Setup Point           N   5000.000,  E   5000.000   100.000  IP          \n"
            "      HI Above Gr: 5.200, BackSight Bearing: NE   0.0000\n"
            "\n"
            "      Delta Elev:  -2.000, Rod: 4.500\n"
            "     AR  90.0000\n"
            "     NE  90.0000    100.000\n"
            "    2 - - - - - - - - - - - N   5000.000,  E   5100.000    98.700  TP          \n");
  // The next shot is asked from the same setup, with the direction back as sighted.
  EXPECT_EQ(Trimmed(w.row(21)), "FS Angle Code: 7");
  EXPECT_EQ(w.store().CurPt, 1);
  EXPECT_EQ(w.cogo().CurCode, 3);
  EXPECT_NEAR(w.cogo().CurAzimuth, 180, 1e-9);
}

TEST(TopoTraverse, RadialShotsTurnFromTheBacksightAndTheTraverseFromTheLastCourse) {
  struct Want {
    // the second shot, 50 ft with angle right 90
    double north3, east3;
    int curPt;
    // CurAzimuth afterwards
    double azimuth;
  };
  const test::Case<std::string, Want> cases[] = {
      {"radial", kRadial + kSetup + ShotRight90("100") + ShotRight90("50"), {5000, 5050, 1, 180}},
      // At 2 the instrument looks back at 1 (west); angle right 90 from there is north.
      {"traverse",
       kTraverse + kSetup + ShotRight90("100") + "5<Enter>" + ShotRight90("50"),
       {5050, 5100, 3, 0}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Walk w(c.input);
    EXPECT_NEAR(w.pt(2).Northing(), 5000, kTol);
    EXPECT_NEAR(w.pt(2).Easting(), 5100, kTol);
    EXPECT_NEAR(w.pt(3).Northing(), c.want.north3, kTol);
    EXPECT_NEAR(w.pt(3).Easting(), c.want.east3, kTol);
    EXPECT_EQ(w.pt(3).Elevation, 0) << "no vertical difference was given";
    EXPECT_EQ(w.store().CurPt, c.want.curPt);
    EXPECT_NEAR(w.cogo().CurAzimuth, c.want.azimuth, 1e-9);
  });
}

TEST(TopoTraverse, TraverseCarriesElevationsFromSetupToSetup) {
  // 1 on ground 100 with HI 5.2: a course of delta +2, rod 4.5 reaches 2 at 102.7; there HI 5,
  // delta -1, rod 4 gives 102.7 at 3.
  Walk w(kTraverse + kSetup + "7<Enter>90<Enter>2<Enter>100<Enter>4.5<Enter><Enter><Enter>" +
         "5<Enter>7<Enter>90<Enter>-1<Enter>50<Enter>4<Enter><Enter><Enter>");
  EXPECT_FLOAT_EQ(w.pt(2).Elevation, 102.7f);
  EXPECT_FLOAT_EQ(w.pt(3).Elevation, 102.7f);
  EXPECT_NEAR(w.pt(3).Northing(), 5050, kTol);
  EXPECT_EQ(w.work(15), Pad78("     New Setup Point:    2, HI Above Gr: 5.000"));
  EXPECT_EQ(Trimmed(w.row(21)), "New Setup Point:    3, HI above gr:");
  EXPECT_NEAR(w.cogo().CurNorth, 5050, kTol);
  EXPECT_NEAR(w.cogo().CurEast, 5100, kTol);
}

// After a course without a vertical difference the new setup has no elevation; shots from it
// have none either, however their vertical difference and rod read.
TEST(TopoTraverse, ShotsFromASetupWithoutElevationHaveNone) {
  Walk w(kTraverse + kSetup + ShotRight90("100") + "5<Enter>" +
         "7<Enter>90<Enter>3<Enter>50<Enter>4<Enter><Enter><Enter>");
  EXPECT_EQ(w.pt(2).Elevation, 0);
  EXPECT_NEAR(w.pt(3).Northing(), 5050, kTol);
  EXPECT_EQ(w.pt(3).Elevation, 0);
  EXPECT_EQ(w.work(16), Pad78("     Delta Elev:   3.000, Rod: 4.000"));
}

TEST(TopoTraverse, ZenithShotIsReducedAndItsRodShownOnTheZenithLine) {
  // Zenith 90 and slope 100: 100 ft level, so the elevation is ground + HI - rod.
  Walk w(kRadial + kSetup + "7<Enter>90<Enter><Enter>100<Enter>4<Enter><Enter><Enter>",
         [](App& a) { a.settings.ZenToggle = true; });
  EXPECT_NEAR(w.pt(2).Easting(), 5100, kTol);
  EXPECT_NEAR(w.pt(2).Elevation, 101.2f, 1e-4);
  EXPECT_EQ(w.work(16), Pad78("    ZA  90.0000    100.000, Rod: 4.000"));
}

TEST(TopoTraverse, EmptyOr999DeltaElevAsksNoRodAndStoresNoElevation) {
  for (const std::string delta : {"", "999"}) {
    SCOPED_TRACE("\"" + delta + "\"");
    Walk w(kRadial + kSetup + "7<Enter>90<Enter>" + delta + "<Enter>100<Enter><Snap descr>");
    EXPECT_EQ(Trimmed(w.snapRow("descr", 22)), "Horiz Distance: 100");
    EXPECT_EQ(Trimmed(w.snapRow("descr", 23)), "Descr:  IP") << "the setup's description";
  }
}

TEST(TopoTraverse, BacksightBearingsBeyondTheirQuadrantAreRefused) {
  struct Given {
    std::string code, bad, good;
  };
  struct Want {
    const char* message;
    // CurAzimuth: from the backsight into the setup
    double azimuth;
  };
  const test::Row<Given, Want> cases[] = {
      {{"2", "95", "45"}, {" ANGLE > 90, PLEASE RE-ENTER ", 315}},
      {{"3", "400", "10"}, {" ANGLE > 90, PLEASE RE-ENTER ", 10}},
      {{"1", "360.0001", "360"}, {" ANGLE > 360, PLEASE RE-ENTER ", 180}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(c.input.code + " " + c.input.bad);
    Walk w(kRadial + "1<Enter>5000<Enter>5000<Enter><Enter>100<Enter>5<Enter>" + c.input.code +
           "<Enter>" + c.input.bad + "<Enter><Snap err>" + c.input.good + "<Enter>");
    EXPECT_EQ(w.snapRow("err", 25).substr(0, std::string(c.want.message).size()), c.want.message);
    EXPECT_NEAR(w.cogo().CurAzimuth, c.want.azimuth, 1e-9);
    EXPECT_EQ(Trimmed(w.row(21)), "FS Angle Code: " + c.input.code);
  });
}

TEST(TopoTraverse, BacksightCodeOffersOnlyABearingCode) {
  const test::Row<std::string, std::string> cases[] = {
      {"3", "3"}, {"5", "5"}, {"7", " "}, {"-", " "}, {"0", "0"}};
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(c.input);
    Walk w(kRadial + "1<Enter>5000<Enter>5000<Enter><Enter>100<Enter>5<Enter><Snap bs>6<Enter>",
           [&](App& a) { a.cogo.LastCodeText = c.input; });
    EXPECT_EQ(w.snapRow("bs", 23).substr(0, 16), "BS Angle Code: " + c.want);
    EXPECT_EQ(w.snapRow("bs", 25).substr(0, 10), " <F1=Help>");
    // 6 is no backsight code: the field stays open.
    EXPECT_EQ(w.cursorRow(), 23);
    EXPECT_EQ(w.cursorCol(), 16);
  });
}

TEST(TopoTraverse, AzimuthToggleShowsTheBacksightAsAnAzimuth) {
  // Sighting due north: the back azimuth is 0 + 180 + 180, which stays 360.
  Walk w(kRadial + kSetup + ShotRight90("100"), [](App& a) { a.settings.AzToggle = true; });
  EXPECT_EQ(w.work(15), Pad78("     HI Above Gr: 5.200, BackSight Bearing: NA 360.0000"));
  EXPECT_EQ(w.work(18), Pad78("    NA  90.0000    100.000"));
}

// A foresight may not land on the occupied point or the point sighted: with the overwrite
// question's default answer it would move them, and the shots still to come with them.
TEST(TopoTraverse, ForesightOntoTheSetupOrTheBacksightIsRefused) {
  const std::string kPointAgain = "Descr:" + std::string(17, ' ') + "Point #: ";
  // 10 is occupied and the backsight recalled from 10 to 11 (due north).
  const std::string setup = "10<Enter>5<Enter>5<Enter><Enter>11<Enter>";
  const std::string shot = "7<Enter>90<Enter><Enter>100<Enter><Enter>";
  Walk w(kRadial + setup + shot + "10<Enter><Snap setup>11<Enter><Snap back>12<Enter>", [](App& a) {
    Put(a, 10, 5000, 5000, 100);
    Put(a, 11, 5100, 5000, 90);
  });
  for (const char* snap : {"setup", "back"}) {
    SCOPED_TRACE(snap);
    EXPECT_EQ(Trimmed(w.snapRow(snap, 23)), kPointAgain + "12") << "asked again";
  }
  EXPECT_NEAR(w.pt(10).Northing(), 5000, kTol);
  EXPECT_NEAR(w.pt(11).Northing(), 5100, kTol);
  EXPECT_NEAR(w.pt(12).Northing(), 5000, kTol);
  EXPECT_NEAR(w.pt(12).Easting(), 5100, kTol);
  EXPECT_EQ(w.work(15), Pad78("     HI Above Gr: 5.000, BackSight Bearing: NE   0.0000"));

  // In the traverse the last setup is the next one's backsight.
  Walk t(kTraverse + kSetup + ShotRight90("100") + "5<Enter>7<Enter>90<Enter><Enter>50<Enter>" +
         "<Enter>1<Enter><Snap back>3<Enter>");
  EXPECT_EQ(Trimmed(t.snapRow("back", 23)), "Descr:  IP" + std::string(13, ' ') + "Point #: 3");
  EXPECT_NEAR(t.pt(1).Northing(), 5000, kTol);
  EXPECT_NEAR(t.pt(3).Northing(), 5050, kTol);
}

TEST(TopoTraverse, HiAndRodOf100AreRefused) {
  Walk hi(kRadial + "1<Enter>5000<Enter>5000<Enter><Enter>100<Enter>100<Enter><Snap hi>");
  EXPECT_EQ(Trimmed(hi.snapRow("hi", 22)),
            std::string(18, ' ') + "Ground Elev: 100.000   HI above gr:");
  EXPECT_EQ(hi.snapRow("hi", 23).substr(0, 14), std::string(14, ' ')) << "no backsight yet";

  Walk rod(kRadial + kSetup + "7<Enter>90<Enter>1<Enter>100<Enter>100<Enter><Snap rod>");
  EXPECT_EQ(Trimmed(rod.snapRow("rod", 22)), "Horiz Distance: 100                 Rod: 5.2");
  EXPECT_EQ(Trimmed(rod.snapRow("rod", 23)), "");
}

TEST(TopoTraverse, DefaultPointNumberIsTheFirstFreeAfterTheLastShot) {
  const auto points = [](App& a) {
    for (int n : {2, 3, 5}) Put(a, n, 1000 * n, 1000);
  };
  Walk w(kRadial + kSetup + "7<Enter>90<Enter><Enter>100<Enter><Enter><Snap first><Enter>" +
             "7<Enter>90<Enter><Enter>100<Enter><Enter><Snap second>",
         points);
  EXPECT_EQ(w.snapRow("first", 23).substr(23, 13), "Point #: 4   ");
  EXPECT_EQ(w.snapRow("second", 23).substr(23, 13), "Point #: 6   ");
}

TEST(TopoTraverse, EscWalksBackAndEnds) {
  // Radial: Esc at the foresight code leaves at once, on the setup with its direction.
  Walk radial(kRadial + kSetup + "<Esc>");
  EXPECT_EQ(Trimmed(radial.row(21)), "Select Function");
  EXPECT_EQ(radial.store().CurPt, 1);
  EXPECT_NEAR(radial.cogo().CurAzimuth, 180, 1e-9);

  // Traverse: Esc at the code asks the HI of the same setup; Esc there ends.
  Walk traverse(kTraverse + kSetup + "<Esc><Snap hi><Esc>");
  EXPECT_EQ(Trimmed(traverse.snapRow("hi", 21)), "New Setup Point:    1, HI above gr:");
  EXPECT_EQ(Trimmed(traverse.row(21)), "Select Function");

  // An angle code typed and left with Esc does not stay in the direction.
  Walk angle(kTraverse + kSetup + "2<Enter><Esc><Esc><Esc>");
  EXPECT_EQ(angle.cogo().CurCode, 3);

  // Esc at the HI goes back to the setup point; Esc there ends the command.
  Walk setup(kRadial + "1<Enter>5000<Enter>5000<Enter><Enter>100<Enter><Esc><Snap back><Esc>");
  EXPECT_EQ(Trimmed(setup.snapRow("back", 21)), "Setup Pt #: 1");
  EXPECT_FLOAT_EQ(setup.pt(1).Elevation, 100);
  EXPECT_EQ(Trimmed(setup.row(21)), "Select Function");
}

TEST(TopoTraverse, ShotAtNorthing0IsNotStored) {
  // From N 100 a shot 100 ft due south would be a point at northing 0.
  Walk w(kRadial + "1<Enter>100<Enter>5000<Enter><Enter>100<Enter>5<Enter>1<Enter>0<Enter>" +
         "2<Enter>0<Enter><Enter>100<Enter><Enter><Enter><Snap msg>");
  EXPECT_EQ(w.snapRow("msg", 25).substr(0, 37), " POINT AT NORTHING 0, NOTHING STORED ");
  EXPECT_FALSE(w.store().PointExists(2));
  EXPECT_EQ(w.store().HighPt, 1);
  EXPECT_EQ(Trimmed(w.row(21)), "FS Angle Code: 2");
}

TEST(TopoTraverse, KeyedSetupNorthingMustMakeAPoint) {
  // A northing written out as 0.00000000 would leave the setup with no point behind it.
  Walk w(kRadial + "1<Enter>0.000000001<Enter><Snap open>0<Enter>5000<Enter>5000<Enter>IP<Enter>");
  EXPECT_EQ(Trimmed(w.snapRow("open", 21)), "Setup Pt #: 1     Northing:0.000000001");
  EXPECT_EQ(w.snapRow("open", 21).substr(40, 8), "        ") << "no easting asked";
  EXPECT_TRUE(w.store().PointExists(1));
  EXPECT_EQ(w.pt(1).Description, "IP          ");
  EXPECT_EQ(Trimmed(w.row(22)), std::string(18, ' ') + "Ground Elev:");
}

}  // namespace
}  // namespace platrix
