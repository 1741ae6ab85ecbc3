#include "roadlot/culdesac.h"

#include <array>

#include "app/app.h"
#include "cogo/prompts.h"
#include "roadlot/culdesaccalc.h"
#include "roadlot/layoutform.h"

namespace platrix {
namespace {

enum Field : size_t { kCentre, kPot, kFirst, kCorner, kBulb, kWidth, kShape };

constexpr std::array<FormField, 7> kFields = {
    CurrentPointField("Center Point #: "),
    PointField(21, 30, "P.O.T.: ", kCentre),
    FirstNewField(22, 1, "First New Point #: ", kPot),
    LengthField(22, 30, "Corner Radius: ", 50),
    LengthField(23, 1, "Bulb Radius: "),
    LengthField(23, 30, "Street (half) Width: ", 50, kBulb, kBulbRadiusMessage),
    ChoiceField(24, 1, "Centered, Left offset, or Right offset (C/L/R)? ", "CLR"),
};

// The question is asked of seven numbers whichever shape is chosen afterwards.
constexpr int kBlock = 7;

BulbShape ShapeOf(char letter) {
  return letter == 'L' ? BulbShape::Left : letter == 'R' ? BulbShape::Right : BulbShape::Centered;
}

std::string_view TitleOf(BulbShape shape) {
  switch (shape) {
    case BulbShape::Left:
      return "LEFT OFFSET CUL DE SAC";
    case BulbShape::Right:
      return "RIGHT OFFSET CUL DE SAC";
    case BulbShape::Centered:
      break;
  }
  return "CENTERED CUL DE SAC";
}

}  // namespace

void CulDeSac(App& app) {
  app.loop.ModeTitle = "CUL DE SAC";
  app.loop.KeyHint = " <F10=ViewPlot>";
  app.ShowStatus();
  const int entered = app.store.CurPt;
  LayoutForm form(app, kFields);
  for (;;) {
    for (int r = 21; r <= 24; ++r) ClearRow(app, r);
    ShowExitHint(app);
    if (form.Run(kBlock) == Exit::Esc) break;
    CulDeSacInput in;
    in.centre = form.At(kCentre);
    in.pot = form.At(kPot);
    in.cornerRadius = form.Value(kCorner);
    in.bulbRadius = form.Value(kBulb);
    in.halfWidth = form.Value(kWidth);
    in.shape = ShapeOf(form.Letter(kShape));
    const LayoutPlan plan = CulDeSacPlan(in);
    if (!PlanStorable(app, plan)) continue;
    ShowLayoutTitle(app, TitleOf(in.shape));
    const int first = form.Number(kFirst), centre = form.Number(kCentre);
    StorePlan(app, plan, first, centre);
    if (in.shape != BulbShape::Centered && app.settings.LinesToggle)
      app.store.AddLine(centre, first + 3);
    break;
  }
  app.store.CurPt = entered;
  SetDirection(app.cogo, 0);
  for (int r = 21; r <= 24; ++r) ClearRow(app, r);
}

}  // namespace platrix
