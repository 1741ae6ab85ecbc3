#include "formats/exchange.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/cp437.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "core/text.h"

// How the reader takes what other programs write:
// - One record a line. A long line drops the fields after the fifth, so one odd line never
//   shifts the records after it onto the wrong numbers. Blanks separate the numbers of a line
//   as commas do, unless a comma follows its first field: then only commas separate them, so
//   that "12 ft" stays one field. CR LF and LF alone both end a line, and a Ctrl-Z ends the
//   file. A line of nothing but blanks and commas (a spreadsheet's empty row) holds no record.
// - The number, the northing and the easting must each be a number written out: digits with at
//   most one point, a sign and an exponent allowed, a "%" before it passed over (the mark of a
//   value too wide for a mask), the whole in double quotes when the writer quotes its fields.
//   A record where one of them is anything else (missing, empty, "1,200.00", "12 ft") is left
//   out: read as 0 it would empty an existing point or put it on easting 0.
// - A record is left out as well when its number is outside 1..MaxPts, when its northing is one
//   the store cannot keep (0 is no point), or when a value is not a finite number or is beyond
//   what its field holds (an elevation beyond single precision). Only -999999 as northing or
//   easting empties a number.
// - The elevation reads as a typed number does; a missing or empty one is no elevation.
// - The description loses its surrounding blanks and double quotes; blanks and control
//   characters inside it become "." (a NUL in a description would make the coordinate file
//   unreadable), and it is cut to 12 characters.
// - An elevation nearer 0 than the third decimal is no elevation, as the files write it.
// - A file that begins with a UTF-8 byte order mark, or is well-formed UTF-8 holding characters
//   beyond ASCII (as editors and spreadsheets save text now), is turned into code page 437
//   first; a character that code page 437 lacks, or that would be a control code there,
//   becomes ".". Any other file is code page 437 already.

namespace platrix {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kEndOfFile = '\x1A';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kNumericFields = 4;
// Half the last digit the elevation mask "####.###" shows.
constexpr double kElevationRounding = 0.0005;
constexpr char kNoCharacter = '.';

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A field without the double quotes around it, when it has a pair.
std::string_view Unquoted(std::string_view field) {
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
    return field.substr(1, field.size() - 2);
  return field;
}

// The value of a number written out in full ("-12.5", "+3", ".5", "1.2E+03", "1D3", "%123"),
// or nothing for any other text and for a value beyond a double.
std::optional<double> PlainNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '%') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string digits;  // the text as from_chars takes it: no sign, "e" for the exponent
  size_t i = 0;
  int mantissaDigits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      ++mantissaDigits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    digits += text[i];
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < text.size() && std::string_view("eEdD").find(text[i]) != std::string_view::npos) {
    digits += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) digits += text[i++];
    const size_t exponentStart = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) digits += text[i];
    if (i == exponentStart) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0.0;
  const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (res.ec != std::errc() || res.ptr != digits.data() + digits.size() || !std::isfinite(value))
    return std::nullopt;
  return negative ? -value : value;
}

// The elevation as a typed number reads, and whether it is a value at all: a text such as
// "nan" or "1e999" reads as 0 for the program but is no number to store.
struct Elevation {
  double value = 0.0;
  bool finite = true;
};

Elevation ReadElevation(std::string_view text) {
  text = Unquoted(text);
  if (!text.empty() && text.front() == '%') text.remove_prefix(1);
  const std::string copy(text);
  return {ReadNumber(text), std::isfinite(std::strtod(copy.c_str(), nullptr))};
}

// The fields of one line: four numbers, then the description up to the next comma. A line
// whose first field is followed by a comma is split at commas, each field trimmed, so that a
// field such as "12 ft" stays one (unreadable) field; any other line is split at blanks as
// well. A field that opens with a double quote runs to the closing one, over any blanks and
// commas inside.
struct LineFields {
  std::string_view number[kNumericFields];
  std::string_view description;
  bool unquoted = false;  // the description's quotes were taken away already (RFC 4180)
};

