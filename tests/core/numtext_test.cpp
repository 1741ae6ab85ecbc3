#include "core/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/masks.h"

namespace platrix {
namespace {

struct ReadCase {
  std::string text;
  double expected;
};

TEST(ReadNumber, TakesTheLeadingNumericPartIgnoringBlanks) {
  const ReadCase cases[] = {
      {"  12.5  ", 12.5},
      {"1 2", 12},
      {"12abc", 12},
      {"abc", 0},
      {"-.5", -0.5},
      {"+3", 3},
      {"1e3", 1000},
      {"1e", 1},
      {"1e-", 1},
      {"", 0},
      {".", 0},
      {"-", 0},
      {"--5", 0},
      {"- 5", -5},
      {"1D-2", 0.01},
      {"2d2", 200},
      {"1 e 2", 100},
      {"1.2.3", 1.2},
      {"5.", 5},
      {"\t7\t", 7},
      {"1e+2x", 100},
      {"12,5", 12},
      {"0045.3015", 45.3015},
      {"1" + std::string(99, '0'), 1e99},
      {"." + std::string(80, '0') + "1", 1e-81},
      {"1e" + std::string(30, '0') + "5", 1e5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.expected) << c.text;
}

TEST(ReadNumber, ValueBeyondDoubleRangeReadsAsZero) {
  EXPECT_EQ(ReadNumber("1e999"), 0.0);
  EXPECT_EQ(ReadNumber("-9e9999"), 0.0);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const std::vector<std::pair<double, long>> cases = {
      {0.5, 0},   {1.5, 2},  {2.5, 2},  {3.5, 4},    {-0.5, 0}, {-1.5, -2},
      {-2.5, -2}, {2.49, 2}, {2.51, 3}, {-2.51, -3}, {7.0, 7},  {-7.0, -7},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

TEST(ReadPointNumber, RoundsAndStaysInSixteenBits) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"12.5", 12}, {"13.5", 14},     {" 4 2", 42},       {"abc", 0},
      {"-3", -3},   {"99999", 32767}, {"-99999", -32768}, {"32767", 32767},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ReadPointNumber(text), expected) << text;
}

TEST(FreeNumber, SignPositionAndNoTrailingZeros) {
  const std::vector<std::pair<double, std::string>> cases = {
      {212000, " 212000"},
      {-3, "-3"},
      {0, " 0"},
      {-0.0, " 0"},
      {0.5, " .5"},
      {-0.5, "-.5"},
      {12.5, " 12.5"},
      {1234.5, " 1234.5"},
      {0.001, " .001"},
      {123456789012.0, " 123456789012"},
      {0.1 + 0.2, " .3"},  // the binary noise in the 17th digit is not shown
      {1.0 / 3.0, " .3333333333333333"},
      {1e20, " 1E+20"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(FreeNumber(value), expected) << value;
}

TEST(FreeNumber, ReadsBackAsTheSameValue) {
  for (double v : {5000.1234, -12.5, 0.000123, 4000.5, 9999999.99999999})
    EXPECT_EQ(ReadNumber(FreeNumber(v)), v) << v;
}

TEST(FreeSingle, ShortestDigitsOfTheFloat) {
  const std::vector<std::pair<float, std::string>> cases = {
      {10.1f, " 10.1"},  // widened to double it would read 10.100000381469727
      {-10.1f, "-10.1"},          {0.0f, " 0"}, {-0.5f, "-.5"}, {1.0f / 3.0f, " .33333334"},
      {16777216.0f, " 16777216"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(FreeSingle(value), expected) << value;
}

TEST(FreeInt, BlankForTheSignAndOneTrailingInFiles) {
  EXPECT_EQ(FreeInt(5), " 5");
  EXPECT_EQ(FreeInt(0), " 0");
  EXPECT_EQ(FreeInt(-3), "-3");
  EXPECT_EQ(FileInt(5), " 5 ");
  EXPECT_EQ(FileInt(-12), "-12 ");
  EXPECT_EQ(FileInt(4000), " 4000 ");
}

struct MaskCase {
  const char* name;
  std::string_view mask;
  std::vector<double> values;
  std::string expected;
};

std::string Using(std::string_view mask, const std::vector<double>& v) {
  switch (v.size()) {
    case 1:
      return FormatUsing(mask, {v[0]});
    case 2:
      return FormatUsing(mask, {v[0], v[1]});
    case 3:
      return FormatUsing(mask, {v[0], v[1], v[2]});
    default:
      return FormatUsing(mask, {});
  }
}

TEST(FormatUsing, FieldsRoundAlignAndOverflow) {
  const MaskCase cases[] = {
      {"angle", "####.####", {45.3015}, "  45.3015"},
      {"angle tenths", "####.#####", {45.30597}, "  45.30597"},
      {"zenith not rounded as dms", "####.####", {89.59597}, "  89.5960"},
      {"angle carry in mask", "####.####", {359.59996}, " 359.6000"},
      {"distance", "#######.##", {123.45}, "    123.45"},
      {"distance one decimal", "#######.#", {123.45}, "    123.5"},
      {"typed tie rounds up", "#######.##", {123.445}, "    123.45"},
      {"tie at three decimals", "#######.###", {5000.0005}, "   5000.001"},
      {"tie stored below half", "####.##", {2.675}, "   2.68"},
      {"negative", "#######.####", {-12.34567}, "    -12.3457"},
      {"below one", "####.###", {0.5}, "   0.500"},
      {"below one negative", "####.###", {-0.5}, "  -0.500"},
      {"below one, one position", "#.###", {0.5}, "0.500"},
      {"minus fills the only position", "#.###", {-0.5}, "-.500"},
      {"negative grade", "Grade:#.###### ft/ft", {-0.02}, "Grade:-.020000 ft/ft"},
      {"no integer positions", ".##", {0.5}, ".50"},
      {"zero", "####.###", {0}, "   0.000"},
      {"rounds to zero without sign", "####.###", {-0.0001}, "   0.000"},
      {"rounding carry fits", "##.###", {9.9996}, "10.000"},
      {"rounding carry overflows", "#.###", {9.9996}, "%10.000"},
      {"elevation too high", "####.###", {10000}, "%10000.000"},
      {"elevation too low", "####.###", {-1000}, "%-1000.000"},
      {"elevation just fits", "####.###", {-999.9}, "-999.900"},
      {"integer field", "#### ", {12}, "  12 "},
      {"integer field rounds", "####", {12.5}, "  13"},
      {"integer field negative", "####", {-3}, "  -3"},
      {"file northing", "#######.########", {5000}, "   5000.00000000"},
      {"file easting", " #######.########", {4000.5}, "    4000.50000000"},
      {"literal dots stay text", " S.F., ####.###", {2.5}, " S.F.,    2.500"},
      {"two fields with literals",
       "Station:######.##, Offset:####.## ",
       {1250.5, -12.25},
       "Station:  1250.50, Offset: -12.25 "},
      {"values run out", "x ## y ## z", {3}, "x  3 y "},
      {"extra values ignored", "##", {1, 2}, " 1"},
      {"no values", "ab##", {}, "ab"},
      {"coordinates",
       "N#######.###,  E#######.###  ",
       {5000.0005, -0.5},
       "N   5000.001,  E     -0.500  "},
      {"northing too wide",
       "N#######.####, E#######.#### ",
       {10000000, 5000},
       "N%10000000.0000, E   5000.0000 "},
      // Too wide, the value keeps the digits it reads back by, not only fifteen of them.
      {"wide file northing", "#######.########", {10318290.30705796}, "%10318290.30705796"},
      {"wide file easting", "#######.########", {-12345678.12345678}, "%-12345678.12345678"},
      {"wide, fewer digits than decimals",
       "#######.########",
       {1234567890.25},
       "%1234567890.25000000"},
      {"wide, rounded to the field", "#######.####", {10318290.30705796}, "%10318290.3071"},
      {"wide, tie read as typed", "###.##", {1000.125}, "%1000.13"},
  };
  for (const auto& c : cases) EXPECT_EQ(Using(c.mask, c.values), c.expected) << c.name;
}

// The screen lines of a course and of a coordinate line at angle precision 1, distance 2.
TEST(FormatUsing, CourseAndCoordinateLinesLineUp) {
  const std::string course = "    " + std::string(AngleLabel(1, false)) +
                             FormatUsing(AngleMask(1), 45.3015) + FormatUsing(DistMask(2), 123.45);
  EXPECT_EQ(course, "    NE  45.3015    123.45");

  const std::string point = FormatUsing("#### ", 12) + "- - - - - - - - - - - " +
                            FormatUsing(CoordMask(2), {5000, 5000}) +
                            FormatUsing(ElevMask(2), 100) + "IP          ";
  EXPECT_EQ(point,
            "  12 - - - - - - - - - - - N   5000.00,   E   5000.00    100.00   IP          ");
}

TEST(Masks, ChosenByPrecision) {
  EXPECT_EQ(AngleMask(1), "####.####");
  EXPECT_EQ(AngleMask(2), "####.#####");
  const char* dist[] = {"#######.#", "#######.##", "#######.###", "#######.####"};
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(DistMask(p), dist[p - 1]);
    EXPECT_EQ(CoordMask(p).size(), 29u) << p;
    EXPECT_EQ(ElevMask(p).size(), 10u) << p;
    // Each mask carries as many decimals as the precision.
    EXPECT_EQ(FormatUsing(ElevMask(p), 1).substr(0, 5 + p), "   1." + std::string(p, '0'));
  }
  EXPECT_EQ(CoordMask(4), "N#######.####, E#######.#### ");
  EXPECT_EQ(ElevMask(1), "####.#    ");
}

TEST(Masks, ShownAngleNeverShowsSixtySeconds) {
  // 45 30' 59.7": through the mask alone it would read 45.3060, sixty seconds.
  EXPECT_EQ(ShownAngle(45.305970, 1), "  45.3100");
  EXPECT_EQ(ShownAngle(45.305970, 2), "  45.30597");
  EXPECT_EQ(ShownAngle(359.59597, 1), " 360.0000");
  EXPECT_EQ(ShownAngle(-45.305970, 1), " -45.3100");
}

TEST(Masks, OutOfRangePrecisionUsesTheDefault) {
  EXPECT_EQ(AngleMask(0), "####.####");
  EXPECT_EQ(AngleMask(7), "####.####");
  EXPECT_EQ(DistMask(0), "#######.###");
  EXPECT_EQ(CoordMask(5), "N#######.###,  E#######.###  ");
  EXPECT_EQ(ElevMask(-1), "####.###  ");
}

TEST(Masks, AngleLabels) {
  const char* expected[] = {"", "NE", "SE", "SW", "NW", "", "AL", "AR", "DL", "DR"};
  for (int code = 0; code <= 9; ++code) EXPECT_EQ(AngleLabel(code, false), expected[code]);
  EXPECT_EQ(AngleLabel(1, true), "NA");
  EXPECT_EQ(AngleLabel(2, true), "SE");
  EXPECT_EQ(AngleLabel(10, false), "");
  EXPECT_EQ(AngleLabel(-1, false), "");
}

// The writers' fast path gives the very bytes of FormatUsing and FileInt: the edge values of
// the rounding, the sign, the overflow and the 0 before the point, then a sweep of survey-sized
// values, through the fields the files use and a few narrower ones.
TEST(FileNumbers, FastPathsWriteWhatTheMasksWrite) {
  struct Field {
    int intPositions, decimals;
  };
  const Field fields[] = {{7, 8}, {4, 3}, {1, 6}, {2, 1}, {0, 2}, {3, 4}};
  std::vector<double> values = {0.0,        -0.0,       0.5,         -0.5,       0.00049,
                                -0.00049,   0.0005,     -0.0005,     123.445,    9.9995,
                                99.95,      999.9995,   9999.9999,   -9999.9999, 1234567.123456789,
                                -123456.75, 12345678.9, 1e-12,       -1e-12,     1e15,
                                1e40,       -2.5e300,   5e-324,      0.1 + 0.2,  500000.12345678,
                                2000000.0,  -0.95,      0.999999999, 1.0 / 3.0,  2.0 / 3.0};
  for (double v :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()})
    values.push_back(v);
  uint32_t seed = 99;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double unit = (seed >> 8) / static_cast<double>(1u << 24);
    const double scale = std::pow(10.0, static_cast<int>(seed % 9) - 2);
    values.push_back((seed & 1 ? -1 : 1) * unit * scale * 1000);
    values.push_back(static_cast<float>(unit * 1000));  // elevations are single precision
  }
  for (const Field& f : fields) {
    const std::string mask = std::string(static_cast<size_t>(f.intPositions), '#') + "." +
                             std::string(static_cast<size_t>(f.decimals), '#');
    for (double v : values) {
      std::string fast = "x";
      AppendFixed(fast, f.intPositions, f.decimals, v);
      ASSERT_EQ(fast, "x" + FormatUsing(mask, v)) << mask << " " << v;
    }
  }
  for (long n : {0L, 1L, -1L, 4000L, -32768L, 2147483647L, -9223372036854775807L - 1}) {
    std::string fast;
    AppendFileInt(fast, n);
    EXPECT_EQ(fast, FileInt(n)) << n;
  }
}

}  // namespace
}  // namespace platrix
