#include "bal/rawnetwork.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/angles.h"

namespace platrix {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

bool IsCourse(const RawRecord& r) {
  return r.kind == RawKind::Traverse || r.kind == RawKind::TopoTraverse;
}

// The last observation of each course of the chain (start -> points[0] -> ...), one observed
// again replacing the first, found in one pass over the book; null for a course never observed.
std::vector<const RawRecord*> CourseRecords(const Store& store, int start,
                                            const std::vector<int>& points) {
  std::vector<const RawRecord*> found(points.size(), nullptr);
  for (const RawRecord& r : store.Raw.Records) {
    if (!IsCourse(r)) continue;
    int from = start;
    for (size_t c = 0; c < points.size(); ++c) {
      if (r.setup == from && r.point == points[c]) found[c] = &r;
      from = points[c];
    }
  }
  return found;
}

// Whether the setup and the point an observation names are still the points it was taken on.
bool Standing(const Store& store, const RawRecord& r) {
  return (r.gone & (kRawSetupGone | kRawPointGone)) == 0 && store.PointExists(r.setup) &&
         store.PointExists(r.point);
}

// The same of its backsight point.
bool BacksightStanding(const Store& store, const RawRecord& r) {
  return (r.gone & kRawBacksightGone) == 0 && store.PointExists(r.backsight);
}

// The angle of a turned-angle observation clockwise from its back direction, in degrees, as
// the traverse turns it: the direction it gives from the direction in force due south, whose
// back direction is north.
double TurnedFromBack(const RawRecord& r) {
  return TurnedAzimuth(180, r.code, r.angle);
}

// Whether n is the start or a point of the chain.
bool InChain(int n, int start, const std::vector<int>& points) {
  return n == start || std::find(points.begin(), points.end(), n) != points.end();
}

bool IsShot(const RawRecord& r) {
  return r.kind == RawKind::Sideshot || r.kind == RawKind::RadialTopo || r.kind == RawKind::Stadia;
}

Station At(const Store& s, int n) {
  const PointRecord& p = s.PointTable[static_cast<size_t>(n)];
  return {p.Northing(), p.Easting()};
}

}  // namespace

std::vector<const RawRecord*> ChainShots(const Store& store, int start,
                                         const std::vector<int>& points) {
  // The last observation of each shot point, as with the courses: read from the end of the
  // book, the first found of each point, then put back in the order they were taken.
  std::vector<const RawRecord*> shots;
  std::vector<bool> taken(static_cast<size_t>(store.MaxPts) + 1, false);
  for (auto r = store.Raw.Records.rbegin(); r != store.Raw.Records.rend(); ++r) {
    if (!IsShot(*r) || !Standing(store, *r)) continue;
    if (!InChain(r->setup, start, points) || InChain(r->point, start, points)) continue;
    if (taken[static_cast<size_t>(r->point)]) continue;
    taken[static_cast<size_t>(r->point)] = true;
    shots.push_back(&*r);
  }
  std::reverse(shots.begin(), shots.end());
  return shots;
}

std::vector<RecomputedShot> RecomputeShots(const Store& store, const std::vector<int>& stations,
                                           const std::vector<Station>& measured,
                                           const std::vector<Station>& adjusted) {
  std::vector<RecomputedShot> shots;
  for (const RawRecord& r : store.Raw.Records) {
    if (!IsShot(r) || !Standing(store, r)) continue;
    size_t i = 0;
    while (i < stations.size() && stations[i] != r.setup) ++i;
    if (i == stations.size()) continue;
    double az = 0;
    if (r.code < 6) {
      az = BearingToAzimuth(r.code, r.angle, 0);
    } else {
      const double turned = TurnedFromBack(r);
      if (r.backsight > 0) {
        if (!BacksightStanding(store, r)) continue;
        az = CourseBetween(adjusted[i], At(store, r.backsight)).azimuth + turned;
      } else {
        const double turn = i == 0 ? 0
                                   : CourseBetween(adjusted[i - 1], adjusted[i]).azimuth -
                                         CourseBetween(measured[i - 1], measured[i]).azimuth;
        az = r.backAzimuth.value_or(0) + turn + turned;
      }
    }
    const Station at = Along(adjusted[i], az, r.horizontal);
    shots.push_back({r.point, at.north, at.east});
  }
  return shots;
}

