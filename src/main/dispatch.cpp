// The dispatch table: which routine serves which menu item, and with which mode.
#include <array>

#include "app/area.h"
#include "commands/cogo/circles.h"
#include "commands/cogo/intersect.h"
#include "commands/cogo/inverse.h"
#include "commands/cogo/offsets.h"
#include "commands/cogo/rotate.h"
#include "commands/cogo/sideshot.h"
#include "commands/cogo/traverse.h"
#include "commands/edit/deletepoints.h"
#include "commands/edit/layers.h"
#include "commands/edit/listpoints.h"
#include "commands/edit/pointentry.h"
#include "commands/file/exchangecmds.h"
#include "commands/file/jobcmds.h"
#include "commands/modules/modules.h"
#include "commands/roadlot/culdesac.h"
#include "commands/roadlot/knuckle.h"
#include "commands/roadlot/predeterminedarea.h"
#include "commands/roadlot/rightofway.h"
#include "commands/roadlot/teecross.h"
#include "commands/settings/settingscmds.h"
#include "commands/topo/elevationboot.h"
#include "commands/topo/topotraverse.h"
#include "commands/utility/curvesolution.h"
#include "commands/utility/grades.h"
#include "commands/utility/papercmds.h"
#include "commands/utility/stakeout.h"
#include "commands/utility/station.h"
#include "commands/utility/triangle.h"
#include "main/shell.h"
#include "viewer/linework.h"

