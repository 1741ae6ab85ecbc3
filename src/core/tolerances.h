// Every tolerance and limit the computations and the readers work to, in one place, so that a
// change to one is made knowingly and seen beside the others.
#pragma once

#include <chrono>
#include <cstddef>

namespace platrix {

// ---- Geometry

// How far a computed point may lie off the lines it was computed from.
inline constexpr double kOnLineTolerance = 0.01;

// Two directions this close to the same or to opposite ways are one line: with the program's
// pi a sine never comes out 0 there (sin 180 is -4.1E-10), so the test is on the angle.
inline constexpr double kStraightTolerance = 1e-6;  // degrees, far below a typed tenth of a second

// Two radius distances further apart than this do not describe one curve; the figure is
// meant to pass the rounding of coordinates typed to the hundredth of a foot.
inline constexpr double kRadiusTolerance = 0.015;

// The linework editor's curve: two ends whose distances from the centre, in plot units
// (thousands of feet), agree within 0.1 foot lie on one circle.
inline constexpr float kPlotRadiusTolerance = 0.0001f;

// Two chord slopes closer than this are one line (circle through three points).
inline constexpr double kSlopeTolerance = 1e-9;

// A distance within this of the offset of B from the bearing line touches it once.
inline constexpr double kTouchTolerance = 0.001;

// The slide of a predetermined area is found by iteration to within 0.05 square feet in at
// most 200 steps.
inline constexpr int kSlideSteps = 200;
inline constexpr double kSlideTolerance = 0.05;

// ---- The store

// The most points a store is ever sized for, whatever the free memory.
inline constexpr int kMaxPtsLimit = 4000;

// ---- Sharing a job with other programs

// How long a program waits for another one's lock on a job before it gives up.
inline constexpr std::chrono::milliseconds kLockWait{3000};

// ---- What a reader takes in

// The most a coordinate or layer file may hold. A full store of 4000 points with full line
// and curve lists is well under a megabyte; a larger file is not a job (or not one the store
// could hold), and a device that never ends must not grow memory without end.
inline constexpr size_t kMaxJobFileBytes = 16u << 20;

// The most an exchange file may hold: a few megabytes are tens of thousands of records, far
// more than the store takes, even from programs that write wide numbers and long texts.
inline constexpr size_t kMaxExchangeBytes = 16u << 20;

// The transfer file is two short lines; anything much larger is not a transfer file.
inline constexpr size_t kMaxTransferBytes = 4 * 1024;

}  // namespace platrix
