// The key-script parser: any text parses or is refused with a reason, never more.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<platrix::ScriptItem> items;
  std::string error;
  const bool ok = platrix::ParseKeyScript(text, items, error);
  FUZZ_CHECK(ok || !error.empty());
  // A script types at most one item for each character it holds.
  FUZZ_CHECK(items.size() <= size);
  return 0;
}
