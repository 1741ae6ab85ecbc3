#include "cont/surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "cont/triangulation.h"
#include "core/plotview.h"
#include "formats/dxfwriter.h"

namespace platrix {
namespace {

bool OnLayers(const Store& s, int n, const LayerSet& layers) {
  const int l = LayerOfPoint(s, n);
  return l > 0 && layers[static_cast<size_t>(l)];
}

// A job's line or curve as a chain of plan points with elevations: a line is its two ends, a
// curve its chords (the arc shorter than a half circle, as the plot draws it), the elevation
// running evenly along the arc from one end to the other.
struct Chain {
  int from = 0, to = 0, centre = 0;
  std::vector<SurfaceVertex> points;  // ends carry their numbers, chord points 0
};

SurfaceVertex VertexOf(const Store& s, int n) {
  const PointRecord& p = s.PointTable[static_cast<size_t>(n)];
  return {p.Easting(), p.Northing(), FileElevation(p.Elevation), n};
}

Chain CurveChain(const Store& s, int start, int centre, int end, double tolerance) {
  Chain c{start, end, centre, {}};
  const SurfaceVertex a = VertexOf(s, start), o = VertexOf(s, centre), b = VertexOf(s, end);
  const double radius = std::hypot(a.x - o.x, a.y - o.y);
  const double a1 = std::atan2(a.y - o.y, a.x - o.x);
  double sweep = std::atan2(b.y - o.y, b.x - o.x) - a1;
  while (sweep > std::numbers::pi) sweep -= 2 * std::numbers::pi;
  while (sweep < -std::numbers::pi) sweep += 2 * std::numbers::pi;
  int pieces = 1;
  if (radius > tolerance && tolerance > 0) {
    const double step = 2 * std::acos(1 - tolerance / radius);
    pieces = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / step)), 1, 720);
  }
  c.points.push_back(a);
  for (int i = 1; i < pieces; ++i) {
    const double f = static_cast<double>(i) / pieces;
    const double t = a1 + sweep * f;
    c.points.push_back(
        {o.x + radius * std::cos(t), o.y + radius * std::sin(t), a.z + (b.z - a.z) * f, 0});
  }
  c.points.push_back(b);
  return c;
}

// The job's lines and curves drawn from points on `layers`, both ends existing.
std::vector<Chain> ChainsOn(const Store& s, const LayerSet& layers, double tolerance) {
  std::vector<Chain> chains;
  for (int slot = 1; slot < s.LineList.NextLine && slot <= s.MaxPts; ++slot) {
    const int a = s.LineList.FromPt[static_cast<size_t>(slot)];
    const int b = s.LineList.ToPt[static_cast<size_t>(slot)];
    if (!s.PointExists(a) || !s.PointExists(b) || !OnLayers(s, a, layers)) continue;
    chains.push_back({a, b, 0, {VertexOf(s, a), VertexOf(s, b)}});
  }
  for (int slot = 1; slot < s.CurveList.NextCurve && slot <= s.MaxPts; ++slot) {
    const int a = s.CurveList.StartPt[static_cast<size_t>(slot)];
    const int o = s.CurveList.RadiusPt[static_cast<size_t>(slot)];
    const int b = s.CurveList.EndPt[static_cast<size_t>(slot)];
    if (!s.PointExists(a) || !s.PointExists(o) || !s.PointExists(b) || !OnLayers(s, a, layers))
      continue;
    chains.push_back(CurveChain(s, a, o, b, tolerance));
  }
  return chains;
}

double Cross(double ax, double ay, double bx, double by) {
  return ax * by - ay * bx;
}

// Where segments p1-p2 and q1-q2 cross inside both (not at an end): the fractions along each.
bool ProperCrossing(const SurfaceVertex& p1, const SurfaceVertex& p2, const SurfaceVertex& q1,
                    const SurfaceVertex& q2, double& t, double& u) {
  const double rx = p2.x - p1.x, ry = p2.y - p1.y, sx = q2.x - q1.x, sy = q2.y - q1.y;
  const double d = Cross(rx, ry, sx, sy);
  if (d == 0) return false;
  t = Cross(q1.x - p1.x, q1.y - p1.y, sx, sy) / d;
  u = Cross(q1.x - p1.x, q1.y - p1.y, rx, ry) / d;
  constexpr double kInside = 1e-9;
  return t > kInside && t < 1 - kInside && u > kInside && u < 1 - kInside;
}

