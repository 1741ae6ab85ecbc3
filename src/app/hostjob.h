// A job read straight from host paths, without the screen: the coordinate file and the layer
// file beside it. The converters of the command line (--plot-png, --export-dxf and the others)
// read jobs so, and --import-landxml writes one.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store.h"

namespace platrix {

// The whole of a plain file of at most the job-file bound; false with the reason for a
// directory, a device, a larger file or a read error.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& why);

// A file beside a coordinate file named after it: its name without the extension and then
// `tail` (".LAY", "-CONT.DXF"), in any case, as DOS names arrive on a case-sensitive disk; the
// name just so first.
std::optional<std::filesystem::path> FileBeside(const std::filesystem::path& qpf,
                                                std::string_view tail);

// The layer file that belongs to a coordinate file: the same name with the extension LAY.
std::optional<std::filesystem::path> LayerFileFor(const std::filesystem::path& qpf);

// The coordinate file at qpfPath and its layer file when there is one: the files of the job that
// OutputRefusal keeps every output off.
std::vector<std::string> JobFilesOnHost(const std::string& qpfPath);

// Reads the coordinate file at qpfPath and its layer file into an empty store and builds the
// plot list. False with the reason in `message` when the coordinate file cannot be read or is
// not one (no point, and no coordinate section either: an empty file or a note); true
// otherwise, with `message` naming what was left out (the layer file, records the store could
// not hold), or empty.
bool ReadJobFromHost(const std::string& qpfPath, Store& store, std::string& message);

// What a converter makes of a job: the bytes of its output, or false with the reason.
using JobRenderer = std::function<bool(const Store& job, std::string& bytes, std::string& why)>;

// The run of every converter: an output that OutputRefusal refuses for the coordinate file and
// its layer file is refused before anything is read; otherwise the job is read, rendered in
// memory and written once through ReplaceFiles, so that a failed write leaves the old output
// (or none) and no other file. `what` names the output in messages ("drawing"). False with
// the reason in `message`; true with what the reading left out, if anything.
bool ConvertJob(const std::string& qpfPath, const std::string& outPath, const std::string& what,
                const JobRenderer& render, std::string& message);

// The other way: a job made from another program's file written as a coordinate file and its
// layer file. The path must name a .QPF file (in any case); the layer file is the one
// LayerFileFor finds beside it, or the same name with LAY (lay for a lower-case qpf). Unless
// `replace`, neither may exist already: they are claimed as new files, so that a job made
// meanwhile is not replaced either. Both are written as one set through ReplaceFiles. False
// with the reason in `message`, and then nothing was written.
bool WriteJobToHost(const std::string& qpfPath, Store& store, bool replace, std::string& message);

}  // namespace platrix
