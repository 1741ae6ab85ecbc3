#include "commands/edit/pointentry.h"

#include <algorithm>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "core/numtext.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr double kElevationLimit = 10000;  // elevations are kept in single precision

// The fields in the order they are walked; Esc steps back by one.
enum class Step { Number, Northing, Easting, Elevation, Description, Store, Done };

// The point being keyed: its number, whether it held a point when it was chosen, and the
// values typed so far (the point's own values until a field is changed).
struct Form {
  int number = 0;
  bool existed = false;
  double north = 0, east = 0, elev = 0;
  std::string desc;
};

// A value as a field default: through the mask, without the alignment blanks (and without the
// overflow mark, which would not read back as a number), as much of it as the field holds.
std::string Default(std::string_view mask, double value, int fieldLen) {
  std::string text = FormatUsing(mask, value);
  text.erase(0, text.find_first_not_of(" %"));
  return text.substr(0, static_cast<size_t>(fieldLen));
}

// The value of a numeric field: the value it offered when its text was left as offered, so
// that Enter through the fields keeps a point as it is, also where the default shows fewer
// decimals than the point has or does not fit the field (a northing of ten million feet).
double FieldValue(const std::string& text, const std::string& offered, double value) {
  return text == offered ? value : ReadNumber(text);
}

Exit Field(App& app, int row, int col, std::string& text, int maxLen, bool numOnly,
           std::string_view allowed, std::string_view forbidden = "") {
  app.con.Locate(row, col);
  return EditField(app.ui, kNoHelp, text, maxLen, numOnly, false, allowed, forbidden,
                   app.colours().BarColour);
}

Step AskNumber(App& app, Form& f) {
  for (;;) {
    ShowExitHint(app);
    ClearRow(app, 21);
    Prompt(app, 21, 1, "Point: ");
    std::string text;
    int n = 0;
    do {
      if (Field(app, 21, 8, text, 4, true, "+") == Exit::Esc) return Step::Done;
      n = ReadPointNumber(text);
    } while (n == 0);
    if (!app.store.ValidNumber(n)) {
      app.con.Beep();
      continue;
    }
    const PointRecord& p = app.store.PointTable[static_cast<size_t>(n)];
    f = Form{n,           app.store.PointExists(n),       p.Northing(), p.Easting(),
             p.Elevation, CleanDescription(p.Description)};
    return Step::Northing;
  }
}

// A coordinate field, open until a value other than 0 is given (0 means "no point"); a
// northing so small that the coordinate file would keep it as 0 is no answer either.
Exit AskCoordinate(App& app, int row, int col, std::string_view label, double& value,
                   bool northing) {
  Prompt(app, row, col, label);
  constexpr int kCoordLen = 12;
  const std::string offered = Default("########.####", value, kCoordLen);
  std::string text = offered;
  const int fieldCol = col + static_cast<int>(label.size());
  double typed = 0;
  do {
    if (Field(app, row, fieldCol, text, kCoordLen, true, ".-") == Exit::Esc) return Exit::Esc;
    typed = FieldValue(text, offered, value);
  } while (typed == 0 || (northing && !StorableNorthing(typed)));
  value = typed;
  return Exit::Accept;
}

Step AskNorthing(App& app, Form& f) {
  ClearRow(app, 22);
  return AskCoordinate(app, 21, 16, "Northing: ", f.north, true) == Exit::Esc ? Step::Number
                                                                        : Step::Easting;
}

Step AskEasting(App& app, Form& f) {
  if (AskCoordinate(app, 21, 39, "Easting: ", f.east, false) == Exit::Accept) return Step::Elevation;
  ClearCells(app, 21, 26, 54);
  return Step::Northing;
}

Step AskElevation(App& app, Form& f) {
  Prompt(app, 22, 20, "Elev: ");
  constexpr int kElevLen = 9;
  const std::string offered = Default("#####.####", f.elev, kElevLen);
  std::string text = offered;
  for (;;) {
    if (Field(app, 22, 26, text, kElevLen, true, ".-") == Exit::Esc) {
      ClearRow(app, 22);
      return Step::Easting;
    }
    const double elev = FieldValue(text, offered, f.elev);
    // Tested as it will be kept: 9999.9999 becomes 10000 in single precision, which the file
    // cannot hold and the field would then refuse as its own default.
    if (static_cast<float>(elev) < kElevationLimit) {
      f.elev = elev;
      return Step::Description;
    }
    app.con.Beep();
  }
}

Step AskDescription(App& app, Form& f) {
  Prompt(app, 22, 42, "Desc: ");
  std::string text = f.desc;
  if (Field(app, 22, 48, text, kDescriptionWidth, false, "", " ,") == Exit::Esc) {
    ClearCells(app, 22, 42, 38);
    return Step::Elevation;
  }
  f.desc = CleanDescription(text);
  return Step::Store;
}

Step StoreAndShow(App& app, const Form& f) {
  Store& store = app.store;
  const int n = f.number;
  store.SetDescription(n, f.desc);
  store.CurPt = n;
  store.HighPt = std::max(store.HighPt, n);
  store.SetCoordinates(n, f.north, f.east);
  // An edited point stays on its own layer; only a new one takes the current layer.
  if (!f.existed)
    store.PointTable[static_cast<size_t>(n)].Layer = static_cast<int16_t>(store.CurLayer);
  store.PointTable[static_cast<size_t>(n)].Elevation = static_cast<float>(f.elev);
  ShowPointWithNote(app, kEditedNote);
  app.ShowStatus();
  return Step::Number;
}

}  // namespace

void EditPoints(App& app) {
  app.loop.ModeTitle = "EDIT/ENTER PTS";
  app.loop.KeyHint = " <F10=ViewPlot>";
  app.ShowStatus();
  app.con.MouseHide();
  Form form;
  Step step = Step::Number;
  while (step != Step::Done) {
    switch (step) {
      case Step::Number:
        step = AskNumber(app, form);
        break;
      case Step::Northing:
        step = AskNorthing(app, form);
        break;
      case Step::Easting:
        step = AskEasting(app, form);
        break;
      case Step::Elevation:
        step = AskElevation(app, form);
        break;
      case Step::Description:
        step = AskDescription(app, form);
        break;
      case Step::Store:
        step = StoreAndShow(app, form);
        break;
      case Step::Done:
        break;
    }
  }
  ClearRow(app, 21);
  ClearRow(app, 22);
  if (app.con.MousePresent()) app.con.MouseShow();
}

}  // namespace platrix
