// The whole program walked from a key script, read the way the traverse and topography suites
// read it: the work area's rows whole.
#pragma once

#include <string>

#include "program_fixture.h"

namespace platrix::test {

class Walk : public ProgramRun {
 public:
  using ProgramRun::ProgramRun;
  // The work-area part of a row (columns 2 to 79).
  std::string work(int r) const { return row(r).substr(1, 78); }
};

inline std::string Pad78(const std::string& s) {
  return s + std::string(78 - s.size(), ' ');
}

}  // namespace platrix::test
