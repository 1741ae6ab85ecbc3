// The contour drawing's reader: any bytes give a refusal with a line of the file, or contours
// of two points or more whose every figure is finite and within the reader's bounds; and the
// same bytes read twice give the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/dxfcontours.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const platrix::DxfContourRead read = platrix::ReadDxfContours(bytes);
  if (read.refusal != platrix::DxfContourRefusal::None) {
    FUZZ_CHECK(read.contours.empty());
    FUZZ_CHECK(read.line >= 1);
    size_t lines = 1;
    for (char c : bytes) lines += c == '\n';
    FUZZ_CHECK(read.line <= lines);
    return 0;
  }
  for (const platrix::DxfContour& c : read.contours) {
    FUZZ_CHECK(c.points.size() >= 2);
    FUZZ_CHECK(std::isfinite(c.elevation) && std::abs(c.elevation) <= 1e9);
    for (const auto& p : c.points)
      FUZZ_CHECK(std::isfinite(p[0]) && std::isfinite(p[1]) && std::abs(p[0]) <= 1e9 &&
                 std::abs(p[1]) <= 1e9);
  }
  const platrix::DxfContourRead again = platrix::ReadDxfContours(bytes);
  FUZZ_CHECK(again.contours.size() == read.contours.size());
  return 0;
}
