#include "formats/raw.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace platrix {
namespace {

struct KindName {
  RawKind kind;
  std::string_view name;
};
constexpr std::array<KindName, 7> kKinds = {{{RawKind::Traverse, "TR"},
                                             {RawKind::Curve, "CV"},
                                             {RawKind::Sideshot, "SS"},
                                             {RawKind::TopoTraverse, "TT"},
                                             {RawKind::RadialTopo, "RT"},
                                             {RawKind::Stadia, "ST"},
                                             {RawKind::ClosingAngle, "CA"}}};

// The angle codes by number; 0 and 5 are never kept (a current or recalled bearing is kept
// as the bearing it was).
constexpr std::array<std::string_view, 10> kCodes = {"", "NE", "SE", "SW", "NW",
                                                     "", "AL", "AR", "DL", "DR"};
constexpr std::array<std::string_view, 4> kVerticals = {"", "ZE", "VA", "DE"};
constexpr std::array<std::string_view, 3> kDistances = {"H", "S", "I"};
constexpr std::string_view kGoneLetters = "SBPR";  // in the order of the flags' bits

constexpr size_t kObservationFields = 17;
constexpr size_t kCurveFields = 10;
constexpr size_t kClosingFields = 8;
constexpr int kMaxNumber = 99999;

std::string Number(double v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

std::string Optional(const std::optional<double>& v) {
  return v ? Number(*v) : std::string();
}

std::string Gone(uint8_t gone) {
  std::string text;
  for (size_t i = 0; i < kGoneLetters.size(); ++i)
    if (gone & (1u << i)) text += kGoneLetters[i];
  return text;
}

// A text field as written: no comma, no line end and no control character can be in it.
std::string Clean(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == ',' || static_cast<unsigned char>(c) < 32 || c == 127) c = '.';
  return out;
}

std::string Line(const RawRecord& r) {
  if (r.kind == RawKind::Unread) return r.text;
  std::string_view name;
  for (const KindName& k : kKinds)
    if (k.kind == r.kind) name = k.name;
  std::vector<std::string> f;
  if (r.kind == RawKind::Curve) {
    f = {std::string(name),
         std::to_string(r.setup),
         Optional(r.backAzimuth),
         std::to_string(r.point),
         std::to_string(r.radiusPt),
         Number(r.delta),
         Number(r.radius),
         Clean(r.descr),
         Clean(r.when),
         Gone(r.gone)};
  } else if (r.kind == RawKind::ClosingAngle) {
    f = {std::string(name),
         std::to_string(r.setup),
         std::to_string(r.backsight),
         std::to_string(r.point),
         std::string(kCodes[static_cast<size_t>(r.code) % kCodes.size()]),
         Number(r.angle),
         Clean(r.when),
         Gone(r.gone)};
  } else {
    f = {std::string(name),
         std::to_string(r.setup),
         std::to_string(r.backsight),
         Optional(r.backAzimuth),
         std::to_string(r.point),
         std::string(kCodes[static_cast<size_t>(r.code) % kCodes.size()]),
         Number(r.angle),
         std::string(kVerticals[static_cast<size_t>(r.vertical)]),
         r.vertical == RawVertical::None ? std::string() : Number(r.verticalValue),
         std::string(kDistances[static_cast<size_t>(r.distanceKind)]),
         Number(r.distance),
         Number(r.horizontal),
         Optional(r.hi),
         Optional(r.rod),
         Clean(r.descr),
         Clean(r.when),
         Gone(r.gone)};
  }
  std::string line;
  for (size_t i = 0; i < f.size(); ++i) {
    if (i) line += ',';
    line += f[i];
  }
  return line;
}

std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// The readers below take only the form the writer gives, so that every record read writes
// back to the very line it came from.
std::optional<int> ReadInt(std::string_view text) {
  int v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  if (v < 0 || v > kMaxNumber || std::to_string(v) != text) return std::nullopt;
  return v;
}

std::optional<double> ReadDouble(std::string_view text) {
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(v) || Number(v) != text) return std::nullopt;
  return v;
}

// An optional number: empty is none. Fails (outer nullopt) on a malformed field.
std::optional<std::optional<double>> ReadOptional(std::string_view text) {
  if (text.empty()) return std::optional<double>();
  const std::optional<double> v = ReadDouble(text);
  if (!v) return std::nullopt;
  return v;
}

template <size_t N>
std::optional<size_t> IndexOf(const std::array<std::string_view, N>& table, std::string_view text) {
  for (size_t i = 0; i < N; ++i)
    if (table[i] == text) return i;
  return std::nullopt;
}

std::optional<uint8_t> ReadGone(std::string_view text) {
  uint8_t gone = 0;
  for (char c : text) {
    const size_t at = kGoneLetters.find(c);
    if (at == std::string_view::npos) return std::nullopt;
    gone |= static_cast<uint8_t>(1u << at);
  }
  if (Gone(gone) != text) return std::nullopt;
  return gone;
}

bool ReadText(std::string_view text, std::string& out) {
  if (Clean(text) != text) return false;
  out = std::string(text);
  return true;
}

