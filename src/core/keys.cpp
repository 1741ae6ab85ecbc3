#include "core/keys.h"

#include <array>

namespace platrix::keys {

int AltScanForLetter(char letter) {
  // PC keyboard scan codes of the letter keys, a to z.
  static constexpr std::array<int, 26> kScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (letter >= 'a' && letter <= 'z') return kScan[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kScan[letter - 'A'];
  return -1;
}

}  // namespace platrix::keys
