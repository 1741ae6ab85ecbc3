// The header of a spreadsheet's file: a header refused leaves the store as it was; any other
// input leaves a sound store, and what the CSV export writes of it reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/store.h"
#include "formats/exchange.h"
#include "fuzz_check.h"
#include "store_check.h"

namespace {

constexpr int kCapacity = 60;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platrix::Store store(kCapacity);
  store.CurLayer = 3;
  store.StorePoint(7, 10.0, 20.0, true, "KEEP");
  const platrix::ExchangeReadResult read = platrix::ReadExchange(bytes, store);
  CheckSound(store);
  if (read.Refusal != platrix::HeaderRefusal::None) {
    FUZZ_CHECK(!read.Columns.empty());
    FUZZ_CHECK(read.Stored == 0 && read.Emptied == 0 && read.Skipped == 0);
    FUZZ_CHECK(store.HighPt == 7 && store.PointTable[7].Northing() == 10.0);
    return 0;
  }
  const std::string first = platrix::WriteHeadedCsv(store, platrix::CsvOrder::PNEZD);
  platrix::Store again(kCapacity);
  again.CurLayer = 3;
  const platrix::ExchangeReadResult back = platrix::ReadExchange(first, again);
  FUZZ_CHECK(back.Headed && back.Skipped == 0 && back.Emptied == 0);
  FUZZ_CHECK(platrix::WriteHeadedCsv(again, platrix::CsvOrder::PNEZD) == first);
  return 0;
}
