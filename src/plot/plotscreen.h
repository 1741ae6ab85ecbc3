// plot on the screen, in PLATRIX's look: the job handed over in the transfer file (or named on
// the command line), its sheet settings shown in the work frame, the keys that change them, the
// layer screen that writes plot.ini, the preview through the picture presenters and the PDF
// written beside the job.
#pragma once

#include <string>

namespace platrix {

class Console;

// On the job of the transfer file; the transfer file is left as it was, so that PLATRIX
// reloads the job on its way back. Returns the exit status.
int RunPlotScreen(Console& con, const std::string& tail);
// On a job named on the command line; one that cannot be loaded ends with a message and 2.
int RunPlotScreenOnJob(Console& con, const std::string& tail, const std::string& job);

}  // namespace platrix
