// The coordinate file (.QPF) and the layer file (.LAY) as bytes. The companion programs read
// the same files, so the writers are byte-exact and the readers accept what they write; the
// commands around them open, close and name the files.
#pragma once

#include <cstddef>
#include <string>

#include "core/store.h"

#include "core/tolerances.h"

namespace platrix {

// The coordinate file of the store. Inner blanks of the descriptions written are turned into
// "." in the store as well, so that the store keeps what the file says.
std::string WriteQpf(Store& store);

// The layer file: the NET and CONTOUR linetypes, the seven layers, and the layer runs.
std::string WriteLay(const Store& store);

// Reads a layer file into the store. A load takes the names and linetypes; a merge reads
// and ignores them. Both apply the layer runs. Either form is read: the current one (first
// field "NET") and the older one of seven names without linetypes. The caller runs
// BuildPlotList afterwards, also when there is no layer file.
void ReadLay(const std::string& bytes, Store& store, bool merge);

struct QpfReadResult {
  // A point number above MaxPts stopped the reading; the points before it stay, and the
  // elevations, lines and curves of the file were not read.
  bool Truncated = false;
  // A line or curve of the file found its list full: the store holds less than the file.
  bool ListFull = false;
  // Records, lines and curves left out because they name numbers outside the store, were
  // cut short by the end of the file, or found the list full.
  int Dropped = 0;
  // The coordinate section ran to its end record ("0 0 0"): the file has the shape of a job,
  // even one that holds no point.
  bool CoordinatesEnded = false;
};

// Reads a coordinate file into the store as it is: a load resets the store first, a merge
// does not. Lines and curves are appended without a duplicate test.
QpfReadResult ReadQpf(const std::string& bytes, Store& store);

}  // namespace platrix
