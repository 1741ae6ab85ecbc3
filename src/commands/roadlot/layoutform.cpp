#include "commands/roadlot/layoutform.h"

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "core/numtext.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr int kTitlePageAfter = 60;

void ClearPrompts(App& app) {
  for (int r = 21; r <= 24; ++r) ClearRow(app, r);
}

}  // namespace

LayoutForm::LayoutForm(App& app, std::span<const FormField> fields)
    : app_(app), fields_(fields), texts_(fields.size()) {}

Exit LayoutForm::Run(int blockSize) {
  size_t i = 0;
  bool back = false;
  for (;;) {
    const FormField& f = fields_[i];
    if (!back) {
      // Reached forward, a field offers its default; reached by Esc, what was typed in it.
      std::string& text = texts_[i];
      text.clear();
      if (f.kind == FormFieldKind::Point && f.curPtDefault && app_.store.CurPt > 0)
        text = std::to_string(app_.store.CurPt);
      if (f.kind == FormFieldKind::FirstNew)
        text = NextFreePoint(app_.store,
                             f.countFrom >= 0 ? Number(static_cast<size_t>(f.countFrom)) : 0);
    }
    if (Ask(i, blockSize)) {
      back = false;
      if (++i == fields_.size()) return Exit::Accept;
      continue;
    }
    ClearCells(app_, f.row, f.col, f.clearCount);
    if (i == 0) return Exit::Esc;
    --i;
    back = true;
  }
}

int LayoutForm::Number(size_t i) const {
  return ReadPointNumber(texts_[i]);
}

Position LayoutForm::At(size_t i) const {
  const PointRecord& p = app_.store.PointTable[static_cast<size_t>(Number(i))];
  return {p.Northing(), p.Easting()};
}

double LayoutForm::Value(size_t i) const {
  return ReadNumber(texts_[i]);
}

char LayoutForm::Letter(size_t i) const {
  return texts_[i].empty() ? ' ' : texts_[i][0];
}

bool LayoutForm::Ask(size_t i, int blockSize) {
  switch (fields_[i].kind) {
    case FormFieldKind::Point:
      return AskPoint(i);
    case FormFieldKind::FirstNew:
      return AskFirstNew(i, blockSize);
    case FormFieldKind::Length:
      return AskLength(i);
    case FormFieldKind::Choice:
      return AskChoice(i);
  }
  return false;
}

bool LayoutForm::AskPoint(size_t i) {
  const FormField& f = fields_[i];
  for (;;) {
    Prompt(app_, f.row, f.col, f.label);
    if (EnterExistingPoint(app_, texts_[i]) == Exit::Esc) return false;
    if (f.apartFrom < 0 || DistanceTo(At(static_cast<size_t>(f.apartFrom)), At(i)) >= kSameSpot)
      return true;
    ShowError(app_.ui, kSamePosition);
    texts_[i].clear();
  }
}

bool LayoutForm::BlockHoldsAnInput(int first, int blockSize) const {
  for (size_t j = 0; j < fields_.size(); ++j) {
    if (fields_[j].kind != FormFieldKind::Point) continue;
    const int n = Number(j);
    if (n >= first && n < first + blockSize) return true;
  }
  return false;
}

bool LayoutForm::AskFirstNew(size_t i, int blockSize) {
  const FormField& f = fields_[i];
  const std::string offered = texts_[i];
  const int fieldCol = f.col + static_cast<int>(f.label.size());
  Store& store = app_.store;
  for (;;) {
    Prompt(app_, f.row, f.col, f.label);
    int n = 0;
    do {
      app_.con.Locate(f.row, fieldCol);
      if (EditField(app_.ui, kNoHelp, texts_[i], 4, true, false, "", "",
                    app_.colours().BarColour) == Exit::Esc)
        return false;
      n = ReadPointNumber(texts_[i]);
    } while (n == 0);
    if (n > store.MaxPts) {
      app_.con.Beep();
    } else if (n + blockSize - 1 > store.MaxPts) {
      // The whole block must fit: checking only its first number would let the last ones
      // fall outside the store while the others are written.
      ShowError(app_.ui, CannotUsePointMessage(store.MaxPts));
    } else if (BlockHoldsAnInput(n, blockSize)) {
      // The layout still reads its defining points while it stores the block.
      app_.con.Beep();
    } else if (ConfirmPointsLost(app_, n, n + blockSize - 1)) {
      texts_[i] = std::to_string(n);
      return true;
    }
    texts_[i] = offered;
  }
}

