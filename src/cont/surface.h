// The surface of a topographic job: a triangulated irregular network over the points that have
// elevations, with breaklines the triangles may not cross and an outside the user chooses.
// Pure computation: refusals come back as codes with the point numbers they concern.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "core/pattern.h"
#include "core/store.h"

namespace platrix {

// Two points closer than this in plan are at the same position.
inline constexpr double kSamePosition = 0.001;
// Two elevations closer than this are the same (the job keeps three decimals).
inline constexpr double kSameElevation = 0.0005;
// Two breaklines crossing with elevations this far apart at the crossing disagree.
inline constexpr double kCrossingTolerance = 0.005;

using LayerSet = std::array<bool, kUserLayers + 1>;  // 1..7

inline LayerSet AllLayers() {
  LayerSet s{};
  for (int l = 1; l <= kUserLayers; ++l) s[static_cast<size_t>(l)] = true;
  return s;
}

struct SurfaceOptions {
  LayerSet pointLayers = AllLayers();
  std::optional<DescriptionPattern> pattern;
  double lowest = -std::numeric_limits<double>::infinity();
  double highest = std::numeric_limits<double>::infinity();
  LayerSet breaklineLayers{};   // none
  double chordTolerance = 0.1;  // curves as chords no further than this from the arc
  int boundaryLayer = 0;        // 0: the convex hull, trimmed by maxEdge
  double maxEdge = 0;           // 0: the whole hull
};

struct SurfaceVertex {
  double x = 0;  // easting
  double y = 0;  // northing
  double z = 0;
  int number = 0;  // the job's point; 0 for a point on a curve or a crossing of breaklines
};

enum class LeftOutReason { NoElevation, Layer, Description, ElevationRange, SamePosition };
struct LeftOutPoint {
  int number = 0;
  LeftOutReason why = LeftOutReason::NoElevation;
  int twin = 0;  // SamePosition: the point kept in its place
};

enum class BreaklineRefusal { None, EndNotInSurface, Crossing };
struct Breakline {
  int from = 0, to = 0;  // the job's line or curve, by its end points
  int centre = 0;        // a curve's centre, 0 for a line
  BreaklineRefusal refusal = BreaklineRefusal::None;
  int otherFrom = 0, otherTo = 0, otherCentre = 0;  // Crossing: the breakline it crossed
};

enum class SurfaceRefusal {
  None,
  TooFewPoints,       // fewer than three usable points
  Collinear,          // all usable points on one line
  SameXyOtherZ,       // pointA and pointB at one position with different elevations
  BoundaryNotClosed,  // the boundary layer's lines make no closed chain
  NothingInside,      // no triangle is left inside the boundary
};

struct Surface {
  SurfaceRefusal refusal = SurfaceRefusal::None;
  int pointA = 0, pointB = 0;

  std::vector<SurfaceVertex> vertices;
  std::vector<std::array<int, 3>> triangles;  // counterclockwise
  // The breakline edges as they are in the triangulation, as vertex pairs.
  std::vector<std::pair<int, int>> breaklineEdges;

  int pointsUsed = 0;
  std::vector<LeftOutPoint> leftOut;
  std::vector<Breakline> breaklines;   // used and refused
  double lowest = 0, highest = 0;      // of the triangles' vertices
  double planArea = 0, slopeArea = 0;  // square feet
};

// The surface of a job's points as the options choose them.
Surface BuildSurface(const Store& job, const SurfaceOptions& options);
// The same for shots given as they are (a store holds at most 4000), without breaklines or a
// boundary layer; the points' layers, descriptions and elevation range are not asked.
Surface BuildSurfaceFromShots(const std::vector<SurfaceVertex>& shots,
                              const SurfaceOptions& options);

}  // namespace platrix
