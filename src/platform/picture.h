// Turning the plot canvas into terminal output: sixel graphics, or Unicode braille cells.
#pragma once

#include <cstdint>
#include <string>

namespace platrix {

// Indexed pixels in the 16 standard colours, read by the presenters.
class PixelSource {
 public:
  virtual ~PixelSource() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual uint8_t Pixel(int x, int y) const = 0;  // colour 0 to 15
};

// RGB of the 16 standard colours.
uint32_t StandardColourRgb(int colour);

// A sixel image of the whole picture scaled to widthPx x heightPx, ready to write after the
// cursor has been placed.
std::string EncodeSixel(const PixelSource& pixels, int widthPx, int heightPx);

// The picture as cols x rows braille cells: each cell covers a block of pixels split 2 x 4; a
// lit (non-zero) pixel anywhere in a dot's part lights the dot, and the cell takes the colour
// most of its lit pixels have. Rows of UTF-8 text with 16-colour escape sequences, each row
// starting with a cursor move to (top + row, 1).
std::string EncodeBraille(const PixelSource& pixels, int cols, int rows, int top);

}  // namespace platrix