LineFields SplitLine(std::string_view line) {
  size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
  };
  auto skipField = [&](bool atBlanks) {
    if (pos < line.size() && line[pos] == '"') {
      const size_t close = line.find('"', pos + 1);
      pos = close == std::string_view::npos ? line.size() : close + 1;
    }
    while (pos < line.size() && line[pos] != ',' && !(atBlanks && IsBlank(line[pos]))) ++pos;
  };
  skipBlanks();
  skipField(true);
  skipBlanks();
  const bool atCommas = pos < line.size() && line[pos] == ',';

  LineFields out;
  pos = 0;
  for (std::string_view& field : out.number) {
    skipBlanks();
    const size_t start = pos;
    skipField(!atCommas);
    field = TrimBlanks(line.substr(start, pos - start));
    skipBlanks();
    if (pos < line.size() && line[pos] == ',') ++pos;
  }
  const size_t end = std::min(line.find(',', pos), line.size());
  out.description = line.substr(pos, end - pos);
  return out;
}

std::string CleanDescription(std::string_view raw, bool unquoted) {
  std::string_view trimmed = TrimBlanks(raw);
  if (!unquoted && !trimmed.empty() && trimmed.front() == '"') trimmed.remove_prefix(1);
  if (!unquoted && !trimmed.empty() && trimmed.back() == '"') trimmed.remove_suffix(1);
  std::string text(TrimBlanks(trimmed));
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7F) c = '.';
  }
  return text.substr(0, std::min<size_t>(text.size(), kDescriptionWidth));
}

// One line's record into the store; false when it is left out.
bool TakeRecord(const LineFields& f, Store& store, ExchangeReadResult& result) {
  const std::optional<double> number = PlainNumber(Unquoted(f.number[0]));
  const std::optional<double> northing = PlainNumber(Unquoted(f.number[1]));
  const std::optional<double> easting = PlainNumber(Unquoted(f.number[2]));
  const Elevation elevation = ReadElevation(f.number[3]);
  if (!number || !northing || !easting || !elevation.finite) return false;
  // Tested as read, before any conversion to an integer can overflow.
  if (!(*number >= 0.5 && *number <= store.MaxPts + 0.5) ||
      (elevation.value != kNoValue && std::fabs(elevation.value) > FLT_MAX))
    return false;
  const int n = static_cast<int>(RoundHalfEven(*number));
  if (!store.ValidNumber(n)) return false;
  if (*northing == kNoValue || *easting == kNoValue) {
    store.DeletePoint(n);
    ++result.Emptied;
    return true;
  }
  if (!StorableNorthing(*northing)) return false;
  store.SetCoordinates(n, *northing, *easting);
  PointRecord& p = store.PointTable[static_cast<size_t>(n)];
  p.Layer = static_cast<int16_t>(store.CurLayer);
  // An elevation that the files write as 0.000 is none: the store could not keep it apart
  // from "no elevation" through its own export.
  p.Elevation = elevation.value == kNoValue || std::fabs(elevation.value) < kElevationRounding
                    ? 0.0f
                    : static_cast<float>(elevation.value);
  store.SetDescription(n, CleanDescription(f.description, f.unquoted));
  store.HighPt = std::max(store.HighPt, n);
  ++result.Stored;
  return true;
}

// A line with no record on it: nothing but blanks, carriage returns and commas.
bool EmptyLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return IsBlank(c) || c == '\r' || c == ','; });
}

// The file's text in code page 437 (see above); a character of no use becomes ".".
std::string Cp437Text(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  std::string out;
  out.reserve(bytes.size());
  size_t pos = 0;
  while (pos < bytes.size()) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      out += bytes[pos++];
      continue;
    }
    const char32_t cp = DecodeUtf8(bytes, pos);
    // A sequence that decodes to ASCII is an overlong form (a line end in disguise, say).
    const int c = cp < 0x80 ? -1 : UnicodeToCp437(cp);
    out += c < ' ' || c == 0x7F ? kNoCharacter : static_cast<char>(c);
  }
  return out;
}

