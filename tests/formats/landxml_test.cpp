// LandXML as bytes: a job written and read back is the same job to the byte of its coordinate
// and layer files; files of other programs give what they hold; bad files give no job.
#include "formats/landxml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/jobfile.h"

namespace platrix {
namespace {

const LandXmlHeader kHeader{"JOB", "2026-03-14", "09:26:53"};

// A job with what the files keep: elevations to three decimals (one too wide for the mask, one
// a float cannot hold exactly), a code page 437 description, layers with a repeated and a blank
// name, linetypes, lines, and curves turning both ways.
Store RichJob() {
  Store s(kMaxPtsLimit);
  const struct {
    int n;
    double northing, easting;
    float elevation;
    const char* description;
    int layer;
  } points[] = {
      {1, 5000.0, 5000.0, 100.25f, "IPF", 1}, {2, 5000.0, 5300.12345678, 0.0f, "IRON.PIN", 1},
      {3, 5200.0, 5300.0, -12.5f, "", 3},     {4, 5200.0, 5000.0, 1234.567f, "\x82LM", 5},
      {10, 5100.0, 5100.0, 0.0f, "", 6},      {11, 5100.0, 5200.0, 12345.5f, "CTR", 6},
      {12, 5200.0, 5100.0, 0.001f, "", 7},    {4000, 9999999.5, -123.5, 0.0f, "LAST", 2},
  };
  for (const auto& p : points) {
    s.SetCoordinates(p.n, p.northing, p.easting);
    s.PointTable[static_cast<size_t>(p.n)].Elevation = p.elevation;
    s.SetDescription(p.n, p.description);
    s.PointTable[static_cast<size_t>(p.n)].Layer = static_cast<int16_t>(p.layer);
    s.HighPt = std::max(s.HighPt, p.n);
  }
  s.SetLayerName(5, "STREET");
  s.SetLayerName(6, "STREET");
  s.SetLayerName(7, "");
  s.LayerLinetype[3] = 4;
  s.LayerLinetype[8] = 2;
  s.LayerLinetype[9] = 6;
  s.AppendLine(1, 2);
  s.AppendLine(2, 3);
  s.AppendLine(3, 4);
  s.AppendCurve(11, 10, 12);  // counterclockwise
  s.AppendCurve(12, 10, 11);  // clockwise
  return s;
}

TEST(LandXml, JobComesBackByteForByte) {
  Store job = RichJob();
  const std::string qpf = WriteQpf(job), lay = WriteLay(job);
  const LandXmlWritten written = WriteLandXml(job, kHeader);
  EXPECT_EQ(written.linesLeftOut + written.curvesLeftOut, 0);
  Store back(kMaxPtsLimit);
  const LandXmlRead read = ReadLandXml(written.bytes, back);
  ASSERT_EQ(read.refusal, LandXmlRefusal::None) << read.detail;
  EXPECT_EQ(read.points, 8);
  EXPECT_EQ(read.lines, 3);
  EXPECT_EQ(read.curves, 2);
  EXPECT_TRUE(read.pointsLeftOut.empty());
  EXPECT_EQ(read.unknownLayers, 0);
  EXPECT_FALSE(read.metric);
  EXPECT_EQ(WriteQpf(back), qpf);
  EXPECT_EQ(WriteLay(back), lay);
}

// Layer names that make the references collide one way or another still give each layer its
// own, so that every point comes back on its layer.
TEST(LandXml, LayersComeBackWhateverTheirNames) {
  const std::vector<std::vector<std::string>> nameSets = {
      {"A", "A_3", "A", "A", "", "LAYER5", "a"},
      {"", "", "LAYER1", "LAYER1_2", "X", "X", "X_6"},
  };
  for (const auto& names : nameSets) {
    Store job(20);
    for (int layer = 1; layer <= kUserLayers; ++layer) {
      job.SetLayerName(layer, names[static_cast<size_t>(layer - 1)]);
      job.SetCoordinates(layer, 5000.0 + layer, 4000.0);
      job.PointTable[static_cast<size_t>(layer)].Layer = static_cast<int16_t>(layer);
      job.HighPt = layer;
    }
    Store back(20);
    const LandXmlRead read = ReadLandXml(WriteLandXml(job, kHeader).bytes, back);
    EXPECT_EQ(read.unknownLayers, 0) << names[0];
    EXPECT_EQ(WriteLay(back), WriteLay(job)) << names[0];
  }
}

TEST(LandXml, WhatTheFileSays) {
  Store job = RichJob();
  const std::string xml = WriteLandXml(job, kHeader).bytes;
  for (const char* part : {
           "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\" "
           "date=\"2026-03-14\" time=\"09:26:53\">",
           "linearUnit=\"USSurveyFoot\"",
           "<Project name=\"JOB\" />",
           "<CgPoint name=\"1\" code=\"IPF\" featureRef=\"CONTROL\">5000.00000000 5000.00000000 "
           "100.250</CgPoint>",
           "<CgPoint name=\"2\" code=\"IRON.PIN\" featureRef=\"CONTROL\">5000.00000000 "
           "5300.12345678</CgPoint>",
           // UTF-8; the second STREET and the blank layer get names of their own.
           "<CgPoint name=\"4\" code=\"\xC3\xA9LM\" featureRef=\"STREET\">",
           "<CgPoint name=\"10\" featureRef=\"STREET_6\">",
           "<CgPoint name=\"12\" featureRef=\"LAYER7\">5200.00000000 5100.00000000 0.001",
           "<Curve rot=\"ccw\" radius=\"100.00000000\">\n"
           "          <Start pntRef=\"11\">5100.00000000 5200.00000000 12345.500</Start>\n"
           "          <Center pntRef=\"10\">5100.00000000 5100.00000000</Center>\n"
           "          <End pntRef=\"12\">",
           "<Curve rot=\"cw\" radius=\"100.00000000\">\n"
           "          <Start pntRef=\"12\">",
       })
    EXPECT_NE(xml.find(part), std::string::npos) << part;
}

// A line or curve to a number that holds no point has no coordinates to give: it is left out
// and counted.
TEST(LandXml, LineworkToNoPointIsLeftOutAndCounted) {
  Store job = RichJob();
  job.AppendLine(1, 9);
  job.AppendCurve(11, 9, 12);
  const LandXmlWritten written = WriteLandXml(job, kHeader);
  EXPECT_EQ(written.linesLeftOut, 1);
  EXPECT_EQ(written.curvesLeftOut, 1);
  EXPECT_EQ(written.bytes.find("pntRef=\"9\""), std::string::npos);
}

// A file of another program: a namespace prefix, points anywhere, names that are no number,
// layers by name, lines and curves only between points it names.
TEST(LandXml, FileOfAnotherProgram) {
  const std::string xml = R"(<?xml version="1.0"?>
<lx:LandXML xmlns:lx="http://www.landxml.org/schema/LandXML-1.2" version="1.2">
  <lx:Units><lx:Metric linearUnit="meter"/></lx:Units>
  <lx:CgPoints>
    <lx:CgPoint name="1" code="IPF 5/8" featureRef="topo"> 5000.0  4000.0 101.2346 </lx:CgPoint>
    <lx:CgPoints name="inner">
      <lx:CgPoint name="2" desc="FENCE,OLD">5100 4000</lx:CgPoint>
      <lx:CgPoint name="CP12">5200 4000</lx:CgPoint>
      <lx:CgPoint name="4001">5300 4000</lx:CgPoint>
      <lx:CgPoint name="3" featureRef="Trees">5200 4100</lx:CgPoint>
      <lx:CgPoint name="5">5200</lx:CgPoint>
      <lx:CgPoint name="1">5000 4000 101.2346</lx:CgPoint>
    </lx:CgPoints>
  </lx:CgPoints>
  <lx:Parcels><lx:Parcel><lx:CoordGeom>
    <lx:Line><lx:Start pntRef="1"/><lx:End pntRef="2"/></lx:Line>
    <lx:Line><lx:Start>5000 4000</lx:Start><lx:End>5100 4000</lx:End></lx:Line>
    <lx:Line><lx:Start pntRef="2"/><lx:End pntRef="CP12"/></lx:Line>
    <lx:Curve rot="cw" radius="100"><lx:Start pntRef="2"/><lx:Center pntRef="CP12"/><lx:End pntRef="1"/></lx:Curve>
  </lx:CoordGeom></lx:Parcel></lx:Parcels>
</lx:LandXML>)";
  Store s(kMaxPtsLimit);
  const LandXmlRead read = ReadLandXml(xml, s);
  ASSERT_EQ(read.refusal, LandXmlRefusal::None) << read.detail;
  EXPECT_EQ(read.points, 3);
  EXPECT_EQ(read.pointsLeftOut, (std::vector<std::string>{"CP12", "4001", "5"}));
  EXPECT_EQ(read.lines, 1);
  EXPECT_EQ(read.linesLeftOut, 2);
  EXPECT_EQ(read.unknownLayers, 1);
  EXPECT_TRUE(read.metric) << "said, not converted";
  EXPECT_EQ(s.PointTable[1].Layer, 2) << "TOPO in any case";
  EXPECT_EQ(s.PointTable[3].Layer, 1);
  EXPECT_FLOAT_EQ(s.PointTable[1].Elevation, 101.2346f);
  EXPECT_EQ(s.PointTable[1].Description, "IPF.5/8     ");
  EXPECT_EQ(s.PointTable[2].Description, "FENCE.OLD   ");
  EXPECT_EQ(s.HighPt, 3);
  EXPECT_EQ(read.curves, 0);
  EXPECT_EQ(read.curvesLeftOut, 1) << "its centre is no point taken";
}

TEST(LandXml, BadFilesGiveNoJob) {
  const std::string point1 = "<CgPoint name=\"1\">5000 4000 10</CgPoint>";
  auto file = [](const std::string& body) {
    return "<LandXML version=\"1.2\"><CgPoints>" + body + "</CgPoints></LandXML>";
  };
  const std::string curve =
      "<CgPoint name=\"2\">5100 4000</CgPoint><CgPoint name=\"3\">5000 4100</CgPoint>"
      "<CgPoint name=\"4\">5000 4100.02</CgPoint>";
  const struct {
    const char* name;
    std::string bytes;
    LandXmlRefusal refusal;
    std::string detail;
  } cases[] = {
      {"not XML", "1,5000,4000,10,IPF\r\n", LandXmlRefusal::NotXml, ""},
      {"cut short", file(point1).substr(0, 60), LandXmlRefusal::NotXml, ""},
      {"empty", "", LandXmlRefusal::NotXml, ""},
      {"other XML", "<kml><CgPoint name=\"1\">5000 4000</CgPoint></kml>", LandXmlRefusal::NoPoints,
       ""},
      {"no CgPoints", "<LandXML version=\"1.2\"><Units/></LandXML>", LandXmlRefusal::NoPoints, ""},
      {"no point with coordinates", file("<CgPoint name=\"1\"/>"), LandXmlRefusal::NoPoints, ""},
      {"point named twice, elsewhere",
       file(point1 + "<CgPoint name=\"1\">5000 4000.001 10</CgPoint>"),
       LandXmlRefusal::DuplicatePoint, "1"},
      {"point named twice, other elevation",
       file(point1 + "<CgPoint name=\"01\">5000 4000</CgPoint>"), LandXmlRefusal::DuplicatePoint,
       "1"},
      {"curve end off its radius",
       file(point1 + curve) + "<Curve rot=\"cw\"><Start pntRef=\"2\"/><Center pntRef=\"1\"/><End "
                              "pntRef=\"4\"/></Curve>",
       LandXmlRefusal::CurveOffRadius, "2-1-4"},
      {"radius given off the ends",
       file(point1 + curve) +
           "<Curve rot=\"cw\" radius=\"100.02\"><Start pntRef=\"2\"/><Center pntRef=\"1\"/>"
           "<End pntRef=\"3\"/></Curve>",
       LandXmlRefusal::CurveOffRadius, "2-1-3"},
  };
  for (const auto& c : cases) {
    Store s(kMaxPtsLimit);
    std::string bytes = c.bytes;
    // The curves go inside the root element.
    if (const size_t curveAt = bytes.find("</LandXML><Curve"); curveAt != std::string::npos)
      bytes = bytes.substr(0, curveAt) + bytes.substr(curveAt + 10) + "</LandXML>";
    const LandXmlRead read = ReadLandXml(bytes, s);
    EXPECT_EQ(read.refusal, c.refusal) << c.name;
    if (!c.detail.empty()) {
      EXPECT_EQ(read.detail, c.detail) << c.name;
    }
  }
  // Within the tolerance, and the same point given twice alike, is a job.
  Store s(kMaxPtsLimit);
  const LandXmlRead read = ReadLandXml(
      "<LandXML><CgPoints>" + point1 + point1 + curve +
          "</CgPoints><Curve rot=\"cw\" radius=\"100.005\"><Start pntRef=\"2\"/><Center "
          "pntRef=\"1\"/><End pntRef=\"3\"/></Curve></LandXML>",
      s);
  EXPECT_EQ(read.refusal, LandXmlRefusal::None) << read.detail;
  EXPECT_EQ(read.curves, 1);
}

}  // namespace
}  // namespace platrix