// The breakline segments as the triangulation takes them: vertex indices, with the crossings
// of breaklines that agree added as vertices.
struct Segment {
  int a, b;
  int chain;
  std::vector<std::pair<double, int>> cuts;  // fraction along a-b, vertex
};

double PlanLength(const SurfaceVertex& a, const SurfaceVertex& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

uint64_t EdgeKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// Whether (x, y) lies inside the closed chains of `edges` (even-odd rule).
bool Inside(const std::vector<std::pair<SurfaceVertex, SurfaceVertex>>& edges, double x, double y) {
  bool in = false;
  for (const auto& [a, b] : edges) {
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
  }
  return in;
}

// Triangles of the outside whose longest edge exceeds maxEdge are taken away from the hull
// inwards, one ring after another, so that a long edge inside the surface stays.
std::vector<bool> TrimHull(const std::vector<SurfaceVertex>& v,
                           const std::vector<std::array<int, 3>>& tris, double maxEdge) {
  std::vector<bool> removed(tris.size(), false);
  if (!(maxEdge > 0)) return removed;
  std::unordered_map<uint64_t, std::array<int, 2>> sides;
  sides.reserve(tris.size() * 2);
  for (size_t i = 0; i < tris.size(); ++i)
    for (int e = 0; e < 3; ++e) {
      auto [it, fresh] =
          sides.try_emplace(EdgeKey(tris[i][e], tris[i][(e + 1) % 3]), std::array<int, 2>{-1, -1});
      it->second[it->second[0] < 0 ? 0 : 1] = static_cast<int>(i);
    }
  auto longest = [&](size_t i) {
    double m = 0;
    for (int e = 0; e < 3; ++e)
      m = std::max(m, PlanLength(v[static_cast<size_t>(tris[i][e])],
                                 v[static_cast<size_t>(tris[i][(e + 1) % 3])]));
    return m;
  };
  std::vector<int> work;
  for (const auto& [key, t] : sides)
    if (t[1] < 0 && longest(static_cast<size_t>(t[0])) > maxEdge) work.push_back(t[0]);
  while (!work.empty()) {
    const auto i = static_cast<size_t>(work.back());
    work.pop_back();
    if (removed[i]) continue;
    removed[i] = true;
    for (int e = 0; e < 3; ++e) {
      const auto& t = sides[EdgeKey(tris[i][e], tris[i][(e + 1) % 3])];
      const int other = t[0] == static_cast<int>(i) ? t[1] : t[0];
      if (other >= 0 && !removed[static_cast<size_t>(other)] &&
          longest(static_cast<size_t>(other)) > maxEdge)
        work.push_back(other);
    }
  }
  return removed;
}

}  // namespace

namespace {

// The surface of the shots chosen (`out` holds the points left out so far): one vertex for each
// position, the breaklines, the boundary, the triangulation and its figures.
Surface Build(Surface out, const std::vector<SurfaceVertex>& candidates,
              const std::vector<Chain>& breaklines, const std::vector<Chain>& boundaryChains,
              const SurfaceOptions& o);

}  // namespace

