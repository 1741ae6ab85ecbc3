// cont, the contour companion: started from PLATRIX's Modules menu with the job named in the
// transfer file (or with a job on its command line), it builds the surface of the job's shots
// and breaklines, contours it, measures volumes to a datum, and writes the contours to a DXF
// drawing and the surface to LandXML. It never changes the job.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/runner.h"
#include "cont/contourfiles.h"
#include "cont/contours.h"
#include "cont/surface.h"
#include "cont/volume.h"

namespace platrix {

class App;
class Console;

// What a run makes: the surface, the contours and the volume, as the options say.
struct ContSettings {
  SurfaceOptions surface;
  ContourOptions contours;
  DrawingOptions drawing;
  std::optional<double> datum;
};

struct ContCommandLine : CompanionCommandLine {
  bool batch = false;  // a run without the screen: an output or a surface option was given
  std::string dxf, landxml;
  std::vector<std::string> breaklineLayers, pointLayers;  // names or numbers 1..7
  std::string boundaryLayer;
  ContSettings settings;
};

bool ParseContCommandLine(const std::vector<std::string>& args, ContCommandLine& out,
                          std::string& error);
std::string ContUsageText();
// cont's own options, after the front-end ones, for the help and the manual page.
std::span<const OptionSpec> ContOptionTable();

// The layer a name or a number 1..7 means in the job, 0 when none.
int LayerByName(const Store& job, const std::string& name);

// Why the surface was refused, as one line; empty when it was not.
std::string SurfaceRefusalText(const Surface& surface);

// The report of a run: the points used and left out, the breaklines, the triangles, the
// elevations and areas, the contours, and the volume when a datum was given.
std::vector<std::string> ContReport(const std::string& jobName, const Surface& surface,
                                    const std::vector<Contour>& contours,
                                    const ContSettings& settings,
                                    const std::optional<DatumVolume>& volume);

// The run without the screen: reads the job, prints the report to `out`, writes the outputs.
// 0, or 2 with the one-line reason in `message`.
int RunContBatch(const ContCommandLine& cl, std::string& out, std::string& message);

// The program on a console for the job the transfer file names (RunCont), or for one named
// on the command line (RunContOnJob).
int RunCont(Console& con, const std::string& tail);
int RunContOnJob(Console& con, const std::string& tail, const std::string& job);

int ContMain(int argc, char** argv);

}  // namespace platrix
