// The raw file (JOB.RAW): the field book of a job as text, one record a line.
//
//   PLATRIX RAW,1
//   TR,<setup>,<backsight>,<back azimuth>,<point>,<code>,<angle>,<vertical kind>,<vertical>,
//      <distance kind>,<distance>,<horizontal>,<hi>,<rod>,<descr>,<when>,<gone>
//   CV,<pc>,<tangent azimuth>,<ec>,<radius point>,<delta>,<radius>,<descr>,<when>,<gone>
//   CA,<closing station>,<back station>,<reference>,<code>,<angle>,<when>,<gone>
//
// (each record on one line). The first field is the record kind: TR traverse, SS sideshot,
// TT traverse with elevations, RT radial topography, ST stadia, all with the observation
// layout; CV a traverse curve course; CA the closing angle of a traverse typed in bal (a kind
// added within version 1: a reader without it keeps its lines as unread lines and writes them
// back unchanged). Numbers are written in their shortest form that reads
// back to the same value; an empty field is none. See README.md for every field.
#pragma once

#include <string>
#include <string_view>

#include "core/rawbook.h"

namespace platrix {

inline constexpr std::string_view kRawVersionLine = "PLATRIX RAW,1";

std::string WriteRaw(const RawBook& book);

enum class RawRead {
  Read,
  NotRaw,  // no version line, or one of a later version: nothing read
};
struct RawReadResult {
  RawRead status = RawRead::Read;
  // Lines that are no record of this version, kept as they were (RawKind::Unread) so that the
  // next save writes them back.
  int unread = 0;
};

// Appends the records of a raw file to the book. Whatever the bytes, the book written back
// reads again to the same records and bytes; a file this program wrote reads back byte for
// byte.
RawReadResult ReadRaw(std::string_view bytes, RawBook& book);

}  // namespace platrix