bool LayoutForm::AskLength(size_t i) {
  const FormField& f = fields_[i];
  const int fieldCol = f.col + static_cast<int>(f.label.size());
  for (;;) {
    Prompt(app_, f.row, f.col, f.label);
    do {
      app_.con.Locate(f.row, fieldCol);
      if (EditField(app_.ui, kNoHelp, texts_[i], 6, true, false, ".", "",
                    app_.colours().BarColour) == Exit::Esc)
        return false;
    } while (ReadNumber(texts_[i]) == 0);
    if (f.below < 0 || Value(i) < Value(static_cast<size_t>(f.below))) return true;
    ShowError(app_.ui, f.belowMessage);
    texts_[i].clear();
  }
}

bool LayoutForm::AskChoice(size_t i) {
  const FormField& f = fields_[i];
  const int fieldCol = f.col + static_cast<int>(f.label.size());
  Prompt(app_, f.row, f.col, f.label);
  std::string& text = texts_[i];
  for (;;) {
    app_.con.Locate(f.row, fieldCol);
    if (EditField(app_.ui, kNoHelp, text, 1, false, true, "", "", app_.colours().BarColour) ==
        Exit::Esc)
      return false;
    if (!text.empty() && text[0] != ' ' && f.choices.find(text[0]) != std::string_view::npos) break;
    if (Typed(text)) app_.con.Beep();
    text.clear();
  }
  ClearRow(app_, f.row);
  return true;
}

void ShowLayoutTitle(App& app, std::string_view title) {
  ShowLine(app, title);
  PrintLine(app, " " + std::string(title), kTitlePageAfter);
}

bool PlanStorable(App& app, const LayoutPlan& plan) {
  std::vector<double> northings;
  for (const PlanStep& s : plan.steps)
    if (const auto* p = std::get_if<PlanPoint>(&s)) northings.push_back(p->at.north);
  return CheckStorable(app, northings);
}

void StorePlan(App& app, const LayoutPlan& plan, int first, int definingPt) {
  const auto number = [&](int offset) {
    return offset == kDefiningPoint ? definingPt : first + offset;
  };
  const bool descriptions = app.settings.DescToggle;
  for (const PlanStep& s : plan.steps) {
    if (const auto* p = std::get_if<PlanPoint>(&s)) {
      const int n = number(p->offset);
      app.store.StorePoint(n, p->at.north, p->at.east, descriptions, p->description);
      if (p->note == PlanNote::None) continue;
      app.store.CurPt = n;
      ShowPointWithNote(app, TextOf(kPlanNotes, p->note));
    } else {
      const auto& c = std::get<PlanCurve>(s);
      ShowCurve(app, "", c.delta, c.radius, number(c.start), number(c.radiusPoint), number(c.end));
    }
  }
}

void RunLayout(App& app, std::span<const FormField> fields, const LayoutCommand& command) {
  app.loop.ModeTitle = std::string(command.modeTitle);
  app.loop.KeyHint = " <F10=ViewPlot>";
  app.ShowStatus();
  const int entered = app.store.CurPt;
  LayoutForm form(app, fields);
  for (;;) {
    ClearPrompts(app);
    ShowExitHint(app);
    if (form.Run(command.blockSize) == Exit::Esc) break;
    const LayoutPlan plan = command.solve(form);
    if (!plan.solved()) {
      ShowError(app.ui, TextOf(kLayoutRefusals, plan.refusal));
      continue;
    }
    if (!PlanStorable(app, plan)) continue;
    ShowLayoutTitle(app, command.title(form));
    StorePlan(app, plan, form.Number(command.firstField), form.Number(command.definingField));
    if (command.stored) command.stored(form);
    break;
  }
  app.store.CurPt = entered;
  ClearPrompts(app);
}

}  // namespace platrix
