// The constrained Delaunay triangulation the surface is built on, behind a small interface of
// plain numbers: the library that makes it is seen by one source file alone.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace platrix {

struct PlanPoint {
  double x = 0;  // easting
  double y = 0;  // northing
};

enum class TriangulationStatus { Ok, TooFewPoints, Collinear };

struct Triangulation {
  TriangulationStatus status = TriangulationStatus::Ok;
  // The input points first, in their order, then any point the library added where two
  // constraints met without a common end (its index in `added` is its index here less the
  // number of input points).
  std::vector<PlanPoint> vertices;
  size_t inputCount = 0;
  // Each triangle's three vertices, counterclockwise.
  std::vector<std::array<int, 3>> triangles;
  // The constrained edges as the triangulation holds them (split where they cross).
  std::vector<std::pair<int, int>> constrainedEdges;
};

// The constrained Delaunay triangulation of distinct points with the segments `constraints`
// (pairs of point indices) as edges that no triangle edge crosses. Fewer than three points, or
// points all on one line, give the status and nothing else.
Triangulation Triangulate(const std::vector<PlanPoint>& points,
                          const std::vector<std::pair<int, int>>& constraints);

// The library's bare Delaunay triangulation of the same points, without constraints or
// anything else: the number of its triangles. The benchmark's reference.
size_t BareDelaunayTriangles(const std::vector<PlanPoint>& points);

}  // namespace platrix
