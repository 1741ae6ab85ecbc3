// The circle commands of the Cogo menu: the circle through three points, the curve inscribed
// between two tangents, and the tangent from a point to a circle (CmdMode 314).
#pragma once

namespace platrix {

class App;

void ThreePointCircle(App& app);
void InscribeCurve(App& app);
void TangentToCurve(App& app);

}  // namespace platrix
