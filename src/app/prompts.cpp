#include "app/prompts.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "app/app.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "core/keys.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr std::string_view kBearingHelpForbidden = "67890";  // help variant 3: codes 1-5

// The entry field as every prompt here opens it: at the cursor, in the bar colour.
Exit Field(App& app, std::string& text, int maxLen, std::string_view allowed,
           std::string_view forbidden = "", int helpCtx = kNoHelp, bool numOnly = true) {
  return EditField(app.ui, helpCtx, text, maxLen, numOnly, false, allowed, forbidden,
                   app.colours().BarColour);
}

// A numeric field after its prompt, open again until something is typed.
Exit TypedField(App& app, int row, int col, std::string& text, int maxLen,
                std::string_view allowed) {
  do {
    app.con.Locate(row, col);
    if (Field(app, text, maxLen, allowed) == Exit::Esc) return Exit::Esc;
  } while (!Typed(text));
  return Exit::Accept;
}

// "+" in a point field counts from CurPt; a few fields count from another point.
class PlusBase {
 public:
  PlusBase(Ui& ui, int base) : ui_(ui), saved_(ui.curPt) {
    if (base >= 0) ui_.curPt = [base] { return base; };
  }
  ~PlusBase() { ui_.curPt = saved_; }
  PlusBase(const PlusBase&) = delete;
  PlusBase& operator=(const PlusBase&) = delete;

 private:
  Ui& ui_;
  std::function<int()> saved_;
};

struct TripleLabels {
  int16_t mode;
  std::string_view first, middle, last;
};
constexpr TripleLabels kTripleLabels[] = {
    {311, "Inter. FROM Point: ", "THRU Point: ", "TO Point: "},
    {312, "Inter. FROM Point: ", "THRU Point: ", "TO Point: "},
    {313, "Inter. FROM Point: ", "THRU Point: ", "TO Point: "},
    {314, "Curve Radius Point:", "Tan. Point: ", "TO Point: "},
};

const TripleLabels& LabelsFor(int mode) {
  for (const auto& l : kTripleLabels)
    if (l.mode == mode) return l;
  return kTripleLabels[0];
}

// True when the field of this set takes c as a code.
bool CodeOf(const AngleCodeSet& set, char c) {
  const bool listed = (c >= '0' && c <= '9') || set.allowed.find(c) != std::string_view::npos;
  return listed && set.forbidden.find(c) == std::string_view::npos;
}

}  // namespace

std::string CurPtDefault(const App& app) {
  return app.store.CurPt > 0 ? std::to_string(app.store.CurPt) : std::string();
}

GridPoint PointAt(const App& app, int n) {
  const PointRecord& p = app.store.PointTable[static_cast<size_t>(n)];
  return {p.Northing(), p.Easting()};
}

int EnterExistingPointAt(App& app, int row, int col, std::string_view label, std::string text) {
  Prompt(app, row, col, label);
  if (EnterExistingPoint(app, text) == Exit::Esc) return 0;
  return ReadPointNumber(text);
}

// ---- Prompt-area helpers

void ClearCells(App& app, int row, int col, int count) {
  if (count <= 0 || col + count - 1 > kCols) count = kCols - col + 1;
  if (count <= 0 || row < 1 || row > kRows) return;
  app.con.PutTextAt(std::string(static_cast<size_t>(count), ' '), row, col,
                    app.colours().TextColour);
}

void Prompt(App& app, int row, int col, std::string_view label) {
  app.con.PutTextAt(label, row, col, app.colours().TextColour);
  app.con.Locate(row, col + static_cast<int>(label.size()));
}

void ShowExitHint(App& app, std::string_view hint) {
  ClearRow(app, 22);
  Prompt(app, 22, 1, hint);
}

