// The File menu's coordinate-file commands: OPEN, MERGE and SAVE QPF FILE.
#pragma once

namespace platrix {

class App;

// "Open qpf file": the store replaced by a chosen file and its layer file.
void LoadFile(App& app);
// "Merge qpf file": a chosen file read into the store as it stands.
void MergeFile(App& app);
// "Save qpf file": the store written as a coordinate file and a layer file.
void SaveFile(App& app);

}  // namespace platrix
