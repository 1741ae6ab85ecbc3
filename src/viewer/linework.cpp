#include "viewer/linework.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/app.h"
#include "core/keys.h"
#include "core/numtext.h"
#include "core/store.h"
#include "core/tolerances.h"
#include "ui/console.h"
#include "viewer/canvas.h"

namespace platrix {
namespace {

// Columns of the prompt row.
constexpr int kFromLabelCol = 8;
constexpr int kFromCol = 25;
constexpr int kToLabelCol = 35;
constexpr int kToCol = 45;
constexpr int kEndLabelCol = 55;
constexpr int kEndCol = 59;
constexpr int kMessageWipeCol = 62;
constexpr int kMessageWipeWidth = 19;

// A typed number has at most a sign and four digits; the fields are cleared five wide.
constexpr int kFieldWidth = 5;
// Blanks written over the to part (Esc in radius mode) and over the from part (Esc in the to
// field).
constexpr int kBackOutWidth = 30;

constexpr int kMessageTicks = 9;

constexpr const char* kFromLabel = "Line From Point: ";
constexpr const char* kToLabel = "To Point: ";
constexpr const char* kRadiusLabel = "Radius Pt:";
constexpr const char* kEndLabel = "EC: ";

const char* ModeWord(PlotMode mode) {
  return mode == PlotMode::Erase ? " Erase " : "  Draw ";
}

float PlotDistance(const Store& s, int a, int b) {
  const PointRecord& p = s.PointTable[static_cast<size_t>(a)];
  const PointRecord& q = s.PointTable[static_cast<size_t>(b)];
  const float dN = q.PlotNorthing() - p.PlotNorthing();
  const float dE = q.PlotEasting() - p.PlotEasting();
  return std::sqrt(dN * dN + dE * dE);
}

}  // namespace

LineworkEditor::LineworkEditor(Console& con, Store& store, Canvas& canvas, int promptRow,
                               int textColour, PlotMode mode)
    : con_(con),
      store_(store),
      canvas_(canvas),
      row_(promptRow),
      colour_(textColour),
      mode_(mode == PlotMode::Erase ? PlotMode::Erase : PlotMode::Draw) {}

void LineworkEditor::ShowPrompt() {
  std::string row(kCols, ' ');
  auto put = [&row](int col, const std::string& text) {
    for (size_t i = 0; i < text.size() && col - 1 + i < row.size(); ++i) row[col - 1 + i] = text[i];
  };
  put(1, ModeWord(mode_));
  put(kFromLabelCol, kFromLabel);
  put(kFromCol, fromText_);
  if (field_ == Field::To) {
    put(kToLabelCol, kToLabel);
    put(kToCol, toText_);
  } else if (field_ == Field::End) {
    put(kToLabelCol, kRadiusLabel + FreeInt(radiusPt_));
    put(kEndLabelCol, kEndLabel);
    put(kEndCol, endText_);
  }
  canvas_.PutText(row_, 1, row, colour_);
}

bool LineworkEditor::HandleKey(const std::string& key) {
  if (key.size() != 1) return true;
  const char ch = key[0];
  if ((ch >= '0' && ch <= '9') || ch == '-') {
    TypeCharacter(ch);
  } else if (key == keys::kBackspace) {
    Backspace();
  } else if (ch == 'D' || ch == 'd' || ch == 'E' || ch == 'e') {
    mode_ = (ch == 'D' || ch == 'd') ? PlotMode::Draw : PlotMode::Erase;
    ShowPrompt();
  } else if (ch == '+') {
    if (field_ == Field::To) {
      toText_ = std::to_string(fromPt_ + 1);
      ShowField(kToCol, toText_, kFieldWidth);
      Enter();
    } else if (field_ == Field::End) {
      endText_ = std::to_string(radiusPt_ + 1);
      ShowField(kEndCol, endText_, kFieldWidth);
      Enter();
    }
  } else if (key == keys::kEnter) {
    Enter();
  } else if (key == keys::kEsc) {
    return Escape();
  }
  return true;
}

std::string& LineworkEditor::Typed() {
  switch (field_) {
    case Field::From:
      return fromText_;
    case Field::To:
      return toText_;
    case Field::End:
      break;
  }
  return endText_;
}

int LineworkEditor::TypedCol() const {
  switch (field_) {
    case Field::From:
      return kFromCol;
    case Field::To:
      return kToCol;
    case Field::End:
      break;
  }
  return kEndCol;
}

void LineworkEditor::ShowField(int col, const std::string& text, int width) {
  canvas_.PutText(row_, col, PadText(text, static_cast<size_t>(width)), colour_);
}

void LineworkEditor::TypeCharacter(char ch) {
  std::string& text = Typed();
  if (text.size() >= static_cast<size_t>(kFieldWidth)) return;
  if (ch != '-' && std::fabs(ReadNumber(text + ch)) > store_.HighPt) {
    ShowMessage({"NO POINT THAT HIGH", 63});
    return;
  }
  text += ch;
  canvas_.PutText(row_, TypedCol(), text, colour_);
}

void LineworkEditor::Backspace() {
  std::string& text = Typed();
  if (!text.empty()) text.pop_back();
  canvas_.PutText(row_, TypedCol(), text + " ", colour_);
}

bool LineworkEditor::Escape() {
  switch (field_) {
    case Field::End:
      // The curve is given up; the line from the same point is asked again.
      canvas_.PutText(row_, kToLabelCol, std::string(kBackOutWidth, ' '), colour_);
      canvas_.PutText(row_, kToLabelCol, kToLabel, colour_);
      field_ = Field::To;
      toText_.clear();
      endText_.clear();
      return true;
    case Field::To:
      canvas_.PutText(row_, kFromCol, std::string(kBackOutWidth, ' '), colour_);
      field_ = Field::From;
      fromPt_ = 0;
      fromText_.clear();
      toText_.clear();
      return true;
    case Field::From:
      break;
  }
  return false;
}

void LineworkEditor::Enter() {
  switch (field_) {
    case Field::From:
      EnterFrom();
      break;
    case Field::To:
      EnterTo();
      break;
    case Field::End:
      EnterEnd();
      break;
  }
}

bool LineworkEditor::Exists(int n) const {
  if (!store_.ValidNumber(n)) return false;
  const PointRecord& p = store_.PointTable[static_cast<size_t>(n)];
  return p.PlotNorthing() != 0 && p.PlotEasting() != 0;
}

void LineworkEditor::EnterFrom() {
  const int n = std::abs(ReadPointNumber(fromText_));
  if (!Exists(n)) {
    fromText_.clear();
    ShowField(kFromCol, "", kFieldWidth);
    ShowMessage({"POINT DOESN'T EXIST", 62});
    return;
  }
  fromPt_ = n;
  field_ = Field::To;
  canvas_.PutText(row_, kToLabelCol, kToLabel, colour_);
}

void LineworkEditor::EnterTo() {
  const bool radius = ReadNumber(toText_) < 0;
  const int n = std::abs(ReadPointNumber(toText_));
  if (!Exists(n)) {
    toText_.clear();
    ShowField(kToCol, "", kFieldWidth);
    ShowMessage({"POINT DOESN'T EXIST", 62});
    return;
  }
  if (radius) {
    radiusPt_ = n;
    field_ = Field::End;
    endText_.clear();
    ShowField(kToLabelCol, kRadiusLabel + FreeInt(radiusPt_), kEndLabelCol - kToLabelCol);
    canvas_.PutText(row_, kEndLabelCol, kEndLabel, colour_);
    return;
  }
  const int layer = LayerOfPoint(store_, fromPt_);
  if (mode_ == PlotMode::Draw && n == fromPt_) {
    // A line from a point to itself would show nothing.
    toText_.clear();
    ShowField(kToCol, "", kFieldWidth);
    con_.Beep();
    return;
  }
  if (mode_ == PlotMode::Draw) {
    if (store_.HasLine(fromPt_, n)) {
      ShowMessage({"DUPLICATE LINE", 67});
    } else if (store_.AddLine(fromPt_, n)) {
      // A full list takes nothing, and the plot shows only what the store holds.
      DrawStoreLine(canvas_, store_, fromPt_, n, layer, LayerDashMask(store_, layer));
      con_.GraphicsChanged();
    }
  } else {
    if (store_.EraseLine(fromPt_, n) == 0) {
      toText_.clear();
      ShowField(kToCol, "", kFieldWidth);
      ShowMessage({"LINE NOT FOUND", 67});
      return;
    }
    DrawStoreLine(canvas_, store_, fromPt_, n, 0, LinetypeMask[1]);
    con_.GraphicsChanged();
  }
  ChainTo(n);
}

void LineworkEditor::EnterEnd() {
  // Refusals here leave the end-of-curve number standing, to be corrected with Backspace.
  const int end = std::abs(ReadPointNumber(endText_));
  if (!Exists(end)) {
    ShowMessage({"POINT DOESN'T EXIST", 62});
    return;
  }
  const float radius = PlotDistance(store_, radiusPt_, fromPt_);
  if (std::fabs(PlotDistance(store_, radiusPt_, end) - radius) > kPlotRadiusTolerance) {
    ShowMessage({"RADII NOT EQUAL", 66});
    return;
  }
  if (mode_ == PlotMode::Draw && end == fromPt_) {
    con_.Beep();  // a curve back to its start would show nothing
    return;
  }
  if (mode_ == PlotMode::Draw) {
    if (store_.HasCurve(fromPt_, radiusPt_, end)) {
      ShowMessage({"DUPLICATE CURVE", 66});
    } else if (store_.AddCurve(fromPt_, radiusPt_, end)) {
      DrawStoreCurve(canvas_, store_, fromPt_, radiusPt_, end, LayerOfPoint(store_, fromPt_));
      con_.GraphicsChanged();
    }
  } else {
    if (store_.EraseCurve(fromPt_, radiusPt_, end) == 0) {
      ShowMessage({"CURVE NOT FOUND", 66});
      return;
    }
    DrawStoreCurve(canvas_, store_, fromPt_, radiusPt_, end, 0);
    con_.GraphicsChanged();
  }
  canvas_.PutText(row_, kToLabelCol, std::string(kBackOutWidth, ' '), colour_);
  canvas_.PutText(row_, kToLabelCol, kToLabel, colour_);
  field_ = Field::To;
  endText_.clear();
  ChainTo(end);
}

void LineworkEditor::ChainTo(int p) {
  store_.CurPt = p;
  fromPt_ = p;
  fromText_ = std::to_string(p);
  toText_.clear();
  ShowField(kFromCol, fromText_, kToLabelCol - kFromCol);
  ShowField(kToCol, "", kEndLabelCol - kToCol);
}

void LineworkEditor::ShowMessage(const Message& m) {
  canvas_.PutText(row_, m.col, m.text, colour_);
  con_.Beep();
  con_.Pause(kMessageTicks);
  canvas_.PutText(row_, kMessageWipeCol, std::string(kMessageWipeWidth, ' '), colour_);
  // The wipe reaches into a long end-of-curve number.
  if (field_ == Field::End) canvas_.PutText(row_, kEndCol, endText_, colour_);
}

void DrawLines(App& app) {
  ShowPlot(app, PlotMode::Draw);
}
void EraseLines(App& app) {
  ShowPlot(app, PlotMode::Erase);
}

}  // namespace platrix
