#include "bal/leastsquares.h"

#include <Eigen/Dense>
#include <cmath>
#include <numbers>

namespace platrix {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kSecond = std::numbers::pi / (180.0 * 3600.0);
constexpr int kMaxIterations = 20;
constexpr double kConverged = 1e-10;  // feet
constexpr double kRedundancyFloor = 1e-9;

double Wrap(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}
// Into -pi..pi, for an angular residual.
double Centred(double a) {
  a = Wrap(a);
  return a > std::numbers::pi ? a - kTwoPi : a;
}

struct Xy {
  double n, e;
};

double Length(const Xy& a, const Xy& b) {
  return std::hypot(b.n - a.n, b.e - a.e);
}
double AzimuthOf(const Xy& a, const Xy& b) {
  return Wrap(std::atan2(b.e - a.e, b.n - a.n));
}

// The computed value of an observation and its derivatives by the four coordinates it uses:
// (N, E) of `at`, then of the other end(s).
struct Linear {
  double value = 0;
  double dAt[2] = {0, 0}, dFrom[2] = {0, 0}, dTo[2] = {0, 0};
};

// The azimuth a->b and its derivatives by a and b.
void AzimuthTerms(const Xy& a, const Xy& b, double& value, double dA[2], double dB[2]) {
  const double dn = b.n - a.n, de = b.e - a.e, s2 = dn * dn + de * de;
  value = AzimuthOf(a, b);
  // d atan2(de, dn): dn' -> -de/s2, de' -> dn/s2.
  dB[0] = -de / s2;
  dB[1] = dn / s2;
  dA[0] = -dB[0];
  dA[1] = -dB[1];
}

Linear Linearise(const std::vector<Xy>& xy, const LsqObservation& o) {
  Linear l;
  const Xy& at = xy[static_cast<size_t>(o.at)];
  const Xy& to = xy[static_cast<size_t>(o.to)];
  switch (o.kind) {
    case LsqKind::Distance: {
      const double d = Length(at, to);
      l.value = d;
      l.dTo[0] = (to.n - at.n) / d;
      l.dTo[1] = (to.e - at.e) / d;
      l.dAt[0] = -l.dTo[0];
      l.dAt[1] = -l.dTo[1];
      break;
    }
    case LsqKind::Azimuth:
      AzimuthTerms(at, to, l.value, l.dAt, l.dTo);
      break;
    case LsqKind::Angle: {
      double fore = 0, back = 0, dAtF[2], dAtB[2];
      AzimuthTerms(at, to, fore, dAtF, l.dTo);
      AzimuthTerms(at, xy[static_cast<size_t>(o.from)], back, dAtB, l.dFrom);
      l.value = Wrap(fore - back);
      l.dFrom[0] = -l.dFrom[0];
      l.dFrom[1] = -l.dFrom[1];
      l.dAt[0] = dAtF[0] - dAtB[0];
      l.dAt[1] = dAtF[1] - dAtB[1];
      break;
    }
  }
  return l;
}

// Observed minus computed, the angular ones brought near 0.
double Misfit(const LsqObservation& o, double computed) {
  const double d = o.value - computed;
  return o.kind == LsqKind::Distance ? d : Centred(d);
}

bool Refers(const std::vector<LsqPoint>& points, const LsqObservation& o) {
  const int n = static_cast<int>(points.size());
  const auto in = [n](int i) { return i >= 0 && i < n; };
  if (!in(o.at) || !in(o.to) || o.at == o.to) return false;
  if (o.kind == LsqKind::Angle && (!in(o.from) || o.from == o.at)) return false;
  return true;
}

// The regularised lower incomplete gamma function P(a, x).
double GammaP(double a, double x) {
  if (x <= 0) return 0;
  const double lead = std::exp(-x + a * std::log(x) - std::lgamma(a));
  if (x < a + 1) {
    double sum = 1 / a, term = sum;
    for (int n = 1; n < 1000 && std::fabs(term) > std::fabs(sum) * 1e-16; ++n) {
      term *= x / (a + n);
      sum += term;
    }
    return sum * lead;
  }
  // Lentz's continued fraction for Q(a, x).
  double b = x + 1 - a, c = 1e300, d = 1 / b, h = d;
  for (int i = 1; i < 1000; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < 1e-300) d = 1e-300;
    c = b + an / c;
    if (std::fabs(c) < 1e-300) c = 1e-300;
    d = 1 / d;
    const double del = d * c;
    h *= del;
    if (std::fabs(del - 1) < 1e-16) break;
  }
  return 1 - lead * h;
}

}  // namespace

