#include "cont/triangulation.h"

// CGAL is included here and nowhere else: its headers are large, and the rest of the program
// sees the triangulation as plain numbers.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <unordered_map>

namespace platrix {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Constraints that cross without a common end are split where they meet; the surface splits
// the ones it knows of itself, so this is the guard against the crossings rounding makes.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_intersections_tag>;
using Point = Kernel::Point_2;

}  // namespace

Triangulation Triangulate(const std::vector<PlanPoint>& points,
                          const std::vector<std::pair<int, int>>& constraints) {
  Triangulation out;
  if (points.size() < 3) {
    out.status = TriangulationStatus::TooFewPoints;
    return out;
  }
  std::vector<std::pair<Point, int>> input;
  input.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i)
    input.emplace_back(Point(points[i].x, points[i].y), static_cast<int>(i));
  Cdt cdt;
  cdt.insert(input.begin(), input.end());
  if (cdt.dimension() < 2) {
    out.status = TriangulationStatus::Collinear;
    return out;
  }
  std::vector<Cdt::Vertex_handle> handle(points.size());
  for (Cdt::Vertex_handle v : cdt.finite_vertex_handles())
    handle[static_cast<size_t>(v->info())] = v;
  // A point given twice (a chord's point on a shot) is one vertex for both indices.
  for (size_t i = 0; i < points.size(); ++i)
    if (handle[i] == Cdt::Vertex_handle()) handle[i] = cdt.insert(input[i].first);
  // The vertex keeps the first index it was given (the library leaves it the last).
  for (size_t i = points.size(); i-- > 0;) handle[i]->info() = static_cast<int>(i);
  for (const auto& [a, b] : constraints) {
    if (a < 0 || b < 0 || static_cast<size_t>(a) >= points.size() ||
        static_cast<size_t>(b) >= points.size())
      continue;
    const Cdt::Vertex_handle va = handle[static_cast<size_t>(a)],
                             vb = handle[static_cast<size_t>(b)];
    if (va != vb) cdt.insert_constraint(va, vb);
  }

  out.vertices = points;
  out.inputCount = points.size();
  // Vertices the constraints added have no index yet (the library gives them a default info
  // of 0, which is also a real index: they are told apart by position).
  for (Cdt::Vertex_handle v : cdt.finite_vertex_handles()) {
    const int i = v->info();
    const bool given =
        i >= 0 && static_cast<size_t>(i) < points.size() && handle[static_cast<size_t>(i)] == v;
    if (!given) {
      v->info() = static_cast<int>(out.vertices.size());
      out.vertices.push_back({v->point().x(), v->point().y()});
    }
  }
  out.triangles.reserve(cdt.number_of_faces());
  for (Cdt::Face_handle f : cdt.finite_face_handles()) {
    out.triangles.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});
    for (int e = 0; e < 3; ++e) {
      if (!f->is_constrained(e)) continue;
      const int a = f->vertex(Cdt::cw(e))->info(), b = f->vertex(Cdt::ccw(e))->info();
      // Each constrained edge once: from the face on its left unless the other is infinite.
      const Cdt::Face_handle g = f->neighbor(e);
      if (cdt.is_infinite(g) || a < b) out.constrainedEdges.emplace_back(a, b);
    }
  }
  return out;
}

size_t BareDelaunayTriangles(const std::vector<PlanPoint>& points) {
  using Delaunay = CGAL::Delaunay_triangulation_2<Kernel>;
  std::vector<Point> input;
  input.reserve(points.size());
  for (const PlanPoint& p : points) input.emplace_back(p.x, p.y);
  Delaunay dt(input.begin(), input.end());
  return dt.number_of_faces();
}

}  // namespace platrix
