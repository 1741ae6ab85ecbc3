// Inverse: bearings and distances between stored points, in three modes told apart by
// CmdMode. 32 walks from point to point and accumulates the enclosed area, 36 measures from one
// fixed point to many, 411 is the walk as a lot summary that closes itself with the area.
#pragma once

namespace platrix {

class App;

inline constexpr int kInverseMode = 32;
inline constexpr int kRadialInverseMode = 36;
inline constexpr int kLotSummaryMode = 411;

void Inverse(App& app);

}  // namespace platrix
