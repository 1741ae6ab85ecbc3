// The coordinate store: numbered points, the lines and curves drawn between them, and the
// layer table. One object for the whole run, passed by reference; every operation guards its
// point and slot numbers, since they come from typing and from files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/filestamp.h"
#include "core/rawbook.h"
#include "core/tolerances.h"

namespace platrix {

// Northing 0 means "no point", and the coordinate file keeps eight decimals: a northing that
// would be written as 0.00000000 (or is not a finite number) cannot be a point.
inline bool StorableNorthing(double northing) {
  return northing == northing && northing - northing == 0 &&
         (northing >= 5e-9 || northing <= -5e-9);
}

inline constexpr int kDescriptionWidth = 12;
inline constexpr int kLayerNameWidth = 9;
inline constexpr int kUserLayers = 7;  // layers 1..7; slots 8 (NET) and 9 (CONTOUR) hold linetypes
inline constexpr int kLayerSlots = 9;
inline constexpr int kLinetypes = 6;
inline constexpr int kPlotSwitches = 5;
inline constexpr int kPlotListEntries = 15;

// Code page 437 characters the store's texts are drawn with.
inline constexpr char kCheckMark = '\xFB';   // 251
inline constexpr char kHorizontal = '\xC4';  // 196
inline constexpr char kMiddleDot = '\xFA';   // 250

// Linetypes 1..6 (index 0 unused): the dash mask, applied from its top bit along a line and
// repeating every 16 pixels, and the 12-character sample shown in the pick list.
inline constexpr std::array<uint16_t, kLinetypes + 1> LinetypeMask = {
    0, 0xFFFF, 0xFFFC, 0xEEEE, 0xFFF6, 0xFFB6, 0xAAAA};
inline constexpr std::array<std::string_view, kLinetypes + 1> LinetypeSample = {
    "",
    " \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
    " \xC4\xC4\xC4\xC4\xC4 \xC4\xC4\xC4\xC4\xC4",
    " \xC4 \xC4 \xC4 \xC4 \xC4 \xC4",
    " \xC4\xC4\xC4\xC4 \xC4 \xC4\xC4\xC4\xC4",
    " \xC4\xC4\xC4 \xC4 \xC4 \xC4\xC4\xC4",
    " \xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA"};

// Layers 1..7 (index 0 unused): names as the program ships them, and the colour words of the
// plot label list (the colour of a layer is its number).
inline constexpr std::array<std::string_view, kUserLayers + 1> DefaultLayerName = {
    "", "CONTROL  ", "TOPO     ", "BOUNDARY ", "EASEMENT ", "STREET   ", "BUILDING ", "UTILITY  "};
inline constexpr std::array<std::string_view, kUserLayers + 1> LayerColourWord = {
    "", " (blue)", " (green)", " (cyan)", " (red)", " (magen)", " (brown)", " (white)"};

// Cuts or blank-pads a text to exactly `width` characters.
std::string PadText(std::string_view text, size_t width);

// One number of the point table. The coordinates and their plot copies are written together
// through Store::SetCoordinates only, so that the copies always equal the coordinates / 1000.
class PointRecord {
 public:
  double Northing() const { return northing_; }  // 0 = the number holds no point
  double Easting() const { return easting_; }
  float PlotNorthing() const { return plotNorthing_; }
  float PlotEasting() const { return plotEasting_; }

  float Elevation = 0.0f;                                         // 0 when none was given
  std::string Description = std::string(kDescriptionWidth, ' ');  // always 12, blank-padded
  // Whether the description counts as one: the files leave out a description that begins
  // with a blank (or a NUL) as none.
  bool Described() const {
    return !Description.empty() && Description.front() != ' ' && Description.front() != '\0';
  }
  int16_t Layer = 0;  // 1..7; 0 = deleted or never stored

 private:
  friend class Store;
  double northing_ = 0.0;
  double easting_ = 0.0;
  float plotNorthing_ = 0.0f;
  float plotEasting_ = 0.0f;
};

// Slots 0..MaxPts; slot 0 is never used. A live line has both ends > 0, a deleted one -1 in
// both. Lines have no direction.
struct LineTable {
  std::vector<int16_t> FromPt;
  std::vector<int16_t> ToPt;
  int NextLine = 1;  // next free slot; never moves back until the list is re-created
};

// Slots 0..MaxPts; slot 0 is never used and the list is full at MaxPts - 1 curves. A live
// curve has all three fields > 0, a deleted one -1 in all three. RadiusPt is the centre.
struct CurveTable {
  std::vector<int16_t> StartPt;
  std::vector<int16_t> RadiusPt;
  std::vector<int16_t> EndPt;
  int NextCurve = 1;
};

class Store {
 public:
  // The capacity is fixed here for the whole run: at most 4000, at least 0.
  explicit Store(int maxPts);

  const int MaxPts;

