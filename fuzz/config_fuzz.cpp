// The settings file and plot.ini readers: any bytes give settings that write and read back to
// themselves, and layer names and linetypes the layer file can keep.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/store.h"
#include "formats/configfile.h"
#include "formats/jobfile.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  platrix::Settings s;
  platrix::ParseConfig(text, s);
  const std::string written = platrix::FormatConfig(s);
  platrix::Settings back;
  platrix::ParseConfig(written, back);
  FUZZ_CHECK(platrix::FormatConfig(back) == written);

  platrix::Store store(20);
  platrix::ParsePlotIni(text, store);
  const std::string lay = platrix::WriteLay(store);
  platrix::Store again(20);
  platrix::ReadLay(lay, again, false);
  FUZZ_CHECK(platrix::WriteLay(again) == lay);
  return 0;
}
