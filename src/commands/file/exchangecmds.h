// The File menu's exchange commands: IMPORT FILE merges a comma-separated point file into the
// store, EXPORT FILE writes all points, the visible layers or a range into one.
#pragma once

namespace platrix {

class App;

// "Import file": asks the extension (kept as ExchangeExt), then a file of the import/export
// directory, and merges it. Names the current file after it when there was none.
void ImportFile(App& app);
// "Export file": asks the export type, a range when wanted and the file name, then writes.
void ExportFile(App& app);

}  // namespace platrix
