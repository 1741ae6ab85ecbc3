// The one rule for every file a converter or a companion writes beside the jobs it reads (a
// drawing, a picture, a printed report): it never takes the place of a job. Whoever adds a new
// output asks OutputRefusal before writing anything.
#pragma once

#include <string>
#include <vector>

namespace platrix {

// Why `output` may not be written by a program that reads `inputs`, or "" when it may. Refused:
// an output named as a coordinate, layer or raw file (extension QPF, LAY or RAW in any case),
// under its own name or the name of any link on the way to the file it leads to; and an output
// that is one of the inputs, by name or as the same file (device and inode, links followed, so a
// hard link or a symbolic one to an input is caught too).
std::string OutputRefusal(const std::string& output, const std::vector<std::string>& inputs);

}  // namespace platrix
