// The exchange file: comma-separated points, one a line (number, northing, easting,
// elevation, description), for trading points with other programs. Pure over bytes, like the
// coordinate file; the Import and Export commands open, name and write the files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/store.h"
#include "core/tolerances.h"

namespace platrix {

// The elevation field's word for "no elevation", and the northing or easting that says a
// number holds no point.
inline constexpr double kNoValue = -999999.0;

// Which points an export writes.
enum class ExportChoice { AllPoints = 1, LayersOn = 2, RangeOfPoints = 3 };

// One record a line, each ended by CR LF, for every existing point of first..last (clipped to
// the store); with LayersOn only the points of visible layers. Numbers are written in full,
// never with the "%" mark of a value too wide for its mask.
std::string WriteExchange(const Store& store, ExportChoice choice, int first, int last);

// What a header of a spreadsheet's file is refused for: nothing is read from the file then.
enum class HeaderRefusal {
  None,
  MissingColumns,  // Columns: the letters of those it lacks, "P, E"
  RepeatedColumn,  // Columns: the letter of the column named twice
};

struct ExchangeReadResult {
  int Stored = 0;   // records that put a point in the store
  int Emptied = 0;  // records that emptied their number
  // Records left out: a number, northing or easting that is no number, a number outside
  // 1..MaxPts, a northing the store cannot keep, a value out of range.
  int Skipped = 0;
  int FirstSkippedLine = 0;  // the line (from 1) of the first record left out; 0 when none
  bool Headed = false;       // the first line was a header that chose the columns
  HeaderRefusal Refusal = HeaderRefusal::None;
  std::string Columns;
};

// Whether the reader takes the bytes as UTF-8 (and turns them into code page 437): they begin
// with a UTF-8 byte order mark, or they are well-formed UTF-8 holding a character beyond ASCII.
// Any other file is code page 437 already.
bool ReadsAsUtf8(std::string_view bytes);

// Merges an exchange file into the store: each record replaces its number on CurLayer; a
// northing or easting of -999999 empties the number and takes its lines and curves away.
// Lines, curves and the layer table stay otherwise.
//
// A file whose first record is a header (its first field is no number but a column's name:
// P, PT, POINT, NAME, NUMBER; N, NORTH, NORTHING, Y; E, EAST, EASTING, X; Z, ELEV, ELEVATION,
// H; D, DESC, DESCRIPTION, CODE; in any case, blanks and quotes around it ignored) is read in
// the header's column order, other columns passed over, each field as RFC 4180 quotes it (a
// description may then hold commas: they become "." as blanks do). Its fields are separated by
// tabs when the header holds a tab and no comma. A header without P, N and E, or one that
// names a column twice, is refused and nothing is read.
ExchangeReadResult ReadExchange(std::string_view bytes, Store& store);

// The column orders of a CSV export.
enum class CsvOrder { PNEZD, PENZD, NEZD };
std::optional<CsvOrder> CsvOrderNamed(std::string_view name);  // in any case

// The points of the store as a CSV file with a header, for spreadsheets and data collectors:
// UTF-8, CR LF, RFC 4180 quoting; an elevation of 0 is an empty field.
std::string WriteHeadedCsv(const Store& store, CsvOrder order);

}  // namespace platrix
