#include "formats/dxfwriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/numtext.h"

namespace platrix {

void AppendDxfReal(std::string& out, double value) {
  constexpr double kUnits = 1e8;
  constexpr long long kWhole = 100000000;
  if (!std::isfinite(value)) value = 0;
  char text[400];
  if (std::fabs(value) >= 1e7) {
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    const std::string_view digits(text, static_cast<size_t>(r.ptr - text));
    out += digits;
    if (digits.find('.') == std::string_view::npos) out += ".0";
    return;
  }
  long long units = std::llround(value * kUnits);
  if (units < 0) {
    out += '-';
    units = -units;
  }
  char* end = std::to_chars(text, text + sizeof text, units / kWhole).ptr;
  *end++ = '.';
  auto fraction = static_cast<uint32_t>(units % kWhole);
  int decimals = 8;
  while (decimals > 1 && fraction % 10 == 0) fraction /= 10, --decimals;
  for (int i = decimals; i-- > 0; fraction /= 10) end[i] = static_cast<char>('0' + fraction % 10);
  out.append(text, static_cast<size_t>(end + decimals - text));
}

double FileElevation(float elevation) {
  std::string text;
  AppendFixed(text, 4, 3, elevation);
  const size_t start = text.find_first_not_of(" %");
  double value = 0;
  if (start != std::string::npos)
    std::from_chars(text.data() + start, text.data() + text.size(), value);
  return value;
}

void WriteDxfTablesEnd(DL_Dxf& dxf, DL_WriterA& dw) {
  dw.tableStyle(1);
  DL_StyleData style("STANDARD", 0, 0.0, 1.0, 0.0, 0, 1.0, "txt", "");
  dxf.writeStyle(dw, style);
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(1);
  dxf.writeAppid(dw, "ACAD");
  dw.tableEnd();
  dw.sectionEnd();
}

DxfMemoryWriter::DxfMemoryWriter(std::string& out) : DL_WriterA("", DL_Codes::AC1009), out_(out) {}

void DxfMemoryWriter::dxfReal(int gc, double value) const {
  Group(gc);
  AppendDxfReal(out_, value);
  out_ += '\n';
}

void DxfMemoryWriter::dxfInt(int gc, int value) const {
  char text[16];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  Line(gc, std::string_view(text, static_cast<size_t>(r.ptr - text)));
}

void DxfMemoryWriter::dxfHex(int gc, int value) const {
  char text[16];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, static_cast<unsigned>(value), 16);
  std::string_view digits(text, static_cast<size_t>(r.ptr - text));
  Group(gc);
  for (char c : digits) out_ += c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c;
  out_ += '\n';
}

void DxfMemoryWriter::dxfString(int gc, const char* value) const {
  Line(gc, value ? value : "");
}
void DxfMemoryWriter::dxfString(int gc, const std::string& value) const {
  Line(gc, value);
}

// The group code right-aligned in three columns, as every writer of the format does.
void DxfMemoryWriter::Group(int gc) const {
  if (gc >= 0 && gc < 1000) {
    const char line[4] = {gc < 100 ? ' ' : static_cast<char>('0' + gc / 100),
                          gc < 10 ? ' ' : static_cast<char>('0' + gc / 10 % 10),
                          static_cast<char>('0' + gc % 10), '\n'};
    out_.append(line, sizeof line);
    return;
  }
  char text[16];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, gc);
  out_.append(text, static_cast<size_t>(r.ptr - text));
  out_ += '\n';
}

void DxfMemoryWriter::Line(int gc, std::string_view value) const {
  Group(gc);
  out_ += value;
  out_ += '\n';
}

}  // namespace platrix
