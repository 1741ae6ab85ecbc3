#include "bal/bal.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <numbers>
#include <optional>

#include "app/app.h"
#include "app/area.h"
#include "app/config.h"
#include "app/coursesteps.h"
#include "app/jobio.h"
#include "app/prompts.h"
#include "app/refusals.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "bal/balcalc.h"
#include "bal/leastsquares.h"
#include "bal/rawnetwork.h"
#include "core/angles.h"
#include "core/dosname.h"
#include "core/inversegeometry.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "formats/configfile.h"
#include "platform/hostfs.h"
#include "platform/replacefiles.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr const char* kBarText = " BAL   Traverse balance of the job, compass or transit rule";
constexpr const char* kStoreQuestion = "STORE BALANCED COORDINATES?";
constexpr const char* kListPrompt = "Traverse Points (as 101-112,115): ";
// The list runs from its prompt to column 79 and on over row 22 from column 1 to 79; a key
// past its end is refused rather than typed over the last digit.
constexpr int kListFirstRow = 79 - 34;
constexpr FieldShape kListShape{kListFirstRow, 1, 79, true};
constexpr int kListWidth = kListFirstRow + 79;

// The least-squares rule's a priori standard errors: each one's line of bal's own in cogo.ini
// and its field on the weights screen.
struct WeightField {
  const char* key;
  double LsqWeights::*value;
  int row, col;
  const char* label;
};
constexpr WeightField kWeightFields[] = {
    {kAngleSdKey, &LsqWeights::angleSeconds, 21, 1, "Angle Sd (\"): "},
    {kDistanceSdKey, &LsqWeights::distanceConstant, 21, 26, "Dist Sd (ft): "},
    {kDistancePpmKey, &LsqWeights::distancePpm, 21, 51, "+ ppm: "},
    {kInstrumentCentringKey, &LsqWeights::instrumentCentring, 22, 1, "Instrument Centring (ft): "},
    {kTargetCentringKey, &LsqWeights::targetCentring, 22, 40, "Target Centring (ft): "}};

void ClearPromptRows(App& app) {
  app.con.FillRect(21, 1, 23, 80, app.colours().TextColour);
}

// A prompt on row 21 with the exit hint below its field; the cursor waits after the prompt.
void Ask(App& app, std::string_view prompt, int hintRow = 22) {
  ClearPromptRows(app);
  app.con.PutTextAt(kEscToExit, hintRow, 1, app.colours().TextColour);
  app.con.PutTextAt(prompt, 21, 1, app.colours().TextColour);
  app.con.Locate(21, static_cast<int>(prompt.size()) + 1);
}

// A result line on the screen and on paper.
void Report(App& app, const std::string& text) {
  // The paper line gets one blank in front that the screen line does not have.
  ShowLine(app, text);
  PrintLine(app, " " + text);
}

std::string Dist(const App& app, double value) {
  return FormatUsing(DistMask(app.settings.DistPrec), value);
}

// The direction of a course as the courses are shown: a bearing, or with the azimuth toggle on
// the north azimuth ("NA").
std::string BearingOf(const App& app, double dN, double dE) {
  const Course c = InverseCourse(dN, dE);
  const int prec = app.settings.AnglPrec;
  const bool az = app.settings.AzToggle;
  return std::string(AngleLabel(az ? 1 : c.code, az)) +
         ShownAngle(DegreesToDms(az ? c.azimuth : c.bearing), prec);
}

// The traverse as the user gave it.
struct Traverse {
  int start = 0;
  std::vector<int> points;
  int closing = 0;
  BalanceRule rule = BalanceRule::Compass;
  bool leastSquares = false;  // the rule L: from the raw observations
  // The chain's angles when the raw book holds them throughout, and the closing direction
  // typed for them (none: no angle balance).
  std::optional<ChainAngles> angles;
  std::optional<ClosingDirection> close;
  bool withShots = false;  // the rule L: the shots from the stations as unknowns too

  bool Loop() const { return closing == start; }
  // Whether n is a traverse point the angles may close on: none but the first of a loop.
  bool OnTraverse(int n) const {
    for (size_t i = 0; i < points.size(); ++i)
      if (points[i] == n) return !(i == 0 && Loop());
    return false;
  }
};

