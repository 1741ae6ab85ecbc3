#include "formats/landxml.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <pugixml.hpp>

#include "core/cp437.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "core/text.h"
#include "core/version.h"

// How the file is laid out and read back:
// - Every number is written as the coordinate file writes it (northing and easting to eight
//   decimals, the elevation to three), so that a job read back writes the same coordinate file.
//   A point without an elevation has "N E" only.
// - The layer of a point is its featureRef: the layer's name without its padding, "LAYERn" when
//   blank, "_n" added when an earlier layer has the name already. The Feature "PLATRIX" of the
//   CgPoints holds the names and linetypes of the layers and of NET and CONTOUR.
// - Each line and each curve is a PlanFeature of its own ("L" or "C" and its place in the
//   list), its ends (and the curve's centre) named by pntRef and given by coordinates too, for
//   programs that draw without looking the points up. A curve runs the shorter way from start
//   to end, as the plot draws it: rot says which way that is.
// - The reader takes CgPoint elements anywhere, with a name that is a number of the store and
//   "N E" or "N E Z" as text; Line and Curve elements anywhere, when every end names a point
//   taken (pntRef). Element names are matched without their namespace prefix.

namespace platrix {
namespace {

constexpr const char* kNamespace = "http://www.landxml.org/schema/LandXML-1.2";
constexpr const char* kOwnFeature = "PLATRIX";
constexpr std::string_view kRadiusMask = kFileCoordMask;

bool WrittenAsZero(std::string_view figure) {
  return figure.find_first_not_of("-0.") == std::string_view::npos;
}

// The references of layers 1..7, code page 437.
std::array<std::string, kUserLayers + 1> LayerRefs(const Store& s) {
  std::array<std::string, kUserLayers + 1> refs;
  for (int layer = 1; layer <= kUserLayers; ++layer) {
    std::string name(TrimRight(s.LayerName[static_cast<size_t>(layer)]));
    if (name.empty()) name = "LAYER" + std::to_string(layer);
    // Until no earlier layer has it: "A", "A_3", "A" gives "A", "A_3", "A_3_3".
    while (std::find(refs.begin() + 1, refs.begin() + layer, name) != refs.begin() + layer)
      name += "_" + std::to_string(layer);
    refs[static_cast<size_t>(layer)] = name;
  }
  return refs;
}

std::string PointText(const PointRecord& p) {
  std::string text =
      FigureUsing(kFileCoordMask, p.Northing()) + " " + FigureUsing(kFileCoordMask, p.Easting());
  if (p.Elevation != 0.0f) text += " " + FigureUsing(kFileElevMask, p.Elevation);
  return text;
}

void SetText(pugi::xml_node node, const std::string& text) {
  node.text().set(text.c_str());
}

void SetAttribute(pugi::xml_node node, const char* name, const std::string& value) {
  node.append_attribute(name).set_value(value.c_str());
}

pugi::xml_node PointElement(pugi::xml_node parent, const char* element, const Store& s, int n) {
  pugi::xml_node e = parent.append_child(element);
  SetAttribute(e, "pntRef", std::to_string(n));
  SetText(e, PointText(s.PointTable[static_cast<size_t>(n)]));
  return e;
}

struct StringWriter : pugi::xml_writer {
  std::string& out;
  explicit StringWriter(std::string& o) : out(o) {}
  void write(const void* data, size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

void WriteUnits(pugi::xml_node root) {
  pugi::xml_node imperial = root.append_child("Units").append_child("Imperial");
  SetAttribute(imperial, "areaUnit", "squareFoot");
  SetAttribute(imperial, "linearUnit", "USSurveyFoot");
  SetAttribute(imperial, "volumeUnit", "cubicFeet");
  SetAttribute(imperial, "temperatureUnit", "fahrenheit");
  SetAttribute(imperial, "pressureUnit", "inHG");
  SetAttribute(imperial, "angularUnit", "decimal degrees");
  SetAttribute(imperial, "directionUnit", "decimal degrees");
}

void WriteLayerFeature(pugi::xml_node points, const Store& s) {
  pugi::xml_node feature = points.append_child("Feature");
  SetAttribute(feature, "name", kOwnFeature);
  SetAttribute(feature, "code", "layers");
  auto property = [&](const std::string& label, const std::string& value) {
    pugi::xml_node p = feature.append_child("Property");
    SetAttribute(p, "label", label);
    SetAttribute(p, "value", value);
  };
  property("NET", std::to_string(s.LayerLinetype[8]));
  property("CONTOUR", std::to_string(s.LayerLinetype[9]));
  for (int layer = 1; layer <= kUserLayers; ++layer) {
    const std::string n = std::to_string(layer);
    property("layer" + n, Cp437ToUtf8(TrimRight(s.LayerName[static_cast<size_t>(layer)])));
    property("linetype" + n, std::to_string(s.LayerLinetype[static_cast<size_t>(layer)]));
  }
}

// The local name of an element: without its namespace prefix.
std::string_view LocalName(pugi::xml_node node) {
  std::string_view name = node.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Every element under root, in document order, without recursion (a file may nest deeply).
template <typename Visit>
void EachElement(pugi::xml_node root, Visit visit) {
  pugi::xml_node n = root.first_child();
  while (n) {
    if (n.type() == pugi::node_element) visit(n);
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != root && !n.next_sibling()) n = n.parent();
    if (!n || n == root) break;
    n = n.next_sibling();
  }
}

pugi::xml_node Child(pugi::xml_node parent, std::string_view local) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && LocalName(c) == local) return c;
  return {};
}

std::string_view TrimSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The numbers of a point's text: two or three, separated by white space; nothing otherwise.
std::optional<std::vector<double>> Coordinates(std::string_view text) {
  std::vector<double> values;
  text = TrimSpace(text);
  while (!text.empty()) {
    const size_t end = std::min(text.find_first_of(" \t\r\n"), text.size());
    std::string_view word = text.substr(0, end);
    if (word.front() == '+') word.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(word.data(), word.data() + word.size(), v);
    if (r.ec != std::errc() || r.ptr != word.data() + word.size() || !std::isfinite(v))
      return std::nullopt;
    values.push_back(v);
    if (values.size() > 3) return std::nullopt;
    text = TrimSpace(text.substr(end));
  }
  if (values.size() < 2) return std::nullopt;
  return values;
}

// A point name that is a number of the store: digits only, around them white space.
int PointNumber(std::string_view name, const Store& s) {
  name = TrimSpace(name);
  if (name.empty() || name.size() > 6) return 0;
  int n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return s.ValidNumber(n) ? n : 0;
}

// A description from the file: code page 437, blanks, commas and control characters as ".",
// 12 characters at most.
std::string Description(std::string_view utf8) {
  std::string text = Utf8ToCp437(TrimSpace(utf8));
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7F || c == ',') c = '.';
  }
  return text.substr(0, std::min<size_t>(text.size(), kDescriptionWidth));
}

