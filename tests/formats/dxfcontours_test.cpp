// The contour drawing read back: cont's form of it (3D polylines on the two contour layers,
// among faces, texts and tables), the light polylines of other programs, and every kind of
// damage refused with its line rather than read half.
#include "formats/dxfcontours.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cases.h"

namespace platrix {
namespace {

using Group = std::pair<int, std::string>;

// Groups as the drawing holds them: the code right-aligned in three places, then the value.
std::string Dxf(const std::vector<Group>& groups, const char* eol = "\n") {
  std::string out;
  for (const auto& [code, value] : groups) {
    std::string c = std::to_string(code);
    out += std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + eol + value + eol;
  }
  return out;
}

std::vector<Group> Vertex(const char* layer, const char* x, const char* y, const char* z) {
  return {{0, "VERTEX"}, {8, layer}, {10, x}, {20, y}, {30, z}, {70, "32"}};
}

std::vector<Group> Polyline3d(const char* layer, bool closed,
                              const std::vector<std::vector<Group>>& vertices) {
  std::vector<Group> out = {
      {0, "POLYLINE"},         {8, layer}, {66, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"},
      {70, closed ? "9" : "8"}};
  for (const auto& v : vertices) out.insert(out.end(), v.begin(), v.end());
  out.push_back({0, "SEQEND"});
  out.push_back({8, layer});
  return out;
}

// A drawing in the form cont writes it: header, tables, a triangle, a minor contour, a closed
// index contour, its label, the end.
std::vector<Group> ContDrawing() {
  std::vector<Group> g = {{999, "dxflib 3.26.4.0"},
                          {0, "SECTION"},
                          {2, "HEADER"},
                          {9, "$ACADVER"},
                          {1, "AC1009"},
                          {9, "$INSUNITS"},
                          {70, "2"},
                          {0, "ENDSEC"},
                          {0, "SECTION"},
                          {2, "TABLES"},
                          {0, "TABLE"},
                          {2, "LAYER"},
                          {70, "4"},
                          {0, "LAYER"},
                          {2, "CONTOUR-INDEX"},
                          {70, "0"},
                          {62, "1"},
                          {6, "CONTINUOUS"},
                          {0, "ENDTAB"},
                          {0, "ENDSEC"},
                          {0, "SECTION"},
                          {2, "ENTITIES"},
                          {0, "3DFACE"},
                          {8, "TIN"},
                          {10, "5000.0"},
                          {20, "5000.0"},
                          {30, "100.0"},
                          {11, "5100.0"},
                          {21, "5000.0"},
                          {31, "101.0"},
                          {12, "5000.0"},
                          {22, "5100.0"},
                          {32, "102.0"},
                          {13, "5000.0"},
                          {23, "5100.0"},
                          {33, "102.0"}};
  for (const auto& part :
       {Polyline3d("CONTOUR-MINOR", false,
                   {Vertex("CONTOUR-MINOR", "5006.66666667", "5000.0", "101.0"),
                    Vertex("CONTOUR-MINOR", "5000.0", "5006.66666667", "101.0")}),
        Polyline3d("CONTOUR-INDEX", true,
                   {Vertex("CONTOUR-INDEX", "5010.0", "5020.0", "105.0"),
                    Vertex("CONTOUR-INDEX", "5030.0", "5020.0", "105.0"),
                    Vertex("CONTOUR-INDEX", "5020.0", "5040.0", "105.0")}),
        std::vector<Group>{{0, "TEXT"},
                           {8, "CONTOUR-INDEX"},
                           {10, "5020.0"},
                           {20, "5020.0"},
                           {30, "105.0"},
                           {40, "0.66"},
                           {1, "105"},
                           {0, "ENDSEC"},
                           {0, "EOF"}}})
    g.insert(g.end(), part.begin(), part.end());
  return g;
}

TEST(DxfContours, ContsDrawingGivesItsContoursAndNothingElse) {
  for (const char* eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
    const DxfContourRead r = ReadDxfContours(Dxf(ContDrawing(), eol));
    ASSERT_EQ(r.refusal, DxfContourRefusal::None) << "line " << r.line;
    // The figures as written, to the last decimal.
    const std::vector<DxfContour> want = {
        {101, false, false, {{5006.66666667, 5000}, {5000, 5006.66666667}}},
        {105, true, true, {{5010, 5020}, {5030, 5020}, {5020, 5040}}}};
    ASSERT_EQ(r.contours.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(r.contours[k].elevation, want[k].elevation) << k;
      EXPECT_EQ(r.contours[k].index, want[k].index) << k;
      EXPECT_EQ(r.contours[k].closed, want[k].closed) << k;
      EXPECT_EQ(r.contours[k].points, want[k].points) << k;
    }
  }
}

TEST(DxfContours, OtherProgramsPolylinesOnTheContourLayers) {
  const std::vector<Group> g = {{0, "SECTION"},
                                {2, "ENTITIES"},
                                // A light polyline at its elevation (38), layer in lower case.
                                {0, "LWPOLYLINE"},
                                {8, "contour-index"},
                                {90, "3"},
                                {70, "0"},
                                {38, "110.5"},
                                {10, "1.0"},
                                {20, "2.0"},
                                {10, "3.0"},
                                {20, "4.0"},
                                {10, "5.0"},
                                {20, "6.0"},
                                // A 2D polyline: the polyline's own 30 is its elevation.
                                {0, "POLYLINE"},
                                {8, "CONTOUR-MINOR"},
                                {66, "1"},
                                {10, "0.0"},
                                {20, "0.0"},
                                {30, "99.0"},
                                {70, "0"},
                                {0, "VERTEX"},
                                {8, "CONTOUR-MINOR"},
                                {10, "1.0"},
                                {20, "1.0"},
                                {0, "VERTEX"},
                                {8, "CONTOUR-MINOR"},
                                {10, "2.0"},
                                {20, "1.0"},
                                {0, "SEQEND"},
                                // Another layer's polyline and a one-point contour: passed over.
                                {0, "LWPOLYLINE"},
                                {8, "ROADS"},
                                {10, "1.0"},
                                {20, "2.0"},
                                {10, "3.0"},
                                {20, "4.0"},
                                {0, "LWPOLYLINE"},
                                {8, "CONTOUR-MINOR"},
                                {10, "1.0"},
                                {20, "2.0"},
                                {0, "ENDSEC"},
                                {0, "EOF"}};
  const DxfContourRead r = ReadDxfContours(Dxf(g));
  ASSERT_EQ(r.refusal, DxfContourRefusal::None) << "line " << r.line;
  ASSERT_EQ(r.contours.size(), 2u);
  EXPECT_TRUE(r.contours[0].index);
  EXPECT_EQ(r.contours[0].elevation, 110.5);
  ASSERT_EQ(r.contours[0].points.size(), 3u);
  EXPECT_EQ(r.contours[0].points[2][1], 6);
  EXPECT_FALSE(r.contours[1].index);
  EXPECT_EQ(r.contours[1].elevation, 99);
  EXPECT_EQ(r.contours[1].points.size(), 2u);
}

// Each row spoils cont's drawing one way; the reading refuses it at the line where it shows.
TEST(DxfContours, DamageIsRefusedWithItsLine) {
  const std::string good = Dxf(ContDrawing());
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // The line of the first index vertex's x, for the rows that spoil it.
  size_t xLine = 1;
  for (size_t at = 0, x = good.find("5010.0"); at < x; ++at) xLine += good[at] == '\n';
  struct Want {
    DxfContourRefusal refusal;
    size_t line;  // 0: any
  };
  const test::Case<std::string, Want> cases[] = {
      {"empty", "", {DxfContourRefusal::NotDxf, 1}},
      {"a text", "no drawing here\n", {DxfContourRefusal::NotDxf, 1}},
      {"no section first", Dxf({{0, "LINE"}, {0, "EOF"}}), {DxfContourRefusal::NotDxf, 1}},
      {"cut before EOF", good.substr(0, good.rfind("  0\nEOF")), {DxfContourRefusal::Damaged, 0}},
      {"cut inside the index contour",
       good.substr(0, good.find("5030.0")),
       {DxfContourRefusal::Damaged, 0}},
      {"a code without its value",
       good.substr(0, good.rfind("EOF")),
       {DxfContourRefusal::Damaged, 0}},
      {"x not a number", replaced("5010.0", "50x0.0"), {DxfContourRefusal::Damaged, xLine - 1}},
      {"x not finite", replaced("5010.0", "nan"), {DxfContourRefusal::Damaged, xLine - 1}},
      {"x out of bounds", replaced("5010.0", "1e300"), {DxfContourRefusal::Damaged, xLine - 1}},
      {"a code not a number",
       replaced(" 10\n5010.0", "1O\n5010.0"),
       {DxfContourRefusal::Damaged, xLine - 1}},
      {"a vertex without a y",
       replaced(" 20\n5020.0\n 30\n105.0", " 30\n105.0"),
       {DxfContourRefusal::Damaged, 0}},
      {"a vertex outside a polyline",
       replaced("  0\nTEXT", "  0\nVERTEX"),
       {DxfContourRefusal::Damaged, 0}},
      {"a sequence without its end",
       replaced("  0\nSEQEND\n  8\nCONTOUR-INDEX\n", ""),
       {DxfContourRefusal::Damaged, 0}},
      {"a section without its end",
       replaced("  0\nENDSEC\n  0\nEOF", "  0\nEOF"),
       {DxfContourRefusal::Damaged, 0}},
  };
  test::ForEachCase(cases, [](const auto& c) {
    const DxfContourRead r = ReadDxfContours(c.input);
    EXPECT_EQ(r.refusal, c.want.refusal);
    EXPECT_TRUE(r.contours.empty());
    if (c.want.line != 0) {
      EXPECT_EQ(r.line, c.want.line);
    }
    EXPECT_GE(r.line, 1u);
  });
  // Every cut of the drawing short of its end is refused, none read half.
  for (size_t cut = 0; cut + 4 < good.size(); cut += 7)
    EXPECT_NE(ReadDxfContours(good.substr(0, cut)).refusal, DxfContourRefusal::None) << cut;
}

}  // namespace
}  // namespace platrix