  // Sized MaxPts + 1 and never resized (Reset re-creates them at the same size): index them
  // only with numbers checked by ValidNumber, or use the operations below.
  std::vector<PointRecord> PointTable;
  LineTable LineList;
  CurveTable CurveList;

  std::array<std::string, kUserLayers + 1> LayerName;      // 1..7, each 9 characters
  std::array<int16_t, kLayerSlots + 1> LayerLinetype{};    // 1..9, each 1..6
  std::array<bool, kUserLayers + 1> LayerVisible{};        // 1..7
  std::array<bool, kPlotSwitches + 1> PlotShow{};          // 1..5
  std::array<std::string, kPlotListEntries + 1> PlotList;  // 1..15, code page 437
  // The observations the points were computed from, saved with the job as its raw file.
  RawBook Raw;

  int CurLayer = 1;     // 1..7, the layer given to new points
  int CurPt = 0;        // the current point, 0 when none
  int HighPt = 0;       // highest number stored since the last Reset; deleting never lowers it
  std::string CurFile;  // "NAME.QPF" in upper case, empty when none
  // The host path of the file CurFile was last loaded from or saved to; empty when CurFile came
  // from elsewhere (an import), so that a save under that name is a new file.
  std::string CurFileHost;
  // That file and its layer file as they were on the disk then, to tell whether another
  // program has changed them since.
  std::vector<FileStamp> CurFileStamps;
  bool PlotRescale = true;

  // 1 <= n <= MaxPts.
  bool ValidNumber(int n) const { return n >= 1 && n <= MaxPts; }
  // False outside 1..MaxPts, so callers may ask about any typed number.
  bool PointExists(int n) const;

  // Writes northing, easting and both plot copies of n in one step. Leaves HighPt alone.
  void SetCoordinates(int n, double northing, double easting);
  // The description of n cut or padded to 12 characters.
  void SetDescription(int n, std::string_view text);
  // The name of layer 1..7 without leading blanks, cut or padded to 9 characters; commas,
  // control characters and NUL become ".", since names come from files the program did not
  // write.
  void SetLayerName(int layer, std::string_view name);

  // The store step every command ends with: CurPt, the layer, the typed description when the
  // description toggle is on, the coordinates, HighPt. The elevation is left as it was.
  // False (nothing changed) for a number outside 1..MaxPts.
  bool StorePoint(int n, double northing, double easting, bool descriptionToggleOn,
                  std::string_view typedDescription);

  // Adds the line a-b unless a and b are the same point, it is there in either direction, an
  // end lies outside 1..MaxPts, or the list is full (NextLine past MaxPts). True when added.
  bool AddLine(int a, int b);
  // Adds a curve unless its ends are the same point, the same centre with the same ends in
  // either order is there, a number lies outside 1..MaxPts, or the list is full (NextCurve at
  // MaxPts).
  bool AddCurve(int start, int radius, int end);
  bool HasLine(int a, int b) const;
  bool HasCurve(int start, int radius, int end) const;
  // Every copy of the line a-b in either direction (of the curve with this centre and these
  // ends in either order) is marked deleted; the number marked, 0 when there was none.
  int EraseLine(int a, int b);
  int EraseCurve(int start, int radius, int end);
  bool LineListFull() const { return LineList.NextLine > MaxPts; }
  bool CurveListFull() const { return CurveList.NextCurve >= MaxPts; }

  // The file reader's appends: no duplicate test, but the same number and capacity guards.
  bool AppendLine(int a, int b);
  bool AppendCurve(int start, int radius, int end);

  // Every line and curve that uses n is marked deleted (-1).
  void RemovePointReferences(int n);
  // Every line and curve end at `from` is moved to `to` (renumbering), and so is every
  // observation that names `from`.
  void MovePointReferences(int from, int to);
  // Empties the record of n only: its lines and curves are left as they are.
  void ClearPoint(int n);
  // Empties n and everything drawn to it; CurPt becomes 0 when it was n. HighPt stays. The
  // observations that name n are kept, marked as naming a deleted point.
  void DeletePoint(int n);
  // Copies point `from` whole (coordinates, elevation, description, layer) to `to`, raising
  // HighPt; lines and curves stay where they are.
  void CopyPoint(int from, int to);

  // The store part of RESET and LOAD: everything emptied at the same capacity, the raw
  // observations too. Layer names, linetypes, visibility and the plot switches stay.
  void Reset();

  // The plot label list from the layer names, with every layer and plot switch turned on.
  void BuildPlotList();

  // What a saved job would hold (points, lines, curves, layer names and linetypes, the raw
  // observations), as one number: the store has unsaved work when it differs from the one
  // taken at the last load or save. Compared rather than tracked, so no command can forget to
  // report a change.
  uint64_t ContentHash() const;
  void MarkSaved() { savedHash_ = ContentHash(); }
  bool Unsaved() const { return HighPt > 0 && ContentHash() != savedHash_; }

 private:
  uint64_t savedHash_ = 0;
};

}  // namespace platrix