struct TakenPoint {
  double n, e, z;
};

// The layer table of the file's own Feature, when it has one; true when it had.
bool ReadLayerFeature(pugi::xml_node root, Store& s) {
  pugi::xml_node feature;
  EachElement(root, [&](pugi::xml_node e) {
    if (!feature && LocalName(e) == "Feature" &&
        std::string_view(e.attribute("name").value()) == kOwnFeature)
      feature = e;
  });
  if (!feature) return false;
  for (pugi::xml_node p = feature.first_child(); p; p = p.next_sibling()) {
    if (LocalName(p) != "Property") continue;
    const std::string_view label = p.attribute("label").value();
    const std::string_view value = p.attribute("value").value();
    auto linetype = [&] {
      const int lt = p.attribute("value").as_int(1);
      return static_cast<int16_t>(lt >= 1 && lt <= kLinetypes ? lt : 1);
    };
    if (label == "NET") s.LayerLinetype[8] = linetype();
    if (label == "CONTOUR") s.LayerLinetype[9] = linetype();
    for (int layer = 1; layer <= kUserLayers; ++layer) {
      const std::string n = std::to_string(layer);
      if (label == "layer" + n) s.SetLayerName(layer, Utf8ToCp437(value));
      if (label == "linetype" + n) s.LayerLinetype[static_cast<size_t>(layer)] = linetype();
    }
  }
  return true;
}

// The layer a featureRef names: exactly one of the file's own references, or, in a file of
// another program, a layer name in any case. 0 when none.
int LayerFor(std::string_view ref, const std::array<std::string, kUserLayers + 1>& refs, bool own) {
  const std::string wanted = Utf8ToCp437(TrimSpace(ref));
  for (int layer = 1; layer <= kUserLayers; ++layer) {
    const std::string& r = refs[static_cast<size_t>(layer)];
    if (own ? r == wanted : Upper(r) == Upper(wanted)) return layer;
  }
  return 0;
}

// The point an end of a line or curve names, when it was taken; 0 otherwise.
int EndPoint(pugi::xml_node element, std::string_view local, const Store& s) {
  const pugi::xml_node end = Child(element, local);
  if (!end) return 0;
  const int n = PointNumber(end.attribute("pntRef").value(), s);
  return s.PointExists(n) ? n : 0;
}

