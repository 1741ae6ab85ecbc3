// Reads the palette PNGs the canvas writes back with libpng, for the tests that look at them.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platrix::testpng {

// Base64 text back to its bytes; characters outside the alphabet (padding) are passed over.
inline std::string Base64Decode(const std::string& text) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char ch : text) {
    const size_t at = kAlphabet.find(ch);
    if (at == std::string_view::npos) continue;
    bits = bits << 6 | static_cast<uint32_t>(at);
    if ((count += 6) >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

struct PngImage {
  bool ok = false;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = 0;
  std::vector<uint32_t> palette;
  std::vector<uint8_t> pixels;  // palette indexes
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads a palette PNG back with libpng; all the objects live outside the setjmp scope.
inline void ReadPngInto(FILE* f, PngImage& img, std::vector<png_bytep>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    img.ok = false;
    return;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  int interlace = 0;
  png_get_IHDR(png, info, &img.width, &img.height, &img.bitDepth, &img.colourType, &interlace,
               nullptr, nullptr);
  png_colorp entries = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &entries, &count)) {
    for (int i = 0; i < count; ++i) {
      img.palette.push_back(static_cast<uint32_t>(entries[i].red) << 16 |
                            static_cast<uint32_t>(entries[i].green) << 8 | entries[i].blue);
    }
  }
  if (img.bitDepth == 8 && img.colourType == PNG_COLOR_TYPE_PALETTE) {
    img.pixels.resize(static_cast<size_t>(img.width) * img.height);
    rows.resize(img.height);
    for (png_uint_32 y = 0; y < img.height; ++y) rows[y] = &img.pixels[y * img.width];
    png_read_image(png, rows.data());
    img.ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
}

inline PngImage ReadPng(const std::string& path) {
  PngImage img;
  std::vector<png_bytep> rows;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return img;
  ReadPngInto(f, img, rows);
  std::fclose(f);
  return img;
}

}  // namespace platrix::testpng
