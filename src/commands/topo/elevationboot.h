// The elevation boot: a constant added to the elevations of a range of points, to move a
// survey run on an assumed datum onto the true one.
#pragma once

namespace platrix {

class App;

// Topo menu item 4. Points without an elevation and missing numbers are passed over.
void ElevBoot(App& app);

}  // namespace platrix
