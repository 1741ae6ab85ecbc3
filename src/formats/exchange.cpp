#include "formats/exchange.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/numtext.h"

// How the reader takes what other programs write:
// - One record a line. A short line reads its missing fields as 0 or empty and a long one
//   drops the fields after the fifth, so one odd line never shifts the records after it onto
//   the wrong numbers. Blanks separate the numbers within a line as commas do; CR LF and LF
//   alone both end a line, and a Ctrl-Z ends the file. A UTF-8 byte order mark at the start is
//   passed over.
// - A "%" before a number is passed over (the mark of a value too wide for a mask).
// - A record is left out when its number is outside 1..MaxPts, or when a value is not a finite
//   number (nan, inf) or is beyond what its field holds (an elevation beyond single precision).
// - The description loses its surrounding blanks and double quotes; blanks and control
//   characters inside it become "." (a NUL in a description would make the coordinate file
//   unreadable), and it is cut to 12 characters.
// - An elevation nearer 0 than the third decimal is no elevation, as the files write it.

namespace platrix {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kEndOfFile = '\x1A';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kNumericFields = 4;
// Half the last digit the elevation mask "####.###" shows.
constexpr double kElevationRounding = 0.0005;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A number field as the program reads it, and whether it is a value at all: a text such as
// "nan" or "1e999" reads as 0 for the program but is no number to store.
struct NumberField {
  double value = 0.0;
  bool finite = true;
};

NumberField ReadField(std::string_view text) {
  if (!text.empty() && text.front() == '%') text.remove_prefix(1);
  NumberField f;
  f.value = ReadNumber(text);
  const std::string copy(text);
  f.finite = std::isfinite(std::strtod(copy.c_str(), nullptr));
  return f;
}

// The fields of one line: four numbers split at commas or blanks, then the description up to
// the next comma.
struct LineFields {
  NumberField number[kNumericFields];
  std::string description;
};

LineFields SplitLine(std::string_view line) {
  LineFields out;
  size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
  };
  for (NumberField& field : out.number) {
    skipBlanks();
    const size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos]) && line[pos] != ',') ++pos;
    field = ReadField(line.substr(start, pos - start));
    skipBlanks();
    if (pos < line.size() && line[pos] == ',') ++pos;
  }
  const size_t end = std::min(line.find(',', pos), line.size());
  out.description = std::string(line.substr(pos, end - pos));
  return out;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string CleanDescription(std::string_view raw) {
  std::string text = Trimmed(raw);
  if (!text.empty() && text.front() == '"') text.erase(0, 1);
  if (!text.empty() && text.back() == '"') text.pop_back();
  text = Trimmed(text);
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7F) c = '.';
  }
  return text.substr(0, std::min<size_t>(text.size(), kDescriptionWidth));
}

// The value through a mask, without the mask's leading blanks and without the "%" it puts
// before a value too wide for it.
std::string Figure(std::string_view mask, double value) {
  std::string text = FormatUsing(mask, value);
  const size_t start = text.find_first_not_of(" %");
  return start == std::string::npos ? std::string() : text.substr(start);
}

// One line's record into the store, or counted as left out.
void TakeRecord(const LineFields& f, Store& store, ExchangeReadResult& result) {
  for (const NumberField& n : f.number)
    if (!n.finite) {
      ++result.Skipped;
      return;
    }
  // Tested as read, before any conversion to an integer can overflow.
  const double number = f.number[0].value;
  const double elevation = f.number[3].value;
  if (!(number >= 0.5 && number <= store.MaxPts + 0.5) ||
      (elevation != kNoValue && std::fabs(elevation) > FLT_MAX)) {
    ++result.Skipped;
    return;
  }
  const int n = static_cast<int>(RoundHalfEven(number));
  if (!store.ValidNumber(n)) {
    ++result.Skipped;
    return;
  }
  const double northing = f.number[1].value;
  const double easting = f.number[2].value;
  if (northing == kNoValue || easting == kNoValue || !StorableNorthing(northing)) {
    store.DeletePoint(n);
    ++result.Emptied;
    return;
  }
  store.SetCoordinates(n, northing, easting);
  PointRecord& p = store.PointTable[static_cast<size_t>(n)];
  p.Layer = static_cast<int16_t>(store.CurLayer);
  // An elevation that the files write as 0.000 is none: the store could not keep it apart
  // from "no elevation" through its own export.
  p.Elevation = elevation == kNoValue || std::fabs(elevation) < kElevationRounding
                    ? 0.0f
                    : static_cast<float>(elevation);
  store.SetDescription(n, CleanDescription(f.description));
  store.HighPt = std::max(store.HighPt, n);
  ++result.Stored;
}

bool BlankLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return IsBlank(c) || c == '\r'; });
}

}  // namespace

std::string WriteExchange(const Store& store, ExportChoice choice, int first, int last) {
  if (choice != ExportChoice::RangeOfPoints) {
    first = 0;
    last = store.HighPt;
  }
  first = std::max(first, 1);
  last = std::min(last, store.MaxPts);
  std::string out;
  for (int n = first; n <= last; ++n) {
    if (!store.PointExists(n)) continue;
    const PointRecord& p = store.PointTable[static_cast<size_t>(n)];
    if (choice == ExportChoice::LayersOn &&
        !(p.Layer >= 1 && p.Layer <= kUserLayers && store.LayerVisible[p.Layer]))
      continue;
    out += std::to_string(n) + ",";
    out += Figure("#######.########", p.Northing()) + ",";
    out += Figure("#######.########", p.Easting()) + ",";
    out += (p.Elevation == 0.0f ? std::string("-999999") : Figure("####.###", p.Elevation)) + ",";
    const char lead = p.Description.empty() ? '\0' : p.Description.front();
    if (lead != '\0' && lead != ' ') {
      const size_t end = p.Description.find_last_not_of(' ');
      std::string text = p.Description.substr(0, end + 1);
      // The reader takes the quotes around a description away, as other programs write them;
      // a quote of the description's own at either end is kept inside a pair.
      if (text.front() == '"' || text.back() == '"') text = '"' + text + '"';
      out += text;
    }
    out += kLineEnd;
  }
  return out;
}

ExchangeReadResult ReadExchange(std::string_view bytes, Store& store) {
  bytes = bytes.substr(0, bytes.find(kEndOfFile));
  // Spreadsheets save their comma-separated text as UTF-8 behind this mark; the first record
  // would otherwise read as number 0 and be left out without a word.
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  ExchangeReadResult result;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (BlankLine(line)) continue;
    TakeRecord(SplitLine(line), store, result);
  }
  return result;
}

}  // namespace platrix
