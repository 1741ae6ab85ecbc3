#include "roadlot/knuckle.h"

#include <array>

#include "app/app.h"
#include "roadlot/knucklecalc.h"
#include "roadlot/layoutform.h"

namespace platrix {
namespace {

enum Field : size_t { kPiPoint, kBack, kFore, kFirst, kCorner, kBulb, kWidth };

// In the order of Field, since the answers are fetched by those indexes.
constexpr std::array<FormField, 7> kFields = {
    CurrentPointField("P.I. Point #: "),
    PointField(21, 20, "P.O.T. Back: ", kPiPoint),
    PointField(21, 38, "P.O.T. Fore: ", kPiPoint, 42),
    FirstNewField(22, 1, "First New Point #: ", kFore),
    LengthField(22, 30, "Corner Radius: ", 50),
    LengthField(23, 1, "Bulb Radius: "),
    LengthField(23, 30, "Street (half) Width: ", 50, kBulb, kBulbRadiusMessage),
};

// KnucklePlan writes offsets 0 to 9. A smaller block would let points land on numbers that were
// never checked or confirmed.
constexpr int kBlock = 10;

}  // namespace

void Knuckle(App& app) {
  app.loop.ModeTitle = "KNUCKLE";
  app.loop.KeyHint = " <F10=ViewPlot>";
  app.ShowStatus();
  const int entered = app.store.CurPt;
  LayoutForm form(app, kFields);
  LayoutRound round;
  round.blockSize = kBlock;
  round.firstField = kFirst;
  round.definingField = kPiPoint;
  round.solve = [&form] {
    KnuckleInput in;
    in.pi = form.At(kPiPoint);
    in.back = form.At(kBack);
    in.fore = form.At(kFore);
    in.cornerRadius = form.Value(kCorner);
    in.bulbRadius = form.Value(kBulb);
    in.halfWidth = form.Value(kWidth);
    return KnucklePlan(in);
  };
  round.title = [] { return std::string_view("KNUCKLE"); };
  LayLayout(app, form, round);
  app.store.CurPt = entered;
  SetDirection(app.cogo, 0);
  ClearLayoutPrompts(app);
}

}  // namespace platrix