// ---- Files with a header

// The columns a header may name, in the order of LineFields: the four numbers, then the
// description.
enum Column { kPoint, kNorthing, kEasting, kElevation, kDescription, kColumns };
constexpr std::array<std::string_view, kColumns> kColumnLetter = {"P", "N", "E", "Z", "D"};

struct ColumnName {
  std::string_view name;
  Column column;
};
constexpr ColumnName kColumnNames[] = {
    {"P", kPoint},          {"PT", kPoint},
    {"POINT", kPoint},      {"NAME", kPoint},
    {"NUMBER", kPoint},     {"N", kNorthing},
    {"NORTH", kNorthing},   {"NORTHING", kNorthing},
    {"Y", kNorthing},       {"E", kEasting},
    {"EAST", kEasting},     {"EASTING", kEasting},
    {"X", kEasting},        {"Z", kElevation},
    {"ELEV", kElevation},   {"ELEVATION", kElevation},
    {"H", kElevation},      {"D", kDescription},
    {"DESC", kDescription}, {"DESCRIPTION", kDescription},
    {"CODE", kDescription},
};

// The column a header field names, or -1.
int ColumnNamed(std::string_view field) {
  const std::string name = Upper(TrimBlanks(Unquoted(TrimBlanks(field))));
  for (const ColumnName& c : kColumnNames)
    if (c.name == name) return c.column;
  return -1;
}

