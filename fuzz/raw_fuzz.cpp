// The raw file reader: any bytes read without harm; what the writer makes of the book reads
// back to the same records and the same bytes, and a file that ends its last line reads back
// byte for byte as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/rawbook.h"
#include "formats/raw.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  platrix::RawBook book;
  const platrix::RawReadResult result = platrix::ReadRaw(bytes, book);
  if (result.status != platrix::RawRead::Read) {
    FUZZ_CHECK(book.Empty());
    return 0;
  }
  const std::string written = platrix::WriteRaw(book);
  if (!bytes.empty() && bytes.back() == '\n') FUZZ_CHECK(written == bytes);
  platrix::RawBook again;
  FUZZ_CHECK(platrix::ReadRaw(written, again).status == platrix::RawRead::Read);
  FUZZ_CHECK(again == book);
  FUZZ_CHECK(platrix::WriteRaw(again) == written);
  return 0;
}
