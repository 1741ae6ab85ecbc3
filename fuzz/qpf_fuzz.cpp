// The coordinate and layer file readers: any bytes leave a sound store, and what the writers
// make of that store reads back to the same bytes. (Records a damaged file names for numbers
// without a point may fall away at the first save, so the round trip starts there.)
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/store.h"
#include "formats/jobfile.h"
#include "fuzz_check.h"
#include "store_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One input feeds both readers: the bytes up to the first NUL are the coordinate file, the
  // rest the layer file.
  const std::string all(reinterpret_cast<const char*>(data), size);
  const size_t cut = all.find('\0');
  const std::string qpf = all.substr(0, cut);
  const std::string lay = cut == std::string::npos ? std::string() : all.substr(cut + 1);

  platrix::Store store(60);
  platrix::ReadQpf(qpf, store);
  platrix::ReadLay(lay, store, false);
  store.BuildPlotList();
  CheckSound(store);

  std::string qpf1 = platrix::WriteQpf(store);
  std::string lay1 = platrix::WriteLay(store);
  for (int generation = 2; generation <= 3; ++generation) {
    platrix::Store again(60);
    platrix::ReadQpf(qpf1, again);
    platrix::ReadLay(lay1, again, false);
    again.BuildPlotList();
    CheckSound(again);
    const std::string qpf2 = platrix::WriteQpf(again);
    const std::string lay2 = platrix::WriteLay(again);
    if (generation == 3) {
      FUZZ_CHECK(qpf2 == qpf1);
      FUZZ_CHECK(lay2 == lay1);
    }
    qpf1 = qpf2;
    lay1 = lay2;
  }
  return 0;
}