// The traverse points: a list whose every point exists and that names no point twice, the
// start included (the closing point is checked once it is known). False after Esc.
bool AskTraversePoints(App& app, const Traverse& t, std::string& text, std::vector<int>& points) {
  for (;;) {
    Ask(app, kListPrompt, 23);
    if (EditField(app.ui, kNoHelp, text, kListWidth, true, false, "-, ", "",
                  app.colours().BarColour, kListShape) == Exit::Esc)
      return false;
    if (!ParsePointList(text, app.store.MaxPts, points)) {
      app.con.Beep();
      continue;
    }
    std::vector<bool> seen(static_cast<size_t>(app.store.MaxPts) + 1, false);
    seen[static_cast<size_t>(t.start)] = true;
    std::string refusal;
    for (int n : points) {
      if (!app.store.PointExists(n)) {
        refusal = " POINT" + FreeInt(n) + " DOES NOT EXIST ";
      } else if (seen[static_cast<size_t>(n)]) {
        refusal = " POINT" + FreeInt(n) + " IS NAMED TWICE ";
      }
      if (!refusal.empty()) break;
      seen[static_cast<size_t>(n)] = true;
    }
    if (refusal.empty() && points.size() < 2) refusal = " AT LEAST TWO COURSES ARE NEEDED ";
    if (refusal.empty()) return true;
    ShowError(app.ui, refusal);
  }
}

// The rule field: C or T, and L when the chain has raw observations. False after Esc.
bool AskRule(App& app, Traverse& t) {
  const bool raw = ChainHasObservations(app.store, t.start, t.points);
  std::string answer = t.leastSquares && raw ? "L" : t.rule == BalanceRule::Transit ? "T" : "C";
  for (;;) {
    Ask(app,
        raw ? "Rule, C=Compass  T=Transit  L=Least squares: " : "Rule, C=Compass  T=Transit: ");
    if (EditField(app.ui, kNoHelp, answer, 1, false, true, raw ? "CTLctl" : "CTct", "",
                  app.colours().BarColour) == Exit::Esc)
      return false;
    if (answer == "C" || answer == "T" || (raw && answer == "L")) {
      t.rule = answer == "T" ? BalanceRule::Transit : BalanceRule::Compass;
      t.leastSquares = answer == "L";
      return true;
    }
    app.con.Beep();
  }
}

// The closing direction of a chain whose angles the raw book holds: the reference point and
// the angle right turned to it at the closing point from the last course's back station, as
// the raw book last kept them for this closing, else the first backsight offered. A blank
// reference goes on without an angle balance. False after Esc.
bool AskClosingDirection(App& app, Traverse& t) {
  const ChainAngles& c = *t.angles;
  std::string refText, angleText;
  if (t.close) {
    refText = std::to_string(t.close->reference);
    angleText = FreeNumber(t.close->angle).substr(1);
  } else if (const RawRecord* kept = ClosingRecord(app.store, t.closing, c.backStation)) {
    refText = std::to_string(kept->point);
    angleText = FreeNumber(kept->angle).substr(1);
  } else if (c.firstBacksight > 0) {
    refText = std::to_string(c.firstBacksight);
  }
  constexpr std::string_view kRefPrompt = "Closing Ref Pt #: ";
  constexpr int kAngleCol = 25;
  for (;;) {
    Ask(app, kRefPrompt);
    app.con.PutTextAt("Angle right at" + FreeInt(t.closing) + " from" + FreeInt(c.backStation) +
                          " to the reference; no reference: no angle balance",
                      23, 1, app.colours().TextColour);
    app.con.Locate(21, static_cast<int>(kRefPrompt.size()) + 1);
    if (EditField(app.ui, kNoHelp, refText, 4, true, false, "", "", app.colours().BarColour) ==
        Exit::Esc)
      return false;
    const int ref = ReadPointNumber(refText);
    if (ref == 0) {
      refText.clear();
      t.close.reset();
      return true;
    }
    std::string refusal;
    if (ref > app.store.MaxPts) {
      app.con.Beep();
      continue;
    }
    if (!app.store.PointExists(ref))
      refusal = std::string(kNoPointMessage);
    else if (ref == t.closing)
      refusal = " POINT" + FreeInt(ref) + " IS THE CLOSING POINT ";
    else if (t.OnTraverse(ref))
      refusal = " POINT" + FreeInt(ref) + " IS ON THE TRAVERSE ";
    if (!refusal.empty()) {
      ShowError(app.ui, refusal);
      continue;
    }
    refText = std::to_string(ref);
    const Exit angle =
        EnterNumber(app, 21, kAngleCol, "Angle Rt: ", angleText, 9, ".", [&](double v) {
          const std::string_view m = AngleLimitMessage(7, v);
          if (!m.empty()) ShowError(app.ui, m);
          return Typed(angleText) && m.empty();
        });
    if (angle == Exit::Esc) continue;
    t.close = ClosingDirection{ref, ReadNumber(angleText)};
    return true;
  }
}

