#include "commands/roadlot/culdesac.h"

#include <array>

#include "app/app.h"
#include "app/prompts.h"
#include "commands/roadlot/culdesaccalc.h"
#include "commands/roadlot/layoutform.h"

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
  LayoutCommand command;
  command.modeTitle = "CUL DE SAC";
  command.blockSize = kBlock;
  command.firstField = kFirst;
  command.definingField = kCentre;
  command.solve = [](const LayoutForm& form) {
    CulDeSacInput in;
    in.centre = form.At(kCentre);
    in.pot = form.At(kPot);
    in.cornerRadius = form.Value(kCorner);
    in.bulbRadius = form.Value(kBulb);
    in.halfWidth = form.Value(kWidth);
    in.shape = ShapeOf(form.Letter(kShape));
    return CulDeSacPlan(in);
  };
  command.title = [](const LayoutForm& form) { return TitleOf(ShapeOf(form.Letter(kShape))); };
  command.stored = [&app](const LayoutForm& form) {
    // The offset bulb's radius point is joined to the centre it was set off from.
    if (ShapeOf(form.Letter(kShape)) != BulbShape::Centered && app.settings.LinesToggle)
      app.store.AddLine(form.Number(kCentre), form.Number(kFirst) + 3);
  };
  RunLayout(app, kFields, command);
  SetDirection(app.cogo, 0);
}

}  // namespace platrix
