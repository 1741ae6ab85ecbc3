// The sixel and braille presenters of the plot canvas.
//
// The sixel encoder is written here rather than taken from libsixel: the palette is fixed at the
// 16 standard colours and the picture is small, so there is no colour quantisation or dithering
// to do, and a library would add a dependency for about a hundred lines of code.
#include "platform/picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/cp437.h"
#include "platform/png.h"

namespace platrix {
namespace {

constexpr std::array<uint32_t, 16> kStandardRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The PC colour numbers put blue in bit 0 and red in bit 2; the terminal's SGR colours are the
// other way round.
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// The source span [first, last) a target index covers when n source pixels are shown as m.
// Never empty, so an enlarged picture repeats pixels and a shrunk one gathers them.
struct Span {
  int first;
  int last;
};

Span SourceSpan(int index, int m, int n) {
  int first = static_cast<int>(static_cast<int64_t>(index) * n / m);
  int last = static_cast<int>(static_cast<int64_t>(index + 1) * n / m);
  if (last <= first) last = first + 1;
  return {first, std::min(last, n)};
}

// The lit colour (1 to 15) counted most often, the lower one on a tie; 0 when none is lit.
int Majority(const std::array<int, 16>& counts) {
  int best = 0;
  int bestCount = 0;
  for (int c = 1; c < 16; ++c) {
    if (counts[static_cast<size_t>(c)] > bestCount) {
      best = c;
      bestCount = counts[static_cast<size_t>(c)];
    }
  }
  return best;
}

// The colour of one target pixel: a lit source pixel anywhere in its block wins over the
// unlit ones, so a line one pixel wide stays visible when the picture is shrunk.
int BlockColour(const PixelSource& pixels, Span xs, Span ys) {
  if (xs.last - xs.first == 1 && ys.last - ys.first == 1)
    return pixels.Pixel(xs.first, ys.first) & 15;
  std::array<int, 16> counts{};
  for (int y = ys.first; y < ys.last; ++y) {
    for (int x = xs.first; x < xs.last; ++x) ++counts[pixels.Pixel(x, y) & 15];
  }
  return Majority(counts);
}

int Percent(uint32_t rgb, int shift) {
  int v = static_cast<int>((rgb >> shift) & 0xFF);
  return (v * 100 + 127) / 255;
}

void AppendSixelRun(std::string& out, char ch, int run) {
  if (run > 3) {
    out += '!';
    out += std::to_string(run);
    out += ch;
  } else {
    out.append(static_cast<size_t>(run), ch);
  }
}

// One colour's sixels of a band, with runs compressed and the blank tail left off.
void AppendSixelRow(std::string& out, const uint8_t* bits, int width) {
  int end = width;
  while (end > 0 && bits[end - 1] == 0) --end;
  int x = 0;
  while (x < end) {
    int run = 1;
    while (x + run < end && bits[x + run] == bits[x]) ++run;
    AppendSixelRun(out, static_cast<char>('?' + bits[x]), run);
    x += run;
  }
}

// Larger pictures than this are refused (empty output): a wrong size must not claim the memory
// of a band many gigabytes wide or write gigabytes of escapes to the terminal.
constexpr int kMaxPresented = 16384;

}  // namespace

uint32_t StandardColourRgb(int colour) {
  return kStandardRgb[static_cast<size_t>(colour & 15)];
}

std::string EncodeSixel(const PixelSource& pixels, int widthPx, int heightPx) {
  const int srcW = pixels.Width();
  const int srcH = pixels.Height();
  if (widthPx <= 0 || heightPx <= 0 || srcW <= 0 || srcH <= 0) return {};
  if (widthPx > kMaxPresented || heightPx > kMaxPresented) return {};

  std::string out = "\x1bPq";
  out += "\"1;1;" + std::to_string(widthPx) + ";" + std::to_string(heightPx);
  for (int c = 0; c < 16; ++c) {
    uint32_t rgb = kStandardRgb[static_cast<size_t>(c)];
    out += "#" + std::to_string(c) + ";2;" + std::to_string(Percent(rgb, 16)) + ";" +
           std::to_string(Percent(rgb, 8)) + ";" + std::to_string(Percent(rgb, 0));
  }

  std::vector<Span> columns(static_cast<size_t>(widthPx));
  for (int x = 0; x < widthPx; ++x) columns[static_cast<size_t>(x)] = SourceSpan(x, widthPx, srcW);

  // The sixels of every colour for one band of six target rows at a time, so the memory used
  // does not grow with the height.
  const size_t w = static_cast<size_t>(widthPx);
  std::vector<uint8_t> bits(16 * w);
  for (int top = 0; top < heightPx; top += 6) {
    const int rows = std::min(6, heightPx - top);
    std::fill(bits.begin(), bits.end(), 0);
    std::array<bool, 16> present{};
    for (int r = 0; r < rows; ++r) {
      const Span ys = SourceSpan(top + r, heightPx, srcH);
      for (size_t x = 0; x < w; ++x) {
        const int c = BlockColour(pixels, columns[x], ys);
        bits[static_cast<size_t>(c) * w + x] |= static_cast<uint8_t>(1 << r);
        present[static_cast<size_t>(c)] = true;
      }
    }
    if (top > 0) out += '-';
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!present[static_cast<size_t>(c)]) continue;
      if (!first) out += '$';
      first = false;
      out += '#';
      out += std::to_string(c);
      AppendSixelRow(out, bits.data() + static_cast<size_t>(c) * w, widthPx);
    }
  }
  out += "\x1b\\";
  return out;
}

