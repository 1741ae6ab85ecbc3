// The topography commands that shoot from an instrument setup on a known point: the traverse
// with elevations, in which each foresight becomes the next setup, and radial topography and
// stadia reduction, in which every shot is taken from the same setup and backsight. Each point
// is stored with its northing, easting, elevation and description.
#pragma once

namespace platrix {

class App;

// Topo menu items 1 and 3: the traverse with elevations (CmdMode 51) and radial topography
// (CmdMode 53).
void TopoTraverse(App& app);

// Topo menu item 2: stadia shots (horizontal direction, vertical or zenith angle, stadia
// interval and rod) reduced to points from one setup.
void Stadia(App& app);

}  // namespace platrix
