#include "cont/cont.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <new>

#include "app/hostjob.h"
#include "core/numtext.h"
#include "core/text.h"
#include "platform/filestate.h"
#include "platform/outputguard.h"
#include "platform/replacefiles.h"

namespace platrix {
namespace {

// A number as the command line gives it: all of the word, nothing else.
bool ParseReal(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(text.data(), end, value);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t comma = text.find(',', from);
    std::string word =
        text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (!word.empty()) out.push_back(word);
    if (comma == std::string::npos) return out;
    from = comma + 1;
  }
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Padded(std::string label, size_t width = 22) {
  if (label.size() < width) label.resize(width, ' ');
  return label;
}

std::string LeftOutText(const LeftOutPoint& p) {
  switch (p.why) {
    case LeftOutReason::NoElevation:
      return "NO ELEVATION";
    case LeftOutReason::Layer:
      return "NOT ON THE LAYERS CHOSEN";
    case LeftOutReason::Description:
      return "DESCRIPTION NOT CHOSEN";
    case LeftOutReason::ElevationRange:
      return "ELEVATION OUTSIDE THE RANGE";
    case LeftOutReason::SamePosition:
      return "SAME POSITION AND ELEVATION AS " + std::to_string(p.twin);
  }
  return "";
}

std::string BreaklineName(int from, int centre, int to) {
  return centre > 0 ? "CURVE " + std::to_string(from) + "-" + std::to_string(centre) + "-" +
                          std::to_string(to)
                    : "LINE " + std::to_string(from) + "-" + std::to_string(to);
}

}  // namespace

int LayerByName(const Store& job, const std::string& name) {
  double number = 0;
  if (ParseReal(name, number) && number >= 1 && number <= kUserLayers &&
      number == std::floor(number))
    return static_cast<int>(number);
  const std::string want = Upper(name);
  for (int l = 1; l <= kUserLayers; ++l) {
    std::string have = Upper(job.LayerName[static_cast<size_t>(l)]);
    have.erase(have.find_last_not_of(' ') + 1);
    if (!have.empty() && have == want) return l;
  }
  return 0;
}

std::string SurfaceRefusalText(const Surface& s) {
  switch (s.refusal) {
    case SurfaceRefusal::None:
      return "";
    case SurfaceRefusal::TooFewPoints:
      return "fewer than three usable points (" + std::to_string(s.pointsUsed) + ")";
    case SurfaceRefusal::Collinear:
      return "all usable points lie on one line";
    case SurfaceRefusal::SameXyOtherZ:
      return "points " + std::to_string(s.pointA) + " and " + std::to_string(s.pointB) +
             " are at the same position with different elevations";
    case SurfaceRefusal::BoundaryNotClosed:
      return "the boundary layer's lines do not close";
    case SurfaceRefusal::NothingInside:
      return "no triangle lies inside the boundary";
  }
  return "";
}

std::vector<std::string> ContReport(const std::string& jobName, const Surface& s,
                                    const std::vector<Contour>& contours, const ContSettings& cs,
                                    const std::optional<DatumVolume>& volume) {
  std::vector<std::string> out;
  out.push_back("SURFACE OF " + jobName);
  out.push_back(Padded("POINTS USED") + std::to_string(s.pointsUsed));
  out.push_back(Padded("POINTS LEFT OUT") + std::to_string(s.leftOut.size()));
  for (const LeftOutPoint& p : s.leftOut)
    out.push_back("  POINT " + std::to_string(p.number) + ": " + LeftOutText(p));
  int used = 0;
  for (const Breakline& b : s.breaklines) used += b.refusal == BreaklineRefusal::None;
  out.push_back(Padded("BREAKLINES USED") + std::to_string(used));
  for (const Breakline& b : s.breaklines) {
    if (b.refusal == BreaklineRefusal::EndNotInSurface)
      out.push_back("  " + BreaklineName(b.from, b.centre, b.to) +
                    " REFUSED: AN END IS NOT A SURFACE POINT");
    else if (b.refusal == BreaklineRefusal::Crossing)
      out.push_back("  " + BreaklineName(b.from, b.centre, b.to) + " REFUSED: CROSSES " +
                    BreaklineName(b.otherFrom, b.otherCentre, b.otherTo) + " AT ANOTHER ELEVATION");
  }
  out.push_back(Padded("TRIANGLES") + std::to_string(s.triangles.size()));
  out.push_back(Padded("LOWEST ELEVATION") + Fixed(s.lowest, 3));
  out.push_back(Padded("HIGHEST ELEVATION") + Fixed(s.highest, 3));
  out.push_back(Padded("PLAN AREA") + Fixed(s.planArea, 2) + " SQ FT  " +
                Fixed(s.planArea / 43560.0, 4) + " ACRES");
  out.push_back(Padded("SURFACE AREA") + Fixed(s.slopeArea, 2) + " SQ FT  " +
                Fixed(s.slopeArea / 43560.0, 4) + " ACRES");
  size_t index = 0;
  for (const Contour& c : contours) index += c.index;
  out.push_back(Padded("CONTOURS") + std::to_string(contours.size()) + " (" +
                std::to_string(index) + " INDEX), INTERVAL " + ElevationText(cs.contours.interval) +
                ", INDEX EVERY " + std::to_string(cs.contours.indexEvery));
  if (volume && cs.datum) {
    const DatumVolume& v = *volume;
    out.push_back("VOLUME TO DATUM " + Fixed(*cs.datum, 3));
    out.push_back(Padded("  CUT") + Fixed(v.cut, 2) + " CU FT  " +
                  Fixed(v.cut / kCubicFeetPerYard, 2) + " CU YD");
    out.push_back(Padded("  FILL") + Fixed(v.fill, 2) + " CU FT  " +
                  Fixed(v.fill / kCubicFeetPerYard, 2) + " CU YD");
    out.push_back(Padded("  NET (CUT - FILL)") + Fixed(v.cut - v.fill, 2) + " CU FT  " +
                  Fixed((v.cut - v.fill) / kCubicFeetPerYard, 2) + " CU YD");
    out.push_back(Padded("  AREA ABOVE DATUM") + Fixed(v.areaAbove, 2) + " SQ FT");
    out.push_back(Padded("  AREA BELOW DATUM") + Fixed(v.areaBelow, 2) + " SQ FT");
  }
  return out;
}

namespace {

// The when of a LandXML file: the --now of the command line, else the clock.
void Stamp(const FrontendOptions& o, std::string& date, std::string& time) {
  std::tm t = o.now;
  if (!o.haveNow) {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &t);
  }
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &t);
  date = text;
  std::strftime(text, sizeof text, "%H:%M:%S", &t);
  time = text;
}