// The least-squares rule's a priori standard errors, each a field of its own; a value must be
// above 0. Esc backs up one field and at the first leaves the dialog (false).
bool AskWeights(App& app, LsqWeights& w) {
  constexpr size_t kCount = std::size(kWeightFields);
  std::string texts[kCount];
  ClearPromptRows(app);
  for (size_t i = 0; i < kCount; ++i) {
    const WeightField& f = kWeightFields[i];
    texts[i] = FreeNumber(w.*f.value).substr(1);
    app.con.PutTextAt(f.label + texts[i], f.row, f.col, app.colours().TextColour);
  }
  app.con.PutTextAt(
      std::string(kEscToExit) + "   a priori standard errors of the least-squares rule", 23, 1,
      app.colours().TextColour);
  size_t i = 0;
  while (i < kCount) {
    const WeightField& f = kWeightFields[i];
    const std::string kept = texts[i];
    if (EnterNumber(app, f.row, f.col, f.label, texts[i], 8, ".",
                    [](double v) { return v > 0 && std::isfinite(v); }) == Exit::Esc) {
      // The field left shows its value as it was.
      texts[i] = kept;
      app.con.PutTextAt(PadText(f.label + kept, std::strlen(f.label) + 8), f.row, f.col,
                        app.colours().TextColour);
      if (i == 0) return false;
      --i;
      continue;
    }
    w.*f.value = ReadNumber(texts[i]);
    ++i;
  }
  return true;
}

// The weights go into cogo.ini as bal's own lines, the rest of the file as it was.
void KeepWeights(App& app, const LsqWeights& w) {
  std::string text;
  if (app.con.FileExists(kConfigFile) && !ReadConfigText(app, text)) {
    ShowError(app.ui, " COGO.INI NOT SAVED ");
    return;
  }
  for (const WeightField& f : kWeightFields)
    text = WithCompanionSetting(text, f.key, FreeNumber(w.*f.value).substr(1));
  const std::string host = app.con.Files().ToHost(kConfigFile);
  if (host.empty() || !ReplaceFiles({{host, text}})) ShowError(app.ui, " COGO.INI NOT SAVED ");
}

// Whether the shots from the traverse's stations are adjusted with it (only asked when the
// raw book holds some).
bool AskShots(App& app, const Traverse& t) {
  if (ChainShots(app.store, t.start, t.points).empty()) return false;
  ClearPromptRows(app);
  constexpr std::string_view kQuestion = "ADJUST THE SIDESHOTS FROM THE STATIONS TOO?";
  app.con.PutTextAt(kQuestion, 21, 1, app.colours().TextColour);
  const bool with = ConfirmAt(app.ui, 21, static_cast<int>(kQuestion.size()) + 2, "Y");
  ClearPromptRows(app);
  return with;
}

// The prompts in order; Esc backs up one prompt and at the first ends. False after that Esc.
bool AskTraverse(App& app, Traverse& t, LsqWeights& weights) {
  std::string startText, listText, closeText;
  int step = 0;
  while (step < 7) {
    if (step == 0) {
      Ask(app, "Starting Point #: ");
      if (EnterExistingPoint(app, startText) == Exit::Esc) return false;
      t.start = ReadPointNumber(startText);
      app.store.CurPt = t.start;
      app.ShowStatus();
      step = 1;
    } else if (step == 1) {
      step = AskTraversePoints(app, t, listText, t.points) ? 2 : 0;
    } else if (step == 2) {
      if (closeText.empty()) closeText = std::to_string(t.start);
      Ask(app, "Closing Point #: ");
      if (EnterExistingPoint(app, closeText) == Exit::Esc) {
        step = 1;
        continue;
      }
      t.closing = ReadPointNumber(closeText);
      bool named = false;
      for (int n : t.points) named = named || n == t.closing;
      if (named) {
        ShowError(app.ui, " POINT" + FreeInt(t.closing) + " IS NAMED TWICE ");
        continue;
      }
      step = 3;
    } else if (step == 3) {
      if (!AskRule(app, t)) {
        step = 2;
        continue;
      }
      t.angles = ChainAnglesOf(app.store, t.start, t.points);
      if (!t.angles) t.close.reset();
      step = t.angles ? 4 : t.leastSquares ? 5 : 7;
    } else if (step == 4) {
      step = !AskClosingDirection(app, t) ? 3 : t.leastSquares ? 5 : 7;
    } else if (step == 6) {
      t.withShots = AskShots(app, t);
      step = 7;
    } else {
      const LsqWeights before = weights;
      if (!AskWeights(app, weights)) {
        weights = before;
        step = t.angles ? 4 : 3;
        continue;
      }
      if (before != weights) KeepWeights(app, weights);
      step = 6;
    }
  }
  return true;
}

