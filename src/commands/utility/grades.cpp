#include "commands/utility/grades.h"

#include <string>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "commands/utility/gradecalc.h"
#include "commands/utility/utilityfields.h"
#include "core/numtext.h"
#include "ui/dialogs.h"

namespace platrix {
namespace {

inline constexpr std::string_view kNotPercent = " FT/FT, NOT PERCENT ";
inline constexpr std::string_view kOutOfSequence = " STATIONS OUT OF SEQUENCE ";
inline constexpr std::string_view kParallel = " GRADES ARE PARALLEL, WILL NOT INTERSECT ";
constexpr const char* kChoice = "Autostationing or Elevation at specified station (A/E)? ";
constexpr const char* kStationPrompt = "Station for which you want an Elevation: ";

constexpr int kStationWidth = 9;
constexpr int kElevationWidth = 7;
constexpr int kIntervalWidth = 5;
constexpr int kEndLinePageAfter = 59;
constexpr int kCurvePageAfter = 54;
constexpr int kIntersectionPageAfter = 55;

std::string StationLine(double station, double elevation) {
  return FormatUsing("Station:######.##", station) + FormatUsing(", Elevation:####.###", elevation);
}

// One station and its elevation in the work area and on paper.
void ShowStation(App& app, double station, double elevation, int pageAfter = kPageAfter) {
  const std::string line = StationLine(station, elevation);
  ShowLine(app, line, 5);
  PrintLine(app, "    " + line, pageAfter);
}

// A grade field: a grade of 1 or more is a percentage typed by mistake and is refused; with
// nonZero, 0 keeps the field open.
Exit GradeField(App& app, int row, int col, std::string_view label, std::string& text, int width,
                bool nonZero, double& grade) {
  for (;;) {
    if (NumberField(app, row, col, label, text, width, ".-") == Exit::Esc) return Exit::Esc;
    const double g = ReadNumber(text);
    if (nonZero && g == 0) continue;
    if (g >= 1) {
      ShowError(app.ui, kNotPercent);
      text.clear();
      continue;
    }
    grade = g;
    return Exit::Accept;
  }
}

double Read(const std::string& text) {
  return ReadNumber(text);
}

void Leave(App& app) {
  ClearPromptArea(app);
}

// ---- Grades

struct GradeLine {
  double s0 = 0, e0 = 0, s1 = 0;
  float grade = 0;  // kept in single precision, as the program always kept it
};

void ListGrade(App& app, const GradeLine& g, float interval) {
  const std::string profile = FormatUsing("Profile Grade:#.###### ft/ft", g.grade);
  ShowBlock(app, {{2, "GRADES"}, {5, profile}});
  PrintBlock(app, {"", " GRADES", "    " + profile});
  ShowStation(app, g.s0, g.e0);
  ListingBreak stop(app);
  const double step = interval;
  const double first = FirstListedStation(g.s0, step);
  for (long k = 0;; ++k) {
    const double s = ListedStation(first, step, k);
    if (!(s < g.s1)) break;
    ShowStation(app, s, GradeElevation(g.s0, g.e0, g.grade, s));
    if (stop.Stop()) return;
  }
  ShowStation(app, g.s1, GradeElevation(g.s0, g.e0, g.grade, g.s1), kEndLinePageAfter);
}

// The A/E part of "Grades": false when it went back to the grade.
bool GradeChoices(App& app, const GradeLine& g, bool& done) {
  for (;;) {
    ClearRow(app, 24);
    app.con.PutTextAt(kEscToExit, 24, 1, app.colours().TextColour);
    char choice = 0;
    if (LetterField(app, 23, 1, kChoice, "AE", choice) == Exit::Esc) {
      done = true;
      return true;
    }
    ClearRow(app, 23);
    if (choice == 'E') {
      std::string text;
      while (NumberField(app, 23, 1, kStationPrompt, text, kStationWidth, ".-") == Exit::Accept) {
        const double s = Read(text);
        ShowStation(app, s, GradeElevation(g.s0, g.e0, g.grade, s));
      }
      ClearRow(app, 23);
      continue;
    }
    std::string text;
    double interval = 0;
    if (IntervalField(app, 23, 1, "Stationing Interval: ", text, kIntervalWidth, ".-", interval) ==
        Exit::Esc) {
      // Back at the grade: the exit hint goes with the question it stood under.
      ClearRow(app, 23);
      ClearRow(app, 24);
      return false;
    }
    ClearRow(app, 23);
    ListGrade(app, g, static_cast<float>(interval));
  }
}

}  // namespace

void Grades(App& app) {
  StartUtility(app, "GRADES");
  ClearPromptArea(app);
  ShowExitHint(app);
  GradeLine g;
  std::string s0, s1, e0, gradeText;
  enum Step { kBegin, kEnd, kElevation, kGrade, kChoices } step = kBegin;
  for (;;) {
    switch (step) {
      case kBegin:
        if (NumberField(app, 21, 1, "Beginning Station: ", s0, kStationWidth, ".-") == Exit::Esc)
          return Leave(app);
        g.s0 = Read(s0);
        step = kEnd;
        break;
      case kEnd:
        if (NumberField(app, 21, 33, "Ending Station: ", s1, kStationWidth, ".-") == Exit::Esc) {
          ClearCells(app, 21, 33, 47);
          step = kBegin;
        } else if (Read(s1) < g.s0) {
          ShowError(app.ui, kOutOfSequence);
        } else {
          g.s1 = Read(s1);
          step = kElevation;
        }
        break;
      case kElevation:
        if (NumberField(app, 22, 1, "Beginning Elevation: ", e0, kElevationWidth, ".") ==
            Exit::Esc) {
          ClearRow(app, 22);
          step = kEnd;
        } else {
          g.e0 = Read(e0);
          step = kGrade;
        }
        break;
      case kGrade: {
        double grade = 0;
        if (GradeField(app, 22, 33, "Grade (ft/ft): ", gradeText, 8, true, grade) == Exit::Esc) {
          ClearCells(app, 22, 33, 47);
          step = kElevation;
        } else {
          g.grade = static_cast<float>(grade);
          step = kChoices;
        }
        break;
      }
      case kChoices: {
        bool done = false;
        GradeChoices(app, g, done);
        if (done) return Leave(app);
        step = kGrade;
        break;
      }
    }
  }
}

// ---- Tangent intersection

void TangentInters(App& app) {
  StartUtility(app, "TANGENT INTERSECTION");
  ClearPromptArea(app);
  ShowExitHint(app);
  std::string s1, e1, s2, e2, g1Text, g2Text;
  double g1 = 0, g2 = 0;
  int step = 0;
  for (;;) {
    switch (step) {
      case 0:
        if (NumberField(app, 21, 1, "First Station: ", s1, kStationWidth, ".-") == Exit::Esc)
          return Leave(app);
        step = 1;
        break;
      case 1:
        if (NumberField(app, 21, 30, "Elevation: ", e1, kElevationWidth, ".") == Exit::Esc) {
          ClearCells(app, 21, 30, 50);
          step = 0;
        } else {
          step = 2;
        }
        break;
      case 2:
        if (NumberField(app, 22, 1, "Second Station: ", s2, kStationWidth, ".-") == Exit::Esc) {
          ClearRow(app, 22);
          step = 1;
        } else {
          step = 3;
        }
        break;
      case 3:
        if (NumberField(app, 22, 30, "Elevation: ", e2, kElevationWidth, ".") == Exit::Esc) {
          ClearCells(app, 22, 30, 50);
          step = 2;
        } else {
          step = 4;
        }
        break;
      case 4:
        if (GradeField(app, 23, 1, "Grade from 1st Sta.(ft/ft): ", g1Text, 8, false, g1) ==
            Exit::Esc) {
          ClearRow(app, 23);
          step = 3;
        } else {
          step = 5;
        }
        break;
      case 5:
        if (GradeField(app, 23, 37, ", to 2nd Sta.: ", g2Text, 8, false, g2) == Exit::Esc) {
          ClearCells(app, 23, 37, 43);
          step = 4;
        } else if (g2 == g1) {
          ShowError(app.ui, kParallel);
        } else {
          step = 6;
        }
        break;
      default: {
        const GradeIntersection pi =
            IntersectGrades(Read(s1), Read(e1), g1, Read(s2), Read(e2), g2);
        const std::string first =
            FormatUsing("Station:######.###, Elevation:####.###", {Read(s1), Read(e1)});
        const std::string gradeIn = FormatUsing("Grade: #.###### ft/ft", g1);
        const std::string middle =
            FormatUsing("PI Station:######.###, Elevation:####.###", {pi.station, pi.elevation});
        const std::string gradeOut = FormatUsing("Grade: #.###### ft/ft", g2);
        const std::string last =
            FormatUsing("Station:######.###, Elevation:####.###", {Read(s2), Read(e2)});
        ShowBlock(app, {{2, "TANGENT INTERSECTION"},
                        {5, first},
                        {8, gradeIn},
                        {5, middle},
                        {8, gradeOut},
                        {5, last}});
        PrintBlock(app,
                   {"", " TANGENT INTERSECTION", "    " + first, "       " + gradeIn,
                    "    " + middle, "       " + gradeOut, "    " + last},
                   kIntersectionPageAfter);
        return Leave(app);
      }
    }
  }
}

// ---- Vertical curve

namespace {

void ShowCurveSummary(App& app, const VerticalCurveSolution& v) {
  constexpr const char* kStationMask = " Station: ######.###, Elevation:####.###";
  const std::string bvc = "BVC" + FormatUsing(kStationMask, {v.bvcStation, v.bvcElevation});
  const std::string pvi = "PVI" + FormatUsing(kStationMask, {v.pviStation, v.pviElevation});
  const std::string evc = "EVC" + FormatUsing(kStationMask, {v.evcStation, v.evcElevation});
  const std::string gradeIn = FormatUsing("Grade:#.###### ft/ft", v.gradeIn);
  const std::string gradeOut = FormatUsing("Grade:#.###### ft/ft", v.gradeOut);
  const std::string peak = v.hasPeak ? FormatUsing("Peak/Sag Sta:######.###, Elevation:####.###",
                                                   {v.peakStation, v.peakElevation})
                                     : "There is no peak/sag point.";
  ShowBlock(app, {{2, "VERTICAL CURVE"},
                  {5, bvc},
                  {8, gradeIn},
                  {5, pvi},
                  {8, gradeOut},
                  {5, evc},
                  {5, peak}});
  PrintBlock(app,
             {"", " VERTICAL CURVE", "    " + bvc, "       " + gradeIn, "    " + pvi,
              "       " + gradeOut, "    " + evc, "    " + peak},
             kCurvePageAfter);
}

void ListCurve(App& app, const VerticalCurveSolution& v, double interval) {
  ListingBreak stop(app);
  const double first = FirstListedStation(v.bvcStation, interval);
  for (long k = 0;; ++k) {
    const double s = ListedStation(first, interval, k);
    if (!(s < v.evcStation)) return;
    ShowStation(app, s, CurveElevation(v, s));
    if (stop.Stop()) return;
  }
}

void CurveChoices(App& app, const VerticalCurveSolution& v) {
  for (;;) {
    ClearPromptArea(app);
    char choice = 0;
    if (LetterField(app, 21, 1, kChoice, "AE", choice) == Exit::Esc) return;
    if (choice == 'E') {
      std::string text;
      while (NumberField(app, 22, 1, kStationPrompt, text, kStationWidth, ".") == Exit::Accept) {
        const double s = Read(text);
        ShowStation(app, s, CurveElevation(v, s));
      }
      continue;
    }
    std::string text;
    double interval = 0;
    if (IntervalField(app, 22, 1, "Stationing Interval: ", text, kIntervalWidth, ".-", interval) ==
        Exit::Esc) {
      ClearRow(app, 22);
      continue;
    }
    ListCurve(app, v, interval);
  }
}

}  // namespace

void VerticalCurve(App& app) {
  StartUtility(app, "VERTICAL CURVE");
  ClearPromptArea(app);
  ShowExitHint(app);
  VerticalCurveInput in;
  std::string pvi, pviElev, bvc, bvcElev, length, gradeIn, gradeOut;
  enum Step { kPvi, kPviElev, kBvc, kBvcElev, kLength, kGradeIn, kGradeOut, kDone };
  Step step = kPvi;
  while (step != kDone) {
    switch (step) {
      case kPvi:
        // A BVC typed before would decide the curve over the PVI given now.
        in.bvcStation = in.bvcElevation = 0;
        bvc.clear();
        bvcElev.clear();
        if (NumberField(app, 21, 1, "PVI Station: ", pvi, kStationWidth, ".") == Exit::Esc)
          return Leave(app);
        in.pviStation = Read(pvi);
        if (in.pviStation == 0) {
          in.pviElevation = 0;
          pviElev.clear();
          step = kBvc;
        } else {
          step = kPviElev;
        }
        break;
      case kPviElev:
        if (NumberField(app, 21, 30, "PVI Elev: ", pviElev, kElevationWidth, ".") == Exit::Esc) {
          ClearCells(app, 21, 30, 50);
          step = kPvi;
        } else {
          in.pviElevation = Read(pviElev);
          step = kLength;
        }
        break;
      case kBvc:
        ClearRow(app, 21);
        if (NumberField(app, 21, 1, "BVC Station: ", bvc, kStationWidth, ".") == Exit::Esc)
          return Leave(app);
        in.bvcStation = Read(bvc);
        if (in.bvcStation == 0) {
          ClearRow(app, 21);
          step = kPvi;
        } else {
          step = kBvcElev;
        }
        break;
      case kBvcElev:
        if (NumberField(app, 21, 30, "BVC Elev: ", bvcElev, kElevationWidth, ".") == Exit::Esc) {
          ClearCells(app, 21, 30, 50);
          step = kBvc;
        } else {
          in.bvcElevation = Read(bvcElev);
          step = kLength;
        }
        break;
      case kLength:
        if (NumberField(app, 21, 50, "Curve Length: ", length, 6, ".") == Exit::Esc) {
          ClearCells(app, 21, 30, 50);
          step = in.bvcStation != 0 ? kBvc : kPvi;
        } else if (Read(length) > 0) {
          in.length = Read(length);
          step = kGradeIn;
        }
        break;
      case kGradeIn:
        if (GradeField(app, 22, 1, "Grade into curve (ft/ft): ", gradeIn, 7, false, in.gradeIn) ==
            Exit::Esc) {
          ClearRow(app, 22);
          step = kLength;
        } else {
          step = kGradeOut;
        }
        break;
      case kGradeOut:
        if (GradeField(app, 22, 35, "Grade out (ft/ft): ", gradeOut, 7, false, in.gradeOut) ==
            Exit::Esc) {
          ClearCells(app, 22, 35, 45);
          step = kGradeIn;
        } else {
          step = kDone;
        }
        break;
      case kDone:
        break;
    }
  }
  const VerticalCurveSolution v = SolveVerticalCurve(in);
  ShowCurveSummary(app, v);
  CurveChoices(app, v);
  Leave(app);
}

}  // namespace platrix
