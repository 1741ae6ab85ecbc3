#include "formats/jobfile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/numtext.h"
#include "core/text.h"

// What the readers do with what this program never writes (the companion programs and hand
// edits can leave anything in a file): nothing is ever written outside the store, and what was
// read before a fault stays.
// - A field that is not a number reads as 0, as every number the program reads; a "%" before a
//   number (the mark of a value too wide for its mask) is passed over and the value taken, so a
//   northing of ten million feet comes back as written.
// - An elevation record without a description gets a blank one (the next line is not taken
//   for it). A record cut short by the end of the file is left out; the end of the file ends every
//   section. A Ctrl-Z ends the file, as DOS editors leave one behind.
// - A coordinate record with a negative number is left out and reading goes on (only a number
//   above MaxPts stops the reading, with the truncation notice).
// - An elevation record whose number lies outside 1..MaxPts is left out.
// - A line or curve naming a number outside 1..MaxPts, or finding its list full, is left out;
//   a bad number in a line chain breaks the chain there. -999 anywhere in the line section ends
//   it, so a chain left open before it does not swallow the curves.
// - A layer run with a layer outside 0..7 is left out, and a linetype outside 1..6 leaves the
//   slot's linetype as it was: both are indexes into tables elsewhere. Runs are clipped to
//   1..MaxPts. Names are cut to 9 characters.

