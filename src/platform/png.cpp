#include "platform/png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

namespace platrix {
namespace {

// libpng reports failures by longjmp, so everything between the setjmp and the last libpng call
// is plain data: no destructor may be skipped by the jump.
bool WritePngStream(FILE* file, int width, int height, const uint8_t* pixels,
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
    entries[c].red = static_cast<png_byte>(palette[c] >> 16);
    entries[c].green = static_cast<png_byte>(palette[c] >> 8);
    entries[c].blue = static_cast<png_byte>(palette[c]);
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, entries, colours);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, pixels + static_cast<size_t>(y) * static_cast<size_t>(width));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, int width, int height,
                     std::span<const uint8_t> pixels, std::span<const uint32_t> palette) {
  if (width <= 0 || height <= 0 || palette.empty() || palette.size() > 256) return false;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (pixels.size() < count) return false;
  const auto top = std::max_element(pixels.begin(), pixels.begin() + static_cast<long>(count));
  if (*top >= palette.size()) return false;

  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = WritePngStream(file, width, height, pixels.data(), palette.data(),
                           static_cast<int>(palette.size()));
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace platrix
