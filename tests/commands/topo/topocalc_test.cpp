// The topography reductions on their own. Expected figures were worked out separately (python,
// with the program's pi of 3.141592654).
#include "commands/topo/topocalc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cases.h"

namespace platrix {
namespace {

TEST(TopoCalc, ShotElevation) {
  struct Given {
    float ground, hi;
    std::optional<double> delta;
    float rod;
  };
  const test::Case<Given, float> cases[] = {
      {"ground + HI + delta - rod", {100, 5.2f, -2, 4.5f}, 98.7f},
      {"level shot: ground + HI - rod", {100, 5.2f, 0, 5.2f}, 100},
      {"a rise above the HI", {250.5f, 4.75f, 12.25f, 0.5f}, 267},
      {"no vertical difference given", {100, 5.2f, std::nullopt, 4.5f}, 0},
      {"setup without an elevation", {0, 5.2f, -2, 4.5f}, 0},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_FLOAT_EQ(ShotElevation(c.input.ground, c.input.hi, c.input.delta, c.input.rod), c.want);
  });
}

TEST(TopoCalc, TypedDeltaElevOf999OrNothingIsNone) {
  const test::Row<const char*, std::optional<double>> cases[] = {
      {"", std::nullopt}, {"   ", std::nullopt}, {"999", std::nullopt}, {"999.0", std::nullopt},
      {"0", 0.0},         {"-2", -2.0},          {"998.5", 998.5},      {"-999", -999.0},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(std::string("\"") + c.input + "\"");
    EXPECT_EQ(TypedDeltaElev(c.input), c.want);
  });
}

TEST(TopoCalc, ZenithDeltaElevIsTheCosineOfTheZenithTimesTheSlope) {
  struct Given {
    PackedDms zenith;
    double slope;
  };
  const test::Row<Given, double> cases[] = {
      {{90, 100}, -2.0510342851533114e-08},  // the program's pi leaves a trace of a level shot
      {{60, 100}, 49.99999998815835},
      {{85.3, 250}, 19.61477388339938},  // 85 degrees 30 minutes
      {{120, 100}, -50.0000000236833},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(c.input.zenith);
    EXPECT_NEAR(ZenithDeltaElev(c.input.zenith, c.input.slope), c.want, 1e-9);
  });
}

TEST(TopoCalc, StadiaVerticalAngle) {
  struct Given {
    PackedDms reading;
    bool zenith;
  };
  const test::Row<Given, double> cases[] = {
      {{30, false}, 30},
      {{-10.3, false}, -10.5},
      {{0, false}, 0},
      {{60, true}, 30},
      {{120, true}, -30},
      {{90, true}, 0},
      {{300, true}, 30},  // taken with the telescope
                          // reversed
      {{240, true}, -30},
      {{180, true}, -90},
      {{0, true}, -270},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(std::to_string(c.input.reading) + (c.input.zenith ? " zenith" : " vertical"));
    EXPECT_NEAR(StadiaVerticalAngle(c.input.reading, c.input.zenith), c.want, 1e-12);
  });
}

TEST(TopoCalc, ReduceStadia) {
  struct Given {
    double angle, interval;
  };
  struct Want {
    double horizontal, vertical;
  };
  const test::Row<Given, Want> cases[] = {
      {{0, 250}, {250, 0}},
      {{30, 200}, {149.99999998815835, 86.60254038528065}},
      {{-30, 200}, {149.99999998815835, -86.60254038528065}},
      {{45, 100}, {49.99999998974482, 50.0}},
      {{10.504166666666668, 300}, {290.0292441150456, 53.7755594352022}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(c.input.angle);
    const StadiaShot s = ReduceStadia(c.input.angle, c.input.interval);
    EXPECT_NEAR(s.horizontal, c.want.horizontal, 1e-9);
    EXPECT_NEAR(s.vertical, c.want.vertical, 1e-9);
  });
  // Zenith 300 reduces as vertical angle 30 does.
  const StadiaShot reversed = ReduceStadia(StadiaVerticalAngle(300, true), 200);
  EXPECT_NEAR(reversed.horizontal, 150, 1e-6);
  EXPECT_NEAR(reversed.vertical, 86.603, 5e-4);
}

TEST(TopoCalc, BootedElevation) {
  struct Given {
    float elevation, amount;
  };
  const test::Row<Given, std::optional<float>> cases[] = {
      {{100, -2.5f}, 97.5f},   {{97.5f, 2.5f}, 100},
      {{0, 10}, std::nullopt},  // no elevation stays none
      {{2.5f, -2.5f}, 0.0f},    // brought to 0: the point then has none
      {{-5, 1.25f}, -3.75f},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(c.input.elevation);
    EXPECT_EQ(BootedElevation(c.input.elevation, c.input.amount), c.want);
  });
}

TEST(TopoCalc, SingleTextIsTheShortestTextOfTheValue) {
  const test::Row<float, const char*> cases[] = {
      {5.2f, "5.2"}, {4.5f, "4.5"}, {-2.5f, "-2.5"}, {0.1f, ".1"}, {12, "12"}, {99.999f, "99.999"},
  };
  test::ForEachCase(cases,
                    [&](const auto& c) { EXPECT_EQ(SingleText(c.input), c.want) << c.input; });
}

}  // namespace
}  // namespace platrix
