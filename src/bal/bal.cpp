#include "bal/bal.h"

#include <cstdio>
#include <new>
#include <optional>

#include "app/app.h"
#include "app/area.h"
#include "app/jobio.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "bal/balcalc.h"
#include "core/angles.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr const char* kBarText = " BAL   Traverse balance of the job, compass or transit rule";
constexpr int kListWidth = 44;  // to column 79, after the prompt
constexpr const char* kStoreQuestion = "STORE BALANCED COORDINATES?";

void ClearPromptRows(App& app) {
  app.con.FillRect(21, 1, 22, 80, app.colours().TextColour);
}

// A prompt on row 21 with the exit hint below; the cursor waits after the prompt.
void Ask(App& app, std::string_view prompt) {
  ClearPromptRows(app);
  app.con.PutTextAt(kEscToExit, 22, 1, app.colours().TextColour);
  app.con.PutTextAt(prompt, 21, 1, app.colours().TextColour);
  app.con.Locate(21, static_cast<int>(prompt.size()) + 1);
}

// A result line on the screen and on paper.
void Report(App& app, const std::string& text) {
  ShowLine(app, text);
  PrintLine(app, " " + text);
}

std::string Dist(const App& app, double value) {
  return FormatUsing(DistMask(app.settings.DistPrec), value);
}

std::string BearingOf(const App& app, double dN, double dE) {
  const Course c = InverseCourse(dN, dE);
  const int prec = app.settings.AnglPrec;
  return std::string(AngleLabel(c.code, app.settings.AzToggle)) +
         FormatUsing(AngleMask(prec), RoundDms(DegreesToDms(c.bearing), prec));
}

Station At(const Store& s, int n) {
  const PointRecord& p = s.PointTable[static_cast<size_t>(n)];
  return {p.Northing(), p.Easting()};
}

// The traverse as the user gave it.
struct Traverse {
  int start = 0;
  std::vector<int> points;
  int closing = 0;
  BalanceRule rule = BalanceRule::Compass;
};

// The traverse points: a list whose every point exists and that names no point twice, the
// start included (the closing point is checked once it is known). False after Esc.
bool AskTraversePoints(App& app, const Traverse& t, std::string& text, std::vector<int>& points) {
  for (;;) {
    Ask(app, "Traverse Points (as 101-112,115): ");
    if (EditField(app.ui, kNoHelp, text, kListWidth, true, false, "-, ", "",
                  app.colours().BarColour) == Exit::Esc)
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

// The rule field: C or T. False after Esc.
bool AskRule(App& app, BalanceRule& rule) {
  std::string answer = rule == BalanceRule::Transit ? "T" : "C";
  for (;;) {
    Ask(app, "Rule, C=Compass  T=Transit: ");
    if (EditField(app.ui, kNoHelp, answer, 1, false, true, "CTct", "", app.colours().BarColour) ==
        Exit::Esc)
      return false;
    if (answer == "C" || answer == "T") {
      rule = answer == "T" ? BalanceRule::Transit : BalanceRule::Compass;
      return true;
    }
    app.con.Beep();
  }
}

// The prompts in order; Esc backs up one prompt and at the first ends. False after that Esc.
bool AskTraverse(App& app, Traverse& t) {
  std::string startText, listText, closeText;
  int step = 0;
  while (step < 4) {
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
    } else {
      step = AskRule(app, t.rule) ? 4 : 2;
    }
  }
  return true;
}

// The note of a balanced coordinate line: the correction applied to the point.
std::string CorrectionNote(const Station& c) {
  return FormatUsing("dN####.### dE####.###", {c.north, c.east});
}

void ShowReport(App& app, const Traverse& t, const BalanceResult& r) {
  Store& s = app.store;
  ShowTitle(app, t.rule == BalanceRule::Compass ? "TRAVERSE BALANCE, COMPASS RULE"
                                                : "TRAVERSE BALANCE, TRANSIT RULE");
  s.CurPt = t.start;
  ShowPointWithNote(app, "Start Point");
  for (size_t i = 0; i < t.points.size(); ++i) {
    const BalanceCourse& c = r.courses[i];
    const Course course = InverseCourse(c.dN, c.dE);
    ShowCourseOn(app, course.code, DegreesToDms(course.bearing), course.azimuth, course.distance);
    s.CurPt = t.points[i];
    ShowPoint(app);
  }
  s.CurPt = t.closing;
  ShowPointWithNote(app, "Closing Point");
  Report(app, "MISCLOSURE      N" + Dist(app, r.misNorth) + "    E" + Dist(app, r.misEast));
  Report(app, "LINEAR MISCLOSURE" + Dist(app, r.linear) + "    " +
                  BearingOf(app, r.misNorth, r.misEast));
  Report(app, "TOTAL LENGTH     " + Dist(app, r.totalLength) + "    PRECISION " +
                  (r.precision > 0 ? "1:" + FreeInt(RoundHalfEven(r.precision))
                                   : std::string("NO MISCLOSURE")));
  if (t.closing == t.start) {
    Report(app, "BEFORE " + AreaLine(r.areaBefore));
    Report(app, "AFTER  " + AreaLine(r.areaAfter));
  }
  Report(app, "BALANCED COORDINATES");
  for (size_t i = 0; i < t.points.size(); ++i) {
    // Shown from the store, so the balanced positions go in now; only the answer below decides
    // whether they reach the job's files.
    s.SetCoordinates(t.points[i], r.balanced[i].north, r.balanced[i].east);
    s.CurPt = t.points[i];
    ShowPointWithNote(app, CorrectionNote(r.corrections[i]));
  }
}

}  // namespace

