// The exchange-file reader: any bytes leave a sound store, every point it stores is one the
// coordinate file can keep, and what the export writes of that store imports back to the same
// bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/exchange.h"
#include "fuzz_check.h"
#include "core/store.h"
#include "store_check.h"

namespace {

constexpr int kCapacity = 60;

std::string Exported(const platrix::Store& store) {
  return platrix::WriteExchange(store, platrix::ExportChoice::AllPoints, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platrix::Store store(kCapacity);
  store.CurLayer = 2;
  const platrix::ExchangeReadResult read = platrix::ReadExchange(bytes, store);
  CheckSound(store);
  FUZZ_CHECK(read.Stored >= 0 && read.Emptied >= 0 && read.Skipped >= 0);
  for (int n = 1; n <= store.MaxPts; ++n) {
    const platrix::PointRecord& p = store.PointTable[static_cast<size_t>(n)];
    if (!store.PointExists(n)) continue;
    FUZZ_CHECK(platrix::StorableNorthing(p.Northing()));
    FUZZ_CHECK(p.Description.find('\0') == std::string::npos);
  }

  const std::string first = Exported(store);
  platrix::Store again(kCapacity);
  again.CurLayer = 2;
  const platrix::ExchangeReadResult back = platrix::ReadExchange(first, again);
  CheckSound(again);
  FUZZ_CHECK(back.Skipped == 0 && back.Emptied == 0);
  FUZZ_CHECK(Exported(again) == first);
  return 0;
}