Surface BuildSurface(const Store& s, const SurfaceOptions& o) {
  Surface out;
  // The points, and why each of the rest was left out.
  std::vector<SurfaceVertex> candidates;
  for (int n = 1; n <= s.HighPt && n <= s.MaxPts; ++n) {
    if (!s.PointExists(n)) continue;
    const SurfaceVertex v = VertexOf(s, n);
    const PointRecord& p = s.PointTable[static_cast<size_t>(n)];
    if (p.Elevation == 0) {
      out.leftOut.push_back({n, LeftOutReason::NoElevation, 0});
    } else if (!OnLayers(s, n, o.pointLayers)) {
      out.leftOut.push_back({n, LeftOutReason::Layer, 0});
    } else if (o.pattern && !MatchesPattern(*o.pattern, p.Description)) {
      out.leftOut.push_back({n, LeftOutReason::Description, 0});
    } else if (v.z < o.lowest || v.z > o.highest) {
      out.leftOut.push_back({n, LeftOutReason::ElevationRange, 0});
    } else {
      candidates.push_back(v);
    }
  }
  std::vector<Chain> boundary;
  if (o.boundaryLayer >= 1 && o.boundaryLayer <= kUserLayers) {
    LayerSet only{};
    only[static_cast<size_t>(o.boundaryLayer)] = true;
    boundary = ChainsOn(s, only, o.chordTolerance);
  }
  return Build(std::move(out), candidates, ChainsOn(s, o.breaklineLayers, o.chordTolerance),
               boundary, o);
}

Surface BuildSurfaceFromShots(const std::vector<SurfaceVertex>& shots, const SurfaceOptions& o) {
  return Build(Surface{}, shots, {}, {}, o);
}

namespace {

Surface Build(Surface out, const std::vector<SurfaceVertex>& candidates,
              const std::vector<Chain>& breaklines, const std::vector<Chain>& boundaryChains,
              const SurfaceOptions& o) {
  // One vertex for each position: a second point there with the same elevation is left out
  // as a twin; with another elevation the surface is refused, since either could be right.
  std::vector<size_t> order(candidates.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return candidates[a].x < candidates[b].x ||
           (candidates[a].x == candidates[b].x && candidates[a].number < candidates[b].number);
  });
  std::vector<int> twinOf(candidates.size(), -1);
  for (size_t i = 0; i < order.size(); ++i) {
    const SurfaceVertex& a = candidates[order[i]];
    if (twinOf[order[i]] >= 0) continue;
    for (size_t j = i + 1; j < order.size() && candidates[order[j]].x - a.x <= kSamePosition; ++j) {
      const SurfaceVertex& b = candidates[order[j]];
      if (twinOf[order[j]] >= 0 || PlanLength(a, b) > kSamePosition) continue;
      if (std::fabs(a.z - b.z) > kSameElevation) {
        out.refusal = SurfaceRefusal::SameXyOtherZ;
        out.pointA = std::min(a.number, b.number);
        out.pointB = std::max(a.number, b.number);
        return out;
      }
      twinOf[order[j]] = static_cast<int>(order[i]);
    }
  }
  std::unordered_map<int, int> vertexOf;  // point number -> vertex
  for (size_t i = 0; i < candidates.size(); ++i)
    if (twinOf[i] < 0) {
      vertexOf[candidates[i].number] = static_cast<int>(out.vertices.size());
      out.vertices.push_back(candidates[i]);
    }
  for (size_t i = 0; i < candidates.size(); ++i)
    if (twinOf[i] >= 0) {
      const int kept = candidates[static_cast<size_t>(twinOf[i])].number;
      vertexOf[candidates[i].number] = vertexOf[kept];
      out.leftOut.push_back({candidates[i].number, LeftOutReason::SamePosition, kept});
    }
  std::sort(out.leftOut.begin(), out.leftOut.end(),
            [](const LeftOutPoint& a, const LeftOutPoint& b) { return a.number < b.number; });
  out.pointsUsed = static_cast<int>(out.vertices.size());
  if (out.vertices.size() < 3) {
    out.refusal = SurfaceRefusal::TooFewPoints;
    return out;
  }