namespace platrix {
namespace {

struct Command {
  int menu;
  int item;
  int cmdMode;  // -1: the item sets no mode
  void (*run)(App&);
  int reopen;   // the menu to pull down again afterwards (0 = none)
};

// Items whose command is not built yet have no routine and do nothing.
constexpr std::array kCommands = {
    Command{1, 1, 11, LoadFile, 0},       // Open qpf file
    Command{1, 2, -1, SaveFile, 0},       // Save qpf file
    Command{1, 3, 13, MergeFile, 0},      // Merge qpf file
    Command{1, 4, -1, SetQpfPath, 0},     // set qpf Path
    Command{1, 6, -1, ImportFile, 0},     // Import file
    Command{1, 7, -1, ExportFile, 0},     // Export file
    Command{1, 8, -1, SetImpPath, 0},     // imp/exp Path
    Command{1, 10, -1, DosShell, 0},      // Dos command
    Command{1, 11, -1, ResetProgram, 0},  // Reset program
    Command{1, 12, -1, Capacity, 0},      // Capacity
    Command{1, 13, -1, Quit, 0},          // Quit
    Command{2, 1, 0, ViewPlot, 0},        // View plot <F10>
    Command{2, 3, 23, DrawLines, 0},      // Draw lines
    Command{2, 4, 24, EraseLines, 0},     // Erase lines
    Command{2, 6, -1, EditPoints, 0},     // edit/enter Points
    Command{2, 7, -1, DeletePoints, 0},   // Delete points
    Command{2, 8, -1, RenumberPoints, 0}, // reNumber points
    Command{2, 9, -1, RotateTranslate, 0}, // Rotate/translate
    Command{2, 11, -1, ListFreePoints, 0}, // list Avail points
    Command{2, 12, -1, ListPoints, 0},     // list Used points
    Command{3, 1, -1, Traverse, 0},       // Traverse
    Command{3, 2, 32, Inverse, 0},        // Inverse
    Command{3, 3, -1, Area, 0},           // Area
    Command{3, 5, -1, Sideshot, 0},       // Sideshot
    Command{3, 6, 36, Inverse, 0},        // Radial inverse
    Command{3, 8, -1, ThreePointCircle, 0},  // 3 pt circle
    Command{3, 9, -1, InscribeCurve, 0},     // inscribe Curve
    Command{3, 11, 311, BearingBearingInter, 0},    // Brg-brg
    Command{3, 12, 312, BearingDistanceInter, 0},   // brG-dist
    Command{3, 13, 313, DistanceDistanceInter, 0},  // Dist-dist
    Command{3, 14, 314, TangentToCurve, 0},         // taN to curve
    Command{3, 15, -1, NinetyOffsets, 0},       // 90 offsets
    Command{3, 16, -1, OffsetIntersection, 0},  // Offset inters
    Command{4, 1, -1, AreaRotate, 0},     // area/Rotate
    Command{4, 2, -1, AreaSlide, 0},      // area/Slide
    Command{4, 4, 44, TeeCross, 0},       // Tee inter
    Command{4, 5, 45, TeeCross, 0},       // Cross inter
    Command{4, 7, -1, CulDeSac, 0},       // cul De sac
    Command{4, 8, -1, Knuckle, 0},        // Knuckle
    Command{4, 9, -1, RightOfWay, 0},     // right of Way
    Command{4, 11, 411, Inverse, 0},      // Lot summary
    Command{5, 1, 51, TopoTraverse, 0},   // Traverse/elev
    Command{5, 2, -1, Stadia, 0},         // Stadia
    Command{5, 3, 53, TopoTraverse, 0},   // Radial topo
    Command{5, 4, -1, ElevBoot, 0},       // Elev boot
    Command{6, 1, -1, Triangles, 0},      // Triangles
    Command{6, 2, -1, CurveSolution, 0},  // Curve solution
    Command{6, 4, -1, Grades, 0},         // Grades
    Command{6, 5, -1, TangentInters, 0},  // tangent Inters
    Command{6, 6, -1, VerticalCurve, 0},  // Vertical curve
    Command{6, 8, -1, StationLine, 0},    // Station line
    Command{6, 9, -1, StationCurve, 0},   // Station curve
    Command{6, 10, -1, CurveStakeout, 0},  // Curve stakeout
    Command{6, 11, 611, RadialStakeout, 0},  // Radial stakeout
    Command{6, 13, -1, Linefeed, 6},      // Linefeed
    Command{6, 14, -1, PrintNote, 0},     // print Note
    Command{6, 15, -1, PageUp, 0},        // page Up
    Command{7, 1, -1, RunBalance, 0},     // Balance
    Command{7, 2, -1, RunContour, 0},     // coNtour
    Command{7, 3, -1, RunPlot, 0},        // Plot
    Command{8, 1, -1, SetQpfPath, 8},     // qpf Path
    Command{8, 2, -1, SetImpPath, 8},     // Imp/exp path
    Command{8, 4, -1, LayerDisplay, 8},    // Layer display
    Command{8, 5, -1, ChangeLayer, 8},     // Change layer
    Command{8, 6, -1, SetCurrentLayer, 8}, // Set cur layer
    Command{8, 7, -1, RenameLayers, 8},    // reName layers
    Command{8, 8, -1, ChangeLinetype, 8},  // linetYpes
    Command{8, 10, -1, AnglePrecision, 8},     // Angle prec
    Command{8, 11, -1, DistancePrecision, 8},  // Distance prec
    Command{8, 13, -1, Toggles, 8},            // Toggles
    Command{8, 15, -1, ViewSave, 8},           // View/save
};

}  // namespace

void Dispatch(App& app, int menuNo, int itemNo) {
  for (const Command& c : kCommands) {
    if (c.menu != menuNo || c.item != itemNo) continue;
    if (c.cmdMode >= 0) app.loop.CmdMode = static_cast<int16_t>(c.cmdMode);
    if (c.menu == 8 && c.item == 15) {
      app.con.PutTextAt(std::string(80, ' '), 21, 1, app.colours().TextColour);
      app.loop.ModeTitle = "VIEW CONFIG";
    }
    if (c.run) c.run(app);
    if (c.reopen) app.loop.ReopenMenu = static_cast<int16_t>(c.reopen);
    return;
  }
}

}  // namespace platrix