// A balanced point: the correction applied to it, then where it now lies, in the columns of
// the distances, so that a correction of any size keeps its place.
std::string BalancedLine(const App& app, int n, const Station& at, const Station& correction) {
  std::string line = FormatUsing("#### ", n) + "dN" + Dist(app, correction.north) + "  dE" +
                     Dist(app, correction.east) + "  " +
                     FormatUsing(CoordMask(app.settings.DistPrec), {at.north, at.east});
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// A precision that falls short of the limit, as the report rounds it.
bool BelowLimit(const BalanceResult& r, long limit) {
  return r.precision > 0 && RoundHalfEven(r.precision) < limit;
}

// The figures that decide the question: the misclosure and its bearing, the length and the
// precision against the limit, and a loop's areas.
std::vector<std::string> Figures(const App& app, const Traverse& t, const BalanceResult& r,
                                 long limit) {
  std::vector<std::string> lines;
  const std::string length = "TOTAL LENGTH     " + Dist(app, r.totalLength);
  if (r.precision > 0) {
    lines.push_back("MISCLOSURE      N" + Dist(app, r.misNorth) + "    E" + Dist(app, r.misEast));
    lines.push_back("LINEAR MISCLOSURE" + Dist(app, r.linear) + "    " +
                    BearingOf(app, r.misNorth, r.misEast));
    lines.push_back(length + "    PRECISION 1:" + FreeInt(RoundHalfEven(r.precision)));
  } else {
    lines.push_back("NO MISCLOSURE");
    lines.push_back(length);
  }
  lines.push_back("PRECISION LIMIT 1:" + FreeInt(limit) +
                  (BelowLimit(r, limit) ? ", NOT MET" : ""));
  if (t.closing == t.start) {
    lines.push_back("BEFORE " + AreaLine(r.areaBefore));
    lines.push_back("AFTER  " + AreaLine(r.areaAfter));
  }
  return lines;
}

// The report's lines on the screen a screenful at a time while the printer is off; Esc at a
// pause leaves the rest of the listing out.
class ReportLines {
 public:
  explicit ReportLines(App& app) : pager_(app) {}
  // Runs show (one line of the work area, and its printed line) unless the listing has ended.
  template <class Show>
  void Line(Show show) {
    if (stopped_ || !pager_.Before()) {
      stopped_ = true;
      return;
    }
    show();
    pager_.Shown();
    ++count_;
  }
  int count() const { return count_; }
  ListingPager& pager() { return pager_; }

 private:
  ListingPager pager_;
  bool stopped_ = false;
  int count_ = 0;  // lines shown
};

// A signed angle in degrees as the report shows angles (packed DMS at the angle precision).
std::string AngleFigure(const App& app, double degrees) {
  return ShownAngle(DegreesToDms(degrees), app.settings.AnglPrec);
}

// Shows and prints the report; the balanced positions go into the store (only the answer to
// the question decides whether they reach the job's files). The angles' balance, when there
// was one, comes first.
void ShowReport(App& app, const Traverse& t, const BalanceResult& r, long limit,
                const std::optional<AngleBalance>& angles) {
  Store& s = app.store;
  ReportLines out(app);
  out.Line([&] {
    ShowTitle(app, t.rule == BalanceRule::Compass ? "TRAVERSE BALANCE, COMPASS RULE"
                                                  : "TRAVERSE BALANCE, TRANSIT RULE");
  });
  if (angles) {
    out.Line([&] {
      Report(app, "ANGULAR MISCLOSURE  " + AngleFigure(app, angles->misclosure) + "    " +
                      FreeInt(angles->angles).substr(1) + " ANGLES");
    });
    out.Line([&] { Report(app, "CORRECTION PER ANGLE" + AngleFigure(app, angles->correction)); });
  }
  s.CurPt = t.start;
  out.Line([&] { ShowPointWithNote(app, "Start Point"); });
  for (size_t i = 0; i < t.points.size(); ++i) {
    const BalanceCourse& c = r.courses[i];
    const Course course = InverseCourse(c.dN, c.dE);
    out.Line([&] {
      ShowCourseOn(app, course.code, DegreesToDms(course.bearing), course.azimuth, course.distance);
    });
    s.CurPt = t.points[i];
    out.Line([&] { ShowPoint(app); });
  }
  s.CurPt = t.closing;
  out.Line([&] { ShowPointWithNote(app, "Closing Point"); });

  const std::vector<std::string> figures = Figures(app, t, r, limit);
  const int figuresFrom = out.count();
  for (const std::string& line : figures) out.Line([&] { Report(app, line); });
  const bool figuresShown = out.count() - figuresFrom == static_cast<int>(figures.size());
  out.Line([&] { Report(app, "BALANCED COORDINATES"); });
  for (size_t i = 0; i < t.points.size(); ++i) {
    s.SetCoordinates(t.points[i], r.balanced[i].north, r.balanced[i].east);
    out.Line([&] { Report(app, BalancedLine(app, t.points[i], r.balanced[i], r.corrections[i])); });
  }
  s.CurPt = t.points.back();

  // The figures again just above the question once they have left the screen (on paper they
  // are printed once).
  if (!figuresShown || out.count() - figuresFrom > ListingPager::kScreenful) {
    const int lines = static_cast<int>(figures.size()) + 1;
    // Esc at this pause has nothing left to leave out: the figures come all the same.
    out.pager().Before(lines);
    ShowLine(app, "");
    for (const std::string& line : figures) ShowLine(app, line);
    out.pager().Shown(lines);
  }
}

// ---- Least squares

constexpr double kToSeconds = 180 * 3600 / std::numbers::pi;
constexpr double kFlagAbove = 3;

// The refusal of a chain the adjustment cannot take; empty when it was solved.
std::string LsqRefusal(const ChainNetwork& net, const LsqResult& r) {
  if (net.status == ChainNetworkStatus::NoObservations)
    return " COURSE" + FreeInt(net.course) + " HAS NO RAW OBSERVATION ";
  if (net.status == ChainNetworkStatus::PointGone) return " AN OBSERVED POINT NO LONGER EXISTS ";
  switch (r.status) {
    case LsqStatus::Solved:
      return {};
    case LsqStatus::NoRedundancy:
      return " NO REDUNDANCY FOR LEAST SQUARES, USE THE COMPASS RULE ";
    case LsqStatus::Singular:
      return " SINGULAR SYSTEM, A POINT IS FIXED BY NOTHING ";
    case LsqStatus::BadReference:
      return " AN OBSERVED POINT NO LONGER EXISTS ";
    case LsqStatus::NotConverged:
      return " ADJUSTMENT DID NOT CONVERGE ";
  }
  return {};
}

std::string Fixed(double value, int width, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
  return text;
}

// An observed direction or angle in radians as packed DMS to the whole second, rounded so that
// 59.5" and more carries into the next minute.
std::string WholeSeconds(double radians) {
  return FormatUsing(" ###.####", RoundDms(DegreesToDms(radians * 180 / std::numbers::pi), 1));
}

// One observation: what it is, its value, the residual (seconds for directions) and the
// standardised residual, flagged "*" above 3.
std::string ObservationLine(const ChainObservation& o, const LsqObservationResult& r) {
  std::string line;
  const bool distance = o.lsq.kind == LsqKind::Distance;
  if (distance) {
    line = "DIST  " + FormatUsing("####", o.at) + "-" + FormatUsing("####", o.to) + "      " +
           Fixed(o.lsq.value, 11, 3);
  } else if (o.lsq.kind == LsqKind::Angle) {
    line = "ANGLE " + FormatUsing("####", o.at) + " " + FormatUsing("####", o.from) + "-" +
           FormatUsing("####", o.to) + WholeSeconds(o.lsq.value);
  } else {
    line = "AZ    " + FormatUsing("####", o.at) + "-" + FormatUsing("####", o.to) + "      " +
           WholeSeconds(o.lsq.value);
  }
  const double v = distance ? r.residual : r.residual * kToSeconds;
  line += "  v" + Fixed(v, 9, distance ? 4 : 1) + (distance ? "" : "\"");
  if (r.hasStandardised) {
    line += "  w" + Fixed(r.standardised, 7, 2);
    if (std::fabs(r.standardised) > kFlagAbove) line += " *";
  }
  return line;
}

// The least-squares report: the observations, the statistics, the misclosure figures, and the
// adjusted points with their standard errors and error ellipses; the adjusted positions go into
// the store.
void ShowLsqReport(App& app, const Traverse& t, const ChainNetwork& net, const LsqResult& l,
                   const BalanceResult& misclosure, long limit) {
  Store& s = app.store;
  ReportLines out(app);
  out.Line([&] { ShowTitle(app, "TRAVERSE BALANCE, LEAST SQUARES"); });
  out.Line([&] { Report(app, "OBSERVATION              VALUE    RESIDUAL  STD.RES"); });
  for (size_t i = 0; i < net.observations.size(); ++i)
    out.Line([&] { Report(app, ObservationLine(net.observations[i], l.observations[i])); });
  out.Line([&] {
    Report(app,
           "REFERENCE SD" + Fixed(l.referenceSd, 10, 4) + "  REDUNDANCY" + FreeInt(l.redundancy));
  });
  out.Line([&] {
    Report(app, "CHI-SQUARE" + Fixed(l.sumSquares, 10, 3) + " IN" + Fixed(l.chiLower, 8, 3) +
                    " TO" + Fixed(l.chiUpper, 8, 3) + " (95%): " + (l.chiPass ? "PASS" : "FAIL"));
  });
  for (const std::string& line : Figures(app, t, misclosure, limit))
    out.Line([&] { Report(app, line); });
  out.Line([&] { Report(app, "ADJUSTED COORDINATES, STANDARD ERRORS, 95% ERROR ELLIPSES"); });
  // The traverse points, then the shots taken in.
  std::vector<int> adjusted = t.points;
  adjusted.insert(adjusted.end(), net.shots.begin(), net.shots.end());
  for (size_t i = 0; i < adjusted.size(); ++i) {
    const int n = adjusted[i];
    // The last traverse point is the closing point, held where it is known.
    const bool closing = i + 1 == t.points.size();
    const LsqPointResult& q = l.points[static_cast<size_t>(net.IndexOf(closing ? t.closing : n))];
    s.SetCoordinates(n, q.north, q.east);
    out.Line([&] {
      Report(app, FormatUsing("#### ", n) +
                      FormatUsing(CoordMask(app.settings.DistPrec), {q.north, q.east}) +
                      (closing ? std::string("  CLOSING POINT")
                               : "  sN" + Fixed(q.sNorth, 7, 4) + " sE" + Fixed(q.sEast, 7, 4)));
    });
    if (!closing) {
      const Bearing b = AzimuthToBearing(q.majorAzimuth);
      out.Line([&] {
        Report(app, "     ELLIPSE A" + Fixed(q.semiMajor, 8, 4) + " B" + Fixed(q.semiMinor, 8, 4) +
                        "  A ON " + std::string(AngleLabel(b.code, false)) +
                        AngleFigure(app, b.degrees));
      });
    }
  }
  s.CurPt = t.points.back();
}

// The shots taken from the traverse's stations follow them, when the user asks (only asked
// when the raw book holds some).
void RecomputeShotsOnRequest(App& app, const Traverse& t, const std::vector<Station>& measured) {
  std::vector<int> stations = {t.start};
  std::vector<Station> before = {PointAt(app, t.start)}, after = before;
  for (size_t i = 0; i < t.points.size(); ++i) {
    stations.push_back(t.points[i]);
    before.push_back(measured[i]);
    after.push_back(PointAt(app, t.points[i]));
  }
  const std::vector<RecomputedShot> shots = RecomputeShots(app.store, stations, before, after);
  if (shots.empty()) return;
  std::vector<double> northings;
  for (const RecomputedShot& s : shots) northings.push_back(s.north);
  ClearPromptRows(app);
  constexpr std::string_view kQuestion = "RECOMPUTE SIDESHOTS FROM THE BALANCED STATIONS?";
  app.con.PutTextAt(kQuestion, 21, 1, app.colours().TextColour);
  const bool recompute = ConfirmAt(app.ui, 21, static_cast<int>(kQuestion.size()) + 2, "Y");
  ClearPromptRows(app);
  if (!recompute || !CheckStorable(app, northings)) return;
  for (const RecomputedShot& s : shots) app.store.SetCoordinates(s.point, s.north, s.east);
  Report(app, FreeInt(static_cast<long>(shots.size())) + " SIDESHOTS RECOMPUTED");
}

// The chain's angles closed by the direction typed.
AngleTraverse AnglesOf(const App& app, const Traverse& t) {
  AngleTraverse a = t.angles->traverse;
  a.closingAngle = DmsToDegrees(t.close->angle);
  if (!(t.Loop() && t.close->reference == t.points.front())) {
    const Station c = PointAt(app, t.closing), ref = PointAt(app, t.close->reference);
    a.referenceAzimuth = InverseCourse(ref.north - c.north, ref.east - c.east).azimuth;
  }
  return a;
}

// The closing direction goes into the raw book with the balanced job, unless the book's last
// one for this closing is the same.
void KeepClosingDirection(App& app, const Traverse& t) {
  if (!t.close) return;
  const int back = t.angles->backStation;
  const RawRecord* kept = ClosingRecord(app.store, t.closing, back);
  if (kept && kept->point == t.close->reference && kept->angle == t.close->angle) return;
  app.store.Raw.Add(ClosingAngleRecord(t.closing, back, *t.close, ObservationTime(app)));
}

// Asks the question under the report; a precision short of the limit is said on the message
// row and makes N the answer offered.
bool AskStore(App& app, const BalanceResult& r, long limit) {
  ClearPromptRows(app);
  app.con.PutTextAt(kStoreQuestion, 21, 1, app.colours().TextColour);
  const bool shortOfLimit = BelowLimit(r, limit);
  if (shortOfLimit) {
    app.con.Beep();
    app.con.FillRect(25, 1, 25, 80, app.colours().TextColour);
    app.con.PutTextAt(" PRECISION 1:" + FreeInt(RoundHalfEven(r.precision)) +
                          " IS WORSE THAN 1:" + FreeInt(limit) + " ",
                      25, 1, app.colours().HighlightColour);
  }
  const bool store =
      ConfirmAt(app.ui, 21, static_cast<int>(std::string_view(kStoreQuestion).size()) + 2,
                shortOfLimit ? "N" : "Y");
  if (shortOfLimit) app.ShowStatus();
  ClearPromptRows(app);
  return store;
}

}  // namespace

