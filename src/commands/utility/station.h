// "Station line" and "Station curve": points laid out by station and offset along a line or
// a circular curve, at an interval or one typed station at a time.
#pragma once

namespace platrix {

class App;

void StationLine(App& app);
void StationCurve(App& app);

}  // namespace platrix
