// The offset commands of the Cogo menu: stations and offsets of points from a base line, and
// the corner where lines parallel to the two legs of an angle meet.
#pragma once

namespace platrix {

class App;

void NinetyOffsets(App& app);
void OffsetIntersection(App& app);

}  // namespace platrix