double ChiSquareQuantile(double p, int k) {
  double lo = 0, hi = std::max(1.0, 10.0 * k);
  while (GammaP(k / 2.0, hi / 2) < p) hi *= 2;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (GammaP(k / 2.0, mid / 2) < p ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

double ObservationSigma(const std::vector<LsqPoint>& points, const LsqObservation& o,
                        const LsqWeights& w) {
  const auto xy = [&](int i) {
    const LsqPoint& p = points[static_cast<size_t>(i)];
    return Xy{p.north, p.east};
  };
  const double ci2 = w.instrumentCentring * w.instrumentCentring;
  const double ct2 = w.targetCentring * w.targetCentring;
  const double sa = w.angleSeconds * kSecond;
  const double dTo = Length(xy(o.at), xy(o.to));
  switch (o.kind) {
    case LsqKind::Distance: {
      const double ppm = w.distancePpm * 1e-6 * dTo;
      return std::sqrt(w.distanceConstant * w.distanceConstant + ppm * ppm + ci2 + ct2);
    }
    case LsqKind::Azimuth:
      return std::sqrt(sa * sa + (ci2 + ct2) / (dTo * dTo));
    case LsqKind::Angle: {
      const double dFrom = Length(xy(o.at), xy(o.from));
      const double across = Length(xy(o.from), xy(o.to));
      const double targets = ct2 / (dFrom * dFrom) + ct2 / (dTo * dTo);
      const double instrument = ci2 * across * across / (dFrom * dFrom * dTo * dTo);
      return std::sqrt(sa * sa + targets + instrument);
    }
  }
  return 0;
}

LsqResult AdjustLeastSquares(const std::vector<LsqPoint>& points,
                             const std::vector<LsqObservation>& observations,
                             const LsqWeights& weights) {
  LsqResult r;
  for (const LsqObservation& o : observations) {
    if (!Refers(points, o)) {
      r.status = LsqStatus::BadReference;
      return r;
    }
  }
  // The unknowns: N and E of every point that is not fixed.
  std::vector<int> column(points.size(), -1);
  int unknowns = 0;
  for (size_t i = 0; i < points.size(); ++i)
    if (!points[i].fixed) {
      column[i] = unknowns;
      unknowns += 2;
    }
  const int count = static_cast<int>(observations.size());
  r.redundancy = count - unknowns;
  if (r.redundancy <= 0) {
    r.status = LsqStatus::NoRedundancy;
    return r;
  }
  std::vector<Xy> xy;
  for (const LsqPoint& p : points) xy.push_back({p.north, p.east});
  Eigen::VectorXd sigma(count), weight(count);
  for (int i = 0; i < count; ++i) {
    sigma[i] = ObservationSigma(points, observations[static_cast<size_t>(i)], weights);
    if (!(sigma[i] > 0) || !std::isfinite(sigma[i])) {
      r.status = LsqStatus::BadReference;
      return r;
    }
    weight[i] = 1 / (sigma[i] * sigma[i]);
  }

  Eigen::MatrixXd a(count, unknowns);
  Eigen::VectorXd misfit(count);
  const auto build = [&] {
    a.setZero();
    for (int i = 0; i < count; ++i) {
      const LsqObservation& o = observations[static_cast<size_t>(i)];
      const Linear l = Linearise(xy, o);
      misfit[i] = Misfit(o, l.value);
      const auto put = [&](int point, const double d[2]) {
        const int c = column[static_cast<size_t>(point)];
        if (c < 0) return;
        a(i, c) += d[0];
        a(i, c + 1) += d[1];
      };
      put(o.at, l.dAt);
      put(o.to, l.dTo);
      if (o.kind == LsqKind::Angle) put(o.from, l.dFrom);
    }
  };

  Eigen::MatrixXd qxx;
  for (;;) {
    build();
    const Eigen::MatrixXd n = a.transpose() * weight.asDiagonal() * a;
    Eigen::FullPivLU<Eigen::MatrixXd> lu(n);
    // Relative to the largest pivot, so that the units of the network do not matter.
    lu.setThreshold(1e-12);
    if (lu.rank() < unknowns) {
      r.status = LsqStatus::Singular;
      return r;
    }
    const Eigen::VectorXd dx = lu.solve(a.transpose() * weight.asDiagonal() * misfit);
    for (size_t i = 0; i < points.size(); ++i) {
      const int c = column[i];
      if (c < 0) continue;
      xy[i].n += dx[c];
      xy[i].e += dx[c + 1];
    }
    ++r.iterations;
    if (dx.cwiseAbs().maxCoeff() < kConverged) {
      build();
      qxx = (a.transpose() * weight.asDiagonal() * a).inverse();
      break;
    }
    if (r.iterations >= kMaxIterations) {
      r.status = LsqStatus::NotConverged;
      return r;
    }
  }

  // v = adjusted - observed.
  const Eigen::VectorXd v = -misfit;
  r.sumSquares = v.dot(weight.asDiagonal() * v);
  r.referenceSd = std::sqrt(r.sumSquares / r.redundancy);
  r.chiLower = ChiSquareQuantile(0.025, r.redundancy);
  r.chiUpper = ChiSquareQuantile(0.975, r.redundancy);
  r.chiPass = r.sumSquares > r.chiLower && r.sumSquares < r.chiUpper;

  const Eigen::MatrixXd qll = a * qxx * a.transpose();
  for (int i = 0; i < count; ++i) {
    LsqObservationResult o;
    o.sigma = sigma[i];
    o.residual = v[i];
    const double qvv = sigma[i] * sigma[i] - qll(i, i);
    if (qvv > kRedundancyFloor * sigma[i] * sigma[i]) {
      o.standardised = v[i] / std::sqrt(qvv);
      o.hasStandardised = true;
    }
    r.observations.push_back(o);
  }

  const double variance = r.referenceSd * r.referenceSd;
  for (size_t i = 0; i < points.size(); ++i) {
    LsqPointResult p;
    p.north = xy[i].n;
    p.east = xy[i].e;
    const int c = column[i];
    if (c >= 0) {
      const double snn = variance * qxx(c, c), see = variance * qxx(c + 1, c + 1);
      const double sne = variance * qxx(c, c + 1);
      p.sNorth = std::sqrt(snn);
      p.sEast = std::sqrt(see);
      const double mean = (snn + see) / 2, half = std::hypot((snn - see) / 2, sne);
      p.semiMajor = kEllipse95 * std::sqrt(mean + half);
      p.semiMinor = kEllipse95 * std::sqrt(std::max(0.0, mean - half));
      double az = 0.5 * std::atan2(2 * sne, snn - see) * 180 / std::numbers::pi;
      if (az < 0) az += 180;
      p.majorAzimuth = az;
    }
    r.points.push_back(p);
  }
  return r;
}

}  // namespace platrix
