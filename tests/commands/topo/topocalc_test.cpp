// The topography reductions on their own. Expected figures were worked out separately (python,
// with the program's pi of 3.141592654).
#include "commands/topo/topocalc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platrix {
namespace {

TEST(TopoCalc, ShotElevation) {
  struct Case {
    const char* name;
    float ground, hi;
    std::optional<double> delta;
    float rod;
    float elevation;
  } cases[] = {
      {"ground + HI + delta - rod", 100, 5.2f, -2, 4.5f, 98.7f},
      {"level shot: ground + HI - rod", 100, 5.2f, 0, 5.2f, 100},
      {"a rise above the HI", 250.5f, 4.75f, 12.25f, 0.5f, 267},
      {"no vertical difference given", 100, 5.2f, std::nullopt, 4.5f, 0},
      {"setup without an elevation", 0, 5.2f, -2, 4.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(ShotElevation(c.ground, c.hi, c.delta, c.rod), c.elevation);
  }
}

TEST(TopoCalc, TypedDeltaElevOf999OrNothingIsNone) {
  struct Case {
    const char* text;
    std::optional<double> delta;
  } cases[] = {
      {"", std::nullopt}, {"   ", std::nullopt}, {"999", std::nullopt}, {"999.0", std::nullopt},
      {"0", 0.0},         {"-2", -2.0},          {"998.5", 998.5},      {"-999", -999.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(TypedDeltaElev(c.text), c.delta);
  }
}

TEST(TopoCalc, ZenithDeltaElevIsTheCosineOfTheZenithTimesTheSlope) {
  struct Case {
    PackedDms zenith;
    double slope, delta;
  } cases[] = {
      {90, 100, -2.0510342851533114e-08},  // the program's pi leaves a trace of a level shot
      {60, 100, 49.99999998815835},
      {85.3, 250, 19.61477388339938},  // 85 degrees 30 minutes
      {120, 100, -50.0000000236833},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zenith);
    EXPECT_NEAR(ZenithDeltaElev(c.zenith, c.slope), c.delta, 1e-9);
  }
}

TEST(TopoCalc, StadiaVerticalAngle) {
  struct Case {
    PackedDms reading;
    bool zenith;
    double angle;
  } cases[] = {
      {30, false, 30},  {-10.3, false, -10.5}, {0, false, 0},   {60, true, 30},
      {120, true, -30}, {90, true, 0},         {300, true, 30},  // taken with the telescope
                                                                 // reversed
      {240, true, -30}, {180, true, -90},      {0, true, -270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.reading) + (c.zenith ? " zenith" : " vertical"));
    EXPECT_NEAR(StadiaVerticalAngle(c.reading, c.zenith), c.angle, 1e-12);
  }
}

TEST(TopoCalc, ReduceStadia) {
  struct Case {
    double angle, interval, horizontal, vertical;
  } cases[] = {
      {0, 250, 250, 0},
      {30, 200, 149.99999998815835, 86.60254038528065},
      {-30, 200, 149.99999998815835, -86.60254038528065},
      {45, 100, 49.99999998974482, 50.0},
      {10.504166666666668, 300, 290.0292441150456, 53.7755594352022},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const StadiaShot s = ReduceStadia(c.angle, c.interval);
    EXPECT_NEAR(s.horizontal, c.horizontal, 1e-9);
    EXPECT_NEAR(s.vertical, c.vertical, 1e-9);
  }
  // Zenith 300 reduces as vertical angle 30 does.
  const StadiaShot reversed = ReduceStadia(StadiaVerticalAngle(300, true), 200);
  EXPECT_NEAR(reversed.horizontal, 150, 1e-6);
  EXPECT_NEAR(reversed.vertical, 86.603, 5e-4);
}

TEST(TopoCalc, BootedElevation) {
  struct Case {
    float elevation, amount;
    std::optional<float> booted;
  } cases[] = {
      {100, -2.5f, 97.5f}, {97.5f, 2.5f, 100}, {0, 10, std::nullopt},  // no elevation stays none
      {2.5f, -2.5f, 0.0f},  // brought to 0: the point then has none
      {-5, 1.25f, -3.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elevation);
    EXPECT_EQ(BootedElevation(c.elevation, c.amount), c.booted);
  }
}

TEST(TopoCalc, SingleTextIsTheShortestTextOfTheValue) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {5.2f, "5.2"}, {4.5f, "4.5"}, {-2.5f, "-2.5"}, {0.1f, ".1"}, {12, "12"}, {99.999f, "99.999"},
  };
  for (const Case& c : cases) EXPECT_EQ(SingleText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace platrix