bool BalanceTraverse(App& app, const std::string& dir) {
  for (;;) {
    Traverse t;
    if (!AskTraverse(app, t)) {
      ClearPromptRows(app);
      return false;
    }
    std::vector<Station> measured;
    for (int n : t.points) measured.push_back(At(app.store, n));
    const BalanceResult r = Balance(At(app.store, t.start), measured, At(app.store, t.closing),
                                    t.rule, t.closing == t.start);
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
    if (app.report.HeaderPending) PrintHeader(app);
    ShowReport(app, t, r);

    ClearPromptRows(app);
    app.con.PutTextAt(kStoreQuestion, 21, 1, app.colours().TextColour);
    const bool store =
        ConfirmAt(app.ui, 21, static_cast<int>(std::string_view(kStoreQuestion).size()) + 2);
    ClearPromptRows(app);
    if (!store) {
      Report(app, "BALANCED COORDINATES NOT STORED");
      return false;
    }
    if (!WriteJob(app, dir)) {
      ShowError(app.ui, " SAVE FAILED, FILE NOT WRITTEN ");
      Report(app, "BALANCED COORDINATES NOT STORED");
      return false;
    }
    Report(app, "BALANCED COORDINATES STORED IN " + app.store.CurFile);
    return true;
  }
}

int RunBal(Console& con, const std::string& tail) {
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

  // PLATRIX finds the transfer file as it left it, so it reloads the job whatever happens here.
  const std::optional<Handover> h = ReadHandover(con);
  if (!h || h->name.empty()) {
    ShowNotice(app.ui, " NO QPF FILE HANDED OVER ");
  } else if (!con.FileExists(h->directory + h->name)) {
    ShowNotice(app.ui, " QPF FILE NOT FOUND ");
  } else if (!LoadJob(app, h->directory, h->name)) {
    ShowNotice(app.ui, " QPF FILE NOT LOADED ");
  } else {
    // The balance report always goes to the printer, behind a header that names the job.
    app.settings.PrToggle = true;
    app.ShowStatus();
    BalanceTraverse(app, h->directory);
  }
  con.MouseHide();
  return 0;
}

std::string BalUsageText() {
  return "usage: bal [options] [/E] [/V] [/B] [/L]\n"
         "  Balances a traverse of the job named in zvtrnsfr.tmp (started by PLATRIX).\n" +
         FrontendUsage() + "  -h, --help, -V, --version\n";
}

bool ParseBalCommandLine(const std::vector<std::string>& args, BalCommandLine& out,
                         std::string& error) {
  out = BalCommandLine{};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (const OptionTaken t = TakeFrontendOption(args, i, out, error); t != OptionTaken::No) {
      if (t == OptionTaken::Error) return false;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version" || a == "-V") {
      out.version = true;
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      error = "unknown option " + a;
      return false;
    } else {
      out.tail += (out.tail.empty() ? "" : " ") + a;
    }
  }
  return true;
}

int BalMain(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  BalCommandLine cl;
  std::string error;
  if (!ParseBalCommandLine(args, cl, error)) {
    std::fprintf(stderr, "bal: %s\n%s", error.c_str(), BalUsageText().c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(BalUsageText().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::puts("PLATRIX BAL 1.0");
    return 0;
  }
  // Whatever runs out of memory, the front end has put the terminal back on the way here.
  try {
    return RunOnFrontend(cl, "bal", [&cl](Console& con) { return RunBal(con, cl.tail); });
  } catch (const std::bad_alloc&) {
    std::fputs("bal: out of memory\n", stderr);
    return 1;
  }
}

}  // namespace platrix
