#include <dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include "cont/contourfiles.h"
#include "formats/dxfwriter.h"

namespace platrix {
namespace {

// AutoCAD colour numbers: minor contours brown-orange, index contours red, the TIN grey.
constexpr int kMinorColour = 32;
constexpr int kIndexColour = 1;
constexpr int kTinColour = 8;

void WriteTables(DL_Dxf& dxf, DL_WriterA& dw) {
  dw.sectionTables();
  dxf.writeVPort(dw);
  dw.tableLinetypes(3);
  dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  dw.tableEnd();
  dw.tableLayers(4);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
  dxf.writeLayer(dw, DL_LayerData(kContourMinorLayer, 0),
                 DL_Attributes("", kMinorColour, 0, "CONTINUOUS", 1.0));
  dxf.writeLayer(dw, DL_LayerData(kContourIndexLayer, 0),
                 DL_Attributes("", kIndexColour, 0, "CONTINUOUS", 1.0));
  dxf.writeLayer(dw, DL_LayerData(kTinLayer, 0),
                 DL_Attributes("", kTinColour, 0, "CONTINUOUS", 1.0));
  dw.tableEnd();
  WriteDxfTablesEnd(dxf, dw);
}

// A 3D polyline (flag 8, and 1 when closed) whose vertices are 3D polyline vertices (32).
void WritePolyline3d(DL_WriterA& dw, const Contour& c, const char* layer) {
  dw.entity("POLYLINE");
  dw.dxfString(8, layer);
  dw.dxfInt(66, 1);
  dw.coord(10, 0.0, 0.0, 0.0);
  dw.dxfInt(70, 8 | (c.closed ? 1 : 0));
  for (const ContourPoint& p : c.points) {
    dw.entity("VERTEX");
    dw.dxfString(8, layer);
    dw.coord(10, p.x, p.y, c.elevation);
    dw.dxfInt(70, 32);
  }
  dw.entity("SEQEND");
  dw.dxfString(8, layer);
}

}  // namespace

std::vector<LabelPlace> LabelPlaces(const Contour& c, double spacing) {
  std::vector<LabelPlace> out;
  if (!(spacing > 0) || c.points.size() < 2) return out;
  std::vector<ContourPoint> line = c.points;
  if (c.closed) line.push_back(line.front());
  double length = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i)
    length += std::hypot(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y);
  double next = length < spacing ? length / 2 : spacing / 2;
  double run = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const double dx = line[i + 1].x - line[i].x, dy = line[i + 1].y - line[i].y;
    const double piece = std::hypot(dx, dy);
    while (piece > 0 && next < run + piece) {
      const double f = (next - run) / piece;
      double degrees = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
      if (degrees > 90) degrees -= 180;
      if (degrees < -90) degrees += 180;
      if (degrees == -90) degrees = 90;
      out.push_back({line[i].x + dx * f, line[i].y + dy * f, degrees});
      next += spacing;
    }
    run += piece;
  }
  return out;
}

std::string ContourDrawing(const Surface& s, const std::vector<Contour>& contours,
                           const DrawingOptions& o) {
  std::string bytes;
  bytes.reserve(4096 + 200 * s.triangles.size() + 64 * s.vertices.size());
  DL_Dxf dxf;
  // The library takes the release it writes from the opening of its own writer: asked for one
  // on no file at all, it keeps the release and gives no writer; the drawing goes to ours.
  std::unique_ptr<DL_WriterA>(dxf.out("", DL_Codes::AC1009));
  DxfMemoryWriter dw(bytes);

  double lowX = 0, lowY = 0, highX = 0, highY = 0;
  bool first = true;
  for (const auto& tri : s.triangles)
    for (int i : tri) {
      const SurfaceVertex& v = s.vertices[static_cast<size_t>(i)];
      lowX = first ? v.x : std::min(lowX, v.x), highX = first ? v.x : std::max(highX, v.x);
      lowY = first ? v.y : std::min(lowY, v.y), highY = first ? v.y : std::max(highY, v.y);
      first = false;
    }
  const double height =
      o.textHeight > 0 ? o.textHeight : std::max(std::max(highX - lowX, highY - lowY) / 150, 0.1);

  dxf.writeHeader(dw);
  dw.dxfString(9, "$INSUNITS");
  dw.dxfInt(70, 2);  // feet
  dw.dxfString(9, "$EXTMIN");
  dw.coord(10, lowX, lowY, s.lowest);
  dw.dxfString(9, "$EXTMAX");
  dw.coord(10, highX, highY, s.highest);
  dw.sectionEnd();
  WriteTables(dxf, dw);

  dw.sectionEntities();
  if (o.triangles) {
    const DL_Attributes on(kTinLayer, 256, 0, "BYLAYER", 1.0);
    for (const auto& tri : s.triangles) {
      const SurfaceVertex& a = s.vertices[static_cast<size_t>(tri[0])];
      const SurfaceVertex& b = s.vertices[static_cast<size_t>(tri[1])];
      const SurfaceVertex& c = s.vertices[static_cast<size_t>(tri[2])];
      // A triangle repeats its third corner as the fourth.
      dxf.write3dFace(dw, DL_3dFaceData(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, c.x, c.y, c.z),
                      on);
    }
  }
  for (const Contour& c : contours)
    WritePolyline3d(dw, c, c.index ? kContourIndexLayer : kContourMinorLayer);
  const DL_Attributes labels(kContourIndexLayer, 256, 0, "BYLAYER", 1.0);
  for (const Contour& c : contours) {
    if (!c.index) continue;
    const std::string text = ElevationText(c.elevation);
    for (const LabelPlace& p : LabelPlaces(c, o.labelSpacing)) {
      // Centred on its place along the contour (horizontal 1, vertical 2: middle centre); the
      // writer takes the angle in radians and writes it in degrees.
      dxf.writeText(dw,
                    DL_TextData(p.x, p.y, c.elevation, p.x, p.y, c.elevation, height, 1.0, 0, 1, 2,
                                text, "STANDARD", p.degrees * std::numbers::pi / 180.0),
                    labels);
    }
  }
  dw.sectionEnd();
  dw.dxfEOF();
  return bytes;
}

}  // namespace platrix
