#include <pugixml.hpp>
#include <sstream>

#include "cont/contourfiles.h"
#include "core/version.h"
#include "formats/dxfwriter.h"

namespace platrix {
namespace {

std::string Coordinates(std::initializer_list<double> values) {
  std::string out;
  for (double v : values) {
    if (!out.empty()) out += ' ';
    AppendDxfReal(out, v);
  }
  return out;
}

}  // namespace

std::string LandXmlSurface(const Surface& s, const std::string& name, const std::string& date,
                           const std::string& time) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child("LandXML");
  root.append_attribute("xmlns") = "http://www.landxml.org/schema/LandXML-1.2";
  root.append_attribute("version") = "1.2";
  root.append_attribute("date") = date.c_str();
  root.append_attribute("time") = time.c_str();
  pugi::xml_node units = root.append_child("Units").append_child("Imperial");
  units.append_attribute("areaUnit") = "squareFoot";
  units.append_attribute("linearUnit") = "USSurveyFoot";
  units.append_attribute("volumeUnit") = "cubicFeet";
  units.append_attribute("temperatureUnit") = "fahrenheit";
  units.append_attribute("pressureUnit") = "inHG";
  units.append_attribute("angularUnit") = "decimal degrees";
  units.append_attribute("directionUnit") = "decimal degrees";
  pugi::xml_node app = root.append_child("Application");
  app.append_attribute("name") = "PLATRIX cont";
  app.append_attribute("version") = std::string(kVersion).c_str();

  pugi::xml_node surface = root.append_child("Surfaces").append_child("Surface");
  surface.append_attribute("name") = name.c_str();
  pugi::xml_node def = surface.append_child("Definition");
  def.append_attribute("surfType") = "TIN";
  def.append_attribute("area2DSurf") = s.planArea;
  def.append_attribute("area3DSurf") = s.slopeArea;
  def.append_attribute("elevMin") = s.lowest;
  def.append_attribute("elevMax") = s.highest;

  // Only the vertices the faces use, numbered from 1 in the order met.
  std::vector<int> id(s.vertices.size(), 0);
  int next = 0;
  pugi::xml_node pnts = def.append_child("Pnts");
  auto idOf = [&](int v) {
    int& i = id[static_cast<size_t>(v)];
    if (i == 0) {
      i = ++next;
      const SurfaceVertex& p = s.vertices[static_cast<size_t>(v)];
      pugi::xml_node P = pnts.append_child("P");
      P.append_attribute("id") = i;
      if (p.number > 0) P.append_attribute("name") = std::to_string(p.number).c_str();
      // LandXML gives a point northing first.
      P.text() = Coordinates({p.y, p.x, p.z}).c_str();
    }
    return i;
  };
  std::vector<std::array<int, 3>> faces;
  faces.reserve(s.triangles.size());
  for (const auto& tri : s.triangles) faces.push_back({idOf(tri[0]), idOf(tri[1]), idOf(tri[2])});
  pugi::xml_node fs = def.append_child("Faces");
  for (const auto& f : faces)
    fs.append_child("F").text() =
        (std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2])).c_str();

  if (!s.breaklineEdges.empty()) {
    pugi::xml_node bls = surface.append_child("SourceData").append_child("Breaklines");
    for (const auto& [a, b] : s.breaklineEdges) {
      const SurfaceVertex& p = s.vertices[static_cast<size_t>(a)];
      const SurfaceVertex& q = s.vertices[static_cast<size_t>(b)];
      pugi::xml_node bl = bls.append_child("Breakline");
      bl.append_attribute("brkType") = "standard";
      bl.append_child("PntList3D").text() = Coordinates({p.y, p.x, p.z, q.y, q.x, q.z}).c_str();
    }
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

}  // namespace platrix
