// The transfer file a companion program is handed and leaves again for an "/L" start: the
// coordinate-file directory and the current file name, one a line. Pure over bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/tolerances.h"

namespace platrix {

// In the current directory.
inline constexpr const char* kTransferFile = "zvtrnsfr.tmp";

// Each line ended by CR LF.
std::string TransferFileBytes(const std::string& qpfPath, const std::string& curFile);

struct Handover {
  std::string directory;  // "" or ending in "\" or ":"
  std::string name;       // "" or one name of DOS form
  bool operator==(const Handover&) const = default;
};

// The directory and name a transfer file holds; nothing when the name could reach beyond the
// directory (a path, a wildcard, a control character).
std::optional<Handover> ParseTransferFile(std::string_view bytes);

}  // namespace platrix
