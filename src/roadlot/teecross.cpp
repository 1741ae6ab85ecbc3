#include "roadlot/teecross.h"

#include <array>

#include "app/app.h"
#include "roadlot/layoutform.h"
#include "roadlot/teecrosscalc.h"

namespace platrix {
namespace {

// Indexes into kFields, so the two must keep the same order.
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
  const std::string_view title = cross ? "CROSS INTERSECTION" : "TEE INTERSECTION";
  const int corners = cross ? 4 : 2;
  app.loop.ModeTitle = std::string(title);
  app.loop.KeyHint = " <F10=ViewPlot>";
  app.ShowStatus();
  const int enteredPt = app.store.CurPt;
  const double enteredAzimuth = app.cogo.CurAzimuth;
  LayoutForm form(app, kFields);
  LayoutRound round;
  round.blockSize = 3 * corners;
  round.firstField = kFirst;
  round.definingField = kPiPoint;
  round.solve = [&] {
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
  round.title = [title] { return title; };
  LayLayout(app, form, round);
  // Only the point and the azimuth are put back; the bearing was never changed.
  app.store.CurPt = enteredPt;
  app.cogo.CurAzimuth = enteredAzimuth;
  ClearLayoutPrompts(app);
}

}  // namespace platrix
