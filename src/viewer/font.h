// The code page 437 character set of the graphics screens: 8 pixels wide, 14 rows (EGA) or 16
// rows (VGA) high.
#pragma once

#include <cstdint>
#include <span>

namespace platrix {

// The glyph of a code page 437 character: cellHeight bytes, one a pixel row from the top, bit 7
// the leftmost pixel. A cell height of 14 gives the EGA set; any other gives the 16-row VGA set.
std::span<const uint8_t> Cp437Glyph(int cellHeight, uint8_t code);

}  // namespace platrix