bool ChainHasObservations(const Store& store, int start, const std::vector<int>& points) {
  return !points.empty() && CourseRecords(store, start, {points.front()}).front() != nullptr;
}

ChainNetwork BuildChainNetwork(const Store& store, int start, const std::vector<int>& points,
                               int closing, const std::optional<ClosingDirection>& close,
                               bool withShots) {
  ChainNetwork net;
  // Network index of a point number; the last traverse point stands for the closing point.
  const auto index = [&](int n, bool fixed) {
    if (const int at = net.IndexOf(n); at >= 0) return at;
    const PointRecord& p = store.PointTable[static_cast<size_t>(n)];
    net.numbers.push_back(n);
    net.points.push_back({p.Northing(), p.Easting(), fixed});
    return static_cast<int>(net.numbers.size() - 1);
  };
  // A point outside the chain is held where it is.
  const auto inChain = [&](int n) { return InChain(n, start, points); };
  // The direction of an observation from `at` to `to` (numbers and network indices): an
  // angle from its backsight point, or the direction it gives when oriented on a direction
  // only, or its bearing. False when its backsight was deleted.
  const auto direction = [&](const RawRecord& r, int atNumber, int at, int toNumber, int to) {
    ChainObservation a;
    a.at = atNumber;
    a.to = toNumber;
    if (r.code >= 6) {
      const double turned = TurnedFromBack(r);
      if (r.backsight > 0) {
        if (!BacksightStanding(store, r)) return false;
        const int back = index(r.backsight, !inChain(r.backsight));
        a.lsq = {LsqKind::Angle, at, back, to, std::fmod(turned, 360) * kDegree};
        a.from = r.backsight;
      } else {
        const double az = std::fmod(r.backAzimuth.value_or(0) + turned, 360);
        a.lsq = {LsqKind::Azimuth, at, 0, to, az * kDegree};
      }
    } else {
      const double az = BearingToAzimuth(r.code, r.angle, 0);
      a.lsq = {LsqKind::Azimuth, at, 0, to, std::fmod(az, 360) * kDegree};
    }
    net.observations.push_back(a);
    return true;
  };
  const auto distance = [&](const RawRecord& r, int atNumber, int at, int toNumber, int to) {
    ChainObservation d;
    d.lsq = {LsqKind::Distance, at, 0, to, r.horizontal};
    d.at = atNumber;
    d.to = toNumber;
    net.observations.push_back(d);
  };
  index(start, true);
  index(closing, true);
  for (size_t i = 0; i + 1 < points.size(); ++i) index(points[i], false);
  const std::vector<const RawRecord*> courses = CourseRecords(store, start, points);
  int from = start;
  for (size_t c = 0; c < points.size(); ++c) {
    net.course = static_cast<int>(c + 1);
    const int to = points[c];
    const RawRecord* r = courses[c];
    if (!r) {
      net.status = ChainNetworkStatus::NoObservations;
      return net;
    }
    if (!Standing(store, *r)) {
      net.status = ChainNetworkStatus::PointGone;
      return net;
    }
    const int target = c + 1 == points.size() ? closing : to;
    const int at = index(from, from == start);
    const int toIndex = index(target, target == closing || target == start);
    distance(*r, from, at, target, toIndex);
    if (!direction(*r, from, at, target, toIndex)) {
      net.status = ChainNetworkStatus::PointGone;
      return net;
    }
    from = to;
  }
  net.course = 0;
  if (close && points.size() >= 2) {
    const int back = points[points.size() - 2];
    ChainObservation a;
    a.at = closing;
    a.from = back;
    a.to = close->reference;
    a.lsq = {LsqKind::Angle, index(closing, true), index(back, false),
             index(close->reference, !inChain(close->reference)),
             std::fmod(DmsToDegrees(close->angle), 360) * kDegree};
    net.observations.push_back(a);
  }
  if (withShots) {
    for (const RawRecord* r : ChainShots(store, start, points)) {
      // Taken from the arrival at the closing point: from the closing point.
      const int setup = r->setup == points.back() ? closing : r->setup;
      // A point the network holds already (a backsight, the reference) is no shot to adjust.
      if (net.IndexOf(r->point) >= 0) continue;
      // One oriented on a deleted backsight has no direction.
      if (r->code >= 6 && r->backsight > 0 && !BacksightStanding(store, *r)) continue;
      const int at = index(setup, setup == start || setup == closing);
      const int to = index(r->point, false);
      direction(*r, setup, at, r->point, to);
      distance(*r, setup, at, r->point, to);
      net.shots.push_back(r->point);
    }
  }
  return net;
}

