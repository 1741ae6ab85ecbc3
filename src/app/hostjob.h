// A job read straight from host paths, without the screen: the coordinate file and the layer
// file beside it. The converters of the command line (--plot-png, --export-dxf) read jobs so.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/store.h"

namespace platrix {

// The whole of a plain file of at most the job-file bound; false with the reason for a
// directory, a device, a larger file or a read error.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& why);

// The layer file that belongs to a coordinate file: the same name with the extension LAY, in
// any case, as DOS names arrive on a case-sensitive disk.
std::optional<std::filesystem::path> LayerFileFor(const std::filesystem::path& qpf);

// Reads the coordinate file at qpfPath and its layer file into an empty store and builds the
// plot list. False with the reason in `message` when the coordinate file cannot be read or is
// not one; true otherwise, with `message` naming what was left out (the layer file, records the
// store could not hold), or empty.
bool ReadJobFromHost(const std::string& qpfPath, Store& store, std::string& message);

}  // namespace platrix
