// The balance arithmetic against figures worked out by hand and with python from the textbook
// forms of the compass and transit rules.
#include "bal/balcalc.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cases.h"

namespace platrix {
namespace {

struct Traverse {
  Station start;
  std::vector<Station> points;
  Station closing;
  BalanceRule rule;
  bool loop;
};
struct Want {
  double totalLength, misNorth, misEast, linear, precision;
  std::vector<Station> corrections;
  double areaBefore = 0, areaAfter = 0;
};

const Station kLoopStart{1000, 1000};
const std::vector<Station> kLoop = {
    {1100.03, 1000.00}, {1100.05, 1100.04}, {1000.02, 1100.06}, {1000.04, 1000.02}};
const Station kOpenStart{5000, 5000};
const std::vector<Station> kOpen = {{5100, 5150}, {5250, 5200}, {5300.10, 5400.05}};
const Station kOpenClose{5300, 5400};

TEST(Balance, RulesShareTheMisclosure) {
  const test::Case<Traverse, Want> cases[] = {
      {"closed loop, compass",
       {kLoopStart, kLoop, kLoopStart, BalanceRule::Compass, true},
       {400.1400059978,
        0.04,
        0.02,
        0.0447213595,
        8947.4025392907,
        {{-0.0099995000, -0.0049997500},
         {-0.0199999999, -0.0100000000},
         {-0.0299995001, -0.0149997501},
         {-0.04, -0.02}},
        10006.0007,
        10007.0012}},
      {"closed loop, transit",
       {kLoopStart, kLoop, kLoopStart, BalanceRule::Transit, true},
       {400.1400059978,
        0.04,
        0.02,
        0.0447213595,
        8947.4025392907,
        {{-0.0199960020, 0.0},
         {-0.02, -0.0099990005},
         {-0.0399960020, -0.0100009995},
         {-0.04, -0.02}},
        10006.0007,
        10007.0012}},
      {"open between control points, compass",
       {kOpenStart, kOpen, kOpenClose, BalanceRule::Compass, false},
       {544.6195062207,
        0.1,
        0.05,
        0.1118033989,
        4871.2249511095,
        {{-0.0331015620, -0.0165507810}, {-0.0621335525, -0.0310667762}, {-0.1, -0.05}}}},
      {"open between control points, transit",
       {kOpenStart, kOpen, kOpenClose, BalanceRule::Transit, false},
       {544.6195062207,
        0.1,
        0.05,
        0.1118033989,
        4871.2249511095,
        {{-0.0333222259, -0.0187476565}, {-0.0833055648, -0.0249968754}, {-0.1, -0.05}}}},
      {"perfect traverse needs no correction",
       {kOpenStart,
        {{5100, 5150}, {5250, 5200}, {5300, 5400}},
        kOpenClose,
        BalanceRule::Compass,
        false},
       {544.5467280625, 0, 0, 0, 0, {{0, 0}, {0, 0}, {0, 0}}}},
      // The last point 0.00000002 ft off the closing point (the eighth decimal the file keeps):
      // a misclosure no report shows, so no precision of 1:27 000 000 000.
      {"a misclosure of the file's rounding is none",
       {kOpenStart,
        {{5100, 5150}, {5250, 5200}, {5300.00000002, 5400}},
        kOpenClose,
        BalanceRule::Compass,
        false},
       {544.5467280625,
        0.00000002,
        0,
        0.00000002,
        0,
        {{-0.0000000066, 0}, {-0.0000000124, 0}, {-0.00000002, 0}}}},
      // Transit with no northing travelled: the northing error goes by length (half way at the
      // middle point); the easting error by the eastings travelled.
      {"transit along an east line",
       {{1000, 1000},
        {{1000, 1100}, {1000, 1200}},
        {1000.06, 1200.02},
        BalanceRule::Transit,
        false},
       {200, -0.06, -0.02, 0.0632455532, 3162.2776601684, {{0.03, 0.01}, {0.06, 0.02}}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const BalanceResult r =
        Balance(c.input.start, c.input.points, c.input.closing, c.input.rule, c.input.loop);
    ASSERT_EQ(r.status, BalanceStatus::Balanced);
    EXPECT_NEAR(r.totalLength, c.want.totalLength, 1e-8);
    EXPECT_NEAR(r.misNorth, c.want.misNorth, 1e-9);
    EXPECT_NEAR(r.misEast, c.want.misEast, 1e-9);
    EXPECT_NEAR(r.linear, c.want.linear, 1e-9);
    EXPECT_NEAR(r.precision, c.want.precision, 1e-5);
    ASSERT_EQ(r.corrections.size(), c.want.corrections.size());
    ASSERT_EQ(r.balanced.size(), c.input.points.size());
    for (size_t i = 0; i < c.want.corrections.size(); ++i) {
      EXPECT_NEAR(r.corrections[i].north, c.want.corrections[i].north, 1e-9) << "point " << i;
      EXPECT_NEAR(r.corrections[i].east, c.want.corrections[i].east, 1e-9) << "point " << i;
      EXPECT_NEAR(r.balanced[i].north, c.input.points[i].north + c.want.corrections[i].north, 1e-9);
      EXPECT_NEAR(r.balanced[i].east, c.input.points[i].east + c.want.corrections[i].east, 1e-9);
    }
    // The traverse lands on the closing point exactly.
    EXPECT_EQ(r.balanced.back().north, c.input.closing.north);
    EXPECT_EQ(r.balanced.back().east, c.input.closing.east);
    EXPECT_NEAR(r.areaBefore, c.want.areaBefore, 1e-6);
    EXPECT_NEAR(r.areaAfter, c.want.areaAfter, 1e-6);
  });
}

TEST(Balance, RefusesWhatCannotBeBalanced) {
  const test::Case<std::vector<Station>, BalanceStatus> cases[] = {
      {"no course", {}, BalanceStatus::TooFewCourses},
      {"one course", {{1100, 1000}}, BalanceStatus::TooFewCourses},
      {"courses of no length", {{1000, 1000}, {1000, 1000}}, BalanceStatus::NoLength},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(Balance({1000, 1000}, c.input, {1000, 1000}, BalanceRule::Compass, true).status,
              c.want);
  });
}

}  // namespace
}  // namespace platrix

