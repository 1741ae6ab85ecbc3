#include "formats/configfile.h"

#include <algorithm>
#include <cctype>

#include "core/dosname.h"
#include "core/numtext.h"
#include "core/store.h"
#include "core/text.h"

namespace platrix {
namespace {

// The settings of this program fill the first lines of cogo.ini; those after are the companions'.
constexpr size_t kConfigLines = 8;

// A path must leave room for a file name after it; this one is what the program has always
// tried it with.
constexpr std::string_view kProbeName = "like-wow.man";

std::string_view Trim(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// The line as an integer setting: the number reader, then to the nearest integer.
long LineInt(std::string_view value) {
  return RoundHalfEven(ReadNumber(value));
}

const char* OnOff(bool on) {
  return on ? "ON" : "OFF";
}

}  // namespace

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) close = line.size();
      field = std::string(line.substr(i + 1, close - i - 1));
      i = close + 1;
      // Anything between the closing quote and the next comma is not part of the field.
      size_t comma = i < line.size() ? line.find(',', i) : std::string_view::npos;
      i = comma == std::string_view::npos ? line.size() : comma;
    } else {
      size_t comma = line.find(',', i);
      if (comma == std::string_view::npos) comma = line.size();
      field = std::string(Trim(line.substr(i, comma - i)));
      i = comma;
    }
    fields.push_back(std::move(field));
    if (i >= line.size()) break;
    ++i;  // past the comma: a field follows, even an empty one
  }
  return fields;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

bool PathFromEntry(std::string_view text, std::string& path) {
  std::string p(Trim(text));
  if (p.empty()) {
    path.clear();
    return true;
  }
  if (p.back() != '\\') p += '\\';
  if (!ValidName(p + std::string(kProbeName))) return false;
  path = p;
  return true;
}

std::string FormatConfig(const Settings& s, std::string_view kept) {
  std::string out;
  auto line = [&out](std::string_view key, std::string_view value) {
    out += key;
    out += ',';
    out += value;
    out += "\r\n";
  };
  line("QPFPath", s.QPFPath);
  line("ImpPath", s.ImpPath);
  line("AnglPrec", FileInt(s.AnglPrec));
  line("DistPrec", FileInt(s.DistPrec));
  line("AzToggle", OnOff(s.AzToggle));
  line("DescToggle", OnOff(s.DescToggle));
  line("PrToggle", OnOff(s.PrToggle));
  line("ZenToggle", OnOff(s.ZenToggle));
  const std::vector<std::string> old = SplitLines(kept);
  for (size_t n = kConfigLines; n < old.size(); ++n) out += old[n] + "\r\n";
  return out;
}

void ParseConfig(std::string_view text, Settings& s) {
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t n = 0; n < lines.size() && n < kConfigLines; ++n) {
    std::vector<std::string> fields = SplitFields(lines[n]);
    if (fields.size() < 2) continue;  // no comma, no value
    const std::string& value = fields[1];
    // Only "OFF" exactly turns a toggle off; the program has always read it so.
    const bool on = value != "OFF";
    switch (n) {
      case 0:
        if (!PathFromEntry(value, s.QPFPath)) s.QPFPath.clear();
        break;
      case 1:
        if (!PathFromEntry(value, s.ImpPath)) s.ImpPath.clear();
        break;
      case 2: {
        long v = LineInt(value);
        s.AnglPrec = static_cast<int16_t>(v == 1 || v == 2 ? v : 1);
        break;
      }
      case 3: {
        long v = LineInt(value);
        s.DistPrec = static_cast<int16_t>(v >= 1 && v <= 4 ? v : 3);
        break;
      }
      case 4:
        s.AzToggle = on;
        break;
      case 5:
        s.DescToggle = on;
        break;
      case 6:
        s.PrToggle = on;
        break;
      case 7:
        s.ZenToggle = on;
        break;
      default:
        break;
    }
  }
}

