// The intersection commands of the Cogo menu: a new point between two known points from two
// bearings (CmdMode 311), a bearing and a distance (312) or two distances (313).
#pragma once

namespace platrix {

class App;

void BearingBearingInter(App& app);
void BearingDistanceInter(App& app);
void DistanceDistanceInter(App& app);

}  // namespace platrix
