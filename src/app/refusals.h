// What a command shows for a code a pure solution returns. A solution says why it refuses with
// a code of its own enum (whose None is no refusal), and the command keeps the messages in a
// table of codes and texts; the notes of a layout's points are mapped the same way. The
// messages that more than one command folder shows are here.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/angles.h"

namespace platrix {

template <typename Code>
struct CodeText {
  Code code;
  std::string_view text;
};

// The text of code in table; empty for a code the table does not list (None).
template <typename Code, size_t N>
constexpr std::string_view TextOf(const CodeText<Code> (&table)[N], Code code) {
  for (const CodeText<Code>& row : table)
    if (row.code == code) return row.text;
  return {};
}

// The angle fields of the traverse, the sideshot and the layouts.
inline constexpr std::string_view kAngleOver360 = " ANGLE > 360, PLEASE RE-ENTER ";
inline constexpr std::string_view kAngleOver90 = " ANGLE > 90, PLEASE RE-ENTER ";
inline constexpr CodeText<AngleLimit> kAngleLimitRefusals[] = {
    {AngleLimit::Over360, kAngleOver360},
    {AngleLimit::Over90, kAngleOver90},
};
// The message for an angle the code does not accept, or an empty view when it is accepted.
inline std::string_view AngleLimitMessage(int code, double angle) {
  return TextOf(kAngleLimitRefusals, AngleLimitOf(code, angle));
}

// A curve whose BC and EC lie at different distances from its radius point: the inverse's
// curve course and the curve set-up of the stationing and the stakeout.
inline constexpr std::string_view kRadiiUnequal = " RADII ARE UNEQUAL ";

}  // namespace platrix
