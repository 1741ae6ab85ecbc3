// The contours of a contour drawing read back: the polylines on the two contour layers of the
// DXF drawing cont writes beside a job (3D polylines, their vertices at the contour's
// elevation), and the light and old-style 2D polylines other programs put on those layers.
// Pure: the bytes in, the contours or the line where the drawing is damaged out.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platrix {

inline constexpr const char* kContourMinorLayer = "CONTOUR-MINOR";
inline constexpr const char* kContourIndexLayer = "CONTOUR-INDEX";
// The name cont offers for the drawing and plot looks for beside a job: JOB-CONT.DXF.
inline constexpr const char* kContourFileTail = "-CONT.DXF";

// The elevation as a contour label and a report give it: to two decimals with trailing zeros
// cut ("105", "102.5", "100.25").
std::string ElevationText(double elevation);

struct DxfContour {
  double elevation = 0;
  bool index = false;                         // on the index layer
  bool closed = false;                        // the last point joins the first (not repeated)
  std::vector<std::array<double, 2>> points;  // x easting, y northing, in feet
};

enum class DxfContourRefusal {
  None,
  NotDxf,   // no group codes, or no SECTION to begin with
  Damaged,  // cut short, a group out of place, a number that is none or out of bounds
};

struct DxfContourRead {
  DxfContourRefusal refusal = DxfContourRefusal::None;
  size_t line = 0;  // with a refusal: the line of the file (from 1) where it was found
  std::vector<DxfContour> contours;
};

// Every polyline of two points or more on CONTOUR-MINOR or CONTOUR-INDEX (letter case
// ignored) in the ENTITIES section; every other entity is passed over. A refusal gives no
// contours. A figure beyond a thousand million feet is refused as damage.
DxfContourRead ReadDxfContours(std::string_view bytes);

}  // namespace platrix