namespace platrix {
namespace {

constexpr double kSecond = 1.0 / 3600;

// Angles balanced before the coordinates, against figures worked by hand.
TEST(Balance, AnglesShareTheirMisclosureEqually) {
  struct Want {
    double misclosure;  // seconds
    int angles;
    double correction;  // seconds
    std::vector<Station> points;
  };
  // The square loop of 300 ft from (5000, 5000) east, south, west and north, every angle read
  // 4" large: the directions close 20" clockwise of the backsight due north, and -4" to each of
  // the five angles gives back the exact directions, so that the points lie as the lengths put
  // them along the axes.
  AngleTraverse square;
  square.orientation = 0;
  square.angles = {90 + 4 * kSecond, 270 + 4 * kSecond, 270 + 4 * kSecond, 270 + 4 * kSecond};
  square.lengths = {300.02, 299.98, 300.01, 299.99};
  square.closingAngle = 180 + 4 * kSecond;
  square.referenceAzimuth = 0;
  const std::vector<Station> squarePoints = {
      {5000, 5300.02}, {4700.02, 5300.02}, {4700.02, 5000.01}, {5000.01, 5000.01}};
  // The same loop with its first course a bearing (due east) and the closing angle turned to
  // the first traverse point (270 from the last course's back station, south): the four angles
  // of the figure, each 5" large, close on the first course; the bearing takes no share.
  AngleTraverse onItself = square;
  onItself.firstTurned = false;
  onItself.orientation = 90;
  onItself.angles = {0, 270 + 5 * kSecond, 270 + 5 * kSecond, 270 + 5 * kSecond};
  onItself.closingAngle = 270 + 5 * kSecond;
  onItself.referenceAzimuth.reset();
  // An open traverse from (1000, 1000), oriented on the direction 270: angle right 90 (read
  // 6" large) for 200 ft, angle right 270 (3" small) for 150 ft, and at the closing station
  // 90 (9" large) from the back station to a reference due north. The directions close 12"
  // clockwise: -4" each turns the courses onto the azimuths 0°00'02" and 89°59'55":
  //   P1 = (1000 + 200 cos 2", 1000 + 200 sin 2")      = (1199.99999999, 1000.00193925)
  //   P2 = P1 + (150 cos 89°59'55", 150 sin 89°59'55") = (1200.00363609, 1150.00193921)
  AngleTraverse open;
  open.orientation = 270;
  open.angles = {90 + 6 * kSecond, 270 - 3 * kSecond};
  open.lengths = {200, 150};
  open.closingAngle = 90 + 9 * kSecond;
  open.referenceAzimuth = 0;
  // The loop read 20" small closes 20" counter-clockwise of north, across 360.
  AngleTraverse small = square;
  for (double& a : small.angles) a -= 8 * kSecond;
  small.closingAngle -= 8 * kSecond;
  const test::Case<std::pair<Station, AngleTraverse>, Want> cases[] = {
      {"a loop on its backsight", {{5000, 5000}, square}, {20, 5, -4, squarePoints}},
      {"a loop on its first course", {{5000, 5000}, onItself}, {20, 4, -5, squarePoints}},
      {"an open traverse",
       {{1000, 1000}, open},
       {12, 3, -4, {{1199.99999999, 1000.00193925}, {1200.00363609, 1150.00193921}}}},
      {"a loop read small", {{5000, 5000}, small}, {-20, 5, 4, squarePoints}},
  };
  test::ForEachCase(cases, [](const auto& c) {
    const AngleBalance b = BalanceAngles(c.input.first, c.input.second);
    EXPECT_NEAR(b.misclosure / kSecond, c.want.misclosure, 1e-6);
    EXPECT_EQ(b.angles, c.want.angles);
    EXPECT_NEAR(b.correction / kSecond, c.want.correction, 1e-6);
    ASSERT_EQ(b.points.size(), c.want.points.size());
    for (size_t i = 0; i < b.points.size(); ++i) {
      EXPECT_NEAR(b.points[i].north, c.want.points[i].north, 1e-8) << i;
      EXPECT_NEAR(b.points[i].east, c.want.points[i].east, 1e-8) << i;
    }
  });
}

TEST(PointList, RangesAndListsAsTyped) {
  struct Want {
    bool ok;
    std::vector<int> numbers;
  };
  const test::Row<const char*, Want> cases[] = {
      {"101-104,115", {true, {101, 102, 103, 104, 115}}},
      {" 5 , 7-6 ", {true, {5, 7, 6}}},
      {"3 4 9", {true, {3, 4, 9}}},
      {"12", {true, {12}}},
      {"4000", {true, {4000}}},
      {"4001", {false, {}}},
      {"0-3", {false, {}}},
      {"", {false, {}}},
      {"101-", {false, {}}},
      {"101,,102", {false, {}}},
      {"101,", {false, {}}},
      {"-5", {false, {}}},
      {"1-2-3", {false, {}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    std::vector<int> numbers;
    EXPECT_EQ(ParsePointList(c.input, 4000, numbers), c.want.ok) << '"' << c.input << '"';
    if (c.want.ok) {
      EXPECT_EQ(numbers, c.want.numbers) << '"' << c.input << '"';
    }
  });
}

}  // namespace
}  // namespace platrix
