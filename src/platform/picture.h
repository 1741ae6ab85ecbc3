// Turning the plot canvas into terminal output: sixel graphics, or Unicode braille cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend.h"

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

// The whole canvas stands for a 4:3 screen, whatever its pixel count: EGA's 640 x 350 pixels are
// taller than wide, VGA's 640 x 480 square.
inline constexpr double kCanvasAspect = 4.0 / 3.0;

// Where a picture goes in an area so that it keeps its shape, in the area's units.
struct PictureFit {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The largest width x height of the shape aspect (width over height, as seen) in an area of
// areaWidth x areaHeight units, each unitAspect times as wide as it is tall, centred both ways.
PictureFit FitPicture(double aspect, int areaWidth, int areaHeight, double unitAspect);

// The picture resampled to width x height pixels, row after row: a lit pixel in a block wins over
// the unlit ones, so that a line one pixel wide stays when the picture shrinks.
std::vector<uint8_t> ResamplePixels(const PixelSource& pixels, int width, int height);

// The picture scaled to widthPx x heightPx as a PNG in the kitty graphics protocol (chunks of
// base64), to write after the cursor has been placed; the cursor does not move and the terminal
// sends no answer.
std::string EncodeKitty(const PixelSource& pixels, int widthPx, int heightPx);
// Takes every picture of the kitty graphics protocol off the screen and out of the terminal's
// memory.
inline constexpr std::string_view kKittyDeleteAll = "\x1b_Ga=d,d=A,q=2\x1b\\";

// A sixel image of the whole picture scaled to widthPx x heightPx, ready to write after the
// cursor has been placed.
std::string EncodeSixel(const PixelSource& pixels, int widthPx, int heightPx);

// One cell of a picture shown as text: a braille pattern or a character of a label, in a colour
// (0 to 15) on the terminal's own background; a blank (U+0020) shows that background alone.
struct PictureCell {
  char32_t ch = U' ';
  uint8_t colour = 0;
  bool operator==(const PictureCell&) const = default;
};

// The SGR sequence of a picture cell's colour (the foreground alone).
std::string PictureColourSgr(int colour);

// The picture as cols x rows braille cells, row after row (empty when there are none); each
// cell as EncodeBraille below writes it.
std::vector<PictureCell> BrailleCells(const PixelSource& pixels, int cols, int rows);

// The labels written into cols x rows cells (from BrailleCells) where EncodeLabels places them.
void LabelCells(const std::vector<PictureLabel>& labels, int srcWidth, int srcHeight, int cols,
                int rows, std::vector<PictureCell>& cells);

// The picture as cols x rows braille cells: each cell covers a block of pixels split 2 x 4; a
// lit (non-zero) pixel anywhere in a dot's part lights the dot, and the cell takes the colour
// most of its lit pixels have. Rows of UTF-8 text with 16-colour escape sequences, each row
// starting with a cursor move to (top + row, left).
std::string EncodeBraille(const PixelSource& pixels, int cols, int rows, int top, int left = 1);

// The labels of a picture of srcWidth x srcHeight pixels shown as cols x rows cells from (top,
// left): each written as text in its colour in the cells right of the one its pixel falls in,
// unless it would run out of the picture or touch a label written before it.
std::string EncodeLabels(const std::vector<PictureLabel>& labels, int srcWidth, int srcHeight,
                         int cols, int rows, int top, int left);

}  // namespace platrix