bool ListingPager::Before(int lines) {
  if (app_.settings.PrToggle || shown_ + lines <= kScreenful) return true;
  Console& con = app_.con;
  con.Beep();
  ShowExitHint(app_);
  con.PutTextAt(kPressAnyKey, 23, 1, app_.colours().TextColour);
  app_.loop.KeyHint.clear();
  app_.ShowStatus();
  const std::string key = con.WaitKeyOrButton();
  ClearRow(app_, 23);
  shown_ = 0;
  return key != keys::kEsc;
}

void ShowHelpHint(App& app) {
  app.con.PutTextAt(" <F1=Help>" + app.loop.KeyHint + "    ", 25, 1, app.colours().BoxColour);
}

bool Typed(std::string_view text) {
  return text.find_first_not_of(' ') != std::string_view::npos;
}

Exit EnterNonZero(App& app, int row, int col, std::string_view label, std::string& text, int maxLen,
                  std::string_view allowed) {
  Prompt(app, row, col, label);
  const int fieldCol = col + static_cast<int>(label.size());
  do {
    app.con.Locate(row, fieldCol);
    if (Field(app, text, maxLen, allowed) == Exit::Esc) return Exit::Esc;
  } while (ReadNumber(text) == 0);
  return Exit::Accept;
}

std::string NextFreePoint(const Store& store, int start) {
  return NextFreePoint(start, store.MaxPts, [&store](int n) { return store.PointExists(n); });
}

// ---- Bearings and distances

BearingEntry EnterBearingFromPoint(App& app, int row, int fromPt) {
  for (;;) {
    ClearRow(app, row);
    Prompt(app, row, 1, "Bearing FROM Point #:" + FreeInt(fromPt));
    ShowHelpHint(app);
    Prompt(app, row, 28, "Angle Code: ");
    std::string code;
    Exit e;
    do {
      app.con.Locate(row, 40);
      e = Field(app, code, 1, "", kBearingHelpForbidden, 3);
    } while (e != Exit::Esc && ReadPointNumber(code) == 0);
    app.ShowStatus();
    if (e == Exit::Esc) {
      ClearRow(app, row);
      return {};
    }
    const int c = ReadPointNumber(code);
    if (c == 5) {
      BearingEntry recalled = RecallBearing(app, row, 28);
      if (recalled.status == Exit::Esc) continue;
      return recalled;
    }
    Prompt(app, row, 43, "Angle: ");
    std::string angle;
    if (TypedField(app, row, 50, angle, 9, ".") == Exit::Esc) continue;
    BearingEntry b;
    b.status = Exit::Accept;
    b.code = static_cast<int16_t>(c);
    b.bearing = ReadNumber(angle);
    b.azimuth = BearingToAzimuth(c, b.bearing, 0.0);
    return b;
  }
}

BearingEntry RecallBearing(App& app, int row, int col) {
  const int ask = row + 1;
  for (;;) {
    app.ShowStatus();
    ClearRow(app, ask);
    Prompt(app, ask, 1, "Recall Bearing FROM Point #: ");
    std::string from = CurPtDefault(app);
    if (EnterExistingPoint(app, from) == Exit::Esc) {
      ClearRow(app, ask);
      return {};
    }
    Prompt(app, ask, 35, "TO Point #: ");
    std::string to;
    if (EnterExistingPoint(app, to) == Exit::Esc) continue;

    const PointRecord& a = app.store.PointTable[static_cast<size_t>(ReadPointNumber(from))];
    const PointRecord& b = app.store.PointTable[static_cast<size_t>(ReadPointNumber(to))];
    const RecalledBearing r = BearingBetween(a.Northing(), a.Easting(), b.Northing(), b.Easting());
    const int prec = app.settings.AnglPrec;
    app.con.PutTextAt("Angle Code:" + FreeInt(r.code) + " " + std::string(7, ' ') +
                          "Angle:" + ShownAngle(r.bearing, prec),
                      row, col, app.colours().TextColour);
    ClearRow(app, ask);
    return {Exit::Accept, r.code, r.bearing, r.azimuth, ReadPointNumber(from), ReadPointNumber(to)};
  }
}

