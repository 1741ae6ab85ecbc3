#include "core/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace platrix {
namespace {

bool IsIgnoredBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Decimal digits of a non-negative finite value, rounded to `significant` digits: the digits
// (without the point) and the power of ten of the first digit.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

// Splits to_chars' scientific form ("1.2345e+03") into digits and exponent.
DecimalDigits ParseScientific(const char* first, const char* last) {
  DecimalDigits out;
  const char* p = first;
  for (; p < last && *p != 'e'; ++p)
    if (IsDigit(*p)) out.digits += *p;
  if (p < last) std::from_chars(p + (p[1] == '+' ? 2 : 1), last, out.exponent);
  return out;
}

DecimalDigits ToDecimal(double magnitude, int significant) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                           significant - 1);
  return ParseScientific(buf, res.ptr);
}

// The shortest decimal digits that read back as the value, in its own precision.
template <typename Real>
DecimalDigits ShortestDecimal(Real magnitude) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  return ParseScientific(buf, res.ptr);
}

// A magnitude rounded to `decimals` places, as the digits of the integer part (no leading
// zeros, possibly empty) and exactly `decimals` fraction digits. Rounding works on the value's
// decimal form at 15 significant digits, so that a typed 123.445 (stored a hair below) and
// computed values carrying binary noise round the way they read; a half goes away from zero.
// A value too wide for its field may need more than fifteen digits (a northing of ten million
// with eight decimals has sixteen): it rounds from the shortest digits that give it back.
struct FixedDigits {
  std::string integer;
  std::string fraction;
  bool IsZero() const {
    return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
  }
};

FixedDigits RoundFixed(const DecimalDigits& dec, int decimals) {
  const int intLen = dec.exponent + 1;  // digits before the point in dec.digits
  const int keep = intLen + decimals;   // digits of dec.digits that survive
  std::string n;                        // the value times 10^decimals, as an integer
  if (keep >= 0) {
    n = dec.digits.substr(0, std::min<size_t>(keep, dec.digits.size()));
    n.resize(keep, '0');
    const bool roundUp = keep < static_cast<int>(dec.digits.size()) && dec.digits[keep] >= '5';
    if (roundUp) {
      int i = static_cast<int>(n.size()) - 1;
      for (; i >= 0 && n[i] == '9'; --i) n[i] = '0';
      if (i >= 0)
        ++n[i];
      else
        n.insert(n.begin(), '1');
    }
  }
  if (static_cast<int>(n.size()) < decimals + 1) n.insert(0, decimals + 1 - n.size(), '0');
  FixedDigits out;
  out.integer = n.substr(0, n.size() - decimals);
  out.fraction = n.substr(n.size() - decimals);
  out.integer.erase(0, std::min(out.integer.find_first_not_of('0'), out.integer.size()));
  return out;
}

struct MaskField {
  int intPositions = 0;
  int decimals = 0;
  bool hasPoint = false;
};

// One value through one field.
std::string FormatField(const MaskField& field, double value) {
  std::string body;
  if (!std::isfinite(value)) {
    body = std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    return "%" + body;
  }
  FixedDigits fixed = RoundFixed(ToDecimal(std::fabs(value), 15), field.decimals);
  // A value that rounds to zero prints without a minus sign.
  const bool negative = value < 0 && !fixed.IsZero();
  const std::string sign = negative ? "-" : "";
  body = sign + (fixed.integer.empty() ? "0" : fixed.integer);
  const int width = field.intPositions;
  if (static_cast<int>(body.size()) <= width) {
    body.insert(0, width - body.size(), ' ');
  } else if (fixed.integer.empty() && static_cast<int>(sign.size()) <= width) {
    // No room for the 0 before the point: it is the one digit that may be left out, so a
    // negative grade in "#.######" reads "-.020000" instead of overflowing.
    body = sign;
    body.insert(0, width - body.size(), ' ');
  } else {
    fixed = RoundFixed(ShortestDecimal(std::fabs(value)), field.decimals);
    body = "%" + sign + (fixed.integer.empty() ? "0" : fixed.integer);
  }
  if (field.hasPoint) body += "." + fixed.fraction;
  return body;
}

}  // namespace