double Distance(const PointRecord& a, const PointRecord& b) {
  return std::hypot(a.Northing() - b.Northing(), a.Easting() - b.Easting());
}

}  // namespace

LandXmlWritten WriteLandXml(const Store& s, const LandXmlHeader& header) {
  LandXmlWritten out;
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  SetAttribute(decl, "version", "1.0");
  SetAttribute(decl, "encoding", "UTF-8");
  pugi::xml_node root = doc.append_child("LandXML");
  SetAttribute(root, "xmlns", kNamespace);
  SetAttribute(root, "version", "1.2");
  SetAttribute(root, "date", header.date);
  SetAttribute(root, "time", header.time);
  WriteUnits(root);
  SetAttribute(root.append_child("Project"), "name", Cp437ToUtf8(header.project));
  pugi::xml_node app = root.append_child("Application");
  SetAttribute(app, "name", "PLATRIX");
  SetAttribute(app, "manufacturer", "PLATRIX");
  SetAttribute(app, "version", std::string(kVersion));

  const std::array<std::string, kUserLayers + 1> refs = LayerRefs(s);
  pugi::xml_node points = root.append_child("CgPoints");
  const int high = std::min(s.HighPt, s.MaxPts);
  for (int n = 1; n <= high; ++n) {
    if (!s.PointExists(n)) continue;
    const PointRecord& p = s.PointTable[static_cast<size_t>(n)];
    pugi::xml_node e = points.append_child("CgPoint");
    SetAttribute(e, "name", std::to_string(n));
    if (p.Described()) SetAttribute(e, "code", Cp437ToUtf8(TrimRight(p.Description)));
    if (p.Layer >= 1 && p.Layer <= kUserLayers)
      SetAttribute(e, "featureRef", Cp437ToUtf8(refs[static_cast<size_t>(p.Layer)]));
    SetText(e, PointText(p));
  }
  WriteLayerFeature(points, s);

  pugi::xml_node features = root.append_child("PlanFeatures");
  SetAttribute(features, "name", "PLATRIX");
  int lineCount = 0, curveCount = 0;
  for (int slot = 1; slot < s.LineList.NextLine && slot <= s.MaxPts; ++slot) {
    const int a = s.LineList.FromPt[static_cast<size_t>(slot)];
    const int b = s.LineList.ToPt[static_cast<size_t>(slot)];
    if (a <= 0 || b <= 0) continue;
    if (!s.PointExists(a) || !s.PointExists(b)) {
      ++out.linesLeftOut;
      continue;
    }
    pugi::xml_node feature = features.append_child("PlanFeature");
    SetAttribute(feature, "name", "L" + std::to_string(++lineCount));
    pugi::xml_node line = feature.append_child("CoordGeom").append_child("Line");
    PointElement(line, "Start", s, a);
    PointElement(line, "End", s, b);
  }
  for (int slot = 1; slot < s.CurveList.NextCurve && slot <= s.MaxPts; ++slot) {
    const int a = s.CurveList.StartPt[static_cast<size_t>(slot)];
    const int c = s.CurveList.RadiusPt[static_cast<size_t>(slot)];
    const int b = s.CurveList.EndPt[static_cast<size_t>(slot)];
    if (a <= 0 || b <= 0 || c <= 0) continue;
    if (!s.PointExists(a) || !s.PointExists(b) || !s.PointExists(c)) {
      ++out.curvesLeftOut;
      continue;
    }
    const PointRecord& start = s.PointTable[static_cast<size_t>(a)];
    const PointRecord& centre = s.PointTable[static_cast<size_t>(c)];
    const PointRecord& end = s.PointTable[static_cast<size_t>(b)];
    // East is x and north is y: a positive cross product turns counterclockwise. A half
    // circle is drawn counterclockwise, as the drawing export draws it.
    const double cross =
        (start.Easting() - centre.Easting()) * (end.Northing() - centre.Northing()) -
        (start.Northing() - centre.Northing()) * (end.Easting() - centre.Easting());
    pugi::xml_node feature = features.append_child("PlanFeature");
    SetAttribute(feature, "name", "C" + std::to_string(++curveCount));
    pugi::xml_node curve = feature.append_child("CoordGeom").append_child("Curve");
    SetAttribute(curve, "rot", cross < 0 ? "cw" : "ccw");
    SetAttribute(curve, "radius", FigureUsing(kRadiusMask, Distance(start, centre)));
    PointElement(curve, "Start", s, a);
    PointElement(curve, "Center", s, c);
    PointElement(curve, "End", s, b);
  }

  StringWriter writer(out.bytes);
  doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  return out;
}