DistanceEntry EnterDistanceFromPoint(App& app, int row, int pt) {
  const std::string label = "Distance FROM Point #" + FreeInt(pt) + " : ";
  Prompt(app, row, 1, label);
  std::string text;
  if (TypedField(app, row, 1 + static_cast<int>(label.size()), text, 10, ".") == Exit::Esc) {
    ClearRow(app, row);
    return {};
  }
  return {Exit::Accept, ReadNumber(text)};
}

PointTriple EnterPointTriple(App& app) {
  const TripleLabels& labels = LabelsFor(app.loop.CmdMode);
  app.loop.KeyHint = " <F10=ViewPlot>";
  PointTriple t;
  for (;;) {
    ShowExitHint(app);
    ClearRow(app, 21);
    Prompt(app, 21, 1, labels.first);
    std::string first = CurPtDefault(app);
    const Exit e = EnterExistingPoint(app, first);
    ClearRow(app, 22);
    if (e == Exit::Esc) return {};
    t.first = ReadPointNumber(first);
    app.store.CurPt = t.first;
    app.ShowStatus();
    for (;;) {
      NewPointField middle;
      middle.row = 21;
      middle.col = 25;
      middle.label = labels.middle;
      middle.defaultFrom = app.store.CurPt;
      middle.clearCount = 55;
      middle.refused = {t.first};
      const NewPoint m = EnterNewPoint(app, middle);
      if (m.status == Exit::Esc) break;
      t.middle = m.number;
      // The new point is stored over its number, which cannot also be a point it is computed from.
      std::string last;
      Exit l;
      for (;;) {
        Prompt(app, 21, 42, labels.last);
        l = EnterExistingPoint(app, last);
        if (l == Exit::Esc || ReadPointNumber(last) != t.middle) break;
        app.con.Beep();
        last.clear();
      }
      ClearRow(app, 22);
      if (l == Exit::Esc) {
        ClearCells(app, 21, 42, 38);
        continue;
      }
      t.last = ReadPointNumber(last);
      t.status = Exit::Accept;
      return t;
    }
  }
}

Exit EnterNumber(App& app, int row, int col, std::string_view label, std::string& text, int maxLen,
                 std::string_view allowed, const std::function<bool(double)>& accepted) {
  Prompt(app, row, col, label);
  const int fieldCol = col + static_cast<int>(label.size());
  do {
    app.con.Locate(row, fieldCol);
    if (Field(app, text, maxLen, allowed) == Exit::Esc) return Exit::Esc;
  } while (!accepted(ReadNumber(text)));
  return Exit::Accept;
}

Exit EnterRightLeft(App& app, int row, int col, std::string_view label, bool& right) {
  Prompt(app, row, col, label);
  const int fieldCol = col + static_cast<int>(label.size());
  std::string text;
  do {
    app.con.Locate(row, fieldCol);
    if (EditField(app.ui, kNoHelp, text, 1, true, true, "RL", "0123456789",
                  app.colours().BarColour) == Exit::Esc)
      return Exit::Esc;
  } while (!Typed(text));
  right = text[0] == 'R';
  return Exit::Accept;
}

// ---- The angle entry of the walking commands

Exit EnterAngleCode(App& app, int row, int col, std::string_view label, const AngleCodeSet& set) {
  return EnterAngleCode(app, row, col, label, set, app.cogo.LastCodeText);
}

Exit EnterAngleCode(App& app, int row, int col, std::string_view label, const AngleCodeSet& set,
                    std::string offered) {
  Prompt(app, row, col, label);
  const int fieldCol = col + static_cast<int>(label.size());
  std::string code = std::move(offered);
  do {
    app.con.Locate(row, fieldCol);
    if (Field(app, code, 1, set.allowed, set.forbidden, set.helpCtx) == Exit::Esc) return Exit::Esc;
    // A default the field would refuse to have typed (a "0" where 0 is no code, a traverse's
    // curve "-" in a field without curves) is no answer.
  } while (!Typed(code) || !CodeOf(set, code[0]));
  app.cogo.LastCodeText = code.substr(0, 1);
  return Exit::Accept;
}