// The fields of a line as RFC 4180 writes them: a field that opens with a double quote (after
// blanks) runs to the closing one, a doubled quote inside it standing for one.
std::vector<std::string> CsvFields(std::string_view line, char separator) {
  std::vector<std::string> fields;
  size_t i = 0;
  for (;;) {
    std::string field;
    size_t open = i;
    while (open < line.size() && line[open] == ' ') ++open;
    if (open < line.size() && line[open] == '"') {
      for (i = open + 1; i < line.size(); ++i) {
        if (line[i] != '"') {
          field += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    }
    while (i < line.size() && line[i] != separator) field += line[i++];
    fields.push_back(std::move(field));
    if (i >= line.size()) return fields;
    ++i;
  }
}

struct Header {
  char separator = ',';
  std::array<int, kColumns> index;  // the field of each column, -1 when the header lacks it
};

// The header a first line is, when it is one; a header refused leaves its reason in result.
std::optional<Header> DetectHeader(std::string_view line, ExchangeReadResult& result) {
  Header h;
  const bool tabs =
      line.find('\t') != std::string_view::npos && line.find(',') == std::string_view::npos;
  h.separator = tabs ? '\t' : ',';
  const std::vector<std::string> fields = CsvFields(line, h.separator);
  const std::string_view first = TrimBlanks(fields.front());
  if (PlainNumber(Unquoted(first)) || ColumnNamed(first) < 0) return std::nullopt;
  h.index.fill(-1);
  for (size_t i = 0; i < fields.size(); ++i) {
    const int column = ColumnNamed(fields[i]);
    if (column < 0) continue;
    if (h.index[static_cast<size_t>(column)] >= 0) {
      result.Refusal = HeaderRefusal::RepeatedColumn;
      result.Columns = kColumnLetter[static_cast<size_t>(column)];
      return std::nullopt;
    }
    h.index[static_cast<size_t>(column)] = static_cast<int>(i);
  }
  for (Column needed : {kPoint, kNorthing, kEasting})
    if (h.index[needed] < 0)
      result.Columns += (result.Columns.empty() ? "" : ", ") + std::string(kColumnLetter[needed]);
  if (!result.Columns.empty()) {
    result.Refusal = HeaderRefusal::MissingColumns;
    return std::nullopt;
  }
  return h;
}

bool TakeHeadedRecord(std::string_view line, const Header& h, Store& store,
                      ExchangeReadResult& result) {
  const std::vector<std::string> fields = CsvFields(line, h.separator);
  std::array<std::string, kColumns> value;
  for (size_t c = 0; c < kColumns; ++c)
    if (h.index[c] >= 0 && static_cast<size_t>(h.index[c]) < fields.size())
      value[c] = fields[static_cast<size_t>(h.index[c])];
  // The coordinate file cannot hold a comma in a description.
  std::replace(value[kDescription].begin(), value[kDescription].end(), ',', '.');
  LineFields f;
  for (size_t c = 0; c < kNumericFields; ++c) f.number[c] = TrimBlanks(value[c]);
  f.description = value[kDescription];
  f.unquoted = true;
  return TakeRecord(f, store, result);
}

// A field of a CSV export, quoted as RFC 4180 asks when it holds a separator, a quote or a
// line end.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

std::optional<CsvOrder> CsvOrderNamed(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (upper == "PNEZD") return CsvOrder::PNEZD;
  if (upper == "PENZD") return CsvOrder::PENZD;
  if (upper == "NEZD") return CsvOrder::NEZD;
  return std::nullopt;
}

std::string WriteHeadedCsv(const Store& store, CsvOrder order) {
  std::string out;
  switch (order) {
    case CsvOrder::PNEZD:
      out = "Point,Northing,Easting,Elevation,Description";
      break;
    case CsvOrder::PENZD:
      out = "Point,Easting,Northing,Elevation,Description";
      break;
    case CsvOrder::NEZD:
      out = "Northing,Easting,Elevation,Description";
      break;
  }
  out += kLineEnd;
  const int high = std::min(store.HighPt, store.MaxPts);
  for (int n = 1; n <= high; ++n) {
    if (!store.PointExists(n)) continue;
    const PointRecord& p = store.PointTable[static_cast<size_t>(n)];
    const std::string north = FigureUsing(kFileCoordMask, p.Northing());
    const std::string east = FigureUsing(kFileCoordMask, p.Easting());
    if (order != CsvOrder::NEZD) out += std::to_string(n) + ",";
    out += order == CsvOrder::PENZD ? east + "," + north : north + "," + east;
    out +=
        "," + (p.Elevation == 0.0f ? std::string() : FigureUsing(kFileElevMask, p.Elevation)) + ",";
    if (p.Described()) {
      out += CsvField(Cp437ToUtf8(TrimRight(p.Description)));
    }
    out += kLineEnd;
  }
  return out;
}

bool ReadsAsUtf8(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find(kEndOfFile));
  if (bytes.starts_with(kByteOrderMark)) return true;
  const bool beyondAscii = std::any_of(
      bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return beyondAscii && IsUtf8(bytes);
}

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
    out += FigureUsing(kFileCoordMask, p.Northing()) + ",";
    out += FigureUsing(kFileCoordMask, p.Easting()) + ",";
    out +=
        (p.Elevation == 0.0f ? std::string("-999999") : FigureUsing(kFileElevMask, p.Elevation)) +
        ",";
    if (p.Described()) {
      std::string text(TrimRight(p.Description));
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
  std::string decoded;
  if (ReadsAsUtf8(bytes)) {
    decoded = Cp437Text(bytes);
    bytes = decoded;
  }
  ExchangeReadResult result;
  std::optional<Header> header;
  bool firstRecord = true;
  for (int lineNumber = 1; !bytes.empty(); ++lineNumber) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (EmptyLine(line)) continue;
    if (firstRecord) {
      firstRecord = false;
      header = DetectHeader(line, result);
      if (result.Refusal != HeaderRefusal::None) return result;
      result.Headed = header.has_value();
      if (header) continue;
    }
    if (header ? TakeHeadedRecord(line, *header, store, result)
               : TakeRecord(SplitLine(line), store, result))
      continue;
    if (result.Skipped++ == 0) result.FirstSkippedLine = lineNumber;
  }
  return result;
}

}  // namespace platrix
