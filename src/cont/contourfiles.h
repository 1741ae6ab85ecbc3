// The surface and its contours as files for CAD and civil software: a DXF drawing (contours as
// 3D polylines at their elevations, index contours labelled, the triangles as 3D faces) and a
// LandXML 1.2 surface (points, faces and breaklines, in US survey feet).
#pragma once

#include <string>
#include <vector>

#include "cont/contours.h"
#include "cont/surface.h"
#include "formats/dxfcontours.h"

namespace platrix {

// The contour layers are formats/dxfcontours' kContourMinorLayer and kContourIndexLayer, the
// ones plot reads the drawing back by; the triangles go on their own.
inline constexpr const char* kTinLayer = "TIN";

struct DrawingOptions {
  bool triangles = true;        // the TIN as 3DFACEs
  double labelSpacing = 200.0;  // feet between labels along an index contour; 0 = no labels
  double textHeight = 0;        // 0: a hundred-and-fiftieth of the surface's width
};

// Where the labels of a contour go: every `spacing` feet along it, the first half a spacing
// from its start (a contour shorter than a spacing gets one at its middle), each turned along
// the contour and kept upright (its angle in -90..90 degrees).
struct LabelPlace {
  double x = 0, y = 0, degrees = 0;
};
std::vector<LabelPlace> LabelPlaces(const Contour& contour, double spacing);

std::string ContourDrawing(const Surface& surface, const std::vector<Contour>& contours,
                           const DrawingOptions& options);

// `name` is the surface's name in the file (the job's); `date` ("2027-01-02") and `time`
// ("06:30:00") say when it was made.
std::string LandXmlSurface(const Surface& surface, const std::string& name, const std::string& date,
                           const std::string& time);

}  // namespace platrix