  // The breaklines, each checked against those taken before it.
  std::vector<Segment> segments;
  for (const Chain& c : breaklines) {
    Breakline bl{c.from, c.to, c.centre, BreaklineRefusal::None, 0, 0};
    if (!vertexOf.contains(c.from) || !vertexOf.contains(c.to)) {
      bl.refusal = BreaklineRefusal::EndNotInSurface;
      out.breaklines.push_back(bl);
      continue;
    }
    const int chainIndex = static_cast<int>(out.breaklines.size());
    std::vector<int> ids;
    for (size_t i = 0; i < c.points.size(); ++i) {
      if (i == 0 || i + 1 == c.points.size()) {
        ids.push_back(vertexOf[c.points[i].number]);
      } else {
        ids.push_back(-static_cast<int>(i));  // placed below once the breakline is taken
      }
    }
    auto at = [&](int id) -> const SurfaceVertex& {
      return id >= 0 ? out.vertices[static_cast<size_t>(id)] : c.points[static_cast<size_t>(-id)];
    };
    struct Cut {
      size_t segment;
      double t;
      size_t mine;
      double u;
      double z;
    };
    std::vector<Cut> cuts;
    for (size_t k = 0; k + 1 < ids.size() && bl.refusal == BreaklineRefusal::None; ++k) {
      const SurfaceVertex& p1 = at(ids[k]);
      const SurfaceVertex& p2 = at(ids[k + 1]);
      for (size_t j = 0; j < segments.size(); ++j) {
        const Segment& g = segments[j];
        const SurfaceVertex& q1 = out.vertices[static_cast<size_t>(g.a)];
        const SurfaceVertex& q2 = out.vertices[static_cast<size_t>(g.b)];
        if (std::max(q1.x, q2.x) < std::min(p1.x, p2.x) ||
            std::min(q1.x, q2.x) > std::max(p1.x, p2.x) ||
            std::max(q1.y, q2.y) < std::min(p1.y, p2.y) ||
            std::min(q1.y, q2.y) > std::max(p1.y, p2.y))
          continue;
        double u = 0, t = 0;
        if (!ProperCrossing(p1, p2, q1, q2, u, t)) continue;
        const double zMine = p1.z + (p2.z - p1.z) * u, zOther = q1.z + (q2.z - q1.z) * t;
        if (std::fabs(zMine - zOther) > kCrossingTolerance) {
          const Breakline& other = out.breaklines[static_cast<size_t>(g.chain)];
          bl.refusal = BreaklineRefusal::Crossing;
          bl.otherFrom = other.from;
          bl.otherTo = other.to;
          bl.otherCentre = other.centre;
          break;
        }
        cuts.push_back({j, t, k, u, (zMine + zOther) / 2});
      }
    }
    out.breaklines.push_back(bl);
    if (bl.refusal != BreaklineRefusal::None) continue;
    for (int& id : ids)
      if (id < 0) {
        SurfaceVertex v = c.points[static_cast<size_t>(-id)];
        id = static_cast<int>(out.vertices.size());
        out.vertices.push_back(v);
      }
    const size_t first = segments.size();
    for (size_t k = 0; k + 1 < ids.size(); ++k)
      segments.push_back({ids[k], ids[k + 1], chainIndex, {}});
    for (const Cut& cut : cuts) {
      const SurfaceVertex& q1 = out.vertices[static_cast<size_t>(segments[cut.segment].a)];
      const SurfaceVertex& q2 = out.vertices[static_cast<size_t>(segments[cut.segment].b)];
      const int id = static_cast<int>(out.vertices.size());
      out.vertices.push_back(
          {q1.x + (q2.x - q1.x) * cut.t, q1.y + (q2.y - q1.y) * cut.t, cut.z, 0});
      segments[cut.segment].cuts.emplace_back(cut.t, id);
      segments[first + cut.mine].cuts.emplace_back(cut.u, id);
    }
  }

  // The boundary: closed chains of the boundary layer's lines, their ends in the surface made
  // edges too.
  std::vector<std::pair<SurfaceVertex, SurfaceVertex>> boundary;
  std::vector<std::pair<int, int>> constraints;
  if (o.boundaryLayer >= 1 && o.boundaryLayer <= kUserLayers) {
    std::unordered_map<int, int> degree;
    for (const Chain& c : boundaryChains) {
      ++degree[c.from];
      ++degree[c.to];
      for (size_t k = 0; k + 1 < c.points.size(); ++k)
        boundary.emplace_back(c.points[k], c.points[k + 1]);
      if (c.centre == 0 && vertexOf.contains(c.from) && vertexOf.contains(c.to))
        constraints.emplace_back(vertexOf[c.from], vertexOf[c.to]);
    }
    bool closed = !boundary.empty();
    for (const auto& [n, d] : degree) closed = closed && d % 2 == 0;
    if (!closed) {
      out.refusal = SurfaceRefusal::BoundaryNotClosed;
      return out;
    }
  }