bool ReadCurve(const std::vector<std::string_view>& f, RawRecord& r) {
  if (f.size() != kCurveFields) return false;
  const auto pc = ReadInt(f[1]);
  const auto tangent = ReadOptional(f[2]);
  const auto ec = ReadInt(f[3]);
  const auto rp = ReadInt(f[4]);
  const auto delta = ReadDouble(f[5]);
  const auto radius = ReadDouble(f[6]);
  const auto gone = ReadGone(f[9]);
  if (!pc || !tangent || !ec || !rp || !delta || !radius || !gone) return false;
  r.setup = *pc;
  r.backAzimuth = *tangent;
  r.point = *ec;
  r.radiusPt = *rp;
  r.delta = *delta;
  r.radius = *radius;
  r.gone = *gone;
  return ReadText(f[7], r.descr) && ReadText(f[8], r.when);
}

bool ReadClosingAngle(const std::vector<std::string_view>& f, RawRecord& r) {
  if (f.size() != kClosingFields) return false;
  const auto at = ReadInt(f[1]);
  const auto from = ReadInt(f[2]);
  const auto to = ReadInt(f[3]);
  const auto code = IndexOf(kCodes, f[4]);
  const auto angle = ReadDouble(f[5]);
  const auto gone = ReadGone(f[7]);
  // Only a turned angle closes a traverse's directions.
  if (!at || !from || !to || !code || *code < 6 || !angle || !gone) return false;
  r.setup = *at;
  r.backsight = *from;
  r.point = *to;
  r.code = static_cast<int>(*code);
  r.angle = *angle;
  r.gone = *gone;
  return ReadText(f[6], r.when);
}

bool ReadObservation(const std::vector<std::string_view>& f, RawRecord& r) {
  if (f.size() != kObservationFields) return false;
  const auto setup = ReadInt(f[1]);
  const auto backsight = ReadInt(f[2]);
  const auto backAzimuth = ReadOptional(f[3]);
  const auto point = ReadInt(f[4]);
  const auto code = IndexOf(kCodes, f[5]);
  const auto angle = ReadDouble(f[6]);
  const auto vertical = IndexOf(kVerticals, f[7]);
  const auto distanceKind = IndexOf(kDistances, f[9]);
  const auto distance = ReadDouble(f[10]);
  const auto horizontal = ReadDouble(f[11]);
  const auto hi = ReadOptional(f[12]);
  const auto rod = ReadOptional(f[13]);
  const auto gone = ReadGone(f[16]);
  if (!setup || !backsight || !backAzimuth || !point || !code || f[5].empty() || !angle ||
      !vertical || !distanceKind || !distance || !horizontal || !hi || !rod || !gone)
    return false;
  r.vertical = static_cast<RawVertical>(*vertical);
  if (r.vertical == RawVertical::None) {
    if (!f[8].empty()) return false;
  } else {
    const auto v = ReadDouble(f[8]);
    if (!v) return false;
    r.verticalValue = *v;
  }
  r.setup = *setup;
  r.backsight = *backsight;
  r.backAzimuth = *backAzimuth;
  r.point = *point;
  r.code = static_cast<int>(*code);
  r.angle = *angle;
  r.distanceKind = static_cast<RawDistance>(*distanceKind);
  r.distance = *distance;
  r.horizontal = *horizontal;
  r.hi = *hi;
  r.rod = *rod;
  r.gone = *gone;
  return ReadText(f[14], r.descr) && ReadText(f[15], r.when);
}

RawRecord ReadLine(std::string_view line) {
  const std::vector<std::string_view> f = Split(line);
  RawRecord r;
  for (const KindName& k : kKinds) {
    if (k.name != f[0]) continue;
    r.kind = k.kind;
    const bool ok = k.kind == RawKind::Curve          ? ReadCurve(f, r)
                    : k.kind == RawKind::ClosingAngle ? ReadClosingAngle(f, r)
                                                      : ReadObservation(f, r);
    // Checked against the writer as well, for what the field readers alone let pass.
    if (ok && Line(r) == line) return r;
    break;
  }
  RawRecord unread;
  unread.kind = RawKind::Unread;
  unread.text = std::string(line);
  return unread;
}

}  // namespace

std::string WriteRaw(const RawBook& book) {
  std::string out(kRawVersionLine);
  out += '\n';
  for (const RawRecord& r : book.Records) {
    out += Line(r);
    out += '\n';
  }
  return out;
}

RawReadResult ReadRaw(std::string_view bytes, RawBook& book) {
  RawReadResult result;
  const size_t first = bytes.find('\n');
  if (bytes.substr(0, first) != kRawVersionLine) {
    result.status = RawRead::NotRaw;
    return result;
  }
  if (first == std::string_view::npos) return result;
  bytes.remove_prefix(first + 1);
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    RawRecord r = ReadLine(line);
    if (r.kind == RawKind::Unread) ++result.unread;
    book.Add(std::move(r));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return result;
}

}  // namespace platrix
