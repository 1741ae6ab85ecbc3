// The user's settings: two directories, two output precisions and five toggles.
#pragma once

#include <cstdint>
#include <string>

namespace platrix {

struct Settings {
  std::string QPFPath;  // "" = the current directory; otherwise ends in "\"
  std::string ImpPath;
  int16_t AnglPrec = 1;  // 1 whole seconds, 2 tenths
  int16_t DistPrec = 3;  // decimals of a foot, 1 to 4
  bool AzToggle = false;
  bool DescToggle = false;
  bool LinesToggle = false;  // never saved
  bool PrToggle = false;
  bool ZenToggle = false;

  bool operator==(const Settings&) const = default;
};

}  // namespace platrix