// The job's name as the report and the files give it: "LOT12.QPF".
std::string JobName(const std::string& path) {
  return Upper(std::filesystem::path(path).filename().string());
}

}  // namespace

int RunContBatch(const ContCommandLine& cl, std::string& out, std::string& message) {
  const std::vector<std::string> inputs = JobFilesOnHost(cl.job);
  for (const auto& [path, what] :
       {std::pair{cl.dxf, "drawing"}, std::pair{cl.landxml, "surface"}}) {
    if (path.empty()) continue;
    if (const std::string refusal = OutputRefusal(path, inputs); !refusal.empty()) {
      message = std::string("will not write the ") + what + " " + path + ": " + refusal;
      return 2;
    }
  }
  if (!cl.dxf.empty() && !cl.landxml.empty() && FileIdentity(cl.dxf) == FileIdentity(cl.landxml)) {
    message = "the drawing and the surface are named as one file: " + cl.dxf;
    return 2;
  }
  Store job(kMaxPtsLimit);
  std::string note;
  if (!ReadJobFromHost(cl.job, job, note)) {
    message = note;
    return 2;
  }
  ContSettings cs = cl.settings;
  if (!cl.pointLayers.empty()) cs.surface.pointLayers = LayerSet{};
  for (const auto& [names, set] : {std::pair{&cl.pointLayers, &cs.surface.pointLayers},
                                   std::pair{&cl.breaklineLayers, &cs.surface.breaklineLayers}})
    for (const std::string& name : *names) {
      const int l = LayerByName(job, name);
      if (l == 0) {
        message = "no layer " + name + " in " + cl.job;
        return 2;
      }
      (*set)[static_cast<size_t>(l)] = true;
    }
  if (!cl.boundaryLayer.empty()) {
    cs.surface.boundaryLayer = LayerByName(job, cl.boundaryLayer);
    if (cs.surface.boundaryLayer == 0) {
      message = "no layer " + cl.boundaryLayer + " in " + cl.job;
      return 2;
    }
  }
  const Surface s = BuildSurface(job, cs.surface);
  if (s.refusal != SurfaceRefusal::None) {
    message = "no surface: " + SurfaceRefusalText(s);
    return 2;
  }
  std::optional<DatumVolume> volume;
  if (cs.datum) {
    volume = VolumeToDatum(s, *cs.datum);
    if (volume->refusal == VolumeRefusal::DatumOutside) {
      message = "the datum " + Fixed(*cs.datum, 3) + " lies outside the surface's elevations (" +
                Fixed(s.lowest, 3) + " to " + Fixed(s.highest, 3) + ")";
      return 2;
    }
  }
  const std::vector<Contour> contours = TraceContours(s, cs.contours);
  std::vector<FileImage> files;
  if (!cl.dxf.empty()) files.push_back({cl.dxf, ContourDrawing(s, contours, cs.drawing)});
  if (!cl.landxml.empty()) {
    std::string date, time;
    Stamp(cl, date, time);
    files.push_back({cl.landxml, LandXmlSurface(s, JobName(cl.job), date, time)});
  }
  if (!files.empty() && !ReplaceFiles(files)) {
    message = "cannot write " + files.front().hostPath +
              (files.size() > 1 ? " and " + files.back().hostPath : "");
    return 2;
  }
  for (const std::string& line : ContReport(JobName(cl.job), s, contours, cs, volume))
    out += line + "\n";
  if (!note.empty()) message = note;
  return 0;
}