long PrecisionLimit(std::string_view cogoIni) {
  const std::optional<std::string> value = CompanionSetting(cogoIni, kPrecisionLimitKey);
  const long limit = value ? RoundHalfEven(ReadNumber(*value)) : 0;
  return limit >= 1 ? limit : kDefaultPrecisionLimit;
}

LsqWeights WeightsFrom(std::string_view cogoIni) {
  LsqWeights w;
  for (const WeightField& f : kWeightFields) {
    const std::optional<std::string> text = CompanionSetting(cogoIni, f.key);
    const double value = text ? ReadNumber(*text) : 0;
    // A standard error of 0 would weigh its observations infinitely.
    if (value > 0 && std::isfinite(value)) w.*f.value = value;
  }
  return w;
}

bool BalanceTraverse(App& app, const std::string& dir, long limit, const LsqWeights& given) {
  LsqWeights weights = given;
  for (;;) {
    Traverse t;
    if (!AskTraverse(app, t, weights)) {
      ClearPromptRows(app);
      return false;
    }
    std::vector<Station> measured;
    for (int n : t.points) measured.push_back(PointAt(app, n));
    // With a closing direction the compass and transit rules spread what the balanced angles
    // leave.
    std::optional<AngleBalance> angles;
    if (t.close && !t.leastSquares) angles = BalanceAngles(PointAt(app, t.start), AnglesOf(app, t));
    const BalanceResult r = Balance(PointAt(app, t.start), angles ? angles->points : measured,
                                    PointAt(app, t.closing), t.rule, t.closing == t.start);
    if (r.status == BalanceStatus::NoLength) {
      ShowError(app.ui, " TRAVERSE HAS NO LENGTH ");
      continue;
    }
    if (r.status == BalanceStatus::TooFewCourses) {
      ShowError(app.ui, " AT LEAST TWO COURSES ARE NEEDED ");
      continue;
    }
    // A balanced point on northing 0 would leave the job: then nothing of the balance goes in.
    std::vector<double> northings;
    for (const Station& b : r.balanced) northings.push_back(b.north);
    if (!CheckStorable(app, northings)) continue;
    if (t.leastSquares) {
      const ChainNetwork net =
          BuildChainNetwork(app.store, t.start, t.points, t.closing, t.close, t.withShots);
      std::vector<LsqObservation> observations;
      for (const ChainObservation& o : net.observations) observations.push_back(o.lsq);
      const LsqResult l = net.status == ChainNetworkStatus::Built
                              ? AdjustLeastSquares(net.points, observations, weights)
                              : LsqResult{};
      const std::string refusal = LsqRefusal(net, l);
      if (!refusal.empty()) {
        ShowError(app.ui, refusal);
        continue;
      }
      std::vector<double> adjusted;
      for (const LsqPointResult& p : l.points) adjusted.push_back(p.north);
      if (!CheckStorable(app, adjusted)) continue;
      // The misclosure as measured; a loop's area after the balance is the adjusted figure's.
      BalanceResult figures = r;
      if (t.closing == t.start) {
        std::vector<Station> corners = {PointAt(app, t.start)};
        for (size_t i = 0; i + 1 < t.points.size(); ++i) {
          const LsqPointResult& q = l.points[static_cast<size_t>(net.IndexOf(t.points[i]))];
          corners.push_back({q.north, q.east});
        }
        figures.areaAfter = FigureArea(corners);
      }
      if (app.settings.PrToggle && app.report.HeaderPending) PrintHeader(app);
      ShowLsqReport(app, t, net, l, figures, limit);
    } else {
      if (app.settings.PrToggle && app.report.HeaderPending) PrintHeader(app);
      // The courses are shown as the balanced angles turn them.
      if (angles)
        for (size_t i = 0; i < t.points.size(); ++i)
          app.store.SetCoordinates(t.points[i], angles->points[i].north, angles->points[i].east);
      ShowReport(app, t, r, limit, angles);
    }
    if (!AskStore(app, r, limit)) {
      Report(app, "BALANCED COORDINATES NOT STORED");
      return false;
    }
    KeepClosingDirection(app, t);
    // Shots adjusted with the traverse are stored as adjusted.
    if (!t.withShots) RecomputeShotsOnRequest(app, t, measured);
    if (!WriteJob(app, dir)) {
      ShowError(app.ui, " SAVE FAILED, FILE NOT WRITTEN ");
      Report(app, "BALANCED COORDINATES NOT STORED");
      return false;
    }
    Report(app, "BALANCED COORDINATES STORED IN " + app.store.CurFile);
    return true;
  }
}