PictureFit FitPicture(double aspect, int areaWidth, int areaHeight, double unitAspect) {
  PictureFit fit;
  if (aspect <= 0 || unitAspect <= 0 || areaWidth <= 0 || areaHeight <= 0) return fit;
  // The area's own shape, as seen, against the picture's.
  if (areaWidth * unitAspect / areaHeight > aspect) {
    fit.height = areaHeight;
    fit.width = std::min(
        areaWidth, std::max(1, static_cast<int>(std::lround(areaHeight * aspect / unitAspect))));
  } else {
    fit.width = areaWidth;
    fit.height = std::min(
        areaHeight, std::max(1, static_cast<int>(std::lround(areaWidth * unitAspect / aspect))));
  }
  fit.left = (areaWidth - fit.width) / 2;
  fit.top = (areaHeight - fit.height) / 2;
  return fit;
}

std::vector<uint8_t> ResamplePixels(const PixelSource& pixels, int width, int height) {
  const int srcW = pixels.Width();
  const int srcH = pixels.Height();
  if (width <= 0 || height <= 0 || srcW <= 0 || srcH <= 0) return {};
  if (width > kMaxPresented || height > kMaxPresented) return {};
  std::vector<Span> columns(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) columns[static_cast<size_t>(x)] = SourceSpan(x, width, srcW);
  std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const Span ys = SourceSpan(y, height, srcH);
    for (int x = 0; x < width; ++x)
      out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(BlockColour(pixels, columns[static_cast<size_t>(x)], ys));
  }
  return out;
}

