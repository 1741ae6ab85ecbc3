// The transfer-file reader: whatever a companion (or anyone) leaves, the name it gives cannot
// reach beyond the directory, and what the program writes of the pair reads back the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/dosname.h"
#include "formats/transfer.h"
#include "fuzz_check.h"
#include "platform/hostfs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<platrix::Handover> h = platrix::ParseTransferFile(bytes);
  if (!h) return 0;
  FUZZ_CHECK(h->name.empty() || platrix::DosForm(h->name));
  FUZZ_CHECK(h->name.find_first_of("\\/:*?") == std::string::npos);
  FUZZ_CHECK(h->directory.empty() || h->directory.back() == '\\' || h->directory.back() == ':');
  FUZZ_CHECK(h->directory.find('\n') == std::string::npos);
  const std::optional<platrix::Handover> back =
      platrix::ParseTransferFile(platrix::TransferFileBytes(h->directory, h->name));
  FUZZ_CHECK(back && *back == *h);
  return 0;
}
