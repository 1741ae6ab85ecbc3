// The sheet painted by cairo: a PDF at the true sheet size, an SVG in points, a PNG at a chosen
// resolution, each as bytes in memory for the atomic writer. The texts are set in DejaVu Sans.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plot/sheet.h"

namespace platrix {

enum class SheetFormat { Pdf, Svg, Png };

inline constexpr const char* kSheetFont = "DejaVu Sans";

// The width of a text as the drawing sets it.
double FontTextWidth(std::string_view text, double size);

// The bytes of the sheet in that format (dpi only for the PNG); false when cairo fails.
bool RenderSheet(const Sheet& sheet, SheetFormat format, double dpi, std::string& bytes);

}  // namespace platrix

namespace platrix {

// A part of the sheet as width x height pixels for the terminal's picture presenters: ink is
// colour 15 on colour 0. zoom 1 shows the whole sheet; (centreX, centreY) is the sheet point, in
// points, at the picture's centre.
std::vector<uint8_t> SheetPixels(const Sheet& sheet, int width, int height, double zoom,
                                 double centreX, double centreY);

}  // namespace platrix
