// The sideshot from the Cogo menu: shots from one setup point, each turned from the direction
// in force when the command started. Expected coordinates worked out by hand or with python
// (the program's pi of 3.141592654).
#include "commands/cogo/sideshot.h"

#include <gtest/gtest.h>

#include <string>

#include "app/storedialogs.h"
#include "cases.h"
#include "command_fixture.h"

namespace platrix {
namespace {

struct SideshotRun : test::CommandRun {
  // As after a traverse that arrived at 10, at (1000, 1000), heading east.
  void ArrivedEast() {
    Point(10, 1000, 1000, "IP");
    Point(2, 1100, 1100, "REF");
    app->store.CurPt = 10;
    app->cogo.CurCode = 1;
    app->cogo.CurBearing = 90;
    app->cogo.CurAzimuth = 90;
  }
  void Run() { CommandRun::Run(3, 5); }
  void ExpectFacingEastFrom10() {
    EXPECT_EQ(app->store.CurPt, 10);
    EXPECT_EQ(app->cogo.CurCode, 1);
    EXPECT_EQ(app->cogo.CurBearing, 90);
    EXPECT_EQ(app->cogo.CurAzimuth, 90);
  }
};

TEST_F(SideshotRun, EveryShotTurnsFromTheDirectionAtTheStart) {
  // Angle right 90 from the back-sight (azimuth 270) is north; then 180 is east, not turned
  // from the first shot. The second shot is offered 12, after the first.
  Start("<Enter><Enter>90<Enter>50<Enter><Enter><Enter>180<Enter>50<Enter><Enter><Esc>");
  ArrivedEast();
  app->settings.PrToggle = true;
  Run();
  ASSERT_TRUE(returned);
  EXPECT_NEAR(Pt(11).Northing(), 1050, 1e-6);
  EXPECT_NEAR(Pt(11).Easting(), 1000, 1e-6);
  EXPECT_NEAR(Pt(12).Northing(), 1000, 1e-6);
  EXPECT_NEAR(Pt(12).Easting(), 1050, 1e-6);
  EXPECT_EQ(Work(13), Pad78("SIDESHOT")) << "no setup line: 10 was the current point";
  EXPECT_EQ(Work(14), Pad78("    AR  90.0000"));
  EXPECT_EQ(Work(15), Pad78("    NE   0.0000     50.00"));
  EXPECT_EQ(Work(16).substr(0, 5), "  11 ");
  EXPECT_EQ(Work(17), Pad78("    AR 180.0000"));
  EXPECT_EQ(Work(18), Pad78("    NE  90.0000     50.00"));
  EXPECT_EQ(Work(19).substr(0, 5), "  12 ");
  ExpectFacingEastFrom10();
  EXPECT_EQ(app->cogo.LastCodeText, "7");
  EXPECT_EQ(app->cogo.AreaSum, 0);
  EXPECT_NE(Printed().find("\n     AR 180.0000\n"), std::string::npos);
}

TEST_F(SideshotRun, Shots) {
  struct Given {
    const char* keys;
    bool zen, desc;
  };
  struct Want {
    int n;
    double north, east;
    const char* descr;
  };
  const test::Case<Given, Want> cases[] = {
      {"bearing",
       {"1<Enter>45<Enter>50<Enter><Enter><Esc>", false, false},
       {11, 1035.3553390557017, 1035.3553390629531, ""}},
      {"recalled bearing",
       {"5<Enter><Enter>2<Enter>50<Enter><Enter><Esc>", false, false},
       {11, 1035.3553390557017, 1035.3553390629531, ""}},
      {"zenith 60 on a slope of 100",
       {"1<Enter>0<Enter>60<Enter>100<Enter><Enter><Esc>", true, false},
       {11, 1086.60254038528065, 1000, ""}},
      {"zenith 90",
       {"1<Enter>0<Enter><Enter>100<Enter><Enter><Esc>", true, false},
       {11, 1100, 1000, ""}},
      {"description, offered again to the next shot",
       {"1<Enter>0<Enter>10<Enter>TREE<Enter><Enter><Enter>0<Enter>20<Enter><Enter><Enter><Esc>",
        false, true},
       {12, 1020, 1000, "TREE"}},
      {"the setup number is refused",
       {"1<Enter>0<Enter>10<Enter>10<Enter><Enter><Esc>", false, false},
       {11, 1010, 1000, ""}},
      {"the toggle off blanks an old description",
       {"1<Enter>0<Enter>10<Enter>2<Enter><Enter><Esc>", false, false},
       {2, 1010, 1000, ""}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(std::string("<Enter>") + c.input.keys);
    ArrivedEast();
    app->settings.ZenToggle = c.input.zen;
    app->settings.DescToggle = c.input.desc;
    Run();
    ASSERT_TRUE(returned);
    EXPECT_NEAR(Pt(c.want.n).Northing(), c.want.north, 1e-6);
    EXPECT_NEAR(Pt(c.want.n).Easting(), c.want.east, 1e-6);
    EXPECT_EQ(Pt(c.want.n).Description, PadText(c.want.descr, 12));
    EXPECT_EQ(app->cogo.LastDescr, c.want.descr);
    EXPECT_NEAR(Pt(10).Northing(), 1000, 1e-9);
    ExpectFacingEastFrom10();
  });
}

TEST_F(SideshotRun, ZenithLineBeforeTheCourse) {
  Start("<Enter>1<Enter>0<Enter>60<Enter>100<Enter><Enter><Esc>");
  ArrivedEast();
  app->settings.ZenToggle = true;
  Run();
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(17), Pad78("    ZA  60.0000    100.00"));
  EXPECT_EQ(Work(18), Pad78("    NE   0.0000     86.60"));
}

TEST_F(SideshotRun, SetupPointKeyedIn) {
  Start("20<Enter>5000<Enter>6000<Enter>SET<Enter>1<Enter>90<Enter>10<Enter><Enter><Enter><Esc>");
  app->settings.DescToggle = true;
  Run();
  ASSERT_TRUE(returned);
  EXPECT_EQ(Pt(20).Northing(), 5000);
  EXPECT_EQ(Pt(20).Easting(), 6000);
  EXPECT_EQ(Pt(20).Description, "SET         ");
  EXPECT_EQ(Work(16), Pad78("SIDESHOT"));
  EXPECT_EQ(Work(17).substr(0, 27), "  20 Setup Point           ");
  EXPECT_NEAR(Pt(21).Easting(), 6010, 1e-6);
  EXPECT_EQ(Pt(21).Description, "SET         ") << "the setup description is offered";
  EXPECT_EQ(app->cogo.CurNorth, 5000);
  EXPECT_EQ(app->store.CurPt, 20);
}

TEST_F(SideshotRun, EscWalksBackWithinTheShot) {
  // Esc at the angle ends the shot; Esc at the distance goes back to the angle, whose new
  // value is used.
  Start("<Enter>1<Enter><Esc>1<Enter>45<Enter><Esc>0<Enter>30<Enter><Enter><Esc>");
  ArrivedEast();
  Run();
  ASSERT_TRUE(returned);
  EXPECT_NEAR(Pt(11).Northing(), 1030, 1e-6);
  EXPECT_NEAR(Pt(11).Easting(), 1000, 1e-6);
  ExpectFacingEastFrom10();
}

TEST_F(SideshotRun, ShotAtNorthingZeroIsNotStored) {
  Start("<Enter>2<Enter>0<Enter>50<Enter><Enter>");
  Point(10, 50, 1000);
  app->store.CurPt = 10;
  Run();
  EXPECT_TRUE(Noted(kUnstorableMessage));
  EXPECT_FALSE(app->store.PointExists(11));
  EXPECT_EQ(Row(21).substr(0, 17), "FS Angle Code: 2 ") << "the next shot is asked";
}

}  // namespace
}  // namespace platrix
