// The balance arithmetic against figures worked out by hand and with python from the textbook
// forms of the compass and transit rules.
#include "bal/balcalc.h"

#include <gtest/gtest.h>

#include <string>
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
