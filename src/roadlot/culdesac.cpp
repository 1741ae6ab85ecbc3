#include "roadlot/culdesac.h"

#include <array>

#include "app/app.h"
#include "cogo/prompts.h"
#include "roadlot/culdesaccalc.h"
#include "roadlot/layoutform.h"

namespace platrix {
namespace {

// Each value is the index of its prompt in kFields, so the two lists must change together.
enum Field : size_t { kCentre, kPot, kFirst, kCorner, kBulb, kWidth, kShape };

// A field that another one refers to (kCentre, kPot, kBulb) stands before it, because its answer
// is read while the later one is asked.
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
  LayoutRound round;
  round.blockSize = kBlock;
  round.firstField = kFirst;
  round.definingField = kCentre;
  round.solve = [&form] {
    CulDeSacInput in;
    in.centre = form.At(kCentre);
    in.pot = form.At(kPot);
    in.cornerRadius = form.Value(kCorner);
    in.bulbRadius = form.Value(kBulb);
    in.halfWidth = form.Value(kWidth);
    in.shape = ShapeOf(form.Letter(kShape));
    return CulDeSacPlan(in);
  };
  round.title = [&form] { return TitleOf(ShapeOf(form.Letter(kShape))); };
  if (LayLayout(app, form, round) && ShapeOf(form.Letter(kShape)) != BulbShape::Centered &&
      app.settings.LinesToggle)
    app.store.AddLine(form.Number(kCentre), form.Number(kFirst) + 3);
  app.store.CurPt = entered;
  SetDirection(app.cogo, 0);
  ClearLayoutPrompts(app);
}

}  // namespace platrix
