#include "formats/dxf.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cp437.h"
#include "core/numtext.h"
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
  if (ccw <= 180.0) return Arc{c.Easting(), c.Northing(), radius, a1, a2};
  return Arc{c.Easting(), c.Northing(), radius, a2, a1};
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

std::string Trimmed(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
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

  dw.tableLayers(kUserLayers + 1);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
  for (int layer = 1; layer <= kUserLayers; ++layer) {
    const int lt = s.LayerLinetype[static_cast<size_t>(layer)];
    dxf.writeLayer(dw, DL_LayerData(names[static_cast<size_t>(layer)], 0),
                   DL_Attributes("", kLayerAci[static_cast<size_t>(layer)], 0,
                                 LinetypeName(lt >= 1 && lt <= kLinetypes ? lt : 1), 1.0));
  }
  dw.tableEnd();

  WriteDxfTablesEnd(dxf, dw);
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
  dw.sectionEnd();

  WriteTables(dxf, dw, s, names);

  dw.sectionEntities();
  for (int n = 1; n <= s.HighPt && n <= s.MaxPts; ++n) {
    if (!s.PointExists(n)) continue;
    const PointRecord& p = s.PointTable[static_cast<size_t>(n)];
    const DL_Attributes on(LayerOf(s, n, names), 256, 0, "BYLAYER", 1.0);
    const double z = FileElevation(p.Elevation);
    dxf.writePoint(dw, DL_PointData(p.Easting(), p.Northing(), z), on);
    std::string label = std::to_string(n);
    const std::string description = Trimmed(p.Description);
    if (!description.empty()) label += " " + DrawingText(description);
    const double x = p.Easting() + pixel * 3, y = p.Northing() + pixel;
    dxf.writeText(
        dw,
        DL_TextData(x, y, z, x, y, z, pixel * kTextPixels, 1.0, 0, 0, 0, label, "STANDARD", 0.0),
        on);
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
  dw.sectionEnd();
  dw.dxfEOF();
}

}  // namespace

std::string DxfLayerName(const Store& store, int layer) {
  auto nameOf = [&store](int l) {
    std::string name;
    for (char ch : Trimmed(store.LayerName[static_cast<size_t>(l)])) {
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
