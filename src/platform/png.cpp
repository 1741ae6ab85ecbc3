/*
 * Encodes palette pictures as 8-bit PNG through libpng, either into a file or into a string. Both
 * public functions first put their arguments through IsPicture, then hand raw pointers to
 * WritePngStream, which relies on that check and does not repeat it. A libpng failure comes back
 * as false, and the caller then drops the partial output by clearing the string or removing the
 * file.
 */
#include "platform/png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>

namespace platrix {
namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}
void NoFlush(png_structp) {}

// libpng reports failures by longjmp, so everything between the setjmp and the last libpng call
// is plain data: no destructor may be skipped by the jump. Writes to the file, or when it is
// null appends to bytes.
bool WritePngStream(FILE* file, std::string* bytes, int width, int height, const uint8_t* pixels,
                    const uint32_t* palette, int colours) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  png_color entries[256];
  for (int c = 0; c < colours; ++c) {
    // The cast keeps only the low eight bits: for 0x12AB34 the shifts give 0x12, 0x12AB and
    // 0x12AB34, stored as 0x12, 0xAB and 0x34.
    entries[c].red = static_cast<png_byte>(palette[c] >> 16);
    entries[c].green = static_cast<png_byte>(palette[c] >> 8);
    entries[c].blue = static_cast<png_byte>(palette[c]);
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  if (file)
    png_init_io(png, file);
  else
    png_set_write_fn(png, bytes, AppendToString, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, entries, colours);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Rows are one byte per pixel without padding, so at width 320 row 2 starts at byte 640.
    png_write_row(png, pixels + static_cast<size_t>(y) * static_cast<size_t>(width));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool IsPicture(int width, int height, std::span<const uint8_t> pixels,
               std::span<const uint32_t> palette) {
  if (width <= 0 || height <= 0 || palette.empty() || palette.size() > 256) return false;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (pixels.size() < count) return false;
  // The checks above leave count at 1 or more, so the range is not empty and top can be
  // dereferenced. With 16 colours a largest index of 15 passes and 16 fails.
  const auto top = std::max_element(pixels.begin(), pixels.begin() + static_cast<long>(count));
  return *top < palette.size();
}

}  // namespace

std::string IndexedPngBytes(int width, int height, std::span<const uint8_t> pixels,
                            std::span<const uint32_t> palette) {
  std::string bytes;
  if (!IsPicture(width, height, pixels, palette)) return bytes;
  if (!WritePngStream(nullptr, &bytes, width, height, pixels.data(), palette.data(),
                      static_cast<int>(palette.size())))
    bytes.clear();
  return bytes;
}

bool WriteIndexedPng(const std::string& path, int width, int height,
                     std::span<const uint8_t> pixels, std::span<const uint32_t> palette) {
  if (!IsPicture(width, height, pixels, palette)) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = WritePngStream(file, nullptr, width, height, pixels.data(), palette.data(),
                           static_cast<int>(palette.size()));
  // The close stands first so that it runs even after a failed write. Its result counts because
  // buffered data may reach the disk only here.
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace platrix
