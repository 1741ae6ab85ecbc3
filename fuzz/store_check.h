// What every reader must leave however damaged its input: a store whose numbers, lists and
// layers stay inside their tables.
#pragma once

#include <cstddef>

#include "core/store.h"
#include "fuzz_check.h"

inline void CheckSound(const platrix::Store& s) {
  const size_t slots = static_cast<size_t>(s.MaxPts) + 1;
  FUZZ_CHECK(s.PointTable.size() == slots);
  FUZZ_CHECK(s.HighPt >= 0 && s.HighPt <= s.MaxPts);
  FUZZ_CHECK(s.LineList.NextLine >= 1 && s.LineList.NextLine <= s.MaxPts + 1);
  FUZZ_CHECK(s.CurveList.NextCurve >= 1 && s.CurveList.NextCurve <= s.MaxPts + 1);
  for (int i = 1; i < s.LineList.NextLine; ++i) {
    FUZZ_CHECK(s.LineList.FromPt[i] >= 0 && s.LineList.FromPt[i] <= s.MaxPts);
    FUZZ_CHECK(s.LineList.ToPt[i] >= 0 && s.LineList.ToPt[i] <= s.MaxPts);
  }
  for (const auto& p : s.PointTable) FUZZ_CHECK(p.Layer >= 0 && p.Layer <= 7);
}
