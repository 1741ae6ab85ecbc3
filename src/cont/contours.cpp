#include "cont/contours.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace platrix {
namespace {

uint64_t EdgeKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

struct StepEdgeHash {
  size_t operator()(const std::pair<long, uint64_t>& p) const {
    return std::hash<uint64_t>()(p.second * 31 + static_cast<uint64_t>(p.first));
  }
};

// One piece of a contour in one triangle: from a crossing of one edge to one of another.
struct Piece {
  long step;
  uint64_t edge[2];
  ContourPoint at[2];
};

// The first step whose elevation lies above z: a vertex at a contour's elevation is above it.
long FirstStepAbove(double z, double interval) {
  long k = static_cast<long>(std::floor(z / interval));
  while (static_cast<double>(k) * interval <= z) ++k;
  while (static_cast<double>(k - 1) * interval > z) --k;
  return k;
}

long LastStepAtOrBelow(double z, double interval) {
  long k = static_cast<long>(std::floor(z / interval));
  while (static_cast<double>(k + 1) * interval <= z) ++k;
  while (static_cast<double>(k) * interval > z) --k;
  return k;
}

// Where edge a-b crosses elevation level, a below and b at or above it, or the other way.
ContourPoint Crossing(const SurfaceVertex& a, const SurfaceVertex& b, double level) {
  // From the lower end, so that the same edge gives the same point from either triangle.
  const SurfaceVertex& lo = a.z < b.z ? a : b;
  const SurfaceVertex& hi = a.z < b.z ? b : a;
  const double f = (level - lo.z) / (hi.z - lo.z);
  return {lo.x + (hi.x - lo.x) * f, lo.y + (hi.y - lo.y) * f};
}

void AppendPoint(std::vector<ContourPoint>& line, const ContourPoint& p) {
  if (line.empty() || line.back().x != p.x || line.back().y != p.y) line.push_back(p);
}

}  // namespace

std::vector<Contour> TraceContours(const Surface& s, const ContourOptions& o) {
  std::vector<Contour> out;
  if (!(o.interval >= kLeastInterval && o.interval <= kGreatestInterval) || s.triangles.empty())
    return out;
  std::vector<Piece> pieces;
  // An edge lying at a contour's elevation with the ground below it on both sides (a ridge
  // shot to the contour) is the contour once, not once from each side.
  std::unordered_set<std::pair<long, uint64_t>, StepEdgeHash> edgesAtLevel;
  for (const auto& tri : s.triangles) {
    const SurfaceVertex* v[3] = {&s.vertices[static_cast<size_t>(tri[0])],
                                 &s.vertices[static_cast<size_t>(tri[1])],
                                 &s.vertices[static_cast<size_t>(tri[2])]};
    const double lo = std::min({v[0]->z, v[1]->z, v[2]->z});
    const double hi = std::max({v[0]->z, v[1]->z, v[2]->z});
    long first = FirstStepAbove(lo, o.interval), last = LastStepAtOrBelow(hi, o.interval);
    while (first <= last && static_cast<double>(first) * o.interval < o.lowest) ++first;
    while (first <= last && static_cast<double>(last) * o.interval > o.highest) --last;
    for (long k = first; k <= last; ++k) {
      const double level = static_cast<double>(k) * o.interval;
      Piece p{k, {0, 0}, {}};
      int found = 0;
      for (int e = 0; e < 3 && found < 2; ++e) {
        const SurfaceVertex& a = *v[e];
        const SurfaceVertex& b = *v[(e + 1) % 3];
        if ((a.z >= level) == (b.z >= level)) continue;
        p.edge[found] = EdgeKey(tri[e], tri[(e + 1) % 3]);
        p.at[found] = Crossing(a, b, level);
        ++found;
      }
      if (found != 2) continue;
      int atLevel = 0, edgeAt = -1;
      for (int e = 0; e < 3; ++e)
        if (v[e]->z == level) ++atLevel;
      for (int e = 0; e < 3 && atLevel == 2; ++e)
        if (v[e]->z == level && v[(e + 1) % 3]->z == level) edgeAt = e;
      if (edgeAt >= 0 &&
          !edgesAtLevel.insert({k, EdgeKey(tri[edgeAt], tri[(edgeAt + 1) % 3])}).second)
        continue;
      pieces.push_back(p);
    }
  }
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const Piece& a, const Piece& b) { return a.step < b.step; });

  // The pieces of each level chained through the edges they share: an edge inside the surface
  // has two pieces, one on the outside has one, where an open contour ends.
  std::unordered_map<uint64_t, std::array<int, 2>> byEdge;
  std::vector<bool> used;
  for (size_t from = 0; from < pieces.size();) {
    size_t to = from;
    while (to < pieces.size() && pieces[to].step == pieces[from].step) ++to;
    byEdge.clear();
    byEdge.reserve((to - from) * 2);
    for (size_t i = from; i < to; ++i)
      for (int end = 0; end < 2; ++end) {
        auto [it, fresh] = byEdge.try_emplace(pieces[i].edge[end], std::array<int, 2>{-1, -1});
        it->second[it->second[0] < 0 ? 0 : 1] = static_cast<int>(i);
      }
    used.assign(to - from, false);
    auto other = [&](uint64_t edge, int piece) {
      const auto& two = byEdge[edge];
      return two[0] == piece ? two[1] : two[0];
    };
    // Walks on from piece i leaving it by its end `end`, appending points; true when the walk
    // came back to `start`.
    auto walk = [&](int i, int end, int start, std::vector<ContourPoint>& line) {
      for (;;) {
        const Piece& p = pieces[static_cast<size_t>(i)];
        AppendPoint(line, p.at[end]);
        const int next = other(p.edge[end], i);
        if (next < 0) return false;
        if (next == start) return true;
        if (used[static_cast<size_t>(next) - from]) return false;
        used[static_cast<size_t>(next) - from] = true;
        const Piece& q = pieces[static_cast<size_t>(next)];
        end = q.edge[0] == p.edge[end] ? 1 : 0;
        i = next;
      }
    };
    const long step = pieces[from].step;
    const double elevation = static_cast<double>(step) * o.interval;
    const bool index = o.indexEvery > 0 && step % o.indexEvery == 0;
    // Open contours first, from each of their ends on the outside; then the closed rings.
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = from; i < to; ++i) {
        if (used[i - from]) continue;
        const Piece& p = pieces[i];
        int startEnd = -1;
        if (pass == 0) {
          for (int end = 0; end < 2; ++end)
            if (other(p.edge[end], static_cast<int>(i)) < 0) startEnd = end;
          if (startEnd < 0) continue;
        } else {
          startEnd = 0;
        }
        used[i - from] = true;
        Contour c{elevation, step, index, false, {}};
        AppendPoint(c.points, p.at[startEnd]);
        c.closed = walk(static_cast<int>(i), 1 - startEnd, static_cast<int>(i), c.points);
        if (c.closed && c.points.size() > 1 && c.points.back().x == c.points.front().x &&
            c.points.back().y == c.points.front().y)
          c.points.pop_back();
        if (c.points.size() >= 2) out.push_back(std::move(c));
      }
    from = to;
  }
  return out;
}

}  // namespace platrix
