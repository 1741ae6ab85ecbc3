// The LandXML reader: any bytes give a refusal or a sound store of points the coordinate file
// can keep, and a store it accepts goes out as LandXML and comes back as the same coordinate
// and layer files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/store.h"
#include "formats/jobfile.h"
#include "formats/landxml.h"
#include "fuzz_check.h"
#include "store_check.h"

namespace {

constexpr int kCapacity = 60;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platrix::Store store(kCapacity);
  const platrix::LandXmlRead read = platrix::ReadLandXml(bytes, store);
  CheckSound(store);
  if (read.refusal != platrix::LandXmlRefusal::None) return 0;
  FUZZ_CHECK(read.points >= 0 && read.lines >= 0 && read.curves >= 0);
  for (int n = 1; n <= store.MaxPts; ++n) {
    if (!store.PointExists(n)) continue;
    FUZZ_CHECK(platrix::StorableNorthing(store.PointTable[static_cast<size_t>(n)].Northing()));
    // No NUL, comma or blank but the padding: the coordinate file keeps it as it is.
    const std::string& d = store.PointTable[static_cast<size_t>(n)].Description;
    const size_t end = d.find_last_not_of(' ');
    FUZZ_CHECK(end == std::string::npos || d.find_first_of(std::string("\0, ", 3)) > end);
  }
  const std::string qpf = platrix::WriteQpf(store);
  const std::string lay = platrix::WriteLay(store);
  const platrix::LandXmlWritten out =
      platrix::WriteLandXml(store, {"JOB", "2026-01-01", "00:00:00"});
  FUZZ_CHECK(out.linesLeftOut == 0 && out.curvesLeftOut == 0);
  platrix::Store again(kCapacity);
  const platrix::LandXmlRead back = platrix::ReadLandXml(out.bytes, again);
  FUZZ_CHECK(back.refusal == platrix::LandXmlRefusal::None || read.points == 0);
  if (read.points == 0) return 0;
  FUZZ_CHECK(back.points == read.points && back.lines == read.lines && back.curves == read.curves);
  FUZZ_CHECK(back.pointsLeftOut.empty() && back.unknownLayers == 0);
  FUZZ_CHECK(platrix::WriteQpf(again) == qpf);
  FUZZ_CHECK(platrix::WriteLay(again) == lay);
  return 0;
}
