#include "app/hostjob.h"

#include <cctype>

#include "core/text.h"
#include "formats/jobfile.h"
#include "platform/outputguard.h"
#include "platform/readfile.h"
#include "platform/replacefiles.h"

namespace platrix {

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& why) {
  std::error_code ec;
  // A device or a pipe is no coordinate file, whatever it would give.
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec) &&
      !std::filesystem::is_regular_file(path, ec)) {
    why = "it is not a plain file";
    return false;
  }
  return ReadFileBounded(path.string(), kMaxJobFileBytes, bytes, why);
}

std::optional<std::filesystem::path> FileBeside(const std::filesystem::path& qpf,
                                                std::string_view tail) {
  namespace fs = std::filesystem;
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const fs::path dir = qpf.has_parent_path() ? qpf.parent_path() : fs::path(".");
  const std::string want = lower(qpf.stem().string() + std::string(tail));
  std::error_code ec;
  const fs::path exact = dir / (qpf.stem().string() + std::string(tail));
  if (fs::is_regular_file(exact, ec)) return exact;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (lower(it->path().filename().string()) == want && it->is_regular_file(ec)) return it->path();
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> LayerFileFor(const std::filesystem::path& qpf) {
  return FileBeside(qpf, ".LAY");
}

std::vector<std::string> JobFilesOnHost(const std::string& qpfPath) {
  std::vector<std::string> files = {qpfPath};
  if (std::optional<std::filesystem::path> lay = LayerFileFor(qpfPath))
    files.push_back(lay->string());
  return files;
}

bool ReadJobFromHost(const std::string& qpfPath, Store& store, std::string& message) {
  message.clear();
  std::string bytes, why;
  if (!ReadWholeFile(qpfPath, bytes, why)) {
    message = "cannot read the coordinate file " + qpfPath + ": " + why;
    return false;
  }
  // Refused as the Open command refuses it: no text file holds a NUL.
  if (bytes.find('\0') != std::string::npos) {
    message = qpfPath + " is not a coordinate file";
    return false;
  }
  const QpfReadResult read = ReadQpf(bytes, store);
  // No point, and either nothing but records left out (a drawing or a note named in place of
  // the job) or not even the end of the coordinate section (an empty file, blank lines, a
  // header and nothing after it): no job, and the output must not replace anything. An empty
  // job as Save writes it still has its sections and is drawn empty.
  if (store.HighPt == 0 && (read.Dropped > 0 || !read.CoordinatesEnded)) {
    message = read.Truncated ? "the first point of " + qpfPath + " is numbered above 4000"
                             : qpfPath + " is not a coordinate file";
    return false;
  }
  if (std::optional<std::filesystem::path> lay = LayerFileFor(qpfPath)) {
    std::string layBytes;
    if (ReadWholeFile(*lay, layBytes, why)) {
      ReadLay(layBytes, store, false);
    } else {
      message = "the layer file " + lay->string() + " was left out: " + why;
    }
  }
  store.BuildPlotList();
  if (read.Truncated || read.Dropped > 0) {
    if (!message.empty()) message += "; ";
    message += read.Truncated ? "a point number above 4000 stopped the reading of " + qpfPath
                              : std::to_string(read.Dropped) + " records of " + qpfPath +
                                    " could not be placed";
  }
  return true;
}

bool ConvertJob(const std::string& qpfPath, const std::string& outPath, const std::string& what,
                const JobRenderer& render, std::string& message) {
  message.clear();
  const std::vector<std::string> inputs = JobFilesOnHost(qpfPath);
  if (const std::string refusal = OutputRefusal(outPath, inputs); !refusal.empty()) {
    message = "will not write the " + what + " " + outPath + ": " + refusal;
    return false;
  }
  Store store(kMaxPtsLimit);
  if (!ReadJobFromHost(qpfPath, store, message)) return false;
  std::string bytes, why;
  if (!render(store, bytes, why)) {
    message = "cannot make the " + what + " " + outPath + ": " + why;
    return false;
  }
  if (!ReplaceFiles({{outPath, bytes}})) {
    message = "cannot write the " + what + " " + outPath;
    return false;
  }
  return true;
}

bool WriteJobToHost(const std::string& qpfPath, Store& store, bool replace, std::string& message) {
  namespace fs = std::filesystem;
  message.clear();
  const fs::path qpf(qpfPath);
  const std::string typed = qpf.extension().string();
  const bool lower = typed == ".qpf";
  const std::string ext = Upper(typed);
  if (ext != ".QPF" || qpf.stem().empty()) {
    message = "the job " + qpfPath + " must be named as a coordinate file, NAME.QPF";
    return false;
  }
  const std::optional<fs::path> found = LayerFileFor(qpf);
  // Named beside the job as the job is named, so that messages show the path as given.
  const fs::path layName =
      found ? found->filename() : fs::path(qpf.stem().string() + (lower ? ".lay" : ".LAY"));
  const std::string lay = (qpf.parent_path() / layName).string();
  std::error_code ec;
  for (const std::string& path : {qpfPath, lay})
    if (!replace && fs::symlink_status(path, ec).type() != fs::file_type::not_found) {
      message = path + " exists; --force replaces it";
      return false;
    }
  if (!replace) {
    const Claim claim = ClaimNewFiles({qpfPath, lay});
    if (claim != Claim::Made) {
      message = claim == Claim::Taken ? qpfPath + " exists; --force replaces it"
                                      : "cannot make the job " + qpfPath;
      return false;
    }
  }
  const std::string qpfBytes = WriteQpf(store);
  if (!ReplaceFiles({{qpfPath, qpfBytes}, {lay, WriteLay(store)}})) {
    if (!replace) {
      fs::remove(qpfPath, ec);
      fs::remove(lay, ec);
    }
    message = "cannot write the job " + qpfPath;
    return false;
  }
  return true;
}

}  // namespace platrix
