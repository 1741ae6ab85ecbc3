#include "formats/transfer.h"

#include "core/dosname.h"

namespace platrix {

std::string TransferFileBytes(const std::string& qpfPath, const std::string& curFile) {
  return qpfPath + "\r\n" + curFile + "\r\n";
}

std::optional<Handover> ParseTransferFile(std::string_view bytes) {
  std::string_view rest = bytes;
  auto nextLine = [&rest] {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    const size_t last = line.find_last_not_of(" \r\x1A");
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return last == std::string_view::npos ? std::string() : std::string(line.substr(0, last + 1));
  };
  Handover h;
  h.directory = nextLine();
  h.name = nextLine();
  // The name is joined to the directory and opened: a path, a wildcard or a control character
  // in it (a companion's fault, or a planted file) would reach beyond the coordinate files.
  if (!h.name.empty() && !DosForm(h.name)) return std::nullopt;
  // The directory is joined to names, so it must end in "\" (a bare "D:" is a drive's own).
  if (!h.directory.empty() && h.directory.back() != '\\' && h.directory.back() != ':')
    h.directory += '\\';
  return h;
}

}  // namespace platrix