namespace {

// The settings bal shares with PLATRIX (the precisions and the azimuth toggle) and its own
// precision limit, from cogo.ini in the current directory; without one, the defaults.
long ReadBalSettings(App& app, LsqWeights& weights) {
  std::string text;
  if (!app.con.FileExists(kConfigFile)) return kDefaultPrecisionLimit;
  if (!ReadConfigText(app, text)) {
    ShowError(app.ui, " COGO.INI NOT READ ");
    return kDefaultPrecisionLimit;
  }
  Settings read;
  ParseConfig(text, read);
  app.settings.AnglPrec = read.AnglPrec;
  app.settings.DistPrec = read.DistPrec;
  app.settings.AzToggle = read.AzToggle;
  weights = WeightsFrom(text);
  return PrecisionLimit(text);
}

// The screen, the settings and the job; then the balance when the job is loaded. An empty
// name is the job of the transfer file. Returns the exit status.
int RunOn(Console& con, const std::string& tail, const std::optional<Handover>& job, bool named) {
  App app(con, kMaxPtsLimit, con.FreeMemory(), Switches::FromTail(tail));
  const bool mouse = ChooseColourSet(app);
  const ColourSet& cs = app.colours();
  con.ClearScreen(0);
  con.PutTextAt(PadText(kBarText, kCols), 1, 1, cs.BarColour);
  DrawFrame(app);
  app.loop.ModeTitle = "BALANCE";
  app.ShowStatus();
  if (mouse) {
    con.MousePointer();
    con.MouseShow();
  }
  LsqWeights weights;
  const long limit = ReadBalSettings(app, weights);
  app.ShowStatus();

  int status = 0;
  if (LoadCompanionJob(app, job, named, status)) {
    // The balance report always goes to the printer, behind a header that names the job.
    app.settings.PrToggle = true;
    app.ShowStatus();
    BalanceTraverse(app, job->directory, limit, weights);
  }
  con.MouseHide();
  return status;
}

}  // namespace