  for (Segment& g : segments) {
    std::sort(g.cuts.begin(), g.cuts.end());
    int from = g.a;
    for (const auto& [t, id] : g.cuts) {
      constraints.emplace_back(from, id);
      from = id;
    }
    constraints.emplace_back(from, g.b);
  }
  const size_t breaklineConstraints = constraints.size();

  std::vector<PlanPoint> plan;
  plan.reserve(out.vertices.size());
  for (const SurfaceVertex& v : out.vertices) plan.push_back({v.x, v.y});
  Triangulation t = Triangulate(plan, constraints);
  if (t.status == TriangulationStatus::Collinear) {
    out.refusal = SurfaceRefusal::Collinear;
    return out;
  }
  // A vertex the library added where edges met after rounding takes the mean elevation of
  // the points it is joined to along constrained edges (they lie on one line through it).
  if (t.vertices.size() > out.vertices.size()) {
    const size_t before = out.vertices.size();
    for (size_t i = before; i < t.vertices.size(); ++i)
      out.vertices.push_back({t.vertices[i].x, t.vertices[i].y, 0, 0});
    for (size_t i = before; i < t.vertices.size(); ++i) {
      double sum = 0;
      int count = 0;
      for (const auto& [a, b] : t.constrainedEdges) {
        const int other = static_cast<size_t>(a) == i ? b : static_cast<size_t>(b) == i ? a : -1;
        if (other >= 0 && static_cast<size_t>(other) < before) {
          sum += out.vertices[static_cast<size_t>(other)].z;
          ++count;
        }
      }
      out.vertices[i].z = count > 0 ? sum / count : 0;
    }
  }

  std::vector<bool> removed = TrimHull(out.vertices, t.triangles, o.maxEdge);
  for (size_t i = 0; i < t.triangles.size(); ++i) {
    if (removed[i]) continue;
    const auto& tri = t.triangles[i];
    const SurfaceVertex& a = out.vertices[static_cast<size_t>(tri[0])];
    const SurfaceVertex& b = out.vertices[static_cast<size_t>(tri[1])];
    const SurfaceVertex& c = out.vertices[static_cast<size_t>(tri[2])];
    if (!boundary.empty() && !Inside(boundary, (a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3))
      continue;
    out.triangles.push_back(tri);
  }
  if (out.triangles.empty()) {
    out.refusal = SurfaceRefusal::NothingInside;
    return out;
  }

  // The breakline edges as the triangulation holds them: the constrained edges less the
  // boundary's.
  std::unordered_map<uint64_t, bool> isBreakline;
  for (size_t i = 0; i < constraints.size(); ++i)
    isBreakline[EdgeKey(constraints[i].first, constraints[i].second)] =
        i >= breaklineConstraints ? false : true;
  for (const auto& [a, b] : t.constrainedEdges) {
    const auto it = isBreakline.find(EdgeKey(a, b));
    // An edge the library split where a point lay on it is a breakline piece too.
    if (it == isBreakline.end() || it->second) out.breaklineEdges.emplace_back(a, b);
  }

  bool first = true;
  for (const auto& tri : out.triangles) {
    const SurfaceVertex& a = out.vertices[static_cast<size_t>(tri[0])];
    const SurfaceVertex& b = out.vertices[static_cast<size_t>(tri[1])];
    const SurfaceVertex& c = out.vertices[static_cast<size_t>(tri[2])];
    for (const SurfaceVertex* v : {&a, &b, &c}) {
      out.lowest = first ? v->z : std::min(out.lowest, v->z);
      out.highest = first ? v->z : std::max(out.highest, v->z);
      first = false;
    }
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    out.planArea += std::fabs(nz) / 2;
    out.slopeArea += std::sqrt(nx * nx + ny * ny + nz * nz) / 2;
  }
  return out;
}

}  // namespace

}  // namespace platrix
