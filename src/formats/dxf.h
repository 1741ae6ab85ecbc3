// A job as a DXF drawing that CAD programs open: each layer with its line type and plot colour,
// every point as an insert of the block POINT with its number, elevation and description as
// attributes (and a bare POINT on the layer PNTS), every line as a LINE and every curve as an
// ARC, linework whose ends have elevations also as 3D polylines on the layer's "-3D" layer, in
// feet, with the extents of the job.
#pragma once

#include <string>

#include "core/store.h"

namespace platrix {

// The DXF layer name of layer 1..7: the name without its padding, in upper case, with every
// character a release 12 name cannot hold turned into "_", "LAYERn" for a blank name, and
// "_n" added when an earlier layer already took the name.
std::string DxfLayerName(const Store& store, int layer);

// The drawing of a store, made in memory.
std::string DxfDrawing(const Store& store);

}  // namespace platrix
