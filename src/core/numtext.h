// Numbers as the program types, shows and stores them: the typed-number reader, the free-form
// writer, and output masks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platrix {

// A typed number: blanks are ignored, the leading numeric part is taken ("12.5abc" -> 12.5,
// "1 2" -> 12, "1e3" -> 1000), and a text that is not a number reads as 0.
double ReadNumber(std::string_view text);

// Rounds to the nearest integer, a half going to the even neighbour.
long RoundHalfEven(double value);

// A typed point number: ReadNumber, then RoundHalfEven, limited to the 16-bit range.
int ReadPointNumber(std::string_view text);

// Free form: a leading blank when not negative ("-" otherwise), then the shortest digits that
// give the value back, at most 16 significant (no trailing zeros, no 0 before the point:
// " .5", no exponent for ordinary survey values).
std::string FreeNumber(double value);
// A single-precision value in free form, with the shortest digits that give the float back
// (10.1f is " 10.1", not the digits of the double it widens to).
std::string FreeSingle(float value);
std::string FreeInt(long value);  // " 5", "-3"
// Free form as written to a file: with one trailing blank (" 5 ").
std::string FileInt(long value);

// Prints values through a mask: each run of "#" (with at most one ".") is a numeric field,
// filled in turn by the values; other characters are copied. A value is rounded to the
// field's decimals (a half away from zero), right-aligned, a minus sign takes one position, a
// value below 1 shows a single 0 before the point when there is room for it, and a value that
// does not fit is printed whole after a "%" (rounded to the field's decimals from the shortest
// digits that give the value back, so none is lost to the fifteen the fields round by). The
// line ends at the first field with no value left; values beyond the last field are ignored.
std::string FormatUsing(std::string_view mask, std::initializer_list<double> values);
inline std::string FormatUsing(std::string_view mask, double value) {
  return FormatUsing(mask, {value});
}

// A value through a mask as the exchange layouts write it: without the mask's leading blanks
// and without the "%" before a value too wide for it, so that other programs read the digits.
std::string FigureUsing(std::string_view mask, double value);

// For the file writers, which format thousands of numbers: the same bytes as FileInt(value) and
// as FormatUsing of a mask of intPositions "#", a point and decimals "#" (at least one), appended
// to out without the strings those build on the way.
void AppendFileInt(std::string& out, long value);
void AppendFixed(std::string& out, int intPositions, int decimals, double value);

}  // namespace platrix