int RunBal(Console& con, const std::string& tail) {
  // PLATRIX finds the transfer file as it left it, so it reloads the job whatever happens here.
  return RunOn(con, tail, ReadHandover(con), false);
}

int RunBalOnJob(Console& con, const std::string& tail, const std::string& job) {
  return RunOn(con, tail, JobOnCommandLine(job), true);
}

std::string BalUsageText() {
  return "usage: bal [options] [/E] [/V] [/B] [/L] [JOB.QPF]\n"
         "  Balances a traverse of the job named on the command line, else of the job named\n"
         "  in zvtrnsfr.tmp (when started by PLATRIX).\n" +
         FrontendUsage() + OptionUsage(CommonOptionTable());
}

bool ParseBalCommandLine(const std::vector<std::string>& args, BalCommandLine& out,
                         std::string& error) {
  out = BalCommandLine{};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (const OptionTaken t = TakeCompanionOption(args, i, out, error); t != OptionTaken::No) {
      if (t == OptionTaken::Error) return false;
    } else if (UnknownOption(a)) {
      error = "unknown option " + a;
      return false;
    } else if (!TakeCompanionWord(a, out.tail, out.job, error)) {
      return false;
    }
  }
  return true;
}

int BalMain(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  BalCommandLine cl;
  std::string error;
  if (!ParseBalCommandLine(args, cl, error)) {
    std::fputs(BadCommandLine("bal", error).c_str(), stderr);
    return 2;
  }
  if (AnswerHelpOrVersion(cl.help, cl.version, BalUsageText(), "BAL")) return 0;
  // Whatever runs out of memory, the front end has put the terminal back on the way here.
  try {
    return RunOnFrontend(cl, "bal", [&cl](Console& con) {
      return cl.job.empty() ? RunBal(con, cl.tail) : RunBalOnJob(con, cl.tail, cl.job);
    });
  } catch (const std::bad_alloc&) {
    std::fputs("bal: out of memory\n", stderr);
    return 1;
  }
}

}  // namespace platrix
