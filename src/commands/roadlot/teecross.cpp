#include "commands/roadlot/teecross.h"

#include <array>

#include "app/app.h"
#include "commands/roadlot/layoutform.h"
#include "commands/roadlot/teecrosscalc.h"

namespace platrix {
namespace {

enum Field : size_t { kPiPoint, kThru, kSide, kFirst, kCorner, kThruWidth, kSideWidth };

constexpr std::array<FormField, 7> kFields = {
    CurrentPointField("P.I. Point #: "),
    PointField(21, 20, "P.O.T. Thru: ", kPiPoint),
    PointField(21, 38, "P.O.T. Side: ", kPiPoint, 42),
    FirstNewField(22, 1, "First New Point #: ", kSide),
    LengthField(22, 30, "Corner Radii: ", 50),
    LengthField(23, 1, "Thru (half) Width: "),
    LengthField(23, 30, "Side (half) Width: ", 50),
};

constexpr int kCrossMode = 45;

}  // namespace

void TeeCross(App& app) {
  const bool cross = app.loop.CmdMode == kCrossMode;
  const int corners = cross ? 4 : 2;
  const double enteredAzimuth = app.cogo.CurAzimuth;
  LayoutCommand command;
  command.modeTitle = cross ? "CROSS INTERSECTION" : "TEE INTERSECTION";
  command.blockSize = 3 * corners;
  command.firstField = kFirst;
  command.definingField = kPiPoint;
  command.solve = [&app, corners](const LayoutForm& form) {
    IntersectionInput in;
    in.pi = form.At(kPiPoint);
    in.thru = form.At(kThru);
    in.side = form.At(kSide);
    in.cornerRadius = form.Value(kCorner);
    in.thruHalfWidth = form.Value(kThruWidth);
    in.sideHalfWidth = form.Value(kSideWidth);
    in.corners = corners;
    // The side street's direction is the current one while the corners are laid out.
    app.cogo.CurAzimuth = AzimuthTo(in.pi, in.side);
    return IntersectionPlan(in);
  };
  command.title = [&command](const LayoutForm&) { return command.modeTitle; };
  RunLayout(app, kFields, command);
  // Only the azimuth is put back with the point; the bearing was never changed.
  app.cogo.CurAzimuth = enteredAzimuth;
}

}  // namespace platrix
