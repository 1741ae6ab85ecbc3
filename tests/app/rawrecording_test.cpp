// The raw book as the measuring commands fill it: each course or shot is kept as typed, with
// the setup, the backsight it was turned from and the point it gave; nothing else changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/coursesteps.h"
#include "cases.h"
#include "command_fixture.h"

namespace platrix {
namespace {

struct RawRecording : test::CommandRun {
  const std::vector<RawRecord>& Book() const { return app->store.Raw.Records; }
};

TEST_F(RawRecording, TraverseCoursesAndACurve) {
  // 1 keyed in; north 100 to 2; angle right 90 at 2 from 1 (west) 50 to 3; a curve of 90
  // degrees right, radius 100, to radius point 4 and end 5.
  Start(
      "1<Enter>5000<Enter>5000<Enter>1<Enter>0<Enter>100<Enter><Enter>"
      "7<Enter>90<Enter>50<Enter><Enter>-<Enter>90<Enter>100<Enter><Enter><Enter><Esc>");
  Run(3, 1);
  ASSERT_TRUE(returned);
  ASSERT_EQ(Book().size(), 3u);
  const RawRecord& north = Book()[0];
  EXPECT_EQ(north.kind, RawKind::Traverse);
  EXPECT_EQ(north.setup, 1);
  EXPECT_EQ(north.backsight, 0);
  EXPECT_FALSE(north.backAzimuth) << "a bearing needs no orientation";
  EXPECT_EQ(north.point, 2);
  EXPECT_EQ(north.code, 1);
  EXPECT_EQ(north.angle, 0);
  EXPECT_EQ(north.distanceKind, RawDistance::Horizontal);
  EXPECT_EQ(north.distance, 100);
  EXPECT_EQ(north.horizontal, 100);
  // "YYYY-MM-DD HH:MM:SS" from the console's clock.
  ASSERT_EQ(north.when.size(), 19u);
  EXPECT_EQ(north.when.substr(4, 1) + north.when.substr(7, 1) + north.when.substr(10, 1) +
                north.when.substr(13, 1) + north.when.substr(16, 1),
            "-- ::");

  const RawRecord& turned = Book()[1];
  EXPECT_EQ(turned.setup, 2);
  EXPECT_EQ(turned.backsight, 1);
  ASSERT_TRUE(turned.backAzimuth);
  EXPECT_DOUBLE_EQ(*turned.backAzimuth, 180);
  EXPECT_EQ(turned.point, 3);
  EXPECT_EQ(turned.code, 7);
  EXPECT_EQ(turned.angle, 90);
  EXPECT_NEAR(Pt(3).Easting(), 4950, 1e-6) << "the course itself as before";

  const RawRecord& curve = Book()[2];
  EXPECT_EQ(curve.kind, RawKind::Curve);
  EXPECT_EQ(curve.setup, 3);
  EXPECT_EQ(curve.radiusPt, 4);
  EXPECT_EQ(curve.point, 5);
  EXPECT_EQ(curve.delta, 90);
  EXPECT_EQ(curve.radius, 100);
  ASSERT_TRUE(curve.backAzimuth);
  EXPECT_DOUBLE_EQ(*curve.backAzimuth, 270) << "the tangent at the PC";
}

TEST_F(RawRecording, SideshotsWithAZenithAngle) {
  // From 10, facing east: angle right 90 (north), zenith 60, slope 100, to 11; Esc before the
  // point of a second shot keeps nothing of it.
  Start(
      "<Enter><Enter>90<Enter>60<Enter>100<Enter><Enter>"
      "<Enter>45<Enter>90<Enter>10<Enter><Esc><Esc><Esc><Esc><Esc>");
  Point(10, 1000, 1000, "IP");
  app->store.CurPt = 10;
  app->cogo.CurCode = 1;
  app->cogo.CurBearing = 90;
  app->cogo.CurAzimuth = 90;
  app->settings.ZenToggle = true;
  Run(3, 5);
  ASSERT_EQ(Book().size(), 1u);
  const RawRecord& r = Book()[0];
  EXPECT_EQ(r.kind, RawKind::Sideshot);
  EXPECT_EQ(r.setup, 10);
  EXPECT_EQ(r.point, 11);
  EXPECT_EQ(r.code, 7);
  EXPECT_EQ(r.angle, 90);
  ASSERT_TRUE(r.backAzimuth);
  EXPECT_DOUBLE_EQ(*r.backAzimuth, 270);
  EXPECT_EQ(r.vertical, RawVertical::Zenith);
  EXPECT_EQ(r.verticalValue, 60);
  EXPECT_EQ(r.distanceKind, RawDistance::Slope);
  EXPECT_EQ(r.distance, 100);
  EXPECT_NEAR(r.horizontal, 86.6025, 1e-4);
  EXPECT_NEAR(Pt(11).Northing(), 1000 + r.horizontal, 1e-9);
}

TEST_F(RawRecording, TopographyShotsKeepTheirHeights) {
  struct Given {
    int item;
    std::string shot;
  };
  struct Want {
    RawKind kind;
    RawVertical vertical;
    double verticalValue;
    RawDistance distanceKind;
    double distance, horizontal, rod;
  };
  const test::Case<Given, Want> cases[] = {
      {"radial",
       {3, "7<Enter>90<Enter>-2<Enter>100<Enter>4.5<Enter>TP<Enter><Enter>"},
       {RawKind::RadialTopo, RawVertical::DeltaElev, -2, RawDistance::Horizontal, 100, 100, 4.5}},
      {"stadia",
       {2, "7<Enter>90<Enter>30<Enter>200<Enter>4.5<Enter>TP<Enter><Enter>"},
       {RawKind::Stadia, RawVertical::VerticalAngle, 30, RawDistance::Interval, 200, 150, 4.5}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    // Setup 1 keyed in on ground 100 with HI 5.2, backsight due north.
    Start("1<Enter>5000<Enter>5000<Enter>IP<Enter>100<Enter>5.2<Enter>1<Enter>0<Enter>" +
          c.input.shot + "<Esc>");
    Run(5, c.input.item);
    ASSERT_EQ(Book().size(), 1u);
    const RawRecord& r = Book()[0];
    EXPECT_EQ(r.kind, c.want.kind);
    EXPECT_EQ(r.setup, 1);
    EXPECT_EQ(r.point, 2);
    EXPECT_EQ(r.backsight, 0) << "a typed backsight bearing";
    ASSERT_TRUE(r.backAzimuth);
    EXPECT_NEAR(*r.backAzimuth, 0, 1e-12);
    EXPECT_EQ(r.code, 7);
    EXPECT_EQ(r.vertical, c.want.vertical);
    EXPECT_EQ(r.verticalValue, c.want.verticalValue);
    EXPECT_EQ(r.distanceKind, c.want.distanceKind);
    EXPECT_EQ(r.distance, c.want.distance);
    EXPECT_NEAR(r.horizontal, c.want.horizontal, 1e-6);
    EXPECT_EQ(r.hi, 5.2);
    EXPECT_EQ(r.rod, c.want.rod);
    EXPECT_EQ(r.descr, "TP");
  });
}

}  // namespace
}  // namespace platrix