namespace {

enum ContOption {
  kInterval,
  kIndex,
  kRange,
  kDxf,
  kLandXml,
  kBreaklines,
  kLayers,
  kPattern,
  kElevations,
  kBoundary,
  kMaxEdge,
  kChord,
  kLabels,
  kDatum
};

constexpr std::array<OptionSpec, 14> kContOptions = {{
    {kInterval, "--interval", "FT", "contour interval, 0.1 to 100 (1)"},
    {kIndex, "--index", "N", "every Nth contour an index contour (5)"},
    {kRange, "--range", "LOW,HIGH", "contour only between these elevations"},
    {kDxf, "--dxf", "OUT.DXF", "contours, labels and triangles as a DXF drawing"},
    {kLandXml, "--landxml", "OUT.XML", "the surface as LandXML 1.2"},
    {kBreaklines, "--breaklines", "L,...",
     "the lines and curves of these layers (names or 1..7)\nare breaklines"},
    {kLayers, "--layers", "L,...", "the points of these layers only (all)"},
    {kPattern, "--pattern", "TEXT", "the points whose description matches (X, ,X, X, ,X)"},
    {kElevations, "--elevations", "LOW,HIGH", "the points within these elevations only"},
    {kBoundary, "--boundary", "LAYER", "the closed chain of this layer's lines is the outside"},
    {kMaxEdge, "--max-edge", "FT", "trim outside triangles with a longer edge (0: the hull)"},
    {kChord, "--chord", "FT", "curves as chords within this of the arc (0.1)"},
    {kLabels, "--labels", "FT", "spacing of the index contour labels, 0 for none (200)"},
    {kDatum, "--datum", "ELEV", "cut and fill between the surface and this elevation"},
}};

}  // namespace

std::span<const OptionSpec> ContOptionTable() {
  return kContOptions;
}

std::string ContUsageText() {
  return "usage: cont [options] [/E] [/V] [/B] [/L] [JOB.QPF]\n"
         "  Contours the job named on the command line, else the job named in zvtrnsfr.tmp\n"
         "  (when started by PLATRIX), on the screen. With any option below it runs without\n"
         "  the screen, prints the report and writes the files asked for:\n" +
         OptionUsage(kContOptions) + FrontendUsage() + OptionUsage(CommonOptionTable());
}