namespace platrix {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kEndOfFile = '\x1A';

// Point numbers as the program keeps them: whole, and far from any overflow once clipped.
int ToNumber(double value) {
  return static_cast<int>(std::clamp<long>(RoundHalfEven(value), -1000000, 1000000));
}

float ToSingle(double value) {
  return static_cast<float>(
      std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// The fields of a sequential file: split at commas and line ends, numbers also at blanks;
// leading blanks of a field are skipped and a text loses its trailing blanks.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : data_(bytes.substr(0, bytes.find(kEndOfFile))) {}

  // The next number, or nothing at the end of the file. Blank lines are passed over.
  std::optional<double> Number() {
    while (pos_ < data_.size() && (IsBlank(data_[pos_]) || IsLineEnd(data_[pos_]))) ++pos_;
    if (pos_ >= data_.size()) return std::nullopt;
    const size_t start = pos_;
    while (pos_ < data_.size() && !IsBlank(data_[pos_]) && !IsLineEnd(data_[pos_]) &&
           data_[pos_] != ',')
      ++pos_;
    std::string_view field = data_.substr(start, pos_ - start);
    EndField();
    if (!field.empty() && field.front() == '%') field.remove_prefix(1);
    return ReadNumber(field);
  }

  // The next text, up to a comma or the line end, or nothing at the end of the file.
  std::optional<std::string> Text() {
    while (pos_ < data_.size() && IsBlank(data_[pos_])) ++pos_;
    if (pos_ >= data_.size()) return std::nullopt;
    const size_t start = pos_;
    while (pos_ < data_.size() && !IsLineEnd(data_[pos_]) && data_[pos_] != ',') ++pos_;
    std::string_view field = data_.substr(start, pos_ - start);
    while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
    EndField();
    return std::string(field);
  }

  // The text that closes a record: empty when the field before it ended the line, so that a
  // missing description does not take the next line for one.
  std::string RecordText() {
    if (endedLine_) return std::string();
    return Text().value_or(std::string());
  }

 private:
  // Blanks after a field, then one comma or one line end, belong to the field.
  void EndField() {
    while (pos_ < data_.size() && IsBlank(data_[pos_])) ++pos_;
    endedLine_ = pos_ >= data_.size() || IsLineEnd(data_[pos_]);
    if (pos_ >= data_.size()) return;
    if (data_[pos_] == ',') {
      ++pos_;
    } else if (data_[pos_] == '\r') {
      ++pos_;
      if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    } else if (data_[pos_] == '\n') {
      ++pos_;
    }
  }

  std::string_view data_;
  size_t pos_ = 0;
  bool endedLine_ = false;
};

// --- coordinate file -------------------------------------------------------------------

enum class Section { Continues, Ended, Stopped };

// One coordinate record: the end record, the truncation stop, or a point.
Section TakeCoordinate(int n, double northing, double easting, Store& store,
                       QpfReadResult& result) {
  if (n > store.MaxPts) {
    result.Truncated = true;
    return Section::Stopped;
  }
  if (n == 0) return Section::Ended;
  // A northing the file cannot keep (0, a few billionths, not a number) is no point: stored,
  // it would be written as 0 and vanish on the next load.
  if (n < 0 || !StorableNorthing(northing)) {
    ++result.Dropped;
    return Section::Continues;
  }
  store.SetCoordinates(n, northing, easting);
  PointRecord& p = store.PointTable[n];
  if (p.Layer == 0) p.Layer = static_cast<int16_t>(store.CurLayer);
  store.HighPt = std::max(store.HighPt, n);
  return Section::Continues;
}

Section ReadCoordinates(FieldReader& in, Store& store, QpfReadResult& result) {
  // The first record is the header unless its northing says it is a point.
  {
    const auto n = in.Number();
    const auto northing = in.Number();
    const auto easting = in.Number();
    if (!easting) {
      if (n) ++result.Dropped;
      return Section::Stopped;
    }
    if (*northing != 0.0) {
      const Section s = TakeCoordinate(ToNumber(*n), *northing, *easting, store, result);
      if (s != Section::Continues) return s;
    }
  }
  for (;;) {
    const auto n = in.Number();
    if (!n) return Section::Stopped;
    const int number = ToNumber(*n);
    // The stop comes before the rest of the record is looked at.
    if (number > store.MaxPts) return TakeCoordinate(number, 0.0, 0.0, store, result);
    const auto northing = in.Number();
    const auto easting = in.Number();
    if (!easting) {
      ++result.Dropped;
      return Section::Stopped;
    }
    const Section s = TakeCoordinate(number, *northing, *easting, store, result);
    if (s != Section::Continues) return s;
  }
}

Section ReadElevations(FieldReader& in, Store& store, QpfReadResult& result) {
  for (;;) {
    const auto n = in.Number();
    if (!n) return Section::Stopped;
    const auto elevation = in.Number();
    if (!elevation) {
      ++result.Dropped;
      return Section::Stopped;
    }
    const std::string text = in.RecordText();
    const int number = ToNumber(*n);
    if (number == 0 && *elevation == -1.0) return Section::Ended;
    if (!store.ValidNumber(number)) {
      ++result.Dropped;
      continue;
    }
    std::string description(TrimRight(text.substr(0, kDescriptionWidth)));
    if (description == "0") description.clear();
    PointRecord& p = store.PointTable[number];
    p.Elevation = ToSingle(*elevation);
    p.Description = PadText(description, kDescriptionWidth);
  }
}

Section ReadLines(FieldReader& in, Store& store, QpfReadResult& result) {
  constexpr int kChainEnd = -1;
  constexpr int kSectionEnd = -999;
  for (;;) {
    const auto first = in.Number();
    if (!first) return Section::Stopped;
    int previous = ToNumber(*first);
    if (previous == kSectionEnd) return Section::Ended;
    if (previous == kChainEnd) continue;
    for (;;) {
      const auto next = in.Number();
      if (!next) return Section::Stopped;
      const int number = ToNumber(*next);
      if (number == kChainEnd) break;
      if (number == kSectionEnd) return Section::Ended;
      if (!store.AppendLine(previous, number)) {
        ++result.Dropped;
        if (store.LineListFull()) result.ListFull = true;
      }
      previous = number;
    }
  }
}

void ReadCurves(FieldReader& in, Store& store, QpfReadResult& result) {
  for (;;) {
    const auto start = in.Number();
    if (!start) return;
    const auto radius = in.Number();
    const auto end = in.Number();
    if (!end) {
      ++result.Dropped;
      return;
    }
    if (!store.AppendCurve(ToNumber(*start), ToNumber(*radius), ToNumber(*end))) {
      ++result.Dropped;
      if (store.CurveListFull()) result.ListFull = true;
    }
  }
}

// --- layer file ------------------------------------------------------------------------

void SetLinetype(Store& store, int slot, std::optional<double> value) {
  if (!value) return;
  const int linetype = ToNumber(*value);
  if (linetype >= 1 && linetype <= kLinetypes)
    store.LayerLinetype[slot] = static_cast<int16_t>(linetype);
}

void ApplyRun(Store& store, int first, int last, int layer) {
  if (layer < 1 || layer > kUserLayers) return;
  const int to = std::min(last, store.MaxPts);
  for (int n = std::max(first, 1); n <= to; ++n)
    store.PointTable[n].Layer = static_cast<int16_t>(layer);
}

}  // namespace

std::string WriteQpf(Store& store) {
  const int high = std::min(store.HighPt, store.MaxPts);
  std::string out;
  // Room for every point's two lines, the lines' three and the curves' one, so that the text is
  // not moved again and again as it grows.
  out.reserve(static_cast<size_t>(high) * 64 + static_cast<size_t>(store.LineList.NextLine) * 20 +
              static_cast<size_t>(store.CurveList.NextCurve) * 24 + 64);
  out += "4,0,0";
  out += kLineEnd;

  for (int n = 1; n <= high; ++n) {
    const PointRecord& p = store.PointTable[n];
    if (p.Northing() == 0.0) continue;
    AppendFileInt(out, n);
    AppendFixed(out, 7, 8, p.Northing());
    out += ' ';
    AppendFixed(out, 7, 8, p.Easting());
    out += kLineEnd;
  }
  out += "0 0 0";
  out += kLineEnd;

  for (int n = 1; n <= high; ++n) {
    PointRecord& p = store.PointTable[n];
    const bool described = p.Described();
    if (p.Elevation == 0.0f && !(store.PointExists(n) && described)) continue;
    AppendFileInt(out, n);
    AppendFixed(out, 4, 3, p.Elevation);
    if (described) {
      std::string text(TrimRight(p.Description));
      std::replace(text.begin(), text.end(), ' ', '.');
      p.Description = PadText(text, kDescriptionWidth);
      out += " " + text;
    } else {
      out += " 0";
    }
    out += kLineEnd;
  }
  out += "0 -1 0";
  out += kLineEnd;

  const LineTable& lines = store.LineList;
  const int lastLine = std::min(lines.NextLine, store.MaxPts);
  for (int i = 1; i <= lastLine; ++i) {
    if (lines.FromPt[i] <= 0 || lines.ToPt[i] <= 0) continue;
    AppendFileInt(out, lines.FromPt[i]);
    out += kLineEnd;
    AppendFileInt(out, lines.ToPt[i]);
    out += kLineEnd;
    out += "-1";
    out += kLineEnd;
  }
  out += "-999";
  out += kLineEnd;

  const CurveTable& curves = store.CurveList;
  const int lastCurve = std::min(curves.NextCurve, store.MaxPts);
  for (int i = 1; i <= lastCurve; ++i) {
    if (curves.StartPt[i] <= 0 || curves.RadiusPt[i] <= 0 || curves.EndPt[i] <= 0) continue;
    AppendFileInt(out, curves.StartPt[i]);
    AppendFileInt(out, curves.RadiusPt[i]);
    AppendFileInt(out, curves.EndPt[i]);
    out += kLineEnd;
  }
  return out;
}

std::string WriteLay(const Store& store) {
  std::string out = "NET," + FileInt(store.LayerLinetype[8]);
  out += kLineEnd;
  out += "CONTOUR," + FileInt(store.LayerLinetype[9]);
  out += kLineEnd;
  for (int layer = 1; layer <= kUserLayers; ++layer) {
    out += PadText(store.LayerName[layer], kLayerNameWidth) + "," +
           FileInt(store.LayerLinetype[layer]);
    out += kLineEnd;
  }
  const int high = std::min(store.HighPt, store.MaxPts);
  for (int n = 1; n <= high; ++n) {
    const int layer = store.PointTable[n].Layer;
    if (layer <= 0) continue;
    const int first = n;
    while (n < high && store.PointTable[n + 1].Layer == layer) ++n;
    out += FileInt(first) + "," + FileInt(n) + "," + FileInt(layer);
    out += kLineEnd;
  }
  return out;
}

void ReadLay(const std::string& bytes, Store& store, bool merge) {
  FieldReader in(bytes);
  const auto first = in.Text();
  if (!first) return;
  if (*first == "NET") {
    const auto net = in.Number();
    in.Text();
    const auto contour = in.Number();
    if (!merge) {
      SetLinetype(store, 8, net);
      SetLinetype(store, 9, contour);
    }
    for (int layer = 1; layer <= kUserLayers; ++layer) {
      const auto name = in.Text();
      const auto linetype = in.Number();
      if (merge) continue;
      if (name) store.SetLayerName(layer, *name);
      SetLinetype(store, layer, linetype);
    }
  } else {
    if (!merge) store.SetLayerName(1, *first);
    for (int layer = 2; layer <= kUserLayers; ++layer) {
      const auto name = in.Text();
      if (!merge && name) store.SetLayerName(layer, *name);
    }
  }
  for (;;) {
    const auto runFirst = in.Number();
    const auto runLast = in.Number();
    const auto layer = in.Number();
    if (!layer) return;
    ApplyRun(store, ToNumber(*runFirst), ToNumber(*runLast), ToNumber(*layer));
  }
}

QpfReadResult ReadQpf(const std::string& bytes, Store& store) {
  QpfReadResult result;
  FieldReader in(bytes);
  store.CurPt = 0;
  result.CoordinatesEnded = ReadCoordinates(in, store, result) == Section::Ended;
  if (!result.CoordinatesEnded) return result;
  if (ReadElevations(in, store, result) != Section::Ended) return result;
  if (ReadLines(in, store, result) != Section::Ended) return result;
  ReadCurves(in, store, result);
  return result;
}

}  // namespace platrix
