// The terminal input decoder: escape sequences, terminal replies, typed characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/keys.h"
#include "fuzz_check.h"
#include "platform/termkeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!bytes.empty() && bytes[0] == '\x1b') {
    for (bool final : {false, true}) {
      const platrix::termkeys::EscapeResult r = platrix::termkeys::ParseEscape(bytes, final);
      FUZZ_CHECK(r.length <= bytes.size());
      FUZZ_CHECK(!(final && r.needMore));
    }
  }
  const std::string stripped = platrix::termkeys::StripReplies(bytes);
  FUZZ_CHECK(stripped.size() <= bytes.size());
  int w = 0, h = 0;
  if (platrix::termkeys::RepliesCellSize(bytes, w, h)) FUZZ_CHECK(w > 0 && h > 0);
  platrix::termkeys::RepliesSixel(bytes);
  // A typed character is at most one key: a character, or NUL and a scan code.
  for (size_t i = 0; i + 4 <= size; i += 4) {
    const char32_t ch = static_cast<char32_t>(data[i]) | static_cast<char32_t>(data[i + 1]) << 8 |
                        static_cast<char32_t>(data[i + 2]) << 16 |
                        static_cast<char32_t>(data[i + 3]) << 24;
    FUZZ_CHECK(platrix::termkeys::FromChar(ch).size() <= 2);
  }
  return 0;
}
