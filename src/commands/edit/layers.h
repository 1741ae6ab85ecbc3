// The layer commands of the Settings menu: which layers and labels the plot shows, moving
// points to a layer, the current layer, layer names and linetypes.
#pragma once

namespace platrix {

class App;

// "Layer display": LAYER DISPLAY.
void LayerDisplay(App& app);
// "Change layer": CHANGE LAYER.
void ChangeLayer(App& app);
// "Set cur layer": SET LAYER.
void SetCurrentLayer(App& app);
// "reName layers": RENAME LAYER.
void RenameLayers(App& app);
// "linetYpes": CHG LINETYPE.
void ChangeLinetype(App& app);

}  // namespace platrix
