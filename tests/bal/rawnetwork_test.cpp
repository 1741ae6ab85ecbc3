// bal's least squares from the job's raw observations: the network a traverse recorded, solved
// to what numpy gives for the same observations (the case "chain" of leastsquares_numpy.txt),
// through the rule L of the balance, and the chains it refuses.
#include "bal/rawnetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bal/bal.h"
#include "bal/leastsquares_networks.h"
#include "cases.h"
#include "core/angles.h"
#include "formats/jobfile.h"
#include "formats/raw.h"
#include "scenario.h"

namespace platrix {
namespace {

struct Expected {
  double north, east, sN, sE;
};

// numpy's adjusted points of a case, by their index in the networks file.
std::map<int, Expected> NumpyPoints(const std::string& name) {
  std::ifstream in(kLsqTestDir + "leastsquares_numpy.txt");
  std::map<int, Expected> points;
  std::string word, at;
  while (in >> word) {
    if (word == "case") in >> at;
    if (word != "point") continue;
    int i;
    Expected e;
    double major, minor, az;
    in >> i >> e.north >> e.east >> e.sN >> e.sE >> major >> minor >> az;
    if (at == name) points[i] = e;
  }
  return points;
}

// The adjusted points of a network against numpy's, found by their point numbers (the file's
// points 2, 3, 4 are the job's 2, 3, 4; others as `numbers` says).
void ExpectPoints(const ChainNetwork& net, const LsqResult& r, const std::map<int, Expected>& numpy,
                  const std::map<int, int>& numbers = {}) {
  ASSERT_EQ(numpy.size(), 3 + numbers.size());
  for (const auto& [index, e] : numpy) {
    const int n = numbers.count(index) ? numbers.at(index) : index;
    size_t at = 0;
    while (at < net.numbers.size() && net.numbers[at] != n) ++at;
    ASSERT_LT(at, net.numbers.size());
    EXPECT_NEAR(r.points[at].north, e.north, 1e-6) << index;
    EXPECT_NEAR(r.points[at].east, e.east, 1e-6) << index;
    EXPECT_NEAR(r.points[at].sNorth, e.sN, 1e-5) << index;
    EXPECT_NEAR(r.points[at].sEast, e.sE, 1e-5) << index;
  }
}

RawRecord Course(int setup, int backsight, int point, double angle, double distance) {
  RawRecord r;
  r.kind = RawKind::Traverse;
  r.setup = setup;
  r.backsight = backsight;
  r.backAzimuth = 0;
  r.point = point;
  r.code = 7;
  r.angle = angle;
  r.distance = r.horizontal = distance;
  return r;
}

// The loop of the networks file as a job: start 1, mark 9 due north, traverse 2, 3, 4 and 5,
// where it arrived back at 1; angles right from the previous point.
void PutLoop(Store& s) {
  s.StorePoint(1, 5000, 5000, false, "");
  s.StorePoint(9, 5500, 5000, false, "");
  s.StorePoint(2, 5000.01, 5300.02, false, "");
  s.StorePoint(3, 4700.03, 5300.01, false, "");
  s.StorePoint(4, 4700.02, 4999.98, false, "");
  s.StorePoint(5, 5000.02, 4999.99, false, "");
  s.Raw.Add(Course(1, 9, 2, 90.0005, 300.02));
  s.Raw.Add(Course(2, 1, 3, 269.5950, 299.98));
  s.Raw.Add(Course(3, 2, 4, 270.0008, 300.01));
  s.Raw.Add(Course(4, 3, 5, 270.0003, 299.99));
}

TEST(RawNetwork, ATraverseRecordedSolvesAsNumpyDoes) {
  Store s(100);
  PutLoop(s);
  const ChainNetwork net = BuildChainNetwork(s, 1, {2, 3, 4, 5}, 1);
  ASSERT_EQ(net.status, ChainNetworkStatus::Built);
  ASSERT_EQ(net.observations.size(), 8u);
  std::vector<LsqObservation> obs;
  for (const ChainObservation& o : net.observations) obs.push_back(o.lsq);
  const LsqResult r = AdjustLeastSquares(net.points, obs, LsqWeights{});
  ASSERT_EQ(r.status, LsqStatus::Solved);
  const std::map<int, Expected> numpy = NumpyPoints("chain");
  ExpectPoints(net, r, numpy);
}

// Shots from 3: angle right 90 from the backsight 2, 50 ft, to 20; and oriented on the
// direction of arrival only (backsight azimuth 90, the way back to 2), angle right 90, to 21.
void PutShots(Store& s) {
  s.StorePoint(20, 4700.03, 5350.01, false, "");
  s.StorePoint(21, 4750.03, 5300.01, false, "");
  RawRecord shot = Course(3, 2, 20, 90, 50);
  shot.kind = RawKind::Sideshot;
  s.Raw.Add(shot);
  shot.backsight = 0;
  shot.backAzimuth = 90;
  shot.point = 21;
  shot.kind = RawKind::RadialTopo;
  s.Raw.Add(shot);
}

// The loop's job with its raw file, handed over to bal, and cogo.ini when given.
test::ScenarioOptions LoopJob(const std::optional<std::string>& ini = std::nullopt,
                              bool shots = false) {
  Store job(4000);
  PutLoop(job);
  if (shots) PutShots(job);
  test::ScenarioOptions o;
  o.files = {{"JOB.QPF", WriteQpf(job)},
             {"JOB.LAY", WriteLay(job)},
             {"JOB.RAW", WriteRaw(job.Raw)},
             {"zvtrnsfr.tmp", test::Lines({"", "JOB.QPF"})}};
  if (ini) o.files.push_back({"cogo.ini", *ini});
  return o;
}

// numpy's residual of observation i of a case.
double NumpyResidual(const std::string& name, size_t i) {
  std::ifstream in(kLsqTestDir + "leastsquares_numpy.txt");
  std::string word, at;
  while (in >> word) {
    if (word == "case") in >> at;
    if (word != "obs") continue;
    size_t n;
    double v, w;
    in >> n >> v >> w;
    if (at == name && n == i) return v;
  }
  ADD_FAILURE() << name << " has no observation " << i;
  return 0;
}

// The closing angle typed in bal (at 1 from 4 to the first backsight 9, 179°59'55") is one
// more angle of the adjustment, solved as numpy solves the case "chain-closing", and shown in
// the report with its residual; the balanced job keeps it in its raw file.
TEST(RawNetwork, TheClosingAngleEntersTheAdjustment) {
  Store s(100);
  PutLoop(s);
  const ChainNetwork net = BuildChainNetwork(s, 1, {2, 3, 4, 5}, 1, ClosingDirection{9, 179.5955});
  ASSERT_EQ(net.status, ChainNetworkStatus::Built);
  ASSERT_EQ(net.observations.size(), 9u);
  const ChainObservation& closing = net.observations.back();
  EXPECT_EQ(closing.lsq.kind, LsqKind::Angle);
  EXPECT_EQ(closing.at, 1);
  EXPECT_EQ(closing.from, 4);
  EXPECT_EQ(closing.to, 9);
  std::vector<LsqObservation> obs;
  for (const ChainObservation& o : net.observations) obs.push_back(o.lsq);
  const LsqResult r = AdjustLeastSquares(net.points, obs, LsqWeights{});
  ASSERT_EQ(r.status, LsqStatus::Solved);
  EXPECT_EQ(r.redundancy, 3);
  const std::map<int, Expected> numpy = NumpyPoints("chain-closing");
  ExpectPoints(net, r, numpy);
  // The residuals to the iteration's convergence from the job's positions (numpy starts from
  // the file's).
  for (size_t i = 0; i < obs.size(); ++i)
    EXPECT_NEAR(r.observations[i].residual, NumpyResidual("chain-closing", i), 1e-7) << i;

  test::Scenario run(
      "1<Enter>2-5<Enter><Enter>L<Enter><Enter>179.5955<Enter><Enter><Enter><Enter><Enter><Enter>Y",
      LoopJob(), RunBal);
  EXPECT_TRUE(run.scriptUsedUp());
  const std::string report = run.printed();
  // 1.22300149e-05 radians is 2.5".
  EXPECT_NE(report.find(" ANGLE    1    4-   9 179.5955  v      2.5\"  w   0.54\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("REDUNDANCY 3"), std::string::npos) << report;
  Store back(4000);
  ReadQpf(run.dir().Read("JOB.QPF"), back);
  ReadRaw(run.dir().Read("JOB.RAW"), back.Raw);
  EXPECT_NEAR(back.PointTable[3].Northing(), numpy.at(3).north, 1e-6);
  ASSERT_FALSE(back.Raw.Records.empty());
  EXPECT_EQ(back.Raw.Records.back().kind, RawKind::ClosingAngle);
  EXPECT_EQ(back.Raw.Records.back().point, 9);

  // An angle of 179°59'59.6" is shown to the whole second as 180°, not as 179°59'60".
  test::Scenario near(
      "1<Enter>2-5<Enter><Enter>L<Enter><Enter>179.59596<Enter><Enter><Enter><Enter><Enter><Enter>"
      "N",
      LoopJob(), RunBal);
  EXPECT_NE(near.printed().find(" ANGLE    1    4-   9 180.0000  v"), std::string::npos)
      << near.printed();
}

// The chain's angles are balanced only when they run through from course to course.
TEST(RawNetwork, TheChainsAnglesRunThroughOrThereIsNoAngleBalance) {
  Store s(100);
  PutLoop(s);
  const std::optional<ChainAngles> loop = ChainAnglesOf(s, 1, {2, 3, 4, 5});
  ASSERT_TRUE(loop);
  EXPECT_TRUE(loop->traverse.firstTurned);
  EXPECT_EQ(loop->traverse.orientation, 0) << "toward the backsight 9, due north";
  EXPECT_EQ(loop->firstBacksight, 9);
  EXPECT_EQ(loop->backStation, 4);
  EXPECT_EQ(loop->traverse.lengths, (std::vector<double>{300.02, 299.98, 300.01, 299.99}));
  EXPECT_NEAR(loop->traverse.angles[1], 269 + 59.0 / 60 + 50.0 / 3600, 1e-12);

  // The third course changed as the case says.
  const test::Case<std::function<void(RawRecord&)>, bool> cases[] = {
      {"taken up again from its last point",
       [](RawRecord& r) {
         // Turned from the direction back along the course before: 90°00'05" + 180 +
         // 269°59'50" = 179°59'55" arriving, 359°59'55" back.
         r.backsight = 0;
         r.backAzimuth = 359 + 59.0 / 60 + 55.0 / 3600;
       },
       true},
      {"oriented anew on another direction",
       [](RawRecord& r) {
         r.backsight = 0;
         r.backAzimuth = 45;
       },
       false},
      {"turned from another point", [](RawRecord& r) { r.backsight = 9; }, false},
      {"a bearing", [](RawRecord& r) { r.code = 2; }, false},
      {"its point deleted since", [](RawRecord& r) { r.gone = kRawPointGone; }, false},
  };
  test::ForEachCase(cases, [](const auto& c) {
    Store changed(100);
    PutLoop(changed);
    c.input(changed.Raw.Records[2]);
    EXPECT_EQ(ChainAnglesOf(changed, 1, {2, 3, 4, 5}).has_value(), c.want);
  });
  EXPECT_FALSE(ChainAnglesOf(s, 1, {2, 3, 4, 6})) << "a course never observed";
}

TEST(RawNetwork, ChainsItCannotBuild) {
  Store s(100);
  PutLoop(s);
  EXPECT_EQ(BuildChainNetwork(s, 1, {2, 3, 6}, 1).status, ChainNetworkStatus::NoObservations);
  EXPECT_TRUE(ChainHasObservations(s, 1, {2, 3}));
  EXPECT_FALSE(ChainHasObservations(s, 9, {2, 3}));
  s.DeletePoint(9);
  EXPECT_EQ(BuildChainNetwork(s, 1, {2, 3, 4, 5}, 1).status, ChainNetworkStatus::PointGone)
      << "the backsight of the first course was deleted";
}

// The shots taken in as unknowns: the adjustment numpy makes of the case "chain-shots", the
// traverse points as without them, and in the balance their lines with errors and ellipses,
// stored as adjusted (no question to recompute them).
TEST(RawNetwork, ShotsTakenInGetTheirErrorsAndEllipses) {
  Store s(100);
  PutLoop(s);
  PutShots(s);
  const ChainNetwork net = BuildChainNetwork(s, 1, {2, 3, 4, 5}, 1, std::nullopt, true);
  ASSERT_EQ(net.status, ChainNetworkStatus::Built);
  EXPECT_EQ(net.shots, (std::vector<int>{20, 21}));
  ASSERT_EQ(net.observations.size(), 12u);
  std::vector<LsqObservation> obs;
  for (const ChainObservation& o : net.observations) obs.push_back(o.lsq);
  const LsqResult r = AdjustLeastSquares(net.points, obs, LsqWeights{});
  ASSERT_EQ(r.status, LsqStatus::Solved);
  EXPECT_EQ(r.redundancy, 2);
  ExpectPoints(net, r, NumpyPoints("chain-shots"), {{5, 20}, {6, 21}});
  // The traverse alone adjusts to the same points.
  ExpectPoints(net, r, NumpyPoints("chain"));

  test::Scenario run(
      "1<Enter>2-5<Enter><Enter>L<Enter><Del><Enter><Enter><Enter><Enter><Enter><Enter>"
      "<Snap shots>YY",
      LoopJob(std::nullopt, true), RunBal);
  EXPECT_TRUE(run.scriptUsedUp());
  EXPECT_NE(run.dir().Read("shots.txt").find("ADJUST THE SIDESHOTS FROM THE STATIONS TOO? Y"),
            std::string::npos)
      << run.dir().Read("shots.txt");
  const std::string report = run.printed();
  EXPECT_NE(report.find("   21 N   4650.013,  E   5300.021    sN 0.0146 sE 0.0144\n"
                        "      ELLIPSE A  0.0428 B  0.0262  A ON NE  44.24"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("SIDESHOTS RECOMPUTED"), std::string::npos) << report;
  Store back(4000);
  ReadQpf(run.dir().Read("JOB.QPF"), back);
  const std::map<int, Expected> numpy = NumpyPoints("chain-shots");
  EXPECT_NEAR(back.PointTable[20].Northing(), numpy.at(5).north, 1e-6);
  EXPECT_NEAR(back.PointTable[20].Easting(), numpy.at(5).east, 1e-6);
  EXPECT_NEAR(back.PointTable[21].Northing(), numpy.at(6).north, 1e-6);
  EXPECT_NEAR(back.PointTable[21].Easting(), numpy.at(6).east, 1e-6);
}

// The shots a chain takes in: the last observation of each shot point, in the order those
// were taken; none from a station off the chain or onto the chain itself; and in the network
// none oriented on a backsight since deleted.
TEST(RawNetwork, TheShotsOfTheChain) {
  Store s(100);
  PutLoop(s);
  PutShots(s);
  s.StorePoint(22, 4650, 4950, false, "");
  s.StorePoint(23, 4600, 4900, false, "");
  struct Shot {
    RawKind kind;
    int setup, backsight, point;
    double angle, distance;
  };
  const Shot shots[] = {
      {RawKind::Sideshot, 4, 3, 20, 120, 300},   // 20 observed again
      {RawKind::Sideshot, 3, 4, 2, 10, 300},     // onto the chain
      {RawKind::Stadia, 9, 1, 22, 10, 800},      // from a station off the chain
      {RawKind::RadialTopo, 4, 23, 22, 45, 70},  // its backsight deleted below
  };
  for (const Shot& shot : shots) {
    RawRecord r = Course(shot.setup, shot.backsight, shot.point, shot.angle, shot.distance);
    r.kind = shot.kind;
    s.Raw.Add(r);
  }
  s.DeletePoint(23);

  std::vector<std::pair<int, int>> taken;  // setup, point
  for (const RawRecord* r : ChainShots(s, 1, {2, 3, 4, 5})) taken.emplace_back(r->setup, r->point);
  EXPECT_EQ(taken, (std::vector<std::pair<int, int>>{{3, 21}, {4, 20}, {4, 22}}));

  const ChainNetwork net = BuildChainNetwork(s, 1, {2, 3, 4, 5}, 1, std::nullopt, true);
  ASSERT_EQ(net.status, ChainNetworkStatus::Built);
  EXPECT_EQ(net.shots, (std::vector<int>{21, 20}));
  EXPECT_EQ(net.observations.size(), 12u);
  EXPECT_EQ(std::count(net.numbers.begin(), net.numbers.end(), 22), 0);
  EXPECT_EQ(net.points.size(), net.numbers.size());
}

TEST(RawNetwork, ShotsFollowTheirStations) {
  Store s(100);
  PutLoop(s);
  PutShots(s);
  const std::vector<int> stations = {1, 2, 3, 4, 5};
  std::vector<Station> measured;
  for (int n : stations)
    measured.push_back({s.PointTable[static_cast<size_t>(n)].Northing(),
                        s.PointTable[static_cast<size_t>(n)].Easting()});
  // Station 3 moved 0.03 south and 0.01 west onto (4700, 5300), 2 onto (5000, 5300): the
  // backsight line 3-2 is due north, so the shot turned 90 right from it lies due east.
  std::vector<Station> adjusted = measured;
  adjusted[1] = {5000, 5300};
  adjusted[2] = {4700, 5300};
  s.SetCoordinates(2, 5000, 5300);
  s.SetCoordinates(3, 4700, 5300);
  const std::vector<RecomputedShot> shots = RecomputeShots(s, stations, measured, adjusted);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].point, 20);
  EXPECT_NEAR(shots[0].north, 4700, 1e-6);
  EXPECT_NEAR(shots[0].east, 5350, 1e-6);
  // The course 2-3 turned from azimuth 180.0019 to 180: the direction-only shot (azimuth
  // 90 + 90) turns with it.
  const double turn = RadToDeg(std::atan2(-0.01, -299.98)) + 360 - 180;
  const double az = DegToRad(180 - turn);
  EXPECT_EQ(shots[1].point, 21);
  EXPECT_NEAR(shots[1].north, 4700 + 50 * std::cos(az), 1e-6);
  EXPECT_NEAR(shots[1].east, 5300 + 50 * std::sin(az), 1e-6);
  s.DeletePoint(20);
  EXPECT_EQ(RecomputeShots(s, stations, measured, adjusted).size(), 1u) << "a deleted shot";
}

// Run on the job's files (the balanced job is written beside them, not into the current
// directory).
TEST(RawNetwork, TheRuleLOfTheBalanceStoresTheAdjustedPoints) {
  test::Scenario run(
      "1<Enter>2-5<Enter><Enter><Snap "
      "rule>L<Enter><Del><Enter><Enter><Enter><Enter><Enter><Enter>NY<Snap again>Y",
      LoopJob(std::nullopt, true), RunBal);
  EXPECT_TRUE(run.scriptUsedUp());
  EXPECT_NE(run.dir().Read("rule.txt").find("L=Least squares"), std::string::npos);
  Store job(4000);
  ReadQpf(run.dir().Read("JOB.QPF"), job);
  const std::map<int, Expected> numpy = NumpyPoints("chain");
  EXPECT_NEAR(job.PointTable[3].Northing(), numpy.at(3).north, 1e-6);
  EXPECT_NEAR(job.PointTable[3].Easting(), numpy.at(3).east, 1e-6);
  EXPECT_NEAR(job.PointTable[5].Northing(), 5000, 1e-9) << "arrived on the closing point";
  const std::string report = run.printed();
  EXPECT_NE(report.find(" TRAVERSE BALANCE, LEAST SQUARES"), std::string::npos) << report;
  EXPECT_NE(report.find(" CHI-SQUARE"), std::string::npos) << report;
  EXPECT_NE(report.find("(95%): PASS"), std::string::npos) << report;
  EXPECT_NE(report.find("ELLIPSE A"), std::string::npos) << report;
  EXPECT_NE(report.find("PRECISION 1:"), std::string::npos) << report;
  EXPECT_NE(run.dir().Read("again.txt").find("RECOMPUTE SIDESHOTS FROM THE BALANCED STATIONS? Y"),
            std::string::npos);
  EXPECT_NE(report.find(" 2 SIDESHOTS RECOMPUTED"), std::string::npos) << report;
  // 20 lies 50 ft from the adjusted 3, at right angles to the adjusted line 3-2.
  const PointRecord& p3 = job.PointTable[3];
  const PointRecord& p2 = job.PointTable[2];
  const PointRecord& p20 = job.PointTable[20];
  const double back = std::atan2(p2.Easting() - p3.Easting(), p2.Northing() - p3.Northing());
  const double az = back + DegToRad(90);
  EXPECT_NEAR(p20.Northing(), p3.Northing() + 50 * std::cos(az), 1e-6);
  EXPECT_NEAR(p20.Easting(), p3.Easting() + 50 * std::sin(az), 1e-6);
}

// The weights are set on bal's screen before the adjustment, offered from cogo.ini, used by
// it, and kept in cogo.ini's lines of bal's own when changed; PLATRIX's eight lines and the
// other companions' stay as they were.
TEST(RawNetwork, TheWeightsAreSetOnTheScreenAndKeptWhenChanged) {
  const std::string eight =
      "QPFPath,\r\nImpPath,\r\nAnglPrec, 1 \r\nDistPrec, 3 \r\nAzToggle,OFF\r\n"
      "DescToggle,OFF\r\nPrToggle,OFF\r\nZenToggle,OFF\r\n";
  const std::string defaults =
      "BalDistanceSd, .01\r\nBalDistancePpm, 5\r\n"
      "BalInstrumentCentring, .005\r\nBalTargetCentring, .005\r\n";
  struct Given {
    std::optional<std::string> ini;
    const char* keys;  // at the angle's field, through the five fields
  };
  struct Want {
    const char* offered;  // row 21 when the dialog opens
    LsqWeights used;
    std::optional<std::string> ini;  // as written; none when it should stay as it was
  };
  const test::Case<Given, Want> cases[] = {
      {"a value changed in cogo.ini's line",
       {eight + "BalPrecision, 10000\r\nBalAngleSd, 3\r\n", "2<Enter><Enter><Enter><Enter><Enter>"},
       {"Angle Sd (\"): 3",
        {2, 0.01, 5, 0.005, 0.005},
        eight + "BalPrecision, 10000\r\nBalAngleSd, 2\r\n" + defaults}},
      {"no cogo.ini: the defaults, and a file made",
       {std::nullopt, "<Enter><Enter>10<Enter><Enter><Enter>"},
       {"Angle Sd (\"): 5",
        {5, 0.01, 10, 0.005, 0.005},
        eight + "BalAngleSd, 5\r\nBalDistanceSd, .01\r\nBalDistancePpm, 10\r\n"
                "BalInstrumentCentring, .005\r\nBalTargetCentring, .005\r\n"}},
      {"nothing changed: nothing written",
       {eight, "<Enter><Enter><Enter><Enter><Enter>"},
       {"Angle Sd (\"): 5", {}, std::nullopt}},
      {"a value of 0 refused, Esc back over two fields",
       {eight, "<Enter>0<Enter>.02<Enter><Esc><Esc>1<Enter><Enter><Enter><Enter><Enter>"},
       {"Angle Sd (\"): 5",
        {1, 0.02, 5, 0.005, 0.005},
        eight + "BalAngleSd, 1\r\nBalDistanceSd, .02\r\nBalDistancePpm, 5\r\n"
                "BalInstrumentCentring, .005\r\nBalTargetCentring, .005\r\n"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    test::Scenario s(
        std::string("1<Enter>2-5<Enter><Enter>L<Enter><Del><Enter><Snap w>") + c.input.keys + "N",
        LoopJob(c.input.ini), RunBal);
    EXPECT_TRUE(s.scriptUsedUp());
    const std::string w = s.dir().Read("w.txt");
    EXPECT_NE(w.find(c.want.offered), std::string::npos) << w;
    EXPECT_NE(w.find("a priori standard errors"), std::string::npos) << w;
    // The adjustment with the weights the dialog gave.
    Store job(4000);
    PutLoop(job);
    const ChainNetwork net = BuildChainNetwork(job, 1, {2, 3, 4, 5}, 1);
    std::vector<LsqObservation> obs;
    for (const ChainObservation& o : net.observations) obs.push_back(o.lsq);
    char sd[32];
    std::snprintf(sd, sizeof sd, "REFERENCE SD%10.4f",
                  AdjustLeastSquares(net.points, obs, c.want.used).referenceSd);
    EXPECT_NE(s.printed().find(sd), std::string::npos) << sd << "\n" << s.printed();
    EXPECT_EQ(s.dir().Read("cogo.ini"), c.want.ini ? *c.want.ini : c.input.ini.value_or(""));
    EXPECT_EQ(s.dir().Read("JOB.QPF"), LoopJob().files[0].second) << "answered N";
  });
}

TEST(RawNetwork, TheWeightsComeFromCogoIni) {
  // After PLATRIX's eight lines: a value that is 0, not a number or missing keeps the default.
  const std::string ini =
      "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"
      "BalAngleSd, 2\r\nBalDistanceSd, 0\r\nBalDistancePpm, x\r\nBalTargetCentring, 0.001\r\n";
  const LsqWeights w = WeightsFrom(ini);
  EXPECT_EQ(w.angleSeconds, 2);
  EXPECT_EQ(w.distanceConstant, 0.01);
  EXPECT_EQ(w.distancePpm, 5);
  EXPECT_EQ(w.instrumentCentring, 0.005);
  EXPECT_EQ(w.targetCentring, 0.001);
}

}  // namespace
}  // namespace platrix
