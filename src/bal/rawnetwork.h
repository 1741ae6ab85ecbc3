// The least-squares network of a traverse chain from the job's raw observations: the courses
// start -> points[0] -> ... -> points.back(), the last of which arrived at the closing point.
// The start, the closing point and every backsight outside the chain are fixed; the chain's
// points are the unknowns (the last one is the closing point itself). Pure: the store is read,
// never changed.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bal/balcalc.h"
#include "bal/leastsquares.h"
#include "core/store.h"

namespace platrix {

enum class ChainNetworkStatus {
  Built,
  NoObservations,  // a course of the chain has no raw observation
  PointGone,       // an observation of the chain names a point that no longer exists
};

struct ChainObservation {
  LsqObservation lsq;
  int at = 0, from = 0, to = 0;  // point numbers (from: angles only)
};

struct ChainNetwork {
  ChainNetworkStatus status = ChainNetworkStatus::Built;
  int course = 0;            // the course (1 = from the start) that stopped the building
  std::vector<int> numbers;  // the point number of each network point
  std::vector<LsqPoint> points;
  std::vector<ChainObservation> observations;
  std::vector<int> shots;  // the point numbers of the shots taken in, in order

  // The network index of point number n; -1 when the network does not hold it.
  int IndexOf(int n) const {
    const auto at = std::find(numbers.begin(), numbers.end(), n);
    return at == numbers.end() ? -1 : static_cast<int>(at - numbers.begin());
  }
};

// The closing direction typed in bal: the angle right (packed DMS) turned at the closing point
// from the last course's back station to the reference point.
struct ClosingDirection {
  int reference = 0;
  double angle = 0;
};

// The last observation of each course is taken (one observed again replaces the first). The
// angles are converted with the true pi: the adjustment works on true geometry. A closing
// direction adds its angle at the closing point. withShots takes in the chain's shots
// (ChainShots) as unknowns, each by its direction and distance: they add no redundancy, but
// get their standard errors and ellipses (a shot oriented on a deleted backsight is left
// out).
ChainNetwork BuildChainNetwork(const Store& store, int start, const std::vector<int>& points,
                               int closing, const std::optional<ClosingDirection>& close = {},
                               bool withShots = false);

// The sideshots and topography shots the raw book holds from the chain's stations (the start
// and the traverse points), the last of each shot point, none of whose setup or point was
// deleted, and none onto the chain itself.
std::vector<const RawRecord*> ChainShots(const Store& store, int start,
                                         const std::vector<int>& points);

// The chain's angles as the raw book holds them, when they run through: every course observed
// (none of its points deleted), the first by a bearing or by an angle turned from a backsight
// point or a direction, every later one by an angle turned from the station before (or from
// the direction back along the course before).
struct ChainAngles {
  AngleTraverse traverse;  // without its closing angle and reference
  int firstBacksight = 0;  // the first course's backsight point; 0 for none
  int backStation = 0;     // where the last course came from
};
std::optional<ChainAngles> ChainAnglesOf(const Store& store, int start,
                                         const std::vector<int>& points);

// The closing angle the raw book last kept for a traverse closing at `closing` from
// `backStation`, onto a point that still exists; null when there is none.
const RawRecord* ClosingRecord(const Store& store, int closing, int backStation);

// The raw record of a closing direction, as ClosingRecord finds it again.
RawRecord ClosingAngleRecord(int closing, int backStation, const ClosingDirection& d,
                             std::string when);

// Whether the job holds a raw observation of the chain's first course (the rule L is offered
// then).
bool ChainHasObservations(const Store& store, int start, const std::vector<int>& points);

// A sideshot or topography shot recomputed from a balanced station.
struct RecomputedShot {
  int point = 0;
  double north = 0, east = 0;
};

// Every sideshot and topography shot of the raw book taken from a station of the chain
// (stations[0] the start, then the traverse points), recomputed from its observation with the
// station where `adjusted` puts it. A shot turned from a backsight point is oriented on that
// point as the store now holds it; one oriented on a direction only is turned with the course
// that arrived at its station (the start keeps its orientation); a bearing stays as observed.
// Shots of deleted points, and from or onto a deleted point, are left out.
std::vector<RecomputedShot> RecomputeShots(const Store& store, const std::vector<int>& stations,
                                           const std::vector<Station>& measured,
                                           const std::vector<Station>& adjusted);

}  // namespace platrix