std::string EncodeKitty(const PixelSource& pixels, int widthPx, int heightPx) {
  const std::vector<uint8_t> scaled = ResamplePixels(pixels, widthPx, heightPx);
  if (scaled.empty()) return {};
  const std::string png = IndexedPngBytes(widthPx, heightPx, scaled, kStandardRgb);
  if (png.empty()) return {};
  static constexpr char kBase64[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string data;
  data.reserve((png.size() + 2) / 3 * 4);
  for (size_t i = 0; i < png.size(); i += 3) {
    const size_t n = std::min<size_t>(3, png.size() - i);
    uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(png[i])) << 16;
    if (n > 1) v |= static_cast<uint32_t>(static_cast<uint8_t>(png[i + 1])) << 8;
    if (n > 2) v |= static_cast<uint8_t>(png[i + 2]);
    for (size_t k = 0; k < 4; ++k) data += k <= n ? kBase64[(v >> (18 - 6 * k)) & 63] : '=';
  }
  // The protocol takes the data in chunks of at most 4096 bytes; the first carries the keys:
  // transmit and show (a=T) a PNG (f=100), no answer (q=2), the cursor left where it is (C=1).
  constexpr size_t kChunk = 4096;
  std::string out;
  for (size_t at = 0; at < data.size(); at += kChunk) {
    const bool last = at + kChunk >= data.size();
    out += at == 0 ? "\x1b_Ga=T,f=100,q=2,C=1," : "\x1b_G";
    out += last ? "m=0;" : "m=1;";
    out.append(data, at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

std::vector<PictureCell> BrailleCells(const PixelSource& pixels, int cols, int rows) {
  const int srcW = pixels.Width();
  const int srcH = pixels.Height();
  if (cols <= 0 || rows <= 0 || srcW <= 0 || srcH <= 0) return {};
  if (cols > kMaxPresented / 2 || rows > kMaxPresented / 4) return {};

  // Dot bit for (column, row) of the 2 x 4 split: dots 1, 2, 3, 7 down the left, 4, 5, 6, 8
  // down the right.
  static constexpr std::array<std::array<uint8_t, 4>, 2> kDotBit = {{
      {0x01, 0x02, 0x04, 0x40},
      {0x08, 0x10, 0x20, 0x80},
  }};

  std::vector<Span> dotColumns(static_cast<size_t>(cols) * 2);
  for (int i = 0; i < cols * 2; ++i)
    dotColumns[static_cast<size_t>(i)] = SourceSpan(i, cols * 2, srcW);

  std::vector<PictureCell> cells(static_cast<size_t>(cols) * static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    std::array<Span, 4> dotRows;
    for (int dy = 0; dy < 4; ++dy)
      dotRows[static_cast<size_t>(dy)] = SourceSpan(r * 4 + dy, rows * 4, srcH);
    for (int c = 0; c < cols; ++c) {
      std::array<int, 16> counts{};
      uint8_t dots = 0;
      for (int dx = 0; dx < 2; ++dx) {
        Span xs = dotColumns[static_cast<size_t>(c * 2 + dx)];
        for (int dy = 0; dy < 4; ++dy) {
          Span ys = dotRows[static_cast<size_t>(dy)];
          bool lit = false;
          for (int y = ys.first; y < ys.last; ++y) {
            for (int x = xs.first; x < xs.last; ++x) {
              int colour = pixels.Pixel(x, y) & 15;
              if (colour != 0) {
                lit = true;
                ++counts[static_cast<size_t>(colour)];
              }
            }
          }
          if (lit) dots |= kDotBit[static_cast<size_t>(dx)][static_cast<size_t>(dy)];
        }
      }
      if (dots != 0)
        cells[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)] = {
            static_cast<char32_t>(0x2800 + dots), static_cast<uint8_t>(Majority(counts))};
    }
  }
  return cells;
}

std::string PictureColourSgr(int colour) {
  const int sgr = (colour < 8 ? 30 : 90) + kPcToAnsi[static_cast<size_t>(colour & 7)];
  return "\x1b[" + std::to_string(sgr) + "m";
}

std::string EncodeBraille(const PixelSource& pixels, int cols, int rows, int top, int left) {
  const std::vector<PictureCell> cells = BrailleCells(pixels, cols, rows);
  if (cells.empty()) return {};
  std::string out;
  int current = -1;  // the foreground colour last set
  for (int r = 0; r < rows; ++r) {
    out += "\x1b[" + std::to_string(top + r) + ";" + std::to_string(left) + "H";
    for (int c = 0; c < cols; ++c) {
      const PictureCell& cell =
          cells[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)];
      if (cell.ch == U' ') {
        out += ' ';
        continue;
      }
      if (cell.colour != current) {
        out += PictureColourSgr(cell.colour);
        current = cell.colour;
      }
      AppendUtf8(out, cell.ch);
    }
  }
  out += "\x1b[0m";
  return out;
}

namespace {

// Where each label that fits goes: its row and first column in the cells, in the order given.
struct LabelPlace {
  const PictureLabel* label;
  int row, first;
};
std::vector<LabelPlace> PlaceLabels(const std::vector<PictureLabel>& labels, int srcWidth,
                                    int srcHeight, int cols, int rows) {
  std::vector<LabelPlace> places;
  if (cols <= 0 || rows <= 0 || srcWidth <= 0 || srcHeight <= 0) return places;
  if (cols > kMaxPresented || rows > kMaxPresented) return places;
  // The cells taken by the labels written so far, each with the blank after it.
  std::vector<bool> taken(static_cast<size_t>(cols) * static_cast<size_t>(rows));
  auto at = [&](int r, int c) { return taken[static_cast<size_t>(r) * cols + c]; };
  for (const PictureLabel& label : labels) {
    if (label.x < 0 || label.y < 0 || label.x >= srcWidth || label.y >= srcHeight) continue;
    const int row = static_cast<int>(static_cast<int64_t>(label.y) * rows / srcHeight);
    const int first = static_cast<int>(static_cast<int64_t>(label.x) * cols / srcWidth) + 1;
    const int length = static_cast<int>(label.text.size());
    if (length == 0 || first + length > cols) continue;
    bool free = true;
    for (int c = std::max(0, first - 1); c < first + length && free; ++c) free = !at(row, c);
    if (!free) continue;
    for (int c = first; c <= std::min(cols - 1, first + length); ++c)
      taken[static_cast<size_t>(row) * cols + c] = true;
    places.push_back({&label, row, first});
  }
  return places;
}

}  // namespace

void LabelCells(const std::vector<PictureLabel>& labels, int srcWidth, int srcHeight, int cols,
                int rows, std::vector<PictureCell>& cells) {
  if (cells.size() != static_cast<size_t>(cols) * static_cast<size_t>(std::max(rows, 0))) return;
  for (const LabelPlace& p : PlaceLabels(labels, srcWidth, srcHeight, cols, rows)) {
    const uint8_t colour = static_cast<uint8_t>(p.label->colour & 15);
    int c = p.first;
    for (char ch : p.label->text) {
      const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(ch));
      cells[static_cast<size_t>(p.row) * static_cast<size_t>(cols) + static_cast<size_t>(c++)] = {
          u, u == U' ' ? uint8_t{0} : colour};
    }
  }
}

std::string EncodeLabels(const std::vector<PictureLabel>& labels, int srcWidth, int srcHeight,
                         int cols, int rows, int top, int left) {
  std::string out;
  int current = -1;
  for (const LabelPlace& p : PlaceLabels(labels, srcWidth, srcHeight, cols, rows)) {
    const int colour = p.label->colour & 15;
    if (colour != current) {
      out += PictureColourSgr(colour);
      current = colour;
    }
    out += "\x1b[" + std::to_string(top + p.row) + ";" + std::to_string(left + p.first) + "H";
    for (char ch : p.label->text) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(ch)));
  }
  if (!out.empty()) out += "\x1b[0m";
  return out;
}

}  // namespace platrix
