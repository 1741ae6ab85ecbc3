// "Curve stakeout" (deflections and chords, or tangent offsets, along a curve) and "Radial
// stakeout" (angle right and distance from a setup to a range of points). Neither creates
// points.
#pragma once

namespace platrix {

class App;

void CurveStakeout(App& app);
void RadialStakeout(App& app);

}  // namespace platrix