double ReadNumber(std::string_view text) {
  // The characters that count, blanks passed over; the number goes into a buffer of its own
  // (the file readers take thousands of these, so no string is built on the way).
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && IsIgnoredBlank(text[i])) ++i;
  };
  auto at = [&](char a, char b) {
    skip();
    return i < text.size() && (text[i] == a || text[i] == b);
  };
  std::string longer;  // only for a number longer than the buffer
  char buffer[64];
  size_t length = 0;
  auto add = [&](char c) {
    if (length < sizeof buffer) {
      buffer[length++] = c;
      return;
    }
    if (longer.empty()) longer.assign(buffer, length);
    longer += c;
  };

  bool negative = false;
  if (at('+', '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool anyDigit = false;
  bool seenPoint = false;
  for (skip(); i < text.size(); ++i, skip()) {
    const char c = text[i];
    if (IsDigit(c)) {
      anyDigit = true;
      add(c);
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      add(c);
    } else {
      break;
    }
  }
  if (!anyDigit) return 0.0;

  // The exponent counts only when digits follow it ("1e" is 1).
  if (at('E', 'e') || at('D', 'd')) {
    ++i;
    bool minus = false;
    if (at('+', '-')) {
      minus = text[i] == '-';
      ++i;
    }
    skip();
    if (i < text.size() && IsDigit(text[i])) {
      add('e');
      if (minus) add('-');
      for (; i < text.size() && IsDigit(text[i]); ++i, skip()) add(text[i]);
    }
  }

  const char* first = longer.empty() ? buffer : longer.data();
  const char* last = first + (longer.empty() ? length : longer.size());
  double value = 0.0;
  auto res = std::from_chars(first, last, value);
  // Out of range (far beyond any survey value) reads as "not a number" rather than infinity.
  if (res.ec != std::errc() || !std::isfinite(value)) return 0.0;
  return negative ? -value : value;
}

long RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kMax = static_cast<double>(std::numeric_limits<long>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<long>::min());
  if (value >= kMax) return std::numeric_limits<long>::max();
  if (value <= kMin) return std::numeric_limits<long>::min();
  double whole = std::floor(value);
  const double rest = value - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<long>(whole);
}

int ReadPointNumber(std::string_view text) {
  const long n = RoundHalfEven(ReadNumber(text));
  return static_cast<int>(std::clamp<long>(n, std::numeric_limits<std::int16_t>::min(),
                                           std::numeric_limits<std::int16_t>::max()));
}

namespace {

// The free form of a value from the decimal digits of its magnitude.
std::string FreeForm(double value, DecimalDigits dec) {
  if (std::isnan(value)) return " nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : " inf";
  if (value == 0.0) return " 0";  // also -0
  const std::string sign = value < 0 ? "-" : " ";
  while (dec.digits.size() > 1 && dec.digits.back() == '0') dec.digits.pop_back();

  const std::string& d = dec.digits;
  const int e = dec.exponent;
  std::string out;
  if (e >= 16 || e < -5) {
    out = d.substr(0, 1);
    if (d.size() > 1) out += "." + d.substr(1);
    const int absExp = std::abs(e);
    out += e < 0 ? "E-" : "E+";
    if (absExp < 10) out += '0';
    out += std::to_string(absExp);
  } else if (e >= 0) {
    const size_t intLen = static_cast<size_t>(e) + 1;
    if (d.size() <= intLen) {
      out = d + std::string(intLen - d.size(), '0');
    } else {
      out = d.substr(0, intLen) + "." + d.substr(intLen);
    }
  } else {
    out = "." + std::string(static_cast<size_t>(-e - 1), '0') + d;
  }
  return sign + out;
}

}  // namespace

std::string FreeNumber(double value) {
  if (!std::isfinite(value) || value == 0.0) return FreeForm(value, {});
  DecimalDigits dec = ShortestDecimal(std::fabs(value));
  // A double never shows more than 16 digits, so binary noise in the 17th stays hidden.
  if (dec.digits.size() > 16) dec = ToDecimal(std::fabs(value), 16);
  return FreeForm(value, dec);
}

std::string FreeSingle(float value) {
  if (!std::isfinite(value) || value == 0.0f) return FreeForm(value, {});
  return FreeForm(value, ShortestDecimal(std::fabs(value)));
}

std::string FreeInt(long value) {
  return (value < 0 ? "" : " ") + std::to_string(value);
}

std::string FileInt(long value) {
  return FreeInt(value) + " ";
}