std::optional<ChainAngles> ChainAnglesOf(const Store& store, int start,
                                         const std::vector<int>& points) {
  ChainAngles c;
  int before = 0, from = start;
  double direction = 0;  // of the course before, as the traverse turned it
  const std::vector<const RawRecord*> courses = CourseRecords(store, start, points);
  for (size_t i = 0; i < points.size(); ++i) {
    const RawRecord* r = courses[i];
    if (!r || !Standing(store, *r)) return std::nullopt;
    const bool turned = r->code >= 6;
    const double angle = turned ? TurnedFromBack(*r) : 0;
    if (i == 0) {
      c.traverse.firstTurned = turned;
      if (!turned) {
        c.traverse.orientation = BearingToAzimuth(r->code, r->angle, 0);
      } else if (r->backsight > 0) {
        if (!BacksightStanding(store, *r)) return std::nullopt;
        c.firstBacksight = r->backsight;
        c.traverse.orientation = CourseBetween(At(store, start), At(store, r->backsight)).azimuth;
      } else {
        c.traverse.orientation = r->backAzimuth.value_or(0);
      }
      direction = turned ? c.traverse.orientation + angle : c.traverse.orientation;
    } else {
      if (!turned) return std::nullopt;
      // Turned from the station before, or from the direction back along the course that
      // arrived (a traverse taken up again from its last point).
      const bool fromBefore = r->backsight == before && (r->gone & kRawBacksightGone) == 0;
      const double back = r->backAzimuth.value_or(direction);
      const double off = std::fmod(std::fabs(back - (direction + 180)), 360);
      if (!fromBefore && !(r->backsight == 0 && std::min(off, 360 - off) < 1e-6))
        return std::nullopt;
      direction += 180 + angle;
    }
    c.traverse.angles.push_back(angle);
    c.traverse.lengths.push_back(r->horizontal);
    c.backStation = from;
    before = from;
    from = points[i];
  }
  return c;
}

const RawRecord* ClosingRecord(const Store& store, int closing, int backStation) {
  const RawRecord* found = nullptr;
  for (const RawRecord& r : store.Raw.Records)
    if (r.kind == RawKind::ClosingAngle && r.setup == closing && r.backsight == backStation &&
        r.gone == 0 && store.PointExists(r.point))
      found = &r;
  return found;
}

RawRecord ClosingAngleRecord(int closing, int backStation, const ClosingDirection& d,
                             std::string when) {
  RawRecord r;
  r.kind = RawKind::ClosingAngle;
  r.setup = closing;
  r.backsight = backStation;
  r.point = d.reference;
  r.code = 7;
  r.angle = d.angle;
  r.when = std::move(when);
  return r;
}

}  // namespace platrix