namespace {

// What one of cont's own options sets.
template <typename Number, typename Range>
bool TakeContOption(int id, const std::string& v, double& n, Number& number, Range& range,
                    ContCommandLine& out, std::string& error) {
  ContSettings& cs = out.settings;
  switch (id) {
    case kInterval:
      return number(cs.contours.interval, kLeastInterval, kGreatestInterval);
    case kIndex:
      if (!number(n, 0, 1000) || n != std::floor(n)) {
        if (error.empty()) error = "--index wants a whole number";
        return false;
      }
      cs.contours.indexEvery = static_cast<int>(n);
      return true;
    case kRange:
      return range(cs.contours.lowest, cs.contours.highest);
    case kElevations:
      return range(cs.surface.lowest, cs.surface.highest);
    case kDxf:
      out.dxf = v;
      return true;
    case kLandXml:
      out.landxml = v;
      return true;
    case kBreaklines:
      out.breaklineLayers = Split(v);
      return true;
    case kLayers:
      out.pointLayers = Split(v);
      if (out.pointLayers.empty()) error = "--layers wants at least one layer";
      return !out.pointLayers.empty();
    case kPattern:
      cs.surface.pattern = ParsePattern(v);
      if (!cs.surface.pattern) error = "--pattern wants a text to search for";
      return cs.surface.pattern.has_value();
    case kBoundary:
      out.boundaryLayer = v;
      return true;
    case kMaxEdge:
      return number(cs.surface.maxEdge, 0, 1e7);
    case kChord:
      return number(cs.surface.chordTolerance, 0.001, 100);
    case kLabels:
      return number(cs.drawing.labelSpacing, 0, 1e7);
    case kDatum:
      if (!number(n, -1e7, 1e7)) return false;
      cs.datum = n;
      return true;
  }
  return false;
}

}  // namespace

bool ParseContCommandLine(const std::vector<std::string>& args, ContCommandLine& out,
                          std::string& error) {
  out = ContCommandLine{};
  const OptionSpec* o = nullptr;
  std::vector<std::string> values;
  std::string v;  // the option's word
  auto number = [&](double& n, double low, double high) {
    if (!ParseReal(v, n) || n < low || n > high) {
      error = std::string(o->names) + " wants a number from " + ElevationText(low) + " to " +
              ElevationText(high) + ", not \"" + v + "\"";
      return false;
    }
    return true;
  };
  auto range = [&](double& low, double& high) {
    const size_t comma = v.find(',');
    if (comma == std::string::npos || !ParseReal(v.substr(0, comma), low) ||
        !ParseReal(v.substr(comma + 1), high) || low > high) {
      error = std::string(o->names) + " wants LOW,HIGH, not \"" + v + "\"";
      return false;
    }
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    double n = 0;
    if (const OptionTaken t = TakeCompanionOption(args, i, out, error); t != OptionTaken::No) {
      if (t == OptionTaken::Error) return false;
    } else if (const OptionTaken t = TakeOption(args, i, kContOptions, o, values, error);
               t != OptionTaken::No) {
      if (t == OptionTaken::Error) return false;
      v = values[0];
      out.batch = true;
      if (!TakeContOption(o->id, v, n, number, range, out, error)) return false;
    } else if (UnknownOption(a)) {
      error = "unknown option " + a;
      return false;
    } else if (!TakeCompanionWord(a, out.tail, out.job, error)) {
      return false;
    }
  }
  if (out.batch && out.job.empty()) {
    error = "a run without the screen wants a job (JOB.QPF)";
    return false;
  }
  return true;
}

int ContMain(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  ContCommandLine cl;
  std::string error;
  if (!ParseContCommandLine(args, cl, error)) {
    std::fputs(BadCommandLine("cont", error).c_str(), stderr);
    return 2;
  }
  if (AnswerHelpOrVersion(cl.help, cl.version, ContUsageText(), "CONT")) return 0;
  try {
    if (cl.batch) {
      IgnoreWriteSignals();
      std::string out, message;
      const int status = RunContBatch(cl, out, message);
      std::fputs(out.c_str(), stdout);
      if (!message.empty()) std::fprintf(stderr, "cont: %s\n", message.c_str());
      return status;
    }
    return RunOnFrontend(cl, "cont", [&cl](Console& con) {
      return cl.job.empty() ? RunCont(con, cl.tail) : RunContOnJob(con, cl.tail, cl.job);
    });
  } catch (const std::bad_alloc&) {
    std::fputs("cont: out of memory\n", stderr);
    return 1;
  }
}

}  // namespace platrix
