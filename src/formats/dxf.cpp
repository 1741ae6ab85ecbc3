#include "formats/dxf.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cp437.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "core/text.h"
#include "formats/dxfwriter.h"

// The drawing is written as release 12: every CAD program reads it, and the library's
// release 12 output is complete (its later releases leave the owners of their objects out, which
// readers then have to repair). Feet are said by $INSUNITS, which later releases read from any
// file.

namespace platrix {
namespace {

// The plot colour of layers 1..7 (blue, green, cyan, red, magenta, brown, white) as AutoCAD
// colour numbers; brown has no number of its own and takes the nearest (165, 82, 0).
constexpr std::array<int, kUserLayers + 1> kLayerAci = {7, 5, 3, 4, 1, 6, 32, 7};

// The plot is 640 pixels wide at full extents with a tenth of margin; the dash patterns and
// the labels are sized in its pixels, so that the drawing looks like the plot.
constexpr double kPlotPixels = 640.0;
constexpr double kPlotMargin = 1.1;
constexpr double kPlotAspect = 1.334;
// What the plot shows of a single point: 1600 feet across.
constexpr double kSinglePointWidth = 1600.0;
constexpr double kTextPixels = 6.0;

// The point symbol: a block of a cross and a circle one unit across, inserted at the size of a
// label, with the point's number, elevation and description as attributes beside it.
constexpr const char* kPointBlock = "POINT";
constexpr const char* kPointLayer = "PNTS";  // the bare POINT entities, for entity-only readers
constexpr const char* k3dSuffix = "-3D";     // the layer of a layer's breaklines
constexpr int kPdMode = 34;                  // a circle around a plus
constexpr double kSymbolRadius = 0.35;
// An attribute's tag, prompt, place in block units and height.
struct AttributeSlot {
  const char* tag;
  const char* prompt;
  double x, y, height;
};
constexpr AttributeSlot kAttributes[] = {
    {"PNT", "Point number", 0.75, 0.15, 1.0},
    {"ELEV", "Elevation", 0.75, -1.05, 0.8},
    {"DESC", "Description", 0.75, -2.05, 0.8},
};
// The arcs of breaklines are cut into chords of at most this many degrees.
constexpr double kChordDegrees = 5.0;

struct Box {
  double lowX = 0, lowY = 0, lowZ = 0, highX = 0, highY = 0, highZ = 0;
  bool empty = true;
  void Add(double x, double y, double z = 0) {
    if (empty) {
      lowX = highX = x;
      lowY = highY = y;
      lowZ = highZ = z;
      empty = false;
      return;
    }
    lowX = std::min(lowX, x), highX = std::max(highX, x);
    lowY = std::min(lowY, y), highY = std::max(highY, y);
    lowZ = std::min(lowZ, z), highZ = std::max(highZ, z);
  }
};

// An arc as DXF draws it: counterclockwise from angle1 to angle2, in degrees.
struct Arc {
  double cx, cy, radius, angle1, angle2;
  bool reversed;  // angle1 is at the curve's end point (a curve that runs clockwise)
};

double DirectionDegrees(double dy, double dx) {
  double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  return a < 0 ? a + 360.0 : a;
}

// The curve start-centre-end as the plot draws it, the arc shorter than a half circle; a
// curve that runs clockwise starts at its end point, since DXF arcs turn counterclockwise.
std::optional<Arc> CurveArc(const Store& s, int start, int centre, int end) {
  const PointRecord& c = s.PointTable[static_cast<size_t>(centre)];
  const PointRecord& p1 = s.PointTable[static_cast<size_t>(start)];
  const PointRecord& p2 = s.PointTable[static_cast<size_t>(end)];
  const double radius = std::hypot(p1.Northing() - c.Northing(), p1.Easting() - c.Easting());
  if (!(radius > 0)) return std::nullopt;
  const double a1 = DirectionDegrees(p1.Northing() - c.Northing(), p1.Easting() - c.Easting());
  const double a2 = DirectionDegrees(p2.Northing() - c.Northing(), p2.Easting() - c.Easting());
  const double ccw = std::fmod(a2 - a1 + 720.0, 360.0);
  if (ccw <= 180.0) return Arc{c.Easting(), c.Northing(), radius, a1, a2, false};
  return Arc{c.Easting(), c.Northing(), radius, a2, a1, true};
}

void AddArc(Box& box, const Arc& a) {
  auto at = [&](double deg) {
    box.Add(a.cx + a.radius * std::cos(deg * std::numbers::pi / 180.0),
            a.cy + a.radius * std::sin(deg * std::numbers::pi / 180.0));
  };
  at(a.angle1);
  at(a.angle2);
  const double sweep = std::fmod(a.angle2 - a.angle1 + 360.0, 360.0);
  for (double axis = 0; axis < 360.0; axis += 90.0)
    if (std::fmod(axis - a.angle1 + 360.0, 360.0) < sweep) at(axis);
}

bool LiveLine(const Store& s, int slot) {
  const int a = s.LineList.FromPt[static_cast<size_t>(slot)];
  const int b = s.LineList.ToPt[static_cast<size_t>(slot)];
  return s.PointExists(a) && s.PointExists(b);
}

bool LiveCurve(const Store& s, int slot) {
  return s.PointExists(s.CurveList.StartPt[static_cast<size_t>(slot)]) &&
         s.PointExists(s.CurveList.RadiusPt[static_cast<size_t>(slot)]) &&
         s.PointExists(s.CurveList.EndPt[static_cast<size_t>(slot)]);
}

// The layer an entity drawn from point n goes on; a point without a layer goes on "0".
std::string LayerOf(const Store& s, int n, const std::array<std::string, kUserLayers + 1>& names) {
  const int layer = s.PointTable[static_cast<size_t>(n)].Layer;
  return layer >= 1 && layer <= kUserLayers ? names[static_cast<size_t>(layer)] : "0";
}

// Text for the drawing's code page (ANSI 1252): code page 437 letters that Latin-1 also has
// keep their letter; the rest, and anything that could break a line of the file, become "?".
// A percent sign is written "%%%": CAD programs read "%%" and a letter as a symbol ("%%D" is
// the degree sign), so a description's own "%%D" must not become one.
std::string DrawingText(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) {
    const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(ch));
    if (u == '%')
      out += "%%%";
    else if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF))
      out += static_cast<char>(u);
    else
      out += '?';
  }
  return out;
}

