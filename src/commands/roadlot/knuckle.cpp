#include "commands/roadlot/knuckle.h"

#include <array>

#include "app/app.h"
#include "commands/roadlot/knucklecalc.h"
#include "commands/roadlot/layoutform.h"

namespace platrix {
namespace {

enum Field : size_t { kPiPoint, kBack, kFore, kFirst, kCorner, kBulb, kWidth };

constexpr std::array<FormField, 7> kFields = {
    CurrentPointField("P.I. Point #: "),
    PointField(21, 20, "P.O.T. Back: ", kPiPoint),
    PointField(21, 38, "P.O.T. Fore: ", kPiPoint, 42),
    FirstNewField(22, 1, "First New Point #: ", kFore),
    LengthField(22, 30, "Corner Radius: ", 50),
    LengthField(23, 1, "Bulb Radius: "),
    LengthField(23, 30, "Street (half) Width: ", 50, kBulb, kBulbRadiusMessage),
};

constexpr int kBlock = 10;

}  // namespace

void Knuckle(App& app) {
  LayoutCommand command;
  command.modeTitle = "KNUCKLE";
  command.blockSize = kBlock;
  command.firstField = kFirst;
  command.definingField = kPiPoint;
  command.solve = [](const LayoutForm& form) {
    KnuckleInput in;
    in.pi = form.At(kPiPoint);
    in.back = form.At(kBack);
    in.fore = form.At(kFore);
    in.cornerRadius = form.Value(kCorner);
    in.bulbRadius = form.Value(kBulb);
    in.halfWidth = form.Value(kWidth);
    return KnucklePlan(in);
  };
  command.title = [](const LayoutForm&) { return std::string_view("KNUCKLE"); };
  RunLayout(app, kFields, command);
  SetDirection(app.cogo, 0);
}

}  // namespace platrix
