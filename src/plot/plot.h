// plot, the plot companion: a plan sheet of a job at scale (PDF, SVG, PNG, the printer) with
// bearings, distances, curve data, point labels and a title block, and the owner of plot.ini.
// Run from the command line with outputs named it writes them without a screen; started from
// PLATRIX's Modules menu it works on the job named in the transfer file.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/runner.h"
#include "core/settings.h"
#include "plot/draw.h"
#include "plot/sheet.h"

namespace platrix {

class Store;

struct PlotCommandLine : CompanionCommandLine {
  std::string pdf, svg, png;
  double dpi = 150;
  bool print = false;    // the PDF to the printer destination
  std::string contours;  // the contour drawing named instead of the one beside the job
  // What the command line changes of plot.ini's sheet settings.
  std::vector<std::string> sheetLines;
};

bool ParsePlotCommandLine(const std::vector<std::string>& args, PlotCommandLine& out,
                          std::string& error);
std::string PlotUsageText();
// plot's own options, after the front-end ones, for the help and the manual page.
std::span<const OptionSpec> PlotOptionTable();

// The sheet settings of plot.ini's text (after its layer lines), then the command line's.
SheetSettings SheetSettingsFrom(std::string_view plotIni, const std::vector<std::string>& lines);

// The one-line message of a refused layout.
std::string SheetRefusalText(const SheetResult& r, const SheetSettings& s);

// The contour drawing cont writes for a job: JOB-CONT.DXF (kContourFileTail) beside its
// coordinate file.
std::optional<std::filesystem::path> ContourFileFor(const std::filesystem::path& qpf);

// The contours of the drawing at `path` for the sheet. False, with what is wrong with the file
// in `why` ("is damaged at line 57"), when it cannot be read or is damaged: the sheet is then
// drawn without contours.
bool ReadSheetContours(const std::string& path, std::vector<DxfContour>& contours,
                       std::string& why);

// The outputs of the command line for the job at qpfPath, with the settings given: each
// refused output, an unreadable job, a job with nothing to draw and a sheet that cannot be laid
// out end with the reason in `message`; all outputs are written together through the atomic
// writer. True when they were written.
bool PlotToFiles(const std::string& qpfPath, const Settings& settings, const SheetSettings& sheet,
                 const PlotCommandLine& cl, std::string& message);

// One output of a sheet: the host path and its format.
struct SheetOutput {
  std::string path;
  SheetFormat format = SheetFormat::Pdf;
};
// Lays out the sheet of `job` (with `contours`) and writes every output together through the
// atomic writer, after OutputRefusal has passed each of them for the job's files `inputs`.
// False with the reason in `message`.
bool WriteSheetOutputs(const Store& job, const std::vector<std::string>& inputs,
                       const Settings& settings, const SheetSettings& sheet,
                       const std::vector<DxfContour>& contours,
                       const std::vector<SheetOutput>& outputs, double dpi, std::string& message,
                       const std::string& printer = {});
// The same for a sheet laid out already: `laid`, what LayOutSheet gave for `sheet`.
bool WriteLaidSheet(const SheetResult& laid, const SheetSettings& sheet,
                    const std::vector<std::string>& inputs, const std::vector<SheetOutput>& outputs,
                    double dpi, std::string& message, const std::string& printer = {});
// The sheet's PDF to a printer destination: a command ("|lp") gets it on its input; a plain file
// that is missing, empty or an earlier sheet is replaced by it through the atomic writer, one
// that holds anything else (the printed report) is refused with `why`. False when it could not
// be sent.
bool PrintSheet(const std::string& destination, const std::string& pdf, std::string& why);

int PlotMain(int argc, char** argv);

}  // namespace platrix
