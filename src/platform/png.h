// PNG files of indexed pictures (the canvas snapshots).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platrix {

// Writes an 8-bit palette PNG: pixels holds width x height palette indexes row after row from the
// top, palette up to 256 colours as 0xRRGGBB. False, and no file left behind, when the file
// cannot be written or the arguments do not describe a picture (an index past the palette
// included).
bool WriteIndexedPng(const std::string& path, int width, int height,
                     std::span<const uint8_t> pixels, std::span<const uint32_t> palette);

// The same PNG as bytes in memory; "" when the arguments do not describe a picture.
std::string IndexedPngBytes(int width, int height, std::span<const uint8_t> pixels,
                            std::span<const uint32_t> palette);

}  // namespace platrix