namespace {

// The line after the eighth that holds a companion's setting; lines.size() when none does.
size_t CompanionLine(const std::vector<std::string>& lines, std::string_view key) {
  for (size_t n = kConfigLines; n < lines.size(); ++n) {
    std::vector<std::string> fields = SplitFields(lines[n]);
    if (fields.size() >= 2 && SameIgnoringCase(fields[0], key)) return n;
  }
  return lines.size();
}

}  // namespace

std::optional<std::string> CompanionSetting(std::string_view text, std::string_view key) {
  const std::vector<std::string> lines = SplitLines(text);
  const size_t n = CompanionLine(lines, key);
  if (n == lines.size()) return std::nullopt;
  return SplitFields(lines[n])[1];
}

std::string WithCompanionSetting(std::string_view text, std::string_view key,
                                 std::string_view value) {
  std::vector<std::string> lines = SplitLines(text);
  if (lines.size() < kConfigLines) {
    Settings read;
    ParseConfig(text, read);
    lines = SplitLines(FormatConfig(read));
  }
  const std::string line = std::string(key) + ", " + std::string(value);
  const size_t n = CompanionLine(lines, key);
  if (n == lines.size())
    lines.push_back(line);
  else
    lines[n] = line;
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

void ParsePlotIni(std::string_view text, Store& store) {
  const std::vector<std::string> lines = SplitLines(text);
  for (int layer = 1; layer <= kUserLayers; ++layer) {
    const size_t n = static_cast<size_t>(layer + 1);  // lines 3 to 9
    if (n >= lines.size()) break;
    std::vector<std::string> fields = SplitFields(lines[n]);
    if (fields.size() < 2) continue;
    store.SetLayerName(layer, fields[1]);
    long type = fields.size() > 2 ? LineInt(fields[2]) : 0;
    store.LayerLinetype[static_cast<size_t>(layer)] =
        static_cast<int16_t>(type >= 1 && type <= kLinetypes ? type : 1);
  }
}

std::string FormatPlotIni(const Store& store, std::string_view trailer) {
  std::string out = "NET," + FileInt(store.LayerLinetype[8]) + "\r\n";
  out += "CONTOUR," + FileInt(store.LayerLinetype[9]) + "\r\n";
  for (int layer = 1; layer <= kUserLayers; ++layer)
    out += FileInt(layer) + "," +
           PadText(store.LayerName[static_cast<size_t>(layer)], kLayerNameWidth) + "," +
           FileInt(store.LayerLinetype[static_cast<size_t>(layer)]) + "\r\n";
  out += trailer;
  return out;
}

std::string_view PlotIniTrailer(std::string_view text) {
  size_t at = 0;
  for (int line = 0; line < kLayerSlots && at < text.size(); ++line) {
    const size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) return {};
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return text.substr(std::min(at, text.size()));
}

std::vector<std::string> ConfigSummary(const Settings& s) {
  auto dir = [](const std::string& path) {
    return path.empty() ? std::string("Current Directory") : path;
  };
  auto label = [](auto& table, int prec) {
    return prec >= 1 && prec < static_cast<int>(table.size())
               ? std::string(table[static_cast<size_t>(prec)])
               : std::string();
  };
  return {
      "QPF File Path    : " + dir(s.QPFPath),
      "Imp/Exp File Path: " + dir(s.ImpPath),
      "Angle Precision  : " + label(kAnglPrecLabels, s.AnglPrec),
      "Dist. Precision  : " + label(kDistPrecLabels, s.DistPrec),
      std::string("Azimuth Toggle   : ") + OnOff(s.AzToggle),
      std::string("Desc. Toggle     : ") + OnOff(s.DescToggle),
      std::string("Printer Toggle   : ") + OnOff(s.PrToggle),
      std::string("Zenith Toggle    : ") + OnOff(s.ZenToggle),
  };
}

}  // namespace platrix