Exit EnterCourseAngle(App& app, int row, int col) {
  Prompt(app, row, col, "Angle: ");
  const int fieldCol = col + 7;
  for (;;) {
    std::string text;
    if (TypedField(app, row, fieldCol, text, 9, ".") == Exit::Esc) return Exit::Esc;
    const double angle = ReadNumber(text);
    const std::string_view message = AngleLimitMessage(app.cogo.CurCode, angle);
    if (message.empty()) {
      app.cogo.CurBearing = angle;
      ShowHelpHint(app);
      return Exit::Accept;
    }
    ShowError(app.ui, message);
  }
}

Exit EnterZenith(App& app, int row, int col, PackedDms& zenith) {
  Prompt(app, row, col, "Zen. Ang: ");
  std::string text = "90";
  if (TypedField(app, row, col + 10, text, 8, ".") == Exit::Esc) {
    ClearCells(app, row, col, 40);
    return Exit::Esc;
  }
  zenith = ReadNumber(text);
  return Exit::Accept;
}

CourseDistance EnterCourseDistance(App& app, int row, int col, std::optional<PackedDms> zenith) {
  const std::string_view label = zenith ? "Slope Distance: " : "Horiz Distance: ";
  Prompt(app, row, col, label);
  std::string text;
  if (TypedField(app, row, col + static_cast<int>(label.size()), text, 10, ".") == Exit::Esc) {
    ClearRow(app, row);
    return {};
  }
  CourseDistance d;
  d.status = Exit::Accept;
  d.typed = ReadNumber(text);
  d.horizontal = zenith ? SlopeToHorizontal(*zenith, d.typed) : d.typed;
  return d;
}

Exit EnterDescription(App& app, int row, int col, std::string_view label, std::string& text,
                      int clearCount) {
  Prompt(app, row, col, label);
  std::string typed = text;
  if (Field(app, typed, 12, "", " ,", kNoHelp, false) == Exit::Esc) {
    ClearCells(app, row, col, clearCount);
    return Exit::Esc;
  }
  text = CleanDescription(typed);
  return Exit::Accept;
}

NewPoint EnterNewPoint(App& app, const NewPointField& field) {
  const int fieldCol = field.col + static_cast<int>(field.label.size());
  for (;;) {
    Prompt(app, field.row, field.col, field.label);
    std::string text = NextFreePoint(
        app.store, field.defaultFrom == kFromCurPt ? app.store.CurPt : field.defaultFrom);
    int n = 0;
    do {
      app.con.Locate(field.row, fieldCol);
      PlusBase base(app.ui, field.plusBase);
      if (Field(app, text, 4, field.plus ? "+" : "") == Exit::Esc) {
        ClearCells(app, field.row, field.col, field.clearCount);
        return {};
      }
      n = ReadPointNumber(text);
    } while (n == 0);
    if (n > app.store.MaxPts ||
        std::find(field.refused.begin(), field.refused.end(), n) != field.refused.end()) {
      app.con.Beep();
      continue;
    }
    Exit status = Exit::Accept;
    ConfirmOverwrite(app, text, status);
    if (status == Exit::Esc) continue;
    return {Exit::Accept, n};
  }
}

void ApplyCourseDirection(App& app) {
  CogoState& c = app.cogo;
  if (c.CurCode >= 6 && c.CurCode <= 9) {
    ShowBearing(app, c.CurCode, c.CurBearing);
    TurnAzimuth(c, c.CurCode, c.CurBearing);
  } else if (c.CurCode >= 1 && c.CurCode <= 4) {
    c.CurAzimuth = BearingToAzimuth(c.CurCode, c.CurBearing, c.CurAzimuth);
  }
}

}  // namespace platrix