// The DXF name of linetype 1..6 and its dash pattern in plot pixels: a run of lit bits of the
// mask is a dash, a run of dark ones a gap.
std::string LinetypeName(int linetype) {
  return linetype <= 1 ? "CONTINUOUS" : "PLATRIX_" + std::to_string(linetype);
}

std::vector<double> DashPattern(uint16_t mask) {
  std::vector<double> pattern;
  for (int bit = 15; bit >= 0;) {
    const bool lit = (mask >> bit) & 1;
    int run = 0;
    while (bit >= 0 && (((mask >> bit) & 1) != 0) == lit) ++run, --bit;
    pattern.push_back(lit ? run : -run);
  }
  return pattern;
}

std::string LinetypeDescription(int linetype) {
  std::string text;
  for (char ch : LinetypeSample[static_cast<size_t>(linetype)].substr(1))
    text += ch == kHorizontal ? '_' : ch == kMiddleDot ? '.' : ' ';
  return text;
}

void WriteTables(DL_Dxf& dxf, DL_WriterA& dw, const Store& s,
                 const std::array<std::string, kUserLayers + 1>& names) {
  dw.sectionTables();
  dxf.writeVPort(dw);

  dw.tableLinetypes(kLinetypes + 2);
  dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  for (int lt = 2; lt <= kLinetypes; ++lt) {
    std::vector<double> pattern = DashPattern(LinetypeMask[static_cast<size_t>(lt)]);
    dxf.writeLinetype(dw, DL_LinetypeData(LinetypeName(lt), LinetypeDescription(lt), 0,
                                          static_cast<int>(pattern.size()), 16.0, pattern.data()));
  }
  dw.tableEnd();

  // "0", the seven layers, their breakline layers, and PNTS.
  dw.tableLayers(2 * kUserLayers + 2);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
  for (const char* suffix : {"", k3dSuffix}) {
    for (int layer = 1; layer <= kUserLayers; ++layer) {
      const int lt = s.LayerLinetype[static_cast<size_t>(layer)];
      dxf.writeLayer(dw, DL_LayerData(names[static_cast<size_t>(layer)] + suffix, 0),
                     DL_Attributes("", kLayerAci[static_cast<size_t>(layer)], 0,
                                   LinetypeName(lt >= 1 && lt <= kLinetypes ? lt : 1), 1.0));
    }
  }
  dxf.writeLayer(dw, DL_LayerData(kPointLayer, 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
  dw.tableEnd();

  WriteDxfTablesEnd(dxf, dw);
}

// The block of the point symbol: a cross and a circle about the insertion point on layer 0 (so
// that they take the layer of each insert), and the three attribute definitions.
void WritePointBlock(DL_Dxf& dxf, DL_WriterA& dw) {
  dw.sectionBlocks();
  dxf.writeBlock(dw, DL_BlockData(kPointBlock, 2, 0.0, 0.0, 0.0));  // 2: it has attributes
  const DL_Attributes byBlock("0", 0, 0, "BYBLOCK", 1.0);
  dxf.writeLine(dw, DL_LineData(-0.5, 0, 0, 0.5, 0, 0), byBlock);
  dxf.writeLine(dw, DL_LineData(0, -0.5, 0, 0, 0.5, 0), byBlock);
  dxf.writeCircle(dw, DL_CircleData(0, 0, 0, kSymbolRadius), byBlock);
  for (const AttributeSlot& a : kAttributes) {
    dw.dxfString(0, "ATTDEF");
    dw.dxfString(8, "0");
    dw.coord(10, a.x, a.y, 0.0);
    dw.dxfReal(40, a.height);
    dw.dxfString(1, "");
    dw.dxfString(3, a.prompt);
    dw.dxfString(2, a.tag);
    dw.dxfInt(70, 0);
  }
  dxf.writeEndBlock(dw, kPointBlock);
  dw.sectionEnd();
}

// One point as an insert of the symbol, `size` feet across, with its attribute values.
void WritePointInsert(DL_WriterA& dw, const std::string& layer, double x, double y, double z,
                      double size, const std::string (&values)[std::size(kAttributes)]) {
  dw.dxfString(0, "INSERT");
  dw.dxfString(8, layer);
  dw.dxfInt(66, 1);  // attributes follow
  dw.dxfString(2, kPointBlock);
  dw.coord(10, x, y, z);
  dw.dxfReal(41, size);
  dw.dxfReal(42, size);
  dw.dxfReal(43, size);
  for (size_t i = 0; i < std::size(kAttributes); ++i) {
    const AttributeSlot& a = kAttributes[i];
    dw.dxfString(0, "ATTRIB");
    dw.dxfString(8, layer);
    dw.coord(10, x + a.x * size, y + a.y * size, z);
    dw.dxfReal(40, a.height * size);
    dw.dxfString(1, values[i]);
    dw.dxfString(2, a.tag);
    dw.dxfInt(70, 0);
  }
  dw.dxfString(0, "SEQEND");
  dw.dxfString(8, layer);
}

struct Vertex3d {
  double x, y, z;
};

void WritePolyline3d(DL_WriterA& dw, const std::string& layer, const std::vector<Vertex3d>& v) {
  dw.dxfString(0, "POLYLINE");
  dw.dxfString(8, layer);
  dw.dxfInt(66, 1);
  dw.coord(10, 0.0, 0.0, 0.0);
  dw.dxfInt(70, 8);  // a 3D polyline
  for (const Vertex3d& p : v) {
    dw.dxfString(0, "VERTEX");
    dw.dxfString(8, layer);
    dw.coord(10, p.x, p.y, p.z);
    dw.dxfInt(70, 32);  // a vertex of a 3D polyline
  }
  dw.dxfString(0, "SEQEND");
  dw.dxfString(8, layer);
}

// Lines and curves whose ends both have elevations, once more as 3D polylines at those
// elevations (a curve's rising evenly along its arc), on the breakline layer of the first
// point's layer: CAD programs build surfaces from them.
void WriteBreaklines(DL_WriterA& dw, const Store& s,
                     const std::array<std::string, kUserLayers + 1>& names) {
  auto hasElevation = [&s](int n) {
    return s.PointTable[static_cast<size_t>(n)].Elevation != 0.0f;
  };
  auto vertex = [&s](int n) {
    const PointRecord& p = s.PointTable[static_cast<size_t>(n)];
    return Vertex3d{p.Easting(), p.Northing(), FileElevation(p.Elevation)};
  };
  for (int slot = 1; slot < s.LineList.NextLine; ++slot) {
    if (!LiveLine(s, slot)) continue;
    const int a = s.LineList.FromPt[static_cast<size_t>(slot)];
    const int b = s.LineList.ToPt[static_cast<size_t>(slot)];
    if (hasElevation(a) && hasElevation(b))
      WritePolyline3d(dw, LayerOf(s, a, names) + k3dSuffix, {vertex(a), vertex(b)});
  }
  for (int slot = 1; slot < s.CurveList.NextCurve; ++slot) {
    if (!LiveCurve(s, slot)) continue;
    const int a = s.CurveList.StartPt[static_cast<size_t>(slot)];
    const int b = s.CurveList.EndPt[static_cast<size_t>(slot)];
    if (!hasElevation(a) || !hasElevation(b)) continue;
    const std::optional<Arc> arc =
        CurveArc(s, a, s.CurveList.RadiusPt[static_cast<size_t>(slot)], b);
    if (!arc) continue;
    const double sweep = std::fmod(arc->angle2 - arc->angle1 + 360.0, 360.0);
    const int chords = std::max(1, static_cast<int>(std::ceil(sweep / kChordDegrees)));
    Vertex3d from = vertex(a), to = vertex(b);
    if (arc->reversed) std::swap(from, to);
    std::vector<Vertex3d> points = {from};
    for (int k = 1; k < chords; ++k) {
      const double t = static_cast<double>(k) / chords;
      const double angle = (arc->angle1 + sweep * t) * std::numbers::pi / 180.0;
      points.push_back({arc->cx + arc->radius * std::cos(angle),
                        arc->cy + arc->radius * std::sin(angle), from.z + (to.z - from.z) * t});
    }
    points.push_back(to);
    if (arc->reversed) std::reverse(points.begin(), points.end());
    WritePolyline3d(dw, LayerOf(s, a, names) + k3dSuffix, points);
  }
}

void WriteDrawing(DL_Dxf& dxf, DL_WriterA& dw, const Store& s) {
  std::array<std::string, kUserLayers + 1> names;
  for (int layer = 1; layer <= kUserLayers; ++layer)
    names[static_cast<size_t>(layer)] = DxfLayerName(s, layer);

  Box box;
  for (int n = 1; n <= s.HighPt && n <= s.MaxPts; ++n)
    if (s.PointExists(n)) {
      const PointRecord& p = s.PointTable[static_cast<size_t>(n)];
      box.Add(p.Easting(), p.Northing(), FileElevation(p.Elevation));
    }
  std::vector<std::pair<int, Arc>> arcs;  // with the start point, whose layer they take
  for (int slot = 1; slot < s.CurveList.NextCurve; ++slot) {
    if (!LiveCurve(s, slot)) continue;
    const int start = s.CurveList.StartPt[static_cast<size_t>(slot)];
    if (std::optional<Arc> a = CurveArc(s, start, s.CurveList.RadiusPt[static_cast<size_t>(slot)],
                                        s.CurveList.EndPt[static_cast<size_t>(slot)])) {
      AddArc(box, *a);
      arcs.emplace_back(start, *a);
    }
  }
  double width = std::max(box.highX - box.lowX, (box.highY - box.lowY) * kPlotAspect);
  if (!(width > 0)) width = kSinglePointWidth;
  const double pixel = width * kPlotMargin / kPlotPixels;

  dxf.writeHeader(dw);
  dw.dxfString(9, "$DWGCODEPAGE");
  dw.dxfString(3, "ANSI_1252");
  dw.dxfString(9, "$INSUNITS");
  dw.dxfInt(70, 2);  // feet
  dw.dxfString(9, "$EXTMIN");
  dw.coord(10, box.lowX, box.lowY, box.lowZ);
  dw.dxfString(9, "$EXTMAX");
  dw.coord(10, box.highX, box.highY, box.highZ);
  dw.dxfString(9, "$LTSCALE");
  dw.dxfReal(40, pixel);
  // POINT entities drawn as a circle around a plus, the size of a label.
  dw.dxfString(9, "$PDMODE");
  dw.dxfInt(70, kPdMode);
  dw.dxfString(9, "$PDSIZE");
  dw.dxfReal(40, pixel * kTextPixels);
  dw.sectionEnd();

  WriteTables(dxf, dw, s, names);
  WritePointBlock(dxf, dw);

  dw.sectionEntities();
  const double size = pixel * kTextPixels;
  for (int n = 1; n <= s.HighPt && n <= s.MaxPts; ++n) {
    if (!s.PointExists(n)) continue;
    const PointRecord& p = s.PointTable[static_cast<size_t>(n)];
    const double z = FileElevation(p.Elevation);
    dxf.writePoint(dw, DL_PointData(p.Easting(), p.Northing(), z),
                   DL_Attributes(kPointLayer, 256, 0, "BYLAYER", 1.0));
    const std::string values[] = {std::to_string(n),
                                  p.Elevation == 0.0f ? "" : FigureUsing(kFileElevMask, z),
                                  DrawingText(TrimRight(p.Description))};
    WritePointInsert(dw, LayerOf(s, n, names), p.Easting(), p.Northing(), z, size, values);
  }
  for (int slot = 1; slot < s.LineList.NextLine; ++slot) {
    if (!LiveLine(s, slot)) continue;
    const int a = s.LineList.FromPt[static_cast<size_t>(slot)];
    const int b = s.LineList.ToPt[static_cast<size_t>(slot)];
    const PointRecord& p = s.PointTable[static_cast<size_t>(a)];
    const PointRecord& q = s.PointTable[static_cast<size_t>(b)];
    dxf.writeLine(dw, DL_LineData(p.Easting(), p.Northing(), 0, q.Easting(), q.Northing(), 0),
                  DL_Attributes(LayerOf(s, a, names), 256, 0, "BYLAYER", 1.0));
  }
  for (const auto& [start, a] : arcs)
    dxf.writeArc(dw, DL_ArcData(a.cx, a.cy, 0, a.radius, a.angle1, a.angle2),
                 DL_Attributes(LayerOf(s, start, names), 256, 0, "BYLAYER", 1.0));
  WriteBreaklines(dw, s, names);
  dw.sectionEnd();
  dw.dxfEOF();
}

}  // namespace

std::string DxfLayerName(const Store& store, int layer) {
  auto nameOf = [&store](int l) {
    std::string name;
    for (char ch : TrimRight(store.LayerName[static_cast<size_t>(l)])) {
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      const bool kept = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '$' ||
                        ch == '-' || ch == '_';
      name += kept ? ch : '_';
    }
    return name.empty() ? "LAYER" + std::to_string(l) : name;
  };
  std::string name = nameOf(layer);
  bool taken = name == "0";
  for (int earlier = 1; earlier < layer; ++earlier) taken = taken || nameOf(earlier) == name;
  return taken ? name + "_" + std::to_string(layer) : name;
}

std::string DxfDrawing(const Store& store) {
  std::string bytes;
  // About 700 bytes a point with its label, a line and half an arc: one allocation for most
  // jobs.
  bytes.reserve(8192 + 720 * static_cast<size_t>(std::max(store.HighPt, 0)));
  DL_Dxf dxf;
  // The library takes the release it writes from the opening of its own writer: asked for one
  // on no file at all, it keeps the release and gives no writer; the drawing goes to ours.
  std::unique_ptr<DL_WriterA>(dxf.out("", DL_Codes::AC1009));
  DxfMemoryWriter writer(bytes);
  WriteDrawing(dxf, writer, store);
  return bytes;
}

}  // namespace platrix