void AppendFileInt(std::string& out, long value) {
  char buf[24];
  if (value >= 0) out += ' ';
  out.append(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
  out += ' ';
}

// RoundFixed and FormatField in one pass over a buffer: the 15 significant digits of the value,
// the digits kept, the rounding carried, the sign, the padding, the point and the fraction. A
// value too wide for the field goes the long way.
void AppendFixed(std::string& out, int intPositions, int decimals, double value) {
  constexpr int kDigits = 15;
  constexpr int kMost = 40;  // digits before the point this path handles; the rest go the long way
  const double magnitude = std::fabs(value);
  char sci[32];
  const char* end = sci;
  const char* const start = sci;
  int exponent = 0;
  if (std::isfinite(value) && decimals >= 1 && decimals <= kMost) {
    end =
        std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, kDigits - 1)
            .ptr;
    const char* e = std::find(static_cast<const char*>(sci), end, 'e');
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    end = e;
  }
  if (end == start || exponent + 1 > kMost) {
    MaskField field{intPositions, decimals, true};
    out += FormatField(field, value);
    return;
  }
  char digits[kDigits];
  int count = 0;
  for (const char* p = sci; p < end; ++p)
    if (IsDigit(*p)) digits[count++] = *p;
  // n: the value times 10^decimals as decimal digits, at least decimals + 1 of them.
  char n[2 * kMost + 2];
  int length = 0;
  const int keep = exponent + 1 + decimals;
  if (keep >= 0) {
    for (int i = 0; i < keep; ++i) n[length++] = i < count ? digits[i] : '0';
    if (keep < count && digits[keep] >= '5') {
      int i = length - 1;
      for (; i >= 0 && n[i] == '9'; --i) n[i] = '0';
      if (i >= 0) {
        ++n[i];
      } else {
        std::copy_backward(n, n + length, n + length + 1);
        n[0] = '1';
        ++length;
      }
    }
  }
  if (length < decimals + 1) {
    const int pad = decimals + 1 - length;
    std::copy_backward(n, n + length, n + length + pad);
    std::fill(n, n + pad, '0');
    length += pad;
  }
  const char* integer = n;
  const char* point = n + length - decimals;
  while (integer < point && *integer == '0') ++integer;
  const bool zero = integer == point && std::all_of(point, static_cast<const char*>(n + length),
                                                    [](char c) { return c == '0'; });
  const bool negative = value < 0 && !zero;
  const int integerLength = integer == point ? 1 : static_cast<int>(point - integer);
  const int bodyLength = integerLength + (negative ? 1 : 0);
  if (bodyLength <= intPositions) {
    out.append(static_cast<size_t>(intPositions - bodyLength), ' ');
    if (negative) out += '-';
    if (integer == point)
      out += '0';
    else
      out.append(integer, static_cast<size_t>(point - integer));
  } else if (integer == point && (negative ? 1 : 0) <= intPositions) {
    // No room for the 0 before the point: it is the one digit that may be left out.
    out.append(static_cast<size_t>(intPositions - (negative ? 1 : 0)), ' ');
    if (negative) out += '-';
  } else {
    // Too wide: rare, and rounded from more digits than this path keeps.
    out += FormatField(MaskField{intPositions, decimals, true}, value);
    return;
  }
  out += '.';
  out.append(point, static_cast<size_t>(n + length - point));
}

std::string FormatUsing(std::string_view mask, std::initializer_list<double> values) {
  std::string out;
  auto next = values.begin();
  size_t i = 0;
  while (i < mask.size()) {
    const bool fieldStart =
        mask[i] == '#' || (mask[i] == '.' && i + 1 < mask.size() && mask[i + 1] == '#');
    if (!fieldStart) {
      out += mask[i++];
      continue;
    }
    MaskField field;
    for (; i < mask.size(); ++i) {
      if (mask[i] == '#') {
        (field.hasPoint ? field.decimals : field.intPositions)++;
      } else if (mask[i] == '.' && !field.hasPoint && i + 1 < mask.size() && mask[i + 1] == '#') {
        field.hasPoint = true;
      } else {
        break;
      }
    }
    // Like PRINT USING, the line ends at the first field that has no value left.
    if (next == values.end()) break;
    out += FormatField(field, *next++);
  }
  return out;
}

std::string FigureUsing(std::string_view mask, double value) {
  const std::string text = FormatUsing(mask, value);
  const size_t start = text.find_first_not_of(" %");
  return start == std::string::npos ? std::string() : text.substr(start);
}

}  // namespace platrix
