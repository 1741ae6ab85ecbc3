// A least-squares adjustment of a horizontal survey as pure arithmetic: unknown and fixed
// points, observed distances, turned angles and azimuths with their a priori standard errors,
// solved by iterated Gauss-Newton on the linearised observation equations. Residuals and their
// standardised values, the reference standard deviation and its chi-square test, the
// adjusted points' standard errors and 95 % error ellipses. No screen, store or files.
#pragma once

#include <vector>

namespace platrix {

struct LsqPoint {
  double north = 0, east = 0;  // fixed: the known position; else the approximate one
  bool fixed = false;
};

enum class LsqKind {
  Distance,  // horizontal, at -> to, feet
  Angle,     // turned clockwise at `at` from `from` to `to`, radians
  Azimuth,   // at -> to, radians clockwise from north
};

struct LsqObservation {
  LsqKind kind = LsqKind::Distance;
  int at = 0, from = 0, to = 0;  // indices into the points
  double value = 0;
};

// A priori standard errors.
struct LsqWeights {
  double angleSeconds = 5;
  double distanceConstant = 0.01;  // feet
  double distancePpm = 5;
  double instrumentCentring = 0.005;  // feet
  double targetCentring = 0.005;      // feet

  bool operator==(const LsqWeights&) const = default;
};

enum class LsqStatus {
  Solved,
  NoRedundancy,  // no more observations than unknowns
  Singular,      // a point fixed by nothing
  BadReference,  // an observation names no point, or a point onto itself
  NotConverged,
};

struct LsqObservationResult {
  double sigma = 0;     // a priori, in the observation's unit
  double residual = 0;  // adjusted minus observed
  // residual / its own standard error; 0 with `standardised` false when the observation has
  // no redundancy of its own (its residual is always 0)
  double standardised = 0;
  bool hasStandardised = false;
};

struct LsqPointResult {
  double north = 0, east = 0;
  double sNorth = 0, sEast = 0;  // standard errors, scaled by the reference variance
  // The 95 % error ellipse: semi-axes in feet and the azimuth of the semi-major one in
  // degrees, 0 to 180.
  double semiMajor = 0, semiMinor = 0, majorAzimuth = 0;
};

struct LsqResult {
  LsqStatus status = LsqStatus::Solved;
  int iterations = 0;
  int redundancy = 0;
  std::vector<LsqObservationResult> observations;
  std::vector<LsqPointResult> points;  // every point, the fixed ones as given (errors 0)
  double sumSquares = 0;               // v'Pv
  double referenceSd = 0;              // sqrt(v'Pv / redundancy)
  // The test of v'Pv against the chi-square distribution with `redundancy` degrees of
  // freedom, two-tailed at 95 %.
  double chiLower = 0, chiUpper = 0;
  bool chiPass = false;
};

// The 95 % ellipse factor: sqrt of the chi-square 95 % point with 2 degrees of freedom.
inline constexpr double kEllipse95 = 2.4477468306808161;

// A priori standard error of one observation from the approximate positions.
double ObservationSigma(const std::vector<LsqPoint>& points, const LsqObservation& o,
                        const LsqWeights& w);

LsqResult AdjustLeastSquares(const std::vector<LsqPoint>& points,
                             const std::vector<LsqObservation>& observations,
                             const LsqWeights& weights);

// The p-quantile of the chi-square distribution with k degrees of freedom (k >= 1).
double ChiSquareQuantile(double p, int k);

}  // namespace platrix
