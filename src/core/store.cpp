#include "core/store.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/fnv.h"

namespace platrix {
namespace {

// The plot copies are single precision; a coordinate beyond that range (only a damaged file
// can hold one) saturates instead of overflowing the conversion.
float ToSingle(double value) {
  if (!std::isfinite(value)) return 0.0f;
  return static_cast<float>(
      std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

}  // namespace

std::string PadText(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

Store::Store(int maxPts) : MaxPts(std::clamp(maxPts, 0, kMaxPtsLimit)) {
  for (int i = 1; i <= kUserLayers; ++i) LayerName[i] = std::string(DefaultLayerName[i]);
  for (int i = 1; i <= kLayerSlots; ++i) LayerLinetype[i] = 1;
  Reset();
  BuildPlotList();
}

bool Store::PointExists(int n) const {
  return ValidNumber(n) && PointTable[n].northing_ != 0.0;
}

void Store::SetCoordinates(int n, double northing, double easting) {
  if (!ValidNumber(n)) return;
  PointRecord& p = PointTable[n];
  p.northing_ = northing;
  p.easting_ = easting;
  p.plotNorthing_ = ToSingle(northing / 1000.0);
  p.plotEasting_ = ToSingle(easting / 1000.0);
}

void Store::SetDescription(int n, std::string_view text) {
  if (ValidNumber(n)) PointTable[n].Description = PadText(text, kDescriptionWidth);
}

void Store::SetLayerName(int layer, std::string_view name) {
  if (layer < 1 || layer > kUserLayers) return;
  // Leading blanks too: the layer file's reader drops them, so the name would change on reload.
  const size_t first = name.find_first_not_of(' ');
  std::string text =
      PadText(first == std::string_view::npos ? "" : name.substr(first), kLayerNameWidth);
  // The layer file is split at commas and read as text: a comma would shift every later field,
  // a NUL would make the whole file look like no text file at all.
  for (char& c : text)
    if (c == ',' || static_cast<unsigned char>(c) < 32) c = '.';
  LayerName[layer] = text;
}

bool Store::StorePoint(int n, double northing, double easting, bool descriptionToggleOn,
                       std::string_view typedDescription) {
  if (!ValidNumber(n) || !StorableNorthing(northing)) return false;
  CurPt = n;
  PointTable[n].Layer = static_cast<int16_t>(CurLayer);
  if (descriptionToggleOn) SetDescription(n, typedDescription);
  SetCoordinates(n, northing, easting);
  HighPt = std::max(HighPt, n);
  return true;
}

namespace {

// Whether slot i of the lines is a-b, in either direction.
bool IsLine(const LineTable& lines, int i, int a, int b) {
  const int from = lines.FromPt[static_cast<size_t>(i)];
  const int to = lines.ToPt[static_cast<size_t>(i)];
  return (from == a && to == b) || (from == b && to == a);
}

// Whether slot i of the curves has this centre and these ends, in either order.
bool IsCurve(const CurveTable& curves, int i, int start, int radius, int end) {
  const size_t k = static_cast<size_t>(i);
  if (curves.RadiusPt[k] != radius) return false;
  const int s = curves.StartPt[k];
  const int e = curves.EndPt[k];
  return (s == start && e == end) || (s == end && e == start);
}

}  // namespace

bool Store::HasLine(int a, int b) const {
  // The scan includes slot NextLine itself; it is bounded by the array so that a full list
  // (NextLine = MaxPts + 1) is still searched safely.
  const int last = std::min(LineList.NextLine, MaxPts);
  for (int i = 0; i <= last; ++i)
    if (IsLine(LineList, i, a, b)) return true;
  return false;
}

int Store::EraseLine(int a, int b) {
  const int last = std::min(LineList.NextLine, MaxPts);
  int found = 0;
  for (int i = 0; i <= last; ++i) {
    if (!IsLine(LineList, i, a, b)) continue;
    LineList.FromPt[static_cast<size_t>(i)] = LineList.ToPt[static_cast<size_t>(i)] = -1;
    ++found;
  }
  return found;
}

bool Store::AppendLine(int a, int b) {
  if (!ValidNumber(a) || !ValidNumber(b) || LineListFull()) return false;
  const int slot = LineList.NextLine;
  LineList.FromPt[slot] = static_cast<int16_t>(a);
  LineList.ToPt[slot] = static_cast<int16_t>(b);
  ++LineList.NextLine;
  return true;
}

bool Store::AddLine(int a, int b) {
  // A line from a point to itself draws nothing and only fills the list.
  if (a == b || HasLine(a, b)) return false;
  return AppendLine(a, b);
}

bool Store::HasCurve(int start, int radius, int end) const {
  const int last = std::min(CurveList.NextCurve, MaxPts);
  for (int i = 1; i <= last; ++i)
    if (IsCurve(CurveList, i, start, radius, end)) return true;
  return false;
}

int Store::EraseCurve(int start, int radius, int end) {
  const int last = std::min(CurveList.NextCurve, MaxPts);
  int found = 0;
  for (int i = 1; i <= last; ++i) {
    if (!IsCurve(CurveList, i, start, radius, end)) continue;
    const size_t k = static_cast<size_t>(i);
    CurveList.StartPt[k] = CurveList.RadiusPt[k] = CurveList.EndPt[k] = -1;
    ++found;
  }
  return found;
}

bool Store::AppendCurve(int start, int radius, int end) {
  if (!ValidNumber(start) || !ValidNumber(radius) || !ValidNumber(end) || CurveListFull())
    return false;
  const int slot = CurveList.NextCurve;
  CurveList.StartPt[slot] = static_cast<int16_t>(start);
  CurveList.RadiusPt[slot] = static_cast<int16_t>(radius);
  CurveList.EndPt[slot] = static_cast<int16_t>(end);
  ++CurveList.NextCurve;
  return true;
}

bool Store::AddCurve(int start, int radius, int end) {
  // Nor does a curve that ends where it starts.
  if (start == end || HasCurve(start, radius, end)) return false;
  return AppendCurve(start, radius, end);
}

void Store::RemovePointReferences(int n) {
  // Only real numbers: n = 0 would match the empty slot at NextLine and mark it.
  if (!ValidNumber(n)) return;
  const int lastCurve = std::min(CurveList.NextCurve, MaxPts);
  for (int i = 0; i <= lastCurve; ++i) {
    if (CurveList.StartPt[i] == n || CurveList.RadiusPt[i] == n || CurveList.EndPt[i] == n) {
      CurveList.StartPt[i] = CurveList.RadiusPt[i] = CurveList.EndPt[i] = -1;
    }
  }
  const int lastLine = std::min(LineList.NextLine, MaxPts);
  for (int i = 0; i <= lastLine; ++i) {
    if (LineList.FromPt[i] == n || LineList.ToPt[i] == n) {
      LineList.FromPt[i] = LineList.ToPt[i] = -1;
    }
  }
}

void Store::MovePointReferences(int from, int to) {
  // Slot NextLine (or NextCurve) is empty and holds 0s: only real numbers are moved.
  if (!ValidNumber(from) || !ValidNumber(to)) return;
  const int16_t target = static_cast<int16_t>(to);
  const int lastLine = std::min(LineList.NextLine, MaxPts);
  for (int i = 0; i <= lastLine; ++i) {
    if (LineList.FromPt[i] == from) LineList.FromPt[i] = target;
    if (LineList.ToPt[i] == from) LineList.ToPt[i] = target;
  }
  const int lastCurve = std::min(CurveList.NextCurve, MaxPts);
  for (int i = 0; i <= lastCurve; ++i) {
    if (CurveList.RadiusPt[i] == from) CurveList.RadiusPt[i] = target;
    if (CurveList.StartPt[i] == from) CurveList.StartPt[i] = target;
    if (CurveList.EndPt[i] == from) CurveList.EndPt[i] = target;
  }
  Raw.MoveReferences(from, to);
}

void Store::ClearPoint(int n) {
  if (!ValidNumber(n)) return;
  SetCoordinates(n, 0.0, 0.0);
  PointRecord& p = PointTable[n];
  p.Elevation = 0.0f;
  p.Layer = 0;
  p.Description = std::string(kDescriptionWidth, ' ');
}

void Store::DeletePoint(int n) {
  if (!ValidNumber(n)) return;
  ClearPoint(n);
  RemovePointReferences(n);
  Raw.MarkDeleted(n);
  if (CurPt == n) CurPt = 0;
}

void Store::CopyPoint(int from, int to) {
  if (!ValidNumber(from) || !ValidNumber(to)) return;
  PointTable[to] = PointTable[from];
  HighPt = std::max(HighPt, to);
}

void Store::Reset() {
  const size_t slots = static_cast<size_t>(MaxPts) + 1;
  PointTable.assign(slots, PointRecord{});
  LineList.FromPt.assign(slots, 0);
  LineList.ToPt.assign(slots, 0);
  LineList.NextLine = 1;
  CurveList.StartPt.assign(slots, 0);
  CurveList.RadiusPt.assign(slots, 0);
  CurveList.EndPt.assign(slots, 0);
  CurveList.NextCurve = 1;
  Raw.Clear();
  CurPt = 0;
  HighPt = 0;
  CurLayer = 1;
  CurFileHost.clear();
  CurFileStamps.clear();
  savedHash_ = 0;
  CurFile.clear();
  PlotRescale = true;
}

void Store::BuildPlotList() {
  const std::string mark = std::string(1, kCheckMark) + " ";
  PlotList[1] = mark + "POINT CROSS";
  PlotList[2] = mark + "POINT NUMBER";
  PlotList[3] = "  ELEVATION";
  PlotList[4] = "  DESCRIPTION";
  PlotList[5] = mark + "LINE/CURVE";
  PlotList[6] =
      std::string(2, kHorizontal) + "\xB4" + " User Named " + "\xC3" + std::string(2, kHorizontal);
  for (int layer = 1; layer <= kUserLayers; ++layer) {
    PlotList[6 + layer] = mark + LayerName[layer] + std::string(LayerColourWord[layer]);
    LayerVisible[layer] = true;
  }
  PlotList[14] = std::string(18, kHorizontal);
  PlotList[15] = "< OK >";
  for (int i = 1; i <= kPlotSwitches; ++i) PlotShow[i] = true;
}

namespace {}  // namespace

uint64_t Store::ContentHash() const {
  Fnv f;
  for (int n = 1; n <= MaxPts; ++n) {
    const PointRecord& p = PointTable[static_cast<size_t>(n)];
    if (p.Northing() == 0 && p.Layer == 0) continue;
    f.Add(n);
    f.Add(p.Northing());
    f.Add(p.Easting());
    f.Add(p.Elevation);
    f.Add(p.Description);
    f.Add(p.Layer);
  }
  for (int i = 1; i < LineList.NextLine && i <= MaxPts; ++i) {
    f.Add(LineList.FromPt[static_cast<size_t>(i)]);
    f.Add(LineList.ToPt[static_cast<size_t>(i)]);
  }
  for (int i = 1; i < CurveList.NextCurve && i <= MaxPts; ++i) {
    f.Add(CurveList.StartPt[static_cast<size_t>(i)]);
    f.Add(CurveList.RadiusPt[static_cast<size_t>(i)]);
    f.Add(CurveList.EndPt[static_cast<size_t>(i)]);
  }
  for (const std::string& name : LayerName) f.Add(name);
  for (int16_t t : LayerLinetype) f.Add(t);
  f.Add(Raw.Hash());
  return f.Value();
}

}  // namespace platrix