LandXmlRead ReadLandXml(std::string_view bytes, Store& s) {
  LandXmlRead result;
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed) {
    result.refusal = LandXmlRefusal::NotXml;
    result.detail = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
    return result;
  }
  pugi::xml_node root = doc.document_element();
  if (!root || LocalName(root) != "LandXML") {
    result.refusal = LandXmlRefusal::NoPoints;
    return result;
  }

  if (const pugi::xml_node units = Child(root, "Units")) result.metric = Child(units, "Metric");
  const bool own = ReadLayerFeature(root, s);
  const std::array<std::string, kUserLayers + 1> refs = LayerRefs(s);
  std::map<int, TakenPoint> taken;
  bool anyPoint = false;
  EachElement(root, [&](pugi::xml_node e) {
    if (result.refusal != LandXmlRefusal::None || LocalName(e) != "CgPoint") return;
    const std::string_view name = e.attribute("name").value();
    const std::optional<std::vector<double>> xyz = Coordinates(e.child_value());
    anyPoint = anyPoint || xyz.has_value();
    const int n = PointNumber(name, s);
    if (!xyz || n == 0 || !StorableNorthing((*xyz)[0]) ||
        (xyz->size() == 3 && std::fabs((*xyz)[2]) > FLT_MAX)) {
      result.pointsLeftOut.emplace_back(name);
      return;
    }
    const TakenPoint point{(*xyz)[0], (*xyz)[1], xyz->size() == 3 ? (*xyz)[2] : 0};
    if (const auto it = taken.find(n); it != taken.end()) {
      if (it->second.n != point.n || it->second.e != point.e || it->second.z != point.z) {
        result.refusal = LandXmlRefusal::DuplicatePoint;
        result.detail = std::to_string(n);
      }
      return;
    }
    taken[n] = point;
    s.SetCoordinates(n, point.n, point.e);
    PointRecord& p = s.PointTable[static_cast<size_t>(n)];
    // An elevation the files write as 0.000 is none: the store could not tell it apart.
    p.Elevation = static_cast<float>(point.z);
    if (WrittenAsZero(FigureUsing(kFileElevMask, p.Elevation))) p.Elevation = 0.0f;
    pugi::xml_attribute code = e.attribute("code");
    if (!code) code = e.attribute("desc");
    s.SetDescription(n, Description(code.value()));
    int layer = 1;
    if (pugi::xml_attribute ref = e.attribute("featureRef")) {
      layer = LayerFor(ref.value(), refs, own);
      if (layer == 0) {
        layer = 1;
        ++result.unknownLayers;
      }
    }
    p.Layer = static_cast<int16_t>(layer);
    s.HighPt = std::max(s.HighPt, n);
    ++result.points;
  });
  if (result.refusal != LandXmlRefusal::None) return result;
  if (!anyPoint) {
    result.refusal = LandXmlRefusal::NoPoints;
    return result;
  }

  EachElement(root, [&](pugi::xml_node e) {
    if (result.refusal != LandXmlRefusal::None) return;
    const std::string_view local = LocalName(e);
    if (local == "Line") {
      const int a = EndPoint(e, "Start", s), b = EndPoint(e, "End", s);
      if (a > 0 && b > 0 && s.AppendLine(a, b))
        ++result.lines;
      else
        ++result.linesLeftOut;
    } else if (local == "Curve") {
      const int a = EndPoint(e, "Start", s), c = EndPoint(e, "Center", s),
                b = EndPoint(e, "End", s);
      if (a == 0 || b == 0 || c == 0) {
        ++result.curvesLeftOut;
        return;
      }
      const PointRecord& centre = s.PointTable[static_cast<size_t>(c)];
      const double r1 = Distance(s.PointTable[static_cast<size_t>(a)], centre);
      const double r2 = Distance(s.PointTable[static_cast<size_t>(b)], centre);
      const pugi::xml_attribute radius = e.attribute("radius");
      if (!(std::fabs(r1 - r2) <= kCurveRadiusTolerance) ||
          (radius && !(std::fabs(radius.as_double() - r1) <= kCurveRadiusTolerance))) {
        result.refusal = LandXmlRefusal::CurveOffRadius;
        result.detail = std::to_string(a) + "-" + std::to_string(c) + "-" + std::to_string(b);
        return;
      }
      if (s.AppendCurve(a, c, b))
        ++result.curves;
      else
        ++result.curvesLeftOut;
    }
  });
  return result;
}

}  // namespace platrix
